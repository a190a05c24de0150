// The page offline and installed, in real headless Chromium: a game played once plays
// again with the network gone, the page can be installed (its manifest and icons), and a
// new version of the site is fetched on a visit, said, and used at the next one.
//   node offline_test.js SITE_DIR NATIVE_CANDIL
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const test = require("node:test");

const [siteDir] = process.argv.slice(2);
const { clock } = require("./native_run.js");
const { browserAndSite, nextWait, playLines, screenText } = require("./browser_site.js");

const shared = browserAndSite(siteDir);
const intro = ["Marta", "", "", ""];

// A first visit: the game has started and, with the worker in charge, is kept for offline.
async function firstVisit(context, query) {
  const page = await context.newPage();
  await page.goto(shared.site(query));
  const wait = await nextWait(page, 0);
  await page.waitForFunction(() => window.candil.offlineReady);
  return { page, wait };
}

test("with the network cut after a first visit the game plays again, from where it was", async () => {
  const context = await shared.browser.newContext({ locale: "en-GB" });
  const { page } = await firstVisit(context, "?fresh&clock=" + clock);
  await playLines(page, await nextWait(page, 0), [...intro, "n", "n", "coger el candil"]);
  await context.setOffline(true);
  assert.equal(await page.evaluate(() => navigator.onLine), false);
  for (const reload of [() => page.reload(), () => page.goto(shared.site("?resume&clock=" + clock))]) {
    await reload();
    let wait = await nextWait(page, 0);
    assert.notEqual(wait.state, "failed", await page.textContent("#candil-notice"));
    wait = await playLines(page, wait, wait.state === "key" ? ["s", "i"] : ["i"]);
    assert.ok((await screenText(page)).includes("EL CANDIL"), (await screenText(page)).join("\n"));
  }
  await context.close();
});

test("the page is installable: a Spanish standalone manifest with the package's icon", async () => {
  const context = await shared.browser.newContext();
  const page = await context.newPage();
  await page.goto(shared.site("?clock=" + clock));
  const href = await page.$eval("link[rel=manifest]", (link) => link.href);
  const manifest = await page.evaluate(async (url) => (await fetch(url)).json(), href);
  assert.equal(manifest.name, "Candil");
  assert.equal(manifest.lang, "es");
  assert.equal(manifest.display, "standalone");
  const sizes = manifest.icons.map((icon) => icon.sizes);
  assert.ok(sizes.includes("192x192") && sizes.includes("512x512"), sizes.join(" "));
  for (const icon of manifest.icons) {
    const bytes = fs.readFileSync(path.join(siteDir, icon.src));
    if (icon.type === "image/png") {
      // The PNG's own size is the one the manifest gives.
      const size = bytes.readUInt32BE(16) + "x" + bytes.readUInt32BE(20);
      assert.equal(size, icon.sizes, icon.src);
    } else {
      assert.match(bytes.toString("utf8"), /<svg/);
    }
  }
  await context.close();
});

test("a new version of the site is fetched on a visit, said, and used once the old tabs are closed", async () => {
  const context = await shared.browser.newContext({ locale: "en-GB" });
  const first = await firstVisit(context, "?clock=" + clock);
  const worker = fs.readFileSync(path.join(siteDir, "service-worker.js"), "utf8");
  const index = fs.readFileSync(path.join(siteDir, "index.html"), "utf8");
  const VERSION = /const VERSION = "([^"]*)"/;
  shared.extra.set("service-worker.js", Buffer.from(worker.replace(VERSION, 'const VERSION = "next"')));
  shared.extra.set("index.html", Buffer.from(index.replace("</body>", "<!-- Candil next --></body>")));
  try {
    const second = await context.newPage();
    await second.goto(shared.site("?clock=" + clock));
    await second.waitForSelector("#candil-update", { state: "visible" });
    assert.match(await second.textContent("#candil-update"), /new version of this page is ready/);
    // The old version goes on serving the tabs open now, whole.
    assert.doesNotMatch(await second.evaluate(() => document.documentElement.outerHTML), /Candil next/);
    assert.equal(await second.isHidden("#candil-update"), false);
    await first.page.close();
    await second.close();
    const third = await context.newPage();
    await third.goto(shared.site("?clock=" + clock));
    await nextWait(third, 0);
    assert.match(await third.evaluate(() => document.documentElement.outerHTML), /Candil next/);
    assert.equal(await third.isHidden("#candil-update"), true);
  } finally {
    shared.extra.delete("service-worker.js");
    shared.extra.delete("index.html");
  }
  await context.close();
});
