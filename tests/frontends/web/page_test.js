// The page as a player meets it in real headless Chromium: the screen's size on a laptop,
// a phone and at 200 % zoom, the keyboard's way through the controls, the words of the
// player's language, the panel at the end, a long paste.
//   node page_test.js SITE_DIR NATIVE_CANDIL
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const test = require("node:test");

const [siteDir] = process.argv.slice(2);
const { repo, clock } = require("./native_run.js");
const { webRequire, browserAndSite, nextWait, open: openUrl, give, playLines, screenText } = require("./browser_site.js");
const fflate = webRequire("fflate");

const shared = browserAndSite(siteDir);
const open = (page, query) => openUrl(page, shared.site(query));
const INTRO = ["Marta", "", "", ""];

// The browser's languages, as the player set them, before the page's scripts run.
function setLanguages(list) {
  Object.defineProperty(navigator, "languages", { get: () => list });
}

test("the screen takes at least 90 % of the stage, 4:3, on a laptop, a phone and at 200 % zoom", async () => {
  const cases = [
    { name: "1280x800", viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 },
    { name: "phone 390x844 at 3", viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    // Zoom to 200 % halves the page's CSS pixels and doubles their device pixels.
    { name: "1280x800 at 200 %", viewport: { width: 640, height: 400 }, deviceScaleFactor: 2 },
  ];
  for (const { name, ...options } of cases) {
    const context = await shared.browser.newContext(options);
    const page = await context.newPage();
    await open(page, "?clock=" + clock);
    const sizes = await page.evaluate(() => {
      const box = (id) => document.getElementById(id).getBoundingClientRect();
      return { screen: box("candil-screen"), frame: box("candil-frame"),
               inputFont: parseFloat(getComputedStyle(document.getElementById("candil-keys")).fontSize),
               touchKeys: !document.getElementById("candil-touch-keys").hidden };
    });
    const { screen, frame } = sizes;
    assert.ok(screen.width >= 0.9 * frame.width || screen.height >= 0.9 * frame.height,
              name + ": " + JSON.stringify(sizes));
    assert.ok(screen.width <= frame.width + 0.5 && screen.height <= frame.height + 0.5, name);
    assert.ok(Math.abs(screen.width * 3 - screen.height * 4) < 4, name + ": not 4:3");
    // A phone zooms the page on a focused input under 16 px, and lacks Esc and the arrows.
    assert.ok(sizes.inputFont >= 16, name);
    assert.equal(sizes.touchKeys, Boolean(options.hasTouch), name);
    await context.close();
  }
});

test("Tab goes through every control and back to the game, and never answers a key read", async () => {
  const context = await shared.browser.newContext();
  const page = await context.newPage();
  let wait = await playLines(page, await open(page, "?clock=" + clock), INTRO.slice(0, 1));
  assert.equal(wait.state, "key");
  const reached = [];
  for (let i = 0; i < 20; i += 1) {
    await page.keyboard.press("Tab");
    const now = await page.evaluate(() => {
      const element = document.activeElement;
      return { id: element.id, tag: element.tagName, name: element.textContent.trim() || element.getAttribute("aria-label") };
    });
    if (now.id === "candil-keys") break;
    if (now.tag !== "BODY") reached.push(now);  // past the page's end, the browser's own
  }
  const buttons = ["candil-open-zip", "candil-open-folder", "candil-bundled", "candil-download", "candil-upload",
                   "candil-saves-open", "candil-transcript", "candil-fullscreen"];
  assert.deepEqual(reached.map((r) => r.id), buttons);
  for (const r of reached) assert.ok(r.tag === "BUTTON" && r.name, JSON.stringify(r));
  await page.keyboard.press("Shift+Tab");
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "candil-keys");
  // The ring round the screen says where the keys go.
  assert.notEqual(await page.$eval("#candil-screen", (c) => getComputedStyle(c).outlineStyle), "none");
  assert.deepEqual(await page.evaluate(() => ({ state: window.candil.state, waits: window.candil.waits })), wait);
  // A click beside the canvas gives the game the keys again.
  await page.keyboard.press("Shift+Tab");
  const frame = await page.$eval("#candil-frame", (f) => f.getBoundingClientRect().toJSON());
  await page.mouse.click(frame.x + 2, frame.y + frame.height / 2);
  assert.equal(await page.evaluate(() => document.activeElement.id), "candil-keys");
  wait = await playLines(page, wait, ["x"]);
  assert.equal(wait.state, "key");
  await context.close();
});

