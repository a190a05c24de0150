// Progress that travels between the page in real headless Chromium and the native
// program: the page's export imported by `candil --import-progress` goes on where the page
// was, and the program's `--export-progress` imported on the page goes on where it was.
//   node progress_travels_test.js SITE_DIR NATIVE_CANDIL
"use strict";
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const test = require("node:test");

const [siteDir, candil] = process.argv.slice(2);
const { clock, bundledGame } = require("./native_run.js");
const { browserAndSite, nextWait, playLines, screenText } = require("./browser_site.js");

const shared = browserAndSite(siteDir);
const intro = ["Marta", "", "", ""];

// The bundled game in a scratch folder named as the site names it, so that both sides give
// it the same id, with the program's folders in the scratch too.
function nativeGame() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "candil-travels-"));
  test.after(() => fs.rmSync(scratch, { recursive: true, force: true }));
  const game = path.join(scratch, "candil");
  fs.cpSync(bundledGame, game, { recursive: true });
  const env = { ...process.env, XDG_DATA_HOME: path.join(scratch, "data"), XDG_STATE_HOME: path.join(scratch, "state"),
                XDG_CONFIG_HOME: path.join(scratch, "config") };
  const run = (args, input) => execFileSync(candil, ["--clock", clock, ...args], { input: input || "", env, encoding: "utf8" });
  return { scratch, game, run };
}

const holdsCandil = (text) => /^EL CANDIL\s*$/m.test(text);

test("the page's export goes on in the native program where the page was", async () => {
  const context = await shared.browser.newContext({ locale: "en-GB", acceptDownloads: true });
  const page = await context.newPage();
  await page.goto(shared.site("?fresh&clock=" + clock));
  await playLines(page, await nextWait(page, 0), [...intro, "n", "n", "coger el candil"]);
  await page.click("#candil-saves-open");
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#candil-export")]);
  const zip = path.join(os.tmpdir(), "candil-travels-" + process.pid + ".zip");
  await download.saveAs(zip);
  test.after(() => fs.rmSync(zip, { force: true }));
  await context.close();

  const native = nativeGame();
  native.run(["--import-progress", zip, native.game]);
  const played = native.run(["--ui", "plain", "--resume", native.game], "i\n");
  assert.ok(holdsCandil(played), played);
});

test("the native program's export goes on in the page where the program was", async () => {
  const native = nativeGame();
  const before = native.run(["--ui", "plain", "--fresh", native.game], [...intro, "n", "n", "coger el candil", "i", ""].join("\n"));
  assert.ok(holdsCandil(before), before);
  const zip = path.join(native.scratch, "progreso.zip");
  native.run(["--export-progress", zip, native.game]);

  const context = await shared.browser.newContext({ locale: "en-GB" });
  const page = await context.newPage();
  await page.goto(shared.site("?fresh&clock=" + clock));
  let wait = await playLines(page, await nextWait(page, 0), [...intro, "n", "n"]);
  page.on("dialog", (dialog) => dialog.accept());
  await page.click("#candil-saves-open");
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), page.click("#candil-import")]);
  await chooser.setFiles(zip);
  await page.waitForFunction(() => /progreso\.zip is imported/.test(document.getElementById("candil-status").textContent));
  wait = await playLines(page, await nextWait(page, 0), ["i"]);
  assert.ok(holdsCandil((await screenText(page)).join("\n")), (await screenText(page)).join("\n"));
  await context.close();
});
