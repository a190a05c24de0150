// The browser build's program under node: plays the bundled game's walkthrough with the
// same keys plain mode reads and compares its last screen with the native program's, and
// checks the waits that must give the page its turn.
//   node node_walkthrough_test.js SITE_DIR NATIVE_CANDIL
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const test = require("node:test");

const [siteDir, nativeCandil] = process.argv.slice(2);
const { repo, clock, bundledGame, walkthrough, nativeScreenshot } = require("./native_run.js");
// The page's fflate, which the program asks for the snapshots' checksum.
globalThis.fflate = require(path.join(siteDir, "fflate.js"));
const { CandilHost, startCandil } = require(path.join(siteDir, "host.js"));
const createCandil = require(path.join(siteDir, "candil.js"));
// Given to the module: with node's own fetch the loader would try to fetch the .wasm.
const wasmBinary = fs.readFileSync(path.join(siteDir, "candil.wasm"));

function gameFiles(dir, replaced) {
  const files = new Map();
  for (const name of fs.readdirSync(dir)) files.set(name, fs.readFileSync(path.join(dir, name)));
  for (const [name, text] of Object.entries(replaced || {})) files.set(name, Buffer.from(text));
  return files;
}

// Feeds `input` as plain mode reads a piped stdin: a line read takes a line, a key read
// the next character (a line end is Enter); at its end the input has ended.
function feed(host, input) {
  let pos = 0;
  host.onState = (state) => {
    if (state !== "line" && state !== "key") return;
    if (pos >= input.length) {
      host.stop();
    } else if (state === "line") {
      const end = input.indexOf("\n", pos);
      const stop = end < 0 ? input.length : end;
      host.typeText(input.slice(pos, stop) + "\n");
      pos = stop + 1;
    } else {
      host.typeText(input[pos] === "\n" ? "\n" : String.fromCodePoint(input.codePointAt(pos)));
      pos += input.codePointAt(pos) > 0xffff ? 2 : 1;
    }
  };
}

async function playInNode(gameDir, input) {
  const host = new CandilHost();
  feed(host, input);
  const { finished } = await startCandil(createCandil, gameFiles(gameDir), host, {
    clock,
    module: { wasmBinary },
  });
  const status = await finished;
  return { status, rows: host.rows, state: host.state };
}

function playNatively(gameDir, input) {
  return nativeScreenshot(nativeCandil, gameDir, input, "screen.txt").toString("utf8").split("\n").slice(0, 25);
}

test("the bundled walkthrough ends on the screen the native program shows", async () => {
  const web = await playInNode(bundledGame, walkthrough);
  assert.equal(web.status, 0);
  assert.equal(web.state, "ended");
  assert.deepEqual(web.rows, playNatively(bundledGame, walkthrough));
});

// The page must keep running while the game does: in an endless loop of jumps (the
// interpreter asks to stop by time) and in the pause before a fatal report's key wait.
test("an endless loop and a fatal report leave the page its events", async (t) => {
  const cases = [
    { name: "an endless loop of jumps ends when the page stops it",
      game: gameFiles(path.join(repo, "tests/games/termina"), { "aventura.i": ".VUELTA.\r\nSALTA\r\nVUELTA\r\n" }),
      status: 0, state: "ended", whenRunning: (host) => host.stop() },
    { name: "a missing aventura.i is reported, and the report waits for a key",
      game: gameFiles(path.join(repo, "tests/games/sin_aventura")),
      status: 1, state: "failed", row: "Hit any key to return to system", whenKey: (host) => host.typeText("x") },
  ];
  for (const c of cases) {
    await t.test(c.name, async () => {
      const host = new CandilHost();
      host.onState = (state) => state === "key" && c.whenKey && c.whenKey(host);
      const { finished } = await startCandil(createCandil, c.game, host, { clock, module: { wasmBinary } });
      // Timers run while the game runs (looping, or pausing before its report): the page
      // is not frozen.
      await new Promise((resolve) => setTimeout(resolve, 50));
      assert.equal(host.state, "running");
      if (c.whenRunning) c.whenRunning(host);
      assert.equal(await finished, c.status);
      assert.equal(host.state, c.state);
      if (c.row) assert.ok(host.rows.some((row) => row.includes(c.row)), host.rows.join("\n"));
    });
  }
});
