// The page in real headless Chromium (Debian's, driven by playwright-core), served from
// inside the test on 127.0.0.1. Keys are real key presses through the DevTools protocol.
//   node browser_test.js SITE_DIR NATIVE_CANDIL
"use strict";
const assert = require("node:assert/strict");
const crypto = require("node:crypto");
const fs = require("node:fs");
const path = require("node:path");
const test = require("node:test");

const [siteDir, nativeCandil] = process.argv.slice(2);
const { repo, clock, bundledGame: gameDir, walkthrough, nativeScreenshot } = require("./native_run.js");
const { webRequire, browserAndSite, nextWait, open: openUrl, give, playLines } = require("./browser_site.js");
const fflate = webRequire("fflate");
// The id the program itself gives a game (GameIdFrom): its folder's or archive's name and
// the start of base.i's SHA-256.
const hashOfBase = crypto.createHash("sha256").update(fs.readFileSync(path.join(gameDir, "base.i"))).digest("hex");

const shared = browserAndSite(siteDir);
const { extra, site } = shared;
const open = (page, query) => openUrl(page, site(query));
// Candil's own words are tested in English here, as an English browser has them.
const newContext = () => shared.browser.newContext({ locale: "en-GB" });

// Before the page's scripts: window.told collects what the live region is given to say,
// which it holds only for a while.
function watchLiveRegion() {
  window.told = [];
  new MutationObserver((records) => {
    const live = document.getElementById("candil-live");
    if (live && live.textContent && records.some((r) => live.contains(r.target))) window.told.push(live.textContent);
  }).observe(document, { subtree: true, childList: true, characterData: true });
}

// Pixels of the canvas that differ from the PNG (decoded by the browser itself).
function canvasDifference(page, png) {
  return page.evaluate(async (dataUrl) => {
    const canvas = document.getElementById("candil-screen");
    const image = await createImageBitmap(await (await fetch(dataUrl)).blob());
    if (image.width !== canvas.width || image.height !== canvas.height) {
      return "size " + canvas.width + "x" + canvas.height + ", expected " + image.width + "x" + image.height;
    }
    const reference = new OffscreenCanvas(image.width, image.height).getContext("2d");
    reference.drawImage(image, 0, 0);
    const want = reference.getImageData(0, 0, image.width, image.height).data;
    const got = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let differing = 0;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) differing += 1;
    }
    return differing;
  }, "data:image/png;base64," + png.toString("base64"));
}

test("the walkthrough typed key by key ends on the native program's picture", async () => {
  const page = await (await newContext()).newPage();
  let wait = await open(page, "?clock=" + clock);
  wait = await playLines(page, wait, walkthrough.replace(/\n$/, "").split("\n"));
  assert.equal(wait.state, "ended");
  assert.equal(await canvasDifference(page, nativeScreenshot(nativeCandil, gameDir, walkthrough, "screen.png")), 0);
  assert.deepEqual(await page.evaluate(() => window.candil.screenText()),
                   (await page.textContent("#candil-text")).split("\n"));
  assert.equal(await page.evaluate(() => window.candil.gameId), "candil-" + hashOfBase.slice(0, 8));
  // A game that has ended leaves nothing to go on with: the next visit starts anew.
  await page.reload();
  assert.equal((await nextWait(page, 0)).state, "line");
  await page.context().close();
});

test("a game saved with the game's own word is there after the page is loaded again", async () => {
  const context = await newContext();
  const page = await context.newPage();
  const intro = ["Marta", "", "", ""];
  let wait = await playLines(page, await open(page, "?clock=" + clock), [...intro, "n", "n", "coger el candil", "guardar"]);
  await page.goto(site("?fresh&clock=" + clock));
  wait = await playLines(page, await nextWait(page, 0), [...intro, "cargar", "i"]);
  assert.equal(wait.state, "line");
  const rows = await page.evaluate(() => window.candil.screenText());
  assert.ok(rows.includes("EL CANDIL"), rows.join("\n"));
  await context.close();
});