test("the page and Candil's notices speak Spanish, English where the browser's first of the two is English", async () => {
  const cases = [
    { languages: ["es-ES"], lang: "es", zip: "Abrir .zip", help: /^Las órdenes de Candil/ },
    { languages: ["fr-FR", "de"], lang: "es", zip: "Abrir .zip", help: /^Las órdenes de Candil/ },
    { languages: ["fr-FR", "en-US", "es"], lang: "en", zip: "Open .zip", help: /^Candil's commands/ },
  ];
  for (const c of cases) {
    const context = await shared.browser.newContext();
    const page = await context.newPage();
    await page.addInitScript(setLanguages, c.languages);
    const wait = await playLines(page, await open(page, "?clock=" + clock), [...INTRO, "n", "n", "/ayuda"]);
    assert.equal(await page.getAttribute("html", "lang"), c.lang, c.languages.join());
    assert.equal(await page.textContent("#candil-open-zip"), c.zip);
    // Every line of the answer, not only its last.
    const lines = (await page.textContent("#candil-notice")).split("\n");
    assert.match(lines[0], c.help);
    assert.ok(lines.length >= 7 && lines.some((l) => l.startsWith("/deshacer")), lines.join("\n"));
    // At a prompt the transcript holds the session so far.
    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#candil-transcript")]);
    assert.ok(fs.readFileSync(await download.path(), "utf8").includes("¿Cómo te llamas? Marta\n"));
    await page.focus("#candil-keys");
    await playLines(page, wait, ["mirar"]);
    assert.ok(await page.isHidden("#candil-notice"), "the notice goes when the game goes on");
    await context.close();
  }
});

test("the end panel after the game's end and after a missing picture, and Play again", async () => {
  const files = {};
  const game = path.join(repo, "tests/games/imagenes");
  for (const name of fs.readdirSync(game)) {
    if (name !== "cuadro.gif" && !name.startsWith("expected") && name !== "input") files["imagenes/" + name] = fs.readFileSync(path.join(game, name));
  }
  shared.extra.set("sin-cuadro.zip", Buffer.from(fflate.zipSync(files)));
  const context = await shared.browser.newContext();
  const page = await context.newPage();
  let wait = await playLines(page, await open(page, "?game=sin-cuadro.zip"), ["cuadro"]);
  // The report stays up until a key, with Candil's line on its cause, as natively.
  assert.equal(wait.state, "key");
  assert.match(await page.textContent("#candil-notice"), /cuadro\.gif.*candil --check/s);
  wait = await give(page, wait, "x");
  assert.equal(wait.state, "failed");
  assert.ok(await page.isVisible("#candil-end"));
  assert.match(await page.textContent("#candil-end"), /error.*No es GIF87/s);
  assert.match(await page.textContent("#candil-status"), /No es GIF87/);
  // A new run of the same game, at its first wait (the prompt, or the question whether to go
  // on where the stopped run left off).
  await page.click("#candil-play-again");
  await page.waitForSelector("#candil-end", { state: "hidden" });
  assert.ok(["line", "key"].includes((await nextWait(page, 0)).state));

  wait = await playLines(page, await open(page, "?clock=" + clock),
                         fs.readFileSync(path.join(repo, "tests/games/candil_walkthrough/input"), "utf8").replace(/\n$/, "").split("\n"));
  assert.equal(wait.state, "ended");
  assert.ok(await page.isVisible("#candil-end"));
  // The session's transcript holds every row, the typed lines too, up to the last.
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#candil-transcript")]);
  const transcript = fs.readFileSync(await download.path(), "utf8").split("\n");
  assert.ok(transcript.includes("¿Cómo te llamas? Marta"), transcript.slice(0, 12).join("\n"));
  const last = (await screenText(page)).filter((row) => row !== "").pop();
  assert.ok(transcript.includes(last), last);
  assert.ok(await page.isVisible("#candil-play-again") && await page.isVisible("#candil-choose"));
  await page.click("#candil-choose");
  assert.equal(await page.evaluate(() => document.activeElement.id), "candil-open-zip");
  await context.close();
});

test("a paste of 5,000 characters is one line cut to fit, with at most one beep", async () => {
  const context = await shared.browser.newContext();
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.beeps = 0;
    const start = AudioScheduledSourceNode.prototype.start;
    AudioScheduledSourceNode.prototype.start = function (...args) {
      window.beeps += 1;
      return start.apply(this, args);
    };
  });
  await open(page, "?clock=" + clock);
  const long = "abcde fghij\n".repeat(417).slice(0, 5000);
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData("text/plain", text);
    document.getElementById("candil-keys").dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
  }, long);
  await page.waitForFunction(() => window.candil.screenText().join("").includes("abcde fghij abcde"));
  // Typed at once by an input method, it is as many keys, and the beeps sound as one.
  const cdp = await context.newCDPSession(page);
  await cdp.send("Input.insertText", { text: long });
  await page.waitForTimeout(300);
  assert.ok(await page.evaluate(() => window.beeps) <= 1, "beeps: " + await page.evaluate(() => window.beeps));
  const rows = await screenText(page);
  assert.ok(!rows.some((row) => row.includes("Adelante")), "a line end in the paste is no Enter");
  await context.close();
});

