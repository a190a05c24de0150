// The saved-games panel in real headless Chromium: what is kept is listed with its date
// and place, renamed, deleted after a question and downloaded; everything goes out as a
// progress .zip and comes back in another browser, and an import the game's own loaders
// or the format refuse changes nothing.
//   node saves_test.js SITE_DIR NATIVE_CANDIL
"use strict";
const assert = require("node:assert/strict");
const crypto = require("node:crypto");
const fs = require("node:fs");
const path = require("node:path");
const test = require("node:test");

const [siteDir] = process.argv.slice(2);
const { clock, bundledGame } = require("./native_run.js");
const { webRequire, browserAndSite, nextWait, playLines, screenText } = require("./browser_site.js");
const fflate = webRequire("fflate");

const shared = browserAndSite(siteDir);
const intro = ["Marta", "", "", ""];
const sha256 = (bytes) => crypto.createHash("sha256").update(bytes).digest("hex");

async function newGame() {
  const context = await shared.browser.newContext({ locale: "en-GB", acceptDownloads: true });
  const page = await context.newPage();
  await page.goto(shared.site("?fresh&clock=" + clock));
  return { context, page, wait: await nextWait(page, 0) };
}

// The panel's entries as {name, kind, text}.
async function listed(page) {
  if (await page.isHidden("#candil-saves")) await page.click("#candil-saves-open");
  return page.$$eval("#candil-saves .candil-save", (items) =>
    items.map((item) => ({ name: item.dataset.name, kind: item.dataset.kind,
                           text: item.querySelector(".candil-save-text").textContent })));
}

async function downloaded(page, selector) {
  const [download] = await Promise.all([page.waitForEvent("download"), page.click(selector)]);
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) };
}

async function exported(page) {
  if (await page.isHidden("#candil-saves")) await page.click("#candil-saves-open");
  return downloaded(page, "#candil-export");
}

const entryButton = (name, what) => `#candil-saves .candil-save[data-name="${name}"] .candil-save-${what}`;

async function importZip(page, name, bytes) {
  if (await page.isHidden("#candil-saves")) await page.click("#candil-saves-open");
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click("#candil-import")]);
  await chooser.setFiles({ name, mimeType: "application/zip", buffer: Buffer.from(bytes) });
}

// A game with the candil in hand, kept as "uno", and partida.i saved with the game's word.
async function playedGame() {
  const game = await newGame();
  game.wait = await playLines(game.page, game.wait, [...intro, "n", "n", "coger el candil", "/guardar uno", "guardar"]);
  return game;
}

test("the panel lists the kept games with date and place; rename, delete after a question, download", async () => {
  const { context, page } = await playedGame();
  const entries = await listed(page);
  assert.deepEqual(entries.map((e) => [e.kind, e.name]), [["autosave", "autosave"], ["kept", "uno"], ["partida", "partida.i"]]);
  for (const entry of entries) {
    // name — what — date — place; partida.i says no place (its format holds none).
    const parts = entry.text.split(" — ");
    assert.match(parts[2], /\d/, entry.text);
    assert.equal(parts.length, entry.kind === "partida" ? 3 : 4, entry.text);
  }

  const answers = [];
  page.on("dialog", (dialog) => {
    const answer = answers.shift();
    answer === false ? dialog.dismiss() : dialog.accept(answer === true ? undefined : answer);
  });
  // Any letter of the old code page, kept in small letters as /guardar keeps it.
  answers.push("Señal");
  await page.click(entryButton("uno", "rename"));
  await page.waitForSelector(entryButton("señal", "rename"));
  answers.push("Dos");
  await page.click(entryButton("señal", "rename"));
  await page.waitForSelector(entryButton("dos", "rename"));
  // Names the game's /cargar cannot take, or the set-aside autosaves', are refused.
  for (const bad of ["con espacio", "anterior", "x".repeat(33), "€uro"]) {
    answers.push(bad);
    await page.click(entryButton("dos", "rename"));
    await page.waitForFunction(() => /A name is needed/.test(document.getElementById("candil-status").textContent));
    await page.evaluate(() => (document.getElementById("candil-status").textContent = ""));
  }
  assert.deepEqual((await listed(page)).map((e) => e.name), ["autosave", "dos", "partida.i"]);

  // Kept in the store: a reload lists the new name, and the game restores it by that name.
  await page.reload();
  let wait = await nextWait(page, 0);
  wait = await playLines(page, wait, ["s", "dejar el candil", "/cargar dos", "i"]);
  assert.ok((await screenText(page)).includes("EL CANDIL"), (await screenText(page)).join("\n"));

  const partida = await downloaded(page, "#candil-download");
  await page.click("#candil-saves-open");
  assert.deepEqual(await downloaded(page, entryButton("partida.i", "download")), partida);
  const kept = await downloaded(page, entryButton("dos", "download"));
  assert.equal(kept.name, "dos.snapshot");
  assert.equal(kept.bytes.subarray(0, 16).toString("latin1"), "CANDIL SNAPSHOT\x1a");

  answers.push(false);
  await page.click(entryButton("dos", "delete"));
  assert.deepEqual((await listed(page)).map((e) => e.name), ["autosave", "dos", "partida.i"]);
  answers.push(true, true);
  await page.click(entryButton("dos", "delete"));
  await page.click(entryButton("partida.i", "delete"));
  await page.waitForFunction(() => document.querySelectorAll("#candil-saves .candil-save").length === 1);
  assert.equal(await page.$(entryButton("autosave", "delete")), null, "the autosave of the game in play stays");
  await context.close();
});