test("partida.i goes out with the download button and comes back with the upload one", async () => {
  const intro = ["Marta", "", "", ""];
  const first = await newContext();
  let page = await first.newPage();
  await playLines(page, await open(page, "?clock=" + clock), [...intro, "n", "n", "coger el candil", "guardar"]);
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#candil-download")]);
  assert.equal(download.suggestedFilename(), "partida.i");
  const saved = fs.readFileSync(await download.path());
  await first.close();

  const second = await newContext();  // another browser: nothing kept there
  page = await second.newPage();
  let wait = await open(page, "?clock=" + clock);
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click("#candil-upload")]);
  await chooser.setFiles({ name: "partida.i", mimeType: "text/plain", buffer: saved });
  await page.waitForFunction(() => document.getElementById("candil-notice").textContent.includes("partida.i is in the game"));
  wait = await playLines(page, wait, [...intro, "cargar", "i"]);
  const rows = await page.evaluate(() => window.candil.screenText());
  assert.ok(rows.includes("EL CANDIL"), rows.join("\n"));
  await second.close();
});

test("undo at the prompt, and the autosave offered on the next visit", async () => {
  const context = await newContext();
  const page = await context.newPage();
  const intro = ["Marta", "", "", ""];
  let wait = await playLines(page, await open(page, "?clock=" + clock), [...intro, "n", "n", "coger el candil", "/deshacer"]);
  // Candil's own answer is over the screen until the next key, never in the game's rows.
  assert.equal(await page.textContent("#candil-notice"), "Turn taken back.");
  let rows = await page.evaluate(() => window.candil.screenText());
  assert.ok(!rows.some((row) => row.includes("Turn taken back")), rows.join("\n"));
  wait = await playLines(page, wait, ["i"]);
  rows = await page.evaluate(() => window.candil.screenText());
  assert.ok(rows.includes("nada de nada."), rows.join("\n"));
  assert.ok(await page.isHidden("#candil-notice"));
  wait = await playLines(page, wait, ["coger el candil"]);
  await page.reload();
  wait = await nextWait(page, 0);
  assert.equal(wait.state, "key");
  assert.match(await page.textContent("#candil-notice"), /Go on where you left off/);
  wait = await playLines(page, wait, ["s", "i"]);
  rows = await page.evaluate(() => window.candil.screenText());
  assert.ok(rows.includes("EL CANDIL"), rows.join("\n"));
  await context.close();
});

test("Ctrl+Z at the prompt takes the turn back and Ctrl+Y plays it again", async () => {
  const context = await newContext();
  const page = await context.newPage();
  const rows = () => page.evaluate(() => window.candil.screenText());
  const intro = ["Marta", "", "", "", "n", "n"];
  let wait = await playLines(page, await open(page, "?clock=" + clock), [...intro, "coger el candil"]);
  assert.equal(wait.state, "line");
  // Half a line typed goes with the key: it is no turn.
  await page.keyboard.type("zzq");
  await page.keyboard.press("Control+z");
  wait = await nextWait(page, wait.waits);
  assert.equal(wait.state, "line");
  assert.equal(await page.textContent("#candil-notice"), "Turn taken back.");
  assert.ok(!(await rows()).some((row) => row.includes("zzq")), (await rows()).join("\n"));
  await page.keyboard.press("Control+y");
  wait = await nextWait(page, wait.waits);
  assert.equal(await page.textContent("#candil-notice"), "Turn played again.");
  await page.keyboard.press("Control+z");
  wait = await nextWait(page, wait.waits);
  wait = await playLines(page, wait, ["i"]);
  assert.ok((await rows()).includes("nada de nada."), (await rows()).join("\n"));
  await context.close();
});

