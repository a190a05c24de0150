// What the page fetches when, in real headless Chromium: a game's scripts before it
// starts, its pictures after the first question, and a picture the game shows before
// they have come at once, ahead of the others.
//   node pictures_later_test.js SITE_DIR NATIVE_CANDIL
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const test = require("node:test");

const [siteDir] = process.argv.slice(2);
const { clock } = require("./native_run.js");
const { browserAndSite, nextWait, playLines } = require("./browser_site.js");

const shared = browserAndSite(siteDir);

test("the first question of a game with 20 MB of pictures comes before any picture; a picture shown comes at once", async () => {
  // The bundled game with four pictures of 5 MB more, listed first so that they are the
  // first the background fetches take; they never come.
  const info = JSON.parse(fs.readFileSync(path.join(siteDir, "game/game.json"), "utf8"));
  const fillers = [1, 2, 3, 4].map((n) => "relleno" + n + ".gif");
  const filler = Buffer.alloc(5 << 20, 0x47);
  shared.extra.set("game/game.json", Buffer.from(JSON.stringify({
    name: info.name, files: [...fillers, ...info.files], sizes: [...fillers.map(() => filler.length), ...info.sizes] })));
  for (const name of fillers) shared.extra.set("game/" + name, filler);
  // The worker's fetches pass by the page's routes: it is kept out of this test.
  const context = await shared.browser.newContext({ locale: "en-GB", serviceWorkers: "block" });
  try {
    const page = await context.newPage();
    const held = [];
    const asked = [];
    let release = null;
    const released = new Promise((resolve) => (release = resolve));
    await page.route(/\.(gif|pcx)$/i, async (route) => {
      const name = path.basename(new URL(route.request().url()).pathname);
      asked.push(name);
      if (name.startsWith("relleno")) return held.push(route);
      await released;
      await route.continue();
    });
    await page.goto(shared.site("?fresh&clock=" + clock));
    let wait = await nextWait(page, 0);
    assert.equal(wait.state, "line", "the first question, with no picture come");
    release();
    // The cover is shown after the introduction, while the background fetches are still
    // held on the large ones: the game asked for it, and it came at once.
    wait = await playLines(page, wait, ["Marta", "", ""]);
    assert.equal(wait.state, "key");
    wait = await playLines(page, wait, [""]);
    assert.equal(wait.state, "line", await page.textContent("#candil-notice"));
    assert.ok(asked.includes("portada.gif"), asked.join(" "));
    assert.equal(held.length, 3, "three fetched at a time, every one held: " + asked.join(" "));
    assert.equal(await page.evaluate(() => window.candil.offlineReady), false);
  } finally {
    await context.close();
    shared.extra.delete("game/game.json");
    for (const name of fillers) shared.extra.delete("game/" + name);
  }
});
