#!/usr/bin/env node
// Makes the static site of the browser page with one game in it, ready to be served by
// any static host:  node tools/web-site.js PROGRAM_DIR GAME_DIR OUT_DIR
//   PROGRAM_DIR  where the web build left candil.js, candil.wasm and archive_limits.js
//   GAME_DIR     the game's folder (base.i, aventura.i, its pictures and files)
//   OUT_DIR      the site; the game goes to OUT_DIR/game/ with game.json listing it
// The player's own saved games and notes in the game folder are left out.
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

// What a player's run leaves beside the game, not the author's to publish.
const PLAYERS_OWN = new Set(["partida.i"]);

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

function listGame(dir, prefix, out) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
    if (entry.name.startsWith(".")) continue;
    const name = prefix + entry.name;
    let kind = entry;
    if (entry.isSymbolicLink()) {
      kind = insideGame(path.join(dir, entry.name));
      if (!kind || !kind.isFile()) {
        console.error("web-site: " + name + " is a link out of the game folder, or to a folder: left out");
        continue;
      }
    }
    if (kind.isDirectory()) listGame(path.join(dir, entry.name), name + "/", out);
    else if (kind.isFile() && !PLAYERS_OWN.has(entry.name.toLowerCase())) out.push(name);
  }
  return out;
}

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
for (const name of ["index.html", "style.css", "words.js", "keys.js", "page.js", "host.js", "games.js"]) {
  fs.copyFileSync(path.join(web, name), path.join(outDir, name));
}
fs.copyFileSync(fflate, path.join(outDir, "fflate.js"));
for (const name of ["candil.js", "candil.wasm", "archive_limits.js"]) {
  fs.copyFileSync(path.join(programDir, name), path.join(outDir, name));
}
const files = listGame(gameDir, "", []);
for (const name of files) {
  const to = path.join(outDir, "game", name);
  fs.mkdirSync(path.dirname(to), { recursive: true });
  fs.copyFileSync(path.join(gameDir, name), to);
}
const gameName = path.basename(path.resolve(gameDir));
// The sizes let the page show how much of the game has come while it loads.
const sizes = files.map((name) => fs.statSync(path.join(outDir, "game", name)).size);
fs.writeFileSync(path.join(outDir, "game", "game.json"), JSON.stringify({ name: gameName, files, sizes }, null, 1) + "\n");

// Candil's catalogues (po/*.po) for the page's words and the program's own messages,
// which the page translates for the program: catalogue.js, loaded before words.js. The
// pairs come from gettext's own tools (msgexec reads out the translations, and the same
// after msgfilter and msgen have put the ids in their place), in the catalogue's order;
// the header and what is untranslated are left out, and the page then shows the English.
const { execFileSync } = require("node:child_process");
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
console.log("web-site: " + outDir + " holds " + gameName + " (" + files.length + " files)");