test("export everything is a progress .zip that another browser imports, going on where it was", async () => {
  const first = await playedGame();
  const zip = await exported(first.page);
  const gameId = await first.page.evaluate(() => window.candil.gameId);
  assert.equal(zip.name, gameId + ".zip");
  const files = fflate.unzipSync(new Uint8Array(zip.bytes));
  const manifest = JSON.parse(Buffer.from(files["manifest.json"]).toString("utf8"));
  assert.equal(manifest.format, 1);
  assert.equal(manifest.game_id, gameId);
  assert.equal(manifest.base_sha256, sha256(fs.readFileSync(path.join(bundledGame, "base.i"))));
  assert.equal(manifest.fingerprint, "");
  assert.match(manifest.candil_version, /^Candil \d+\.\d+\.\d+/);
  const names = manifest.files.map((file) => file.name).sort();
  assert.deepEqual(names.filter((n) => !n.startsWith("candil/autosave.journal")),
                   ["candil/autosave.snapshot", "candil/snapshots/uno.snapshot", "juego/partida.i"]);
  assert.deepEqual(Object.keys(files).filter((n) => n !== "manifest.json").sort(), names);
  for (const file of manifest.files) {
    assert.equal(file.size, files[file.name].length, file.name);
    assert.equal(file.sha256, sha256(files[file.name]), file.name);
    assert.match(file.modified, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/);
    assert.ok(Math.abs(Date.parse(file.modified) - Date.now()) < 10 * 60 * 1000, file.modified);
  }
  await first.context.close();

  // Another browser, with a game of its own under way: the import asks before it replaces
  // the autosave, and the game goes on from the one imported.
  const second = await newGame();
  let wait = await playLines(second.page, second.wait, [...intro, "n", "n"]);
  const questions = [];
  second.page.on("dialog", (dialog) => {
    questions.push(dialog.message());
    dialog.accept();
  });
  await importZip(second.page, "progreso.zip", zip.bytes);
  await second.page.waitForFunction(() => /progreso\.zip is imported/.test(document.getElementById("candil-status").textContent));
  assert.equal(questions.length, 1);
  assert.match(questions[0], /replaces what is kept here: .*candil\/autosave\.snapshot/);
  wait = await playLines(second.page, await nextWait(second.page, 0), ["i"]);
  assert.ok((await screenText(second.page)).includes("EL CANDIL"), (await screenText(second.page)).join("\n"));
  assert.deepEqual((await listed(second.page)).map((e) => e.name), ["autosave", "uno", "partida.i"]);
  await second.context.close();
});

