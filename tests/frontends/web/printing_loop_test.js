// A game that prints while it polls the keyboard, for a minute in real headless Chromium:
// the tab's memory stays flat and Esc is answered at once.
//   node printing_loop_test.js SITE_DIR NATIVE_CANDIL
"use strict";
const assert = require("node:assert/strict");
const fs = require("node:fs");
const path = require("node:path");
const test = require("node:test");

const [siteDir] = process.argv.slice(2);
const { repo } = require("./native_run.js");
const { webRequire, browserAndSite, nextWait } = require("./browser_site.js");
const fflate = webRequire("fflate");

const shared = browserAndSite(siteDir);
const LOOP_SECONDS = Number(process.env.CANDIL_LOOP_SECONDS || 60);

// The resident memory of the tab, in MB, as Linux counts it: the largest of this
// browser's renderers (the browser names their processes; the game's tab, with the
// program's memory in it, is the largest).
async function tabMegabytes(browser) {
  const cdp = await browser.newBrowserCDPSession();
  const { processInfo } = await cdp.send("SystemInfo.getProcessInfo");
  await cdp.detach();
  let largest = 0;
  for (const { id } of processInfo.filter((p) => p.type === "renderer")) {
    try {
      const kilobytes = Number(/VmRSS:\s+(\d+)/.exec(fs.readFileSync("/proc/" + id + "/status", "utf8"))[1]);
      largest = Math.max(largest, kilobytes / 1024);
    } catch {
      // A process that ended while it was looked at.
    }
  }
  return largest;
}

test("a game printing in a key poll loop runs with flat memory, and Esc ends it at once", async () => {
  const game = path.join(repo, "tests/games/termina");
  shared.extra.set("imprime.zip", Buffer.from(fflate.zipSync({
    "base.i": fs.readFileSync(path.join(game, "base.i")),
    "aventura.i": Buffer.from(".VUELTA.\r\nE,\"Las olas rompen contra las rocas del faro, una y otra vez.\"\r\n" +
                              "t-tPREGUNTA,1,27,FUERA\r\nSALTA\r\nVUELTA\r\n.FUERA.\r\nE,\"Fuera.\"\r\nTERMINA\r\n"),
  })));
  const context = await shared.browser.newContext();
  const page = await context.newPage();
  await page.goto(shared.site("?game=imprime.zip"));
  await page.waitForFunction(() => window.candil.screenText().some((row) => row.includes("olas")));
  const samples = [];
  for (let s = 0; s < LOOP_SECONDS; s += 5) {
    await page.waitForTimeout(5000);
    samples.push(Math.round(await tabMegabytes(shared.browser)));
  }
  // The transcript, megabytes a second here, keeps its end and says that more went before.
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#candil-transcript")]);
  const transcript = fs.readFileSync(await download.path(), "utf8");
  assert.ok(transcript.length <= 8 << 20, transcript.length + " bytes");
  assert.ok(LOOP_SECONDS < 10 || transcript.startsWith("…\nLas olas"), transcript.slice(0, 80));
  await page.focus("#candil-keys");
  const pressed = Date.now();
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => window.candil.screenText().some((row) => row.includes("Fuera.")), null, { polling: 5 });
  const answered = Date.now() - pressed;
  console.log("the tab's MB every 5 s: " + samples.join(" ") + "; Esc answered in " + answered + " ms");
  assert.ok(Math.max(...samples) < 300, samples.join(" "));
  assert.ok(answered < 200, answered + " ms");
  // The game's end waits for a key, as the old system's did.
  const wait = await nextWait(page, 0);
  assert.equal(wait.state, "key");
  await page.keyboard.press("x");
  assert.equal((await nextWait(page, wait.waits)).state, "ended");
  await context.close();
});
