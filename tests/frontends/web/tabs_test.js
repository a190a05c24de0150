// Two tabs of one game in real headless Chromium: the tab that holds the game keeps its
// progress, a second one writes nothing to the storage until it takes the game over, and
// then the first one stops keeping it and says so.
//   node tabs_test.js SITE_DIR NATIVE_CANDIL
"use strict";
const assert = require("node:assert/strict");
const test = require("node:test");

const [siteDir] = process.argv.slice(2);
const { clock } = require("./native_run.js");
const { browserAndSite, nextWait, playLines, screenText } = require("./browser_site.js");

const shared = browserAndSite(siteDir);
const intro = ["Marta", "", "", ""];

// Every write a tab makes to its IndexedDB, counted in the tab itself.
function countStoreWrites() {
  window.storeWrites = 0;
  for (const method of ["put", "add", "delete", "clear"]) {
    const original = IDBObjectStore.prototype[method];
    IDBObjectStore.prototype[method] = function (...args) {
      window.storeWrites += 1;
      return original.apply(this, args);
    };
  }
}

const writes = (page) => page.evaluate(() => window.storeWrites);
const holdsCandil = async (page) => (await screenText(page)).includes("EL CANDIL");

test("a second tab never writes while the first holds the game; taking it over moves the keeping", async () => {
  const context = await shared.browser.newContext({ locale: "en-GB" });
  await context.addInitScript(countStoreWrites);
  const first = await context.newPage();
  await first.goto(shared.site("?fresh&clock=" + clock));
  let firstWait = await playLines(first, await nextWait(first, 0), [...intro, "n", "n", "coger el candil"]);
  assert.equal(await first.evaluate(() => window.candil.keepsProgress), true);
  assert.ok((await writes(first)) > 0);

  // The second tab asks before it plays, and plays without keeping when told so: its
  // turns, its own saved game too, reach no storage.
  const second = await context.newPage();
  await second.goto(shared.site("?resume&clock=" + clock));
  await second.waitForSelector("#candil-other-tab", { state: "visible" });
  assert.match(await second.textContent("#candil-other-tab"), /open in another tab/);
  assert.equal(await second.evaluate(() => window.candil.waits), 0);
  await second.click("#candil-play-unkept");
  let secondWait = await playLines(second, await nextWait(second, 0), ["dejar el candil", "guardar", "i"]);
  assert.equal(await holdsCandil(second), false, "the second tab goes on from the first one's turn");
  assert.match(await second.textContent("#candil-status"), /will not be kept/);
  assert.equal(await second.evaluate(() => window.candil.keepsProgress), false);
  assert.equal(await writes(second), 0);

  // The first goes on keeping; a third tab takes the game over from it, starting where
  // the first left off, and the first says it keeps nothing from then on.
  firstWait = await playLines(first, firstWait, ["mirar"]);
  const third = await context.newPage();
  await third.goto(shared.site("?resume&clock=" + clock));
  await third.waitForSelector("#candil-other-tab", { state: "visible" });
  await third.click("#candil-take-over");
  let thirdWait = await nextWait(third, 0);
  assert.equal(await third.evaluate(() => window.candil.keepsProgress), true);
  await first.waitForFunction(() => !window.candil.keepsProgress);
  assert.match(await first.textContent("#candil-status"), /no longer kept/);
  const firstWrites = await writes(first);
  firstWait = await playLines(first, firstWait, ["dejar el candil", "guardar"]);
  assert.equal(await writes(first), firstWrites);
  thirdWait = await playLines(third, thirdWait, ["i"]);
  assert.ok(await holdsCandil(third), (await screenText(third)).join("\n"));
  assert.ok((await writes(third)) > 0);

  // Once every tab is closed, the game goes on from the third tab's turns.
  for (const page of [first, second, third]) await page.close();
  const again = await context.newPage();
  await again.goto(shared.site("?resume&clock=" + clock));
  await playLines(again, await nextWait(again, 0), ["i"]);
  assert.ok(await holdsCandil(again), (await screenText(again)).join("\n"));
  assert.equal(await again.isHidden("#candil-other-tab"), true);
  await context.close();
});

test("choosing another game while the tab asks cancels the question, and the lock goes with the game", async () => {
  const context = await shared.browser.newContext({ locale: "en-GB" });
  const first = await context.newPage();
  await first.goto(shared.site("?fresh&clock=" + clock));
  await nextWait(first, 0);
  const second = await context.newPage();
  await second.goto(shared.site("?clock=" + clock));
  await second.waitForSelector("#candil-other-tab", { state: "visible" });
  // The first tab leaves the game (another start of it releases and takes the lock again,
  // so it is closed here): the second, asked again, finds the game free.
  await first.close();
  await second.click("#candil-bundled");
  await second.waitForSelector("#candil-other-tab", { state: "hidden" });
  await nextWait(second, 0);
  assert.equal(await second.evaluate(() => window.candil.keepsProgress), true);
  assert.equal(await second.isVisible("#candil-end"), false);
  await context.close();
});
