#!/usr/bin/env node
// Makes the static site of the browser page with one game in it, ready to be served by
// any static host:  node tools/web-site.js PROGRAM_DIR GAME_DIR OUT_DIR
//   PROGRAM_DIR  where the web build left candil.js, candil.wasm and archive_limits.js
//   GAME_DIR     the game's folder (base.i, aventura.i, its pictures and files)
//   OUT_DIR      the site; the game goes to OUT_DIR/game/ with game.json listing it
// Only what the game can open is published, as the native program names it (CANDIL, the
// native program, default build/dev/src/app/candil: `candil --info --json` lists the
// game's files); everything else in the folder (the author's notes and solutions, the
// player's saved games, backups) is left out, and each file left out is said with why.
"use strict";
const fs = require("node:fs");
const path = require("node:path");

const [programDir, gameDir, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error("usage: node tools/web-site.js PROGRAM_DIR GAME_DIR OUT_DIR");
  process.exit(2);
}
const web = path.resolve(__dirname, "../web");
const fflate = path.join(web, "node_modules/fflate/umd/index.js");
if (!fs.existsSync(fflate)) {
  console.error("web-site: " + fflate + " is missing: run npm ci in web/");
  process.exit(1);
}
if (!fs.statSync(gameDir, { throwIfNoEntry: false })?.isDirectory()) {
  // A .zip plays on the page as it is (its button, or ?game=URL); here only a folder is
  // published.
  console.error("web-site: " + gameDir + ": not a folder (unpack a .zip into one first)");
  process.exit(1);
}
if (!fs.readdirSync(gameDir).some((n) => n.toLowerCase() === "base.i")) {
  console.error("web-site: " + gameDir + ": no base.i in this folder");
  process.exit(1);
}

// The game's own files, as the program's fingerprint finds them: base.i, aventura.i and
// its includes, the pictures of the locations and of the script, the side files it
// reads. Asked of the program itself, so that the site holds what the program would
// open, found by the one reading of the script there is.
const { execFileSync, spawnSync } = require("node:child_process");
const candil = process.env.CANDIL || path.resolve(__dirname, "../build/dev/src/app/candil");
function fingerprint() {
  const run = spawnSync(candil, ["--info", "--json", gameDir], { encoding: "utf8", maxBuffer: 256 << 20 });
  if (run.error) {
    console.error("web-site: the native program (" + candil + ") cannot run: " + run.error.message +
                  ": build it (make build), or name it in CANDIL");
    process.exit(1);
  }
  if (run.status !== 0) {
    console.error("web-site: " + (run.stderr.trim() || candil + " --info failed"));
    process.exit(1);
  }
  return JSON.parse(run.stdout);
}
const info = fingerprint();
if (info.faults.length) {
  // The page would stop on the same fault: the author mends it first.
  for (const fault of info.faults) console.error("web-site: " + fault.name + ": " + fault.what);
  console.error("web-site: the game cannot be published as it is (candil --check says more)");
  process.exit(1);
}
// Names as the fingerprint writes them: folders joined by "/", ASCII letters lower-cased.
const foldName = (name) => name.replace(/[A-Z]/g, (c) => c.toLowerCase());
const gameOwn = new Set(info.files.map((file) => file.name));
for (const name of info.missing) console.error("web-site: the game names " + name + ", which is not in its folder");

// A link that stays inside the game is published as the file it names, as the program
// plays it; one that leaves the folder is left out, or a file from outside the game (any
// file of the author's machine) would end up on a public site. A link to a folder is left
// out too: it may be the folder itself, again and again.
const gameRoot = fs.realpathSync(gameDir);
function insideGame(file) {
  let real;
  try {
    real = fs.realpathSync(file);
  } catch {
    return null;  // a dangling link
  }
  return real.startsWith(gameRoot + path.sep) ? fs.statSync(real) : null;
}