test("an import refused by the format or by the game's loaders changes nothing", async () => {
  const { context, page } = await playedGame();
  const zip = (await exported(page)).bytes;
  const files = fflate.unzipSync(new Uint8Array(zip));
  const manifest = JSON.parse(Buffer.from(files["manifest.json"]).toString("utf8"));
  // The export's files changed one way, with a manifest that matches them unless said.
  const remade = (change, { manifestToo = true } = {}) => {
    const copy = { ...files };
    const listedCopy = JSON.parse(JSON.stringify(manifest));
    change(copy, listedCopy);
    if (manifestToo) {
      for (const file of listedCopy.files) {
        if (!copy[file.name]) continue;
        file.size = copy[file.name].length;
        file.sha256 = sha256(copy[file.name]);
      }
    }
    copy["manifest.json"] = Buffer.from(JSON.stringify(listedCopy));
    return fflate.zipSync(copy);
  };
  const text = (s) => new Uint8Array(Buffer.from(s, "latin1"));
  const cases = [
    ["another game", remade((_, m) => (m.base_sha256 = "0".repeat(64))), /another game/],
    ["a file not as listed", remade((f) => (f["juego/partida.i"] = text("1\r\n")), { manifestToo: false }),
     /juego\/partida\.i is not of the size or the SHA-256/],
    ["a file not listed", remade((f) => (f["candil/notas.txt"] = text("x"))), /candil\/notas\.txt is not listed/],
    ["a name outside", remade((f, m) => {
      f["otro/x.txt"] = text("x");
      m.files.push({ name: "otro/x.txt", size: 1, sha256: "", modified: m.files[0].modified });
    }), /otro\/x\.txt: the name begins with neither/],
    ["a name with ..", fflate.zipSync({ "candil/../x": text("x"), "manifest.json": files["manifest.json"] }),
     /candil\/\.\.\/x: the name cannot be used/],
    ["no manifest", fflate.zipSync({ "candil/autosave.snapshot": files["candil/autosave.snapshot"] }), /no manifest\.json/],
    ["another format", remade((_, m) => (m.format = 2)), /another format \(2\)/],
    ["no .zip at all", text("PK\x03\x04 not really"), /damaged or is no \.zip/],
    ["a damaged snapshot", remade((f) => {
      const bytes = new Uint8Array(f["candil/snapshots/uno.snapshot"]);
      bytes[bytes.length - 9] ^= 0xff;
      f["candil/snapshots/uno.snapshot"] = bytes;
    }), /candil\/snapshots\/uno\.snapshot: /],
    ["a photo as partida.i", remade((f) => (f["juego/partida.i"] = crypto.randomBytes(4096))), /juego\/partida\.i: /],
    ["a game file", remade((f, m) => {
      f["juego/base.i"] = text("x");
      m.files.push({ name: "juego/base.i", size: 1, sha256: "", modified: m.files[0].modified });
    }), /juego\/base\.i would take the place of one of the game's own files/],
  ];
  const asked = [];
  page.on("dialog", (dialog) => {
    asked.push(dialog.message());
    dialog.dismiss();
  });
  for (const [what, bytes, why] of cases) {
    await page.evaluate(() => (document.getElementById("candil-status").textContent = ""));
    await importZip(page, "malo.zip", bytes);
    await page.waitForFunction(() => /cannot be imported/.test(document.getElementById("candil-status").textContent));
    const said = await page.textContent("#candil-status");
    assert.match(said, why, what);
    assert.match(said, /^malo\.zip cannot be imported \(.*\): nothing was changed\.$/, what);
  }
  assert.deepEqual(asked, []);
  // Nothing changed: the export is the same files, and the game goes on as it was.
  const after = fflate.unzipSync(new Uint8Array((await exported(page)).bytes));
  for (const name of Object.keys(files).filter((n) => n !== "manifest.json")) {
    assert.deepEqual(Buffer.from(after[name]), Buffer.from(files[name]), name);
  }
  await page.click("#candil-saves-close");
  await playLines(page, await nextWait(page, 0), ["i"]);
  assert.ok((await screenText(page)).includes("EL CANDIL"));
  await context.close();
});
