// The publishing tool an author runs on a game folder (make web-game): what it refuses
// with a word of its own, and what of the folder it publishes.
//   node web_site_tool_test.js SITE_DIR NATIVE_CANDIL
"use strict";
const assert = require("node:assert/strict");
const { spawnSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const test = require("node:test");
const { webRequire } = require("./browser_site.js");

const [siteDir, candil] = process.argv.slice(2);
const tool = path.resolve(__dirname, "../../../tools/web-site.js");
const example = path.resolve(__dirname, "../../../examples/candil");

function publish(game, out) {
  return spawnSync("node", [tool, siteDir, game, out], { encoding: "utf8", env: { ...process.env, CANDIL: candil } });
}

// The bundled adventure's files in `game`, but those named in `without`.
function copyExample(game, without) {
  fs.mkdirSync(game, { recursive: true });
  for (const name of fs.readdirSync(example)) {
    if (!(without || []).includes(name)) fs.copyFileSync(path.join(example, name), path.join(game, name));
  }
}

// The files the native program counts as the game's, by their names on the disk.
function gameFiles(game) {
  const info = JSON.parse(spawnSync(candil, ["--info", "--json", game], { encoding: "utf8" }).stdout);
  const onDisk = new Map(fs.readdirSync(game).map((name) => [name.toLowerCase(), name]));
  return info.files.map((file) => onDisk.get(file.name)).sort();
}

function siteFiles(dir, prefix = "") {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? siteFiles(path.join(dir, entry.name), prefix + entry.name + "/") : [prefix + entry.name]);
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
  copyExample(game, ["base.i"]);
  fs.mkdirSync(path.join(game, "dibujos"), { recursive: true });
  fs.writeFileSync(path.join(dir, "secreto.txt"), "not the game's");
  fs.copyFileSync(path.join(example, "base.i"), path.join(game, "real.i"));
  fs.writeFileSync(path.join(game, "partida.i"), "the player's own");
  fs.symlinkSync("real.i", path.join(game, "BASE.I"));
  fs.symlinkSync("../secreto.txt", path.join(game, "fuera.txt"));
  fs.symlinkSync(path.join(dir, "secreto.txt"), path.join(game, "dibujos", "absoluto.txt"));
  fs.symlinkSync("..", path.join(game, "arriba"));

  const out = path.join(dir, "sitio");
  const run = publish(game, out);
  assert.equal(run.status, 0, run.stderr);
  const listed = JSON.parse(fs.readFileSync(path.join(out, "game", "game.json"), "utf8")).files;
  assert.ok(listed.includes("BASE.I"), listed.join(" "));
  assert.deepEqual(fs.readFileSync(path.join(out, "game", "BASE.I")), fs.readFileSync(path.join(example, "base.i")));
  for (const left of ["fuera.txt", "dibujos/absoluto.txt", "arriba"]) {
    assert.match(run.stderr, new RegExp("left out " + left + ": a link out"), left);
    assert.ok(!listed.includes(left), left);
  }
  assert.ok(!fs.existsSync(path.join(out, "game", "fuera.txt")));
});