// Every name of the folder, as [name, why it is left out or null].
function listGame(dir, prefix, out) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    const name = prefix + entry.name;
    if (entry.name.startsWith(".")) {
      out.push([name + (entry.isDirectory() ? "/" : ""), "hidden"]);
      continue;
    }
    let kind = entry;
    if (entry.isSymbolicLink()) {
      kind = insideGame(path.join(dir, entry.name));
      if (!kind || !kind.isFile()) {
        out.push([name, "a link out of the game folder, or to a folder"]);
        continue;
      }
    }
    if (kind.isDirectory()) listGame(path.join(dir, entry.name), name + "/", out);
    else if (!kind.isFile()) out.push([name, "not a file"]);
    else if (foldName(entry.name) === "partida.i") out.push([name, "the player's saved game"]);
    else out.push([name, gameOwn.has(foldName(name)) ? null : "the game never opens it"]);
  }
  return out;
}
const listed = listGame(gameDir, "", []);
const files = [];
const published = new Map();  // folded name -> the name published for it
for (const entry of listed) {
  const [name, why] = entry;
  if (why) continue;
  // Where the disk holds two spellings of one DOS name, the game opens one of them.
  const other = published.get(foldName(name));
  if (other) {
    entry[1] = "another spelling of " + other + ", which is published";
    continue;
  }
  published.set(foldName(name), name);
  files.push(name);
}
for (const [name, why] of listed) if (why) console.error("web-site: left out " + name + ": " + why);

// The scripts are fetched before the game starts and the pictures while it plays: a large
// file keeps the player waiting either way, the first at the start, the second where the
// game shows it.
const LARGE_FILE = 1 << 20;
const LARGE_GAME = 8 << 20;
const PICTURE = /\.(gif|pcx)$/i;
const megabytes = (bytes) => (bytes / (1 << 20)).toFixed(1) + " MB";
let total = 0;
for (const name of files) {
  const size = fs.statSync(path.join(gameDir, name)).size;
  total += size;
  const when = PICTURE.test(name) ? "while they play" : "before the game starts";
  if (size > LARGE_FILE) console.error("web-site: warning: " + name + " is " + megabytes(size) + ": players fetch it " + when);
}
if (total > LARGE_GAME) console.error("web-site: warning: the game is " + megabytes(total) + ", fetched whole for offline play");

// The site is made afresh, so OUT_DIR is emptied first: only a site made here before,
// never a folder of other things (nor the game's own), is emptied.
const out = path.resolve(outDir);
if (fs.existsSync(out) && fs.readdirSync(out).length > 0 && !fs.existsSync(path.join(out, "game", "game.json"))) {
  console.error("web-site: " + outDir + " holds other files: give a new or empty folder");
  process.exit(1);
}
if (path.resolve(gameDir).startsWith(out + path.sep) || path.resolve(gameDir) === out) {
  console.error("web-site: the site cannot be made around its own game folder");
  process.exit(1);
}
fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(path.join(outDir, "game"), { recursive: true });
const PAGE_FILES = ["index.html", "style.css", "words.js", "keys.js", "page.js", "host.js", "games.js", "tabs.js",
                    "progress_zip.js", "saves.js", "manifest.webmanifest"];
for (const name of PAGE_FILES) fs.copyFileSync(path.join(web, name), path.join(outDir, name));

// The icons of the installed page, drawn by the package's own icon program.
const drawIcon = process.env.DRAW_ICON || path.resolve(__dirname, "../build/dev/packaging/draw_icon");
fs.mkdirSync(path.join(outDir, "icons"));
const ICONS = ["icons/candil-192.png", "icons/candil-512.png", "icons/candil.svg"];
try {
  execFileSync(drawIcon, ["png", "192", path.join(outDir, ICONS[0])]);
  execFileSync(drawIcon, ["png", "512", path.join(outDir, ICONS[1])]);
  execFileSync(drawIcon, ["svg", path.join(outDir, ICONS[2])]);
} catch (e) {
  console.error("web-site: the icon program (" + drawIcon + ") cannot run: " + e.message +
                ": build it (make build), or name it in DRAW_ICON");
  process.exit(1);
}
fs.copyFileSync(fflate, path.join(outDir, "fflate.js"));
for (const name of ["candil.js", "candil.wasm", "archive_limits.js"]) {
  fs.copyFileSync(path.join(programDir, name), path.join(outDir, name));
}
for (const name of files) {
  const to = path.join(outDir, "game", name);
  fs.mkdirSync(path.dirname(to), { recursive: true });
  fs.copyFileSync(path.join(gameDir, name), to);
}
const gameName = path.basename(path.resolve(gameDir));

// What a link to the site shows: the game's title, its description and its cover, as the
// program's preservation copy has them (its record reads the archivist's ficha.txt, and
// its cover is the first location's picture unless ficha.txt names another).
function gameRecord() {
  const scratch = fs.mkdtempSync(path.join(require("node:os").tmpdir(), "candil-site-"));
  try {
    const copy = path.join(scratch, "copia");
    const run = spawnSync(candil, ["--preserve", gameDir, copy], { encoding: "utf8" });
    if (run.status !== 0) {
      console.error("web-site: warning: no title, description or cover for link previews: " + run.stderr.trim());
      return { record: {}, cover: null };
    }
    const cover = path.join(copy, "portada.png");
    return { record: JSON.parse(fs.readFileSync(path.join(copy, "ficha.json"), "utf8")),
             cover: fs.existsSync(cover) ? fs.readFileSync(cover) : null };
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}
const { record, cover } = gameRecord();
const title = record.title || gameName;
const escape = (text) => text.replace(/[&<>"]/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", "\"": "&quot;" })[c]);
const head = ["<title>" + escape(title) + " - Candil</title>",
              '<meta property="og:title" content="' + escape(title) + '">',
              '<meta property="og:type" content="website">'];
