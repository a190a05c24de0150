// What the native program shows at the end of a run, the reference of the browser tests:
// the game played in plain mode from `input` in a scratch copy, with the tests' clock.
"use strict";
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");

const repo = path.resolve(__dirname, "../../..");
const clock = "12:00:00.00";
const bundledGame = path.join(repo, "examples/candil");
const walkthrough = fs.readFileSync(path.join(repo, "tests/games/candil_walkthrough/input"), "utf8");

// The bytes of --screenshot NAME (".txt" the rows, ".png" the picture).
function nativeScreenshot(candil, gameDir, input, name) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "candil-web-"));
  try {
    fs.cpSync(gameDir, scratch, { recursive: true });
    const shot = path.join(scratch, name);
    execFileSync(candil, ["--ui", "plain", "--clock", clock, "--screenshot", shot, scratch],
                 { input, env: { ...process.env, XDG_DATA_HOME: scratch, XDG_STATE_HOME: scratch,
                                 XDG_CONFIG_HOME: scratch } });
    return fs.readFileSync(shot);
  } finally {
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

module.exports = { repo, clock, bundledGame, walkthrough, nativeScreenshot };
