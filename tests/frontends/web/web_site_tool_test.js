// The publishing tool an author runs on a game folder (make web-game): what it refuses
// with a word of its own, and what of the folder it publishes.
//   node web_site_tool_test.js SITE_DIR
"use strict";
const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const test = require("node:test");

const [siteDir] = process.argv.slice(2);
const tool = path.resolve(__dirname, "../../../tools/web-site.js");

function publish(game, out) {
  return spawnSync("node", [tool, siteDir, game, out], { encoding: "utf8" });
}

function scratch() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "candil-web-site-"));
  test.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  return dir;
}

test("what is not a game folder is refused in words, never with node's stack", () => {
  const dir = scratch();
  fs.writeFileSync(path.join(dir, "juego.zip"), "PK");
  fs.mkdirSync(path.join(dir, "vacia"));
  const cases = [
    { name: "a folder that is not there", game: path.join(dir, "no-existe"), says: /not a folder/ },
    { name: "a .zip", game: path.join(dir, "juego.zip"), says: /not a folder/ },
    { name: "a folder without base.i", game: path.join(dir, "vacia"), says: /no base\.i/ },
  ];
  for (const c of cases) {
    const run = publish(c.game, path.join(dir, "sitio"));
    assert.equal(run.status, 1, c.name);
    assert.match(run.stderr, /^web-site: /, c.name);
    assert.match(run.stderr, c.says, c.name);
    assert.doesNotMatch(run.stderr, /\n\s+at /, c.name);
  }
});

test("links: one inside the game is published as its file, one out of it never", () => {
  const dir = scratch();
  const game = path.join(dir, "juego");
  fs.mkdirSync(path.join(game, "dibujos"), { recursive: true });
  fs.writeFileSync(path.join(dir, "secreto.txt"), "not the game's");
  fs.writeFileSync(path.join(game, "real.i"), "base");
  fs.writeFileSync(path.join(game, "aventura.i"), "guion");
  fs.writeFileSync(path.join(game, "partida.i"), "the player's own");
  fs.symlinkSync("real.i", path.join(game, "BASE.I"));
  fs.symlinkSync("../secreto.txt", path.join(game, "fuera.txt"));
  fs.symlinkSync(path.join(dir, "secreto.txt"), path.join(game, "dibujos", "absoluto.txt"));
  fs.symlinkSync("..", path.join(game, "arriba"));

  const out = path.join(dir, "sitio");
  const run = publish(game, out);
  assert.equal(run.status, 0, run.stderr);
  const listed = JSON.parse(fs.readFileSync(path.join(out, "game", "game.json"), "utf8")).files;
  assert.deepEqual(listed.sort(), ["BASE.I", "aventura.i", "real.i"]);
  assert.equal(fs.readFileSync(path.join(out, "game", "BASE.I"), "utf8"), "base");
  for (const left of ["fuera.txt", "dibujos/absoluto.txt", "arriba"]) {
    assert.match(run.stderr, new RegExp(left + " is a link"), left);
  }
});
