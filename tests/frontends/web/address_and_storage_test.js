// The page's address and its storage in real headless Chromium: the queries that act
// once, the address that names the game, and play in a browser that refuses the page
// its storage.
//   node address_and_storage_test.js SITE_DIR NATIVE_CANDIL
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const test = require("node:test");

const [siteDir] = process.argv.slice(2);
const { clock, bundledGame: gameDir } = require("./native_run.js");
const { webRequire, browserAndSite, nextWait, open: openUrl, playLines, screenText } = require("./browser_site.js");
const fflate = webRequire("fflate");

const shared = browserAndSite(siteDir);
const { extra, site } = shared;
const open = (page, query) => openUrl(page, site(query));
const newContext = () => shared.browser.newContext({ locale: "en-GB" });
const intro = ["Marta", "", "", ""];
const query = (page) => new URL(page.url()).searchParams;

test("?fresh acts once: it leaves the address, and a reload offers the game in progress", async () => {
  const context = await newContext();
  const page = await context.newPage();
  let wait = await open(page, "?fresh&clock=" + clock);
  assert.equal(query(page).has("fresh"), false, page.url());
  assert.equal(query(page).get("clock"), clock);
  wait = await playLines(page, wait, [...intro, "n", "n", "coger el candil"]);
  await page.reload();
  wait = await nextWait(page, 0);
  assert.equal(wait.state, "key");
  assert.match(await page.textContent("#candil-notice"), /Go on where you left off/);
  // ?resume too, and Back to the address before it does not bring it again.
  await page.goto(site("?resume&clock=" + clock));
  wait = await nextWait(page, 0);
  assert.equal(query(page).has("resume"), false, page.url());
  await playLines(page, wait, ["i"]);
  assert.ok((await screenText(page)).includes("EL CANDIL"));
  await context.close();
});

test("the address names the game played: ?game= stays for a reload, the bundled one has none", async () => {
  const files = {};
  for (const name of fs.readdirSync(gameDir)) files["faro/" + name] = fs.readFileSync(path.join(gameDir, name));
  extra.set("faro.zip", Buffer.from(fflate.zipSync(files)));
  const context = await newContext();
  const page = await context.newPage();
  await open(page, "?game=faro.zip&fresh&clock=" + clock);
  assert.equal(query(page).get("game"), "faro.zip");
  assert.equal(query(page).has("fresh"), false);
  await page.reload();
  await nextWait(page, 0);
  assert.match(await page.evaluate(() => window.candil.gameId), /^faro-/);
  await page.click("#candil-bundled");
  await page.waitForFunction(() => window.candil.gameId && window.candil.gameId.startsWith("candil-"));
  assert.equal(query(page).has("game"), false, page.url());
  assert.equal(query(page).get("clock"), clock);
  await context.close();
});

test("with IndexedDB refused the game plays, and says once that progress is not kept", async () => {
  const context = await newContext();
  await context.addInitScript(() => {
    // As a browser with the site's storage blocked answers.
    IDBFactory.prototype.open = () => {
      throw new DOMException("The user denied permission to access the database.", "SecurityError");
    };
    window.toldNotKept = 0;
    let shown = false;
    new MutationObserver(() => {
      const notice = document.getElementById("candil-notice");
      const now = !!notice && !notice.hidden && /progress will be lost/.test(notice.textContent);
      if (now && !shown) window.toldNotKept += 1;
      shown = now;
    }).observe(document, { subtree: true, childList: true, characterData: true, attributes: true });
  });
  const page = await context.newPage();
  let wait = await open(page, "?clock=" + clock);
  assert.equal(wait.state, "line");
  assert.match(await page.textContent("#candil-notice"), /progress will be lost.*download partida\.i/);
  assert.match(await page.textContent("#candil-status"), /progress will be lost/);
  // The game's own save and load work in the page's memory.
  wait = await playLines(page, wait, [...intro, "n", "n", "coger el candil", "guardar", "dejar el candil", "cargar", "i"]);
  assert.equal(wait.state, "line");
  assert.ok((await screenText(page)).includes("EL CANDIL"), (await screenText(page)).join("\n"));
  assert.ok(await page.isHidden("#candil-notice"));
  assert.equal(await page.evaluate(() => window.toldNotKept), 1);
  // Another game on the same page is not told again.
  await page.click("#candil-bundled");
  await nextWait(page, 0);
  assert.equal(await page.evaluate(() => window.candil.state), "line");
  await context.close();
});

test("an upload is read by the game's loader first: a photo is refused, a saved game asks to replace", async () => {
  const context = await newContext();
  const page = await context.newPage();
  let wait = await open(page, "?fresh&clock=" + clock);
  wait = await playLines(page, wait, [...intro, "n", "n", "coger el candil", "guardar"]);
  const downloaded = async () => {
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#candil-download")]);
    return fs.readFileSync(await download.path());
  };
  const upload = async (name, buffer) => {
    const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click("#candil-upload")]);
    await chooser.setFiles({ name, mimeType: "application/octet-stream", buffer });
  };
  const saved = await downloaded();
  // A photo of 5 MB: JPEG's start, then bytes of every value, commas and line ends too.
  const photo = Buffer.alloc(5 << 20, 0);
  for (let i = 0; i < photo.length; i += 1) photo[i] = (i * 7919 + (i >> 9)) & 0xff;
  Buffer.from([0xff, 0xd8, 0xff, 0xe0]).copy(photo);
  const asked = [];
  const answerEach = (dialog) => {
    asked.push(dialog.message());
    dialog.dismiss();
  };
  page.on("dialog", answerEach);
  await upload("foto.jpg", photo);
  await page.waitForFunction(() => /foto\.jpg is not a saved game of this game/.test(document.getElementById("candil-notice").textContent));
  assert.match(await page.textContent("#candil-notice"), /the saved game is unchanged/);
  assert.deepEqual(asked, []);
  assert.deepEqual(await downloaded(), saved);
  page.off("dialog", answerEach);

  // A saved game of this game: replacing the one there asks first, and No keeps it.
  const other = Buffer.from(saved.toString("latin1").replace(/^[^\r]*/, "2"), "latin1");
  for (const yes of [false, true]) {
    const question = page.waitForEvent("dialog");
    await upload("otra.i", other);
    const dialog = await question;
    assert.match(dialog.message(), /Replace the saved game partida\.i with otra\.i\?/);
    await (yes ? dialog.accept() : dialog.dismiss());
    if (yes) await page.waitForFunction(() => document.getElementById("candil-notice").textContent.includes("partida.i is in the game"));
    assert.deepEqual(await downloaded(), yes ? other : saved);
  }
  // The game went on as it was, and loads the upload with its own word.
  wait = await playLines(page, wait, ["i"]);
  assert.ok((await screenText(page)).includes("EL CANDIL"));
  await context.close();
});
