// Where the page's games come from: a .zip is unpacked under the same rules as the
// program's own archive reader (its limits, its names, the shallowest folder holding
// base.i as the game), and only that one game folder is played.
//   node games_test.js SITE_DIR
"use strict";
const assert = require("node:assert/strict");
const path = require("node:path");
const test = require("node:test");

const [siteDir] = process.argv.slice(2);
globalThis.fflate = require(path.join(siteDir, "fflate.js"));
require(path.join(siteDir, "archive_limits.js"));
require(path.join(siteDir, "words.js"));
require(path.join(siteDir, "games.js"));
const Games = globalThis.CandilGames;
const { zipSync, strToU8 } = globalThis.fflate;

const BASE = strToU8("base");
function zip(entries) {
  const files = {};
  for (const name of entries) {
    files[name] = name.endsWith("/") ? new Uint8Array(0) : name.endsWith("base.i") ? BASE : strToU8(name);
  }
  return zipSync(files);
}

test("a .zip gives the files of its one game folder", () => {
  const cases = [
    { entries: ["base.i", "aventura.i", "fotos/sala.pcx"], files: ["base.i", "aventura.i", "fotos/sala.pcx"] },
    { entries: ["faro/BASE.I", "faro/aventura.i", "LEEME.txt"], files: ["BASE.I", "aventura.i"] },
    { entries: ["base.i", "extra/base.i"], files: ["base.i", "extra/base.i"] },  // the top wins
    { entries: ["./faro/base.i", "faro/./x.i"], files: ["base.i", "x.i"] },
    // The shallowest folder holding base.i, however deep, as the program has it.
    { entries: ["juegos/faro/base.i", "juegos/faro/x.i", "juegos/LEEME"], files: ["base.i", "x.i"] },
    { entries: ["a/x/base.i", "a/y/base.i", "b/base.i", "b/z/base.i"], files: ["base.i", "z/base.i"] },
    { entries: ["a/b/c/base.i", "d/e/base.i"], files: ["base.i"] },
    // Names the program takes, as long as they are.
    { entries: ["base.i", "n".repeat(300)], files: ["base.i", "n".repeat(300)] },
    { entries: ["base.i", "a/", "a/x.i"], files: ["base.i", "a/x.i"] },
  ];
  for (const c of cases) {
    assert.deepEqual([...Games.fromZip(zip(c.entries)).keys()].sort(), c.files.sort(), c.entries.join(" "));
  }
});

test("a .zip that is not one safe game is refused with the reason", () => {
  const cases = [
    { entries: ["a/base.i", "b/base.i"], error: /more than one game/ },
    { entries: ["aventura.i"], error: /no base\.i/ },
    { entries: ["x/a/base.i", "x/b/BASE.I", "y/z/q/base.i"], error: /more than one game.*x\/a\/, x\/b\// },
    { entries: ["base.i/", "a/base.i/x"], error: /no base\.i/ },  // folders, not files
    { entries: ["base.i", "x.i", "./x.i"], error: /same name is in the game twice.*x\.i/ },
    { entries: ["base.i", "a.i", "a.i/x"], error: /same name is in the game twice/ },
    { entries: ["base.i", "a.i/x", "a.i"], error: /same name is in the game twice/ },
    { entries: ["base.i", "a.i/", "a.i"], error: /same name is in the game twice/ },
    { entries: ["base.i", "1:x"], error: /cannot be used/ },
    { entries: ["base.i", "a\x01b"], error: /cannot be used/ },
    { entries: ["base.i", "a/../b"], error: /cannot be used/ },
    { entries: ["base.i", "../fuera.i"], error: /cannot be used.*fuera/ },
    { entries: ["base.i", "/etc/x"], error: /cannot be used/ },
    { entries: ["base.i", "C:/x"], error: /cannot be used/ },
    { entries: ["base.i", "a\\..\\..\\x"], error: /cannot be used/ },
  ];
  for (const c of cases) assert.throws(() => Games.fromZip(zip(c.entries)), c.error, c.entries.join(" "));
  assert.throws(() => Games.fromZip(strToU8("not a zip at all")), /no \.zip/);
});

test("names longer or deeper than the program's reader takes are refused, in bytes and parts", () => {
  const deep = (parts, slash) => Array(parts - 1).fill("a").join(slash) + slash + "x.i";
  const cases = [
    { name: "n".repeat(512) },
    { name: "n".repeat(513), error: /longer than 512 bytes/ },
    { name: "\u00f1".repeat(256) },  // 512 bytes in UTF-8, as the archive holds it
    { name: "\u00f1".repeat(257), error: /longer than 512 bytes/ },
    { name: deep(16, "/") },
    { name: deep(17, "/"), error: /more than 16 folders deep/ },
    { name: deep(17, "\\"), error: /more than 16 folders deep/ },
  ];
  for (const c of cases) {
    const unpack = () => Games.fromZip(zip(["base.i", c.name]));
    if (c.error) {
      assert.throws(unpack, c.error, c.name.length + " characters");
    } else {
      assert.ok(unpack().has(c.name.replace(/\\/g, "/")), c.name.length + " characters");
    }
  }
});

test("sizes and counts are refused before anything is unpacked", () => {
  const saved = { ...Games.LIMITS };
  try {
    const cases = [
      { limits: { entries: 2 }, entries: ["base.i", "a", "b"], error: /more than 2 files and folders/ },
      { limits: { entries: 2 }, entries: ["base.i", "a/", "a/b"], error: /more than 2 files and folders/ },  // folders count
      { limits: { entryBytes: 3 }, entries: ["base.i", "long name"], error: /too large/ },
      { limits: { totalBytes: 10 }, entries: ["base.i", "aaaa", "bbbb", "cccc"], error: /too large/ },
    ];
    for (const c of cases) {
      Object.assign(Games.LIMITS, saved, c.limits);
      assert.throws(() => Games.fromZip(zip(c.entries)), c.error, JSON.stringify(c.limits));
    }
  } finally {
    Object.assign(Games.LIMITS, saved);
  }
});