if (record.description) {
  const description = record.description.replace(/\s+/g, " ").trim();
  head.push('<meta name="description" content="' + escape(description) + '">',
            '<meta property="og:description" content="' + escape(description) + '">');
}
if (cover) {
  fs.writeFileSync(path.join(outDir, "portada.png"), cover);
  head.push('<meta property="og:image" content="portada.png">', '<meta name="twitter:card" content="summary_large_image">');
}
const indexFile = path.join(outDir, "index.html");
fs.writeFileSync(indexFile, fs.readFileSync(indexFile, "utf8").replace("<title>Candil</title>", head.join("\n")));

// The sizes let the page show how much of the game has come while it loads; the title is
// the page's name for it.
const sizes = files.map((name) => fs.statSync(path.join(outDir, "game", name)).size);
fs.writeFileSync(path.join(outDir, "game", "game.json"),
                 JSON.stringify({ name: gameName, title, files, sizes }, null, 1) + "\n");

// Candil's catalogues (po/*.po) for the page's words and the program's own messages,
// which the page translates for the program: catalogue.js, loaded before words.js. The
// pairs come from gettext's own tools (msgexec reads out the translations, and the same
// after msgfilter and msgen have put the ids in their place), in the catalogue's order;
// the header and what is untranslated are left out, and the page then shows the English.
function messages(poFile, english) {
  const quiet = { stdio: ["pipe", "pipe", "ignore"] };
  let input = fs.readFileSync(poFile);
  if (english) {
    input = execFileSync("msgfilter", ["--keep-header", "-i", "-", "-o", "-", "sed", "d"], { input, ...quiet });
    input = execFileSync("msgen", ["-"], { input, ...quiet });
  }
  return execFileSync("msgexec", ["-i", "-", "0"], { input, ...quiet }).toString("utf8").split("\0").slice(1, -1);
}
const poDir = path.resolve(__dirname, "../po");
const catalogue = {};
for (const poName of fs.readdirSync(poDir).filter((n) => n.endsWith(".po")).sort()) {
  const poFile = path.join(poDir, poName);
  const ids = messages(poFile, true), texts = messages(poFile, false);
  const table = {};
  ids.forEach((id, i) => texts[i] && (table[id] = texts[i]));
  catalogue[path.basename(poName, ".po")] = table;
}
fs.writeFileSync(path.join(outDir, "catalogue.js"),
                 "// Made by tools/web-site.js from po/*.po: Candil's own words, for the page and its program.\n" +
                 "(typeof self !== \"undefined\" ? self : globalThis).CandilCatalogue = " +
                 JSON.stringify(catalogue) + ";\n");
// The worker that keeps the page offline, with the version of the page's files: another
// version is another worker, which the browser then installs for the next visit.
const crypto = require("node:crypto");
const shell = ["./", ...PAGE_FILES, "fflate.js", "candil.js", "candil.wasm", "archive_limits.js", "catalogue.js", ...ICONS];
const version = crypto.createHash("sha256");
for (const name of shell.slice(1)) version.update(name + "\0").update(fs.readFileSync(path.join(outDir, name)));
const worker = fs.readFileSync(path.join(web, "service-worker.js"), "utf8")
  .replace("@VERSION@", version.digest("hex").slice(0, 16))
  .replace("@SHELL@", shell.join("\\n"));
fs.writeFileSync(path.join(outDir, "service-worker.js"), worker);

// The same site as one .zip beside it, for a game-hosting site that takes one.
const zipped = {};
const addTree = (dir, prefix) => {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    if (entry.isDirectory()) addTree(path.join(dir, entry.name), prefix + entry.name + "/");
    else zipped[prefix + entry.name] = fs.readFileSync(path.join(dir, entry.name));
  }
};
addTree(out, "");
const zipFile = out.replace(/[\\/]+$/, "") + ".zip";
fs.writeFileSync(zipFile, require(fflate).zipSync(zipped));

console.log("web-site: " + outDir + " holds " + gameName + " (" + files.length + " files)");