test("ñ, á and ¿ reach the game and its text copy as typed; the live region tells the new text", async () => {
  const context = await newContext();
  const page = await context.newPage();
  await page.addInitScript(watchLiveRegion);
  const wait = await open(page, "?clock=" + clock);
  await page.keyboard.type("¿Ñandú á?");
  await page.waitForFunction(() => window.candil.screenText().some((row) => row.includes("¿Ñandú á?")));
  assert.match(await page.textContent("#candil-text"), /¿Ñandú á\?/);
  await page.keyboard.press("Enter");
  await nextWait(page, wait.waits);
  const told = await page.evaluate(() => window.told);
  assert.match(told[0], /¿Cómo te llamas\?$/);
  assert.match(told[1], /^Adelante, ¿Ñandú á\?/, "the typed line's echo is not told");
  assert.equal(told.length, 2);
  assert.equal(await page.getAttribute("#candil-live", "lang"), "es");
  await context.close();
});

test("keys that type nothing come from keydown, composed characters when composed", async () => {
  const context = await newContext();
  const page = await context.newPage();
  let wait = await open(page, "?clock=" + clock);
  const row = async () => (await page.evaluate(() => window.candil.screenText())).find((r) => r.startsWith("¿Cómo"));
  // Editing at the name prompt: the cursor keys, End and Backspace are the line editor's.
  await page.keyboard.type("abc");
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.type("X");
  await page.keyboard.press("End");
  await page.keyboard.press("Backspace");
  // A dead key or an input method composes first; only the composed text is typed.
  const cdp = await context.newCDPSession(page);
  await cdp.send("Input.imeSetComposition", { text: "´", selectionStart: 1, selectionEnd: 1 });
  await cdp.send("Input.insertText", { text: "é" });
  await page.waitForFunction(() => window.candil.screenText().some((r) => r.endsWith("abXé")));
  assert.equal(await row(), "¿Cómo te llamas? abXé");
  await page.keyboard.press("Enter");
  wait = await nextWait(page, wait.waits);
  assert.ok((await page.evaluate(() => window.candil.screenText())).some((r) => r.startsWith("Adelante, abXé.")));
  // At a line read Tab types nothing: the keyboard can leave the game for the buttons.
  wait = await playLines(page, wait, ["", "", ""]);
  assert.equal(wait.state, "line");
  await page.keyboard.press("Shift+Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "candil-fullscreen");
  await context.close();
});

test("a folder the player picks is played under its own name", async () => {
  const context = await newContext();
  const page = await context.newPage();
  await open(page, "?clock=" + clock);
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click("#candil-open-folder")]);
  await chooser.setFiles(path.join(repo, "tests/games/termina"));
  await page.waitForFunction(() => window.candil.gameId && window.candil.gameId.startsWith("termina-"));
  await playLines(page, await nextWait(page, 0), ["adios"]);
  assert.ok((await page.evaluate(() => window.candil.screenText())).includes("Hasta pronto."));
  await context.close();
});

test("a .zip named by ?game= is played from its one game folder", async () => {
  const files = {};
  for (const name of fs.readdirSync(gameDir)) files["faro/" + name] = fs.readFileSync(path.join(gameDir, name));
  extra.set("faro.zip", Buffer.from(fflate.zipSync(files)));
  extra.set("dos.zip", Buffer.from(fflate.zipSync({ "a/base.i": files["faro/base.i"], "b/base.i": files["faro/base.i"] })));
  const context = await newContext();
  const page = await context.newPage();
  await open(page, "?game=faro.zip&clock=" + clock);
  assert.ok((await page.evaluate(() => window.candil.screenText())).some((row) => row.includes("¿Cómo te llamas?")));
  assert.equal(await page.evaluate(() => window.candil.gameId), "faro-" + hashOfBase.slice(0, 8));
  await page.goto(site("?game=dos.zip"));
  assert.equal((await nextWait(page, 0)).state, "failed");
  assert.match(await page.textContent("#candil-notice"), /more than one game in the archive: a\/, b\//);
  assert.ok(await page.isVisible("#candil-end"));
  await context.close();
});