test("only what the game opens is published; the rest is named with why, a large file warned of", () => {
  const dir = scratch();
  const game = path.join(dir, "juego");
  copyExample(game);
  fs.writeFileSync(path.join(game, "notas.bak"), "old notes");
  fs.writeFileSync(path.join(game, "partida.i"), "the player's own");
  fs.writeFileSync(path.join(game, "portada.psd"), Buffer.alloc(2 << 20));
  fs.mkdirSync(path.join(game, "transcripts"));
  fs.writeFileSync(path.join(game, "transcripts", "uno.txt"), "a session");
  fs.mkdirSync(path.join(game, ".git"));
  fs.writeFileSync(path.join(game, ".git", "config"), "[core]");
  // A picture the game shows, grown past the warning's size by bytes after its end.
  fs.appendFileSync(path.join(game, "portada.gif"), Buffer.alloc(3 << 20));

  const out = path.join(dir, "sitio");
  const run = publish(game, out);
  assert.equal(run.status, 0, run.stderr);
  const own = gameFiles(game);
  assert.ok(own.includes("base.i") && own.includes("aventura.i") && own.includes("faro.i"), own.join(" "));
  const listed = JSON.parse(fs.readFileSync(path.join(out, "game", "game.json"), "utf8")).files;
  assert.deepEqual(listed.slice().sort(), own);
  assert.deepEqual(siteFiles(path.join(out, "game")).sort(), [...own, "game.json"].sort());
  const leftOut = [["pruebas.txt", "the game never opens it"], ["notas.bak", "the game never opens it"],
                   ["portada.psd", "the game never opens it"], ["transcripts/uno.txt", "the game never opens it"],
                   ["partida.i", "the player's saved game"], [".git/", "hidden"]];
  for (const [name, why] of leftOut) assert.ok(run.stderr.includes("left out " + name + ": " + why), name + "\n" + run.stderr);
  assert.match(run.stderr, /warning: portada\.gif is 3\.\d MB/);
  assert.doesNotMatch(run.stderr, /warning: portada\.psd/);
});

test("the bundled site holds the game's own files and nothing else", () => {
  const listed = JSON.parse(fs.readFileSync(path.join(siteDir, "game", "game.json"), "utf8")).files;
  assert.deepEqual(siteFiles(path.join(siteDir, "game")).sort(), [...listed, "game.json"].sort());
  assert.deepEqual(listed.slice().sort(), gameFiles(example));
  assert.ok(!listed.includes("pruebas.txt"));
});

test("the page's head names the game for link previews, and the site comes as a .zip beside it", () => {
  const dir = scratch();
  const cases = [
    { name: "without ficha.txt", ficha: null, description: null },
    { name: "with ficha.txt", ficha: "titulo: Faro <y> barcos\ndescripcion: Enciende el faro\n  antes del \"alba\".\nportada: final.gif\n",
      description: "Enciende el faro antes del &quot;alba&quot;." },
  ];
  const covers = [];
  for (const c of cases) {
    const game = path.join(dir, c.name.replace(/ /g, "-"));
    copyExample(game);
    if (c.ficha) fs.writeFileSync(path.join(game, "ficha.txt"), c.ficha);
    const out = path.join(dir, "sitio-" + covers.length);
    const run = publish(game, out);
    assert.equal(run.status, 0, run.stderr);
    const head = fs.readFileSync(path.join(out, "index.html"), "utf8").split("</head>")[0];
    const title = c.ficha ? "Faro &lt;y&gt; barcos" : "El último candil";
    assert.ok(head.includes("<title>" + title + " - Candil</title>"), head);
    assert.ok(head.includes('<meta property="og:title" content="' + title + '">'), head);
    if (c.description) assert.ok(head.includes('<meta property="og:description" content="' + c.description + '">'), head);
    else assert.doesNotMatch(head, /description/);
    assert.ok(head.includes('<meta property="og:image" content="portada.png">'), head);
    const cover = fs.readFileSync(path.join(out, "portada.png"));
    assert.equal(cover.subarray(1, 4).toString("latin1"), "PNG");
    covers.push(cover);
    assert.ok(!fs.existsSync(path.join(out, "game", "ficha.txt")), "the archivist's notes are not the game's");
    // The .zip beside the site holds the same files, the same bytes.
    const zipped = webRequire("fflate").unzipSync(fs.readFileSync(out + ".zip"));
    assert.deepEqual(Object.keys(zipped).sort(), siteFiles(out).sort());
    for (const name of siteFiles(out)) assert.deepEqual(Buffer.from(zipped[name]), fs.readFileSync(path.join(out, name)), name);
  }
  // The first location's picture, unless ficha.txt names another.
  assert.notDeepEqual(covers[0], covers[1]);
});