test("a game busy for a second says so, with a Stop that ends the run; loading says what comes", async () => {
  const game = path.join(repo, "tests/games/termina");
  shared.extra.set("vueltas.zip", Buffer.from(fflate.zipSync({
    "base.i": fs.readFileSync(path.join(game, "base.i")),
    "aventura.i": Buffer.from(".VUELTA.\r\nSALTA\r\nVUELTA\r\n"),
  })));
  const context = await shared.browser.newContext({ locale: "es-ES" });
  const page = await context.newPage();
  // A slow link: the game's bytes come after a while, and the page says what it waits for.
  let release;
  const held = new Promise((resolve) => (release = resolve));
  await page.route("**/vueltas.zip", async (route) => {
    await held;
    await route.continue();
  });
  await page.goto(shared.site("?game=vueltas.zip"));
  await page.waitForSelector("#candil-loading", { state: "visible" });
  assert.match(await page.textContent("#candil-loading"), /Cargando vueltas/);
  assert.equal(await page.getAttribute("#candil-stage", "aria-busy"), "true");
  release();
  await page.waitForSelector("#candil-busy", { state: "visible" });
  assert.match(await page.textContent("#candil-busy"), /ocupado/);
  assert.equal(await page.getAttribute("#candil-stage", "aria-busy"), null, "the loading is over");
  await page.click("#candil-stop");
  assert.equal((await nextWait(page, 0)).state, "ended");
  assert.ok(await page.isHidden("#candil-busy"));
  assert.match(await page.textContent("#candil-status"), /ha terminado/);
  await context.close();
});

test("a phone's keys: Android's Backspace comes as beforeinput, and the row of keys answers a key read", async () => {
  const context = await shared.browser.newContext({ viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true });
  const page = await context.newPage();
  let wait = await open(page, "?clock=" + clock);
  await page.keyboard.type("Martax");
  await page.$eval("#candil-keys", (box) => box.dispatchEvent(
    new InputEvent("beforeinput", { inputType: "deleteContentBackward", cancelable: true, bubbles: true })));
  await page.waitForFunction(() => window.candil.screenText().some((row) => row.endsWith("llamas? Marta")));
  await page.tap("#candil-touch-keys [data-key=enter]");
  wait = await nextWait(page, wait.waits);
  assert.equal(wait.state, "key");
  assert.ok(await page.isVisible("#candil-touch-keys [data-key=s]"), "s and n while a key is awaited");
  assert.equal(await page.evaluate(() => document.activeElement.id), "candil-keys", "the keyboard stays up");
  await page.tap("#candil-touch-keys [data-key=esc]");
  assert.notEqual((await nextWait(page, wait.waits)).waits, wait.waits);
  await context.close();
});

test("PgUp, PgDn and the wheel over the screen turn the scrollback at a line read", async () => {
  const game = path.join(repo, "tests/games/termina");
  const rows = Array.from({ length: 40 }, (_, i) => 'E,"Fila ' + (i + 1) + '"\r\n').join("");
  shared.extra.set("filas.zip", Buffer.from(fflate.zipSync({
    "base.i": fs.readFileSync(path.join(game, "base.i")),
    "aventura.i": Buffer.from("SI=,PILA.ACN,0,0,INICIO\r\nxFINALIZAx\r\n.INICIO.\r\n" + rows + "FINALIZA\r\n"),
  })));
  const context = await shared.browser.newContext();
  const page = await context.newPage();
  const wait = await open(page, "?game=filas.zip");
  assert.equal(wait.state, "line");
  const first = async () => (await screenText(page))[0];
  const live = await first();
  await page.keyboard.press("PageUp");
  await page.waitForFunction((was) => window.candil.screenText()[0] !== was, live);
  const back = await first();
  assert.ok(Number(back.split(" ")[1]) < Number(live.split(" ")[1]), back + " before " + live);
  await page.keyboard.press("PageDown");
  await page.waitForFunction((was) => window.candil.screenText()[0] === was, live);
  const box = await page.$eval("#candil-screen", (c) => c.getBoundingClientRect().toJSON());
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.wheel(0, -300);
  await page.waitForFunction((was) => window.candil.screenText()[0] === was, back);
  // A key typed goes back to the game's screen, and into the line.
  await page.keyboard.type("x");
  await page.waitForFunction((was) => window.candil.screenText()[0] === was, live);
  assert.ok((await screenText(page)).some((row) => row.endsWith("x")));
  await context.close();
});
