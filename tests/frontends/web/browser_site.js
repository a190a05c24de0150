// What the browser tests share: the site served from inside the test on 127.0.0.1, Debian's
// headless Chromium driven by playwright-core, and the player's moves (real key presses
// through the DevTools protocol, waits read from window.candil).
"use strict";
const fs = require("node:fs");
const http = require("node:http");
const path = require("node:path");
const test = require("node:test");
const { createRequire } = require("node:module");
const { repo } = require("./native_run.js");

const webRequire = createRequire(path.join(repo, "web/package.json"));
const { chromium } = webRequire("playwright-core");

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
                ".wasm": "application/wasm", ".json": "application/json", ".zip": "application/zip",
                ".webmanifest": "application/manifest+json", ".png": "image/png", ".svg": "image/svg+xml" };

// The site, and the extra files a test adds (name -> bytes).
function serve(siteDir, extra) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    const file = path.join(siteDir, path.normalize(name));
    const body = extra.has(name) ? extra.get(name)
               : file.startsWith(siteDir) && fs.existsSync(file) && fs.statSync(file).isFile() ? fs.readFileSync(file) : null;
    if (!body) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": TYPES[path.extname(name)] || "application/octet-stream",
                              "Content-Length": body.length });
    response.end(body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Starts the server and the browser around the file's tests: {browser, site(query), extra}.
function browserAndSite(siteDir) {
  const shared = { extra: new Map(), browser: null, server: null };
  shared.site = (query) => "http://127.0.0.1:" + shared.server.address().port + "/" + (query || "");
  test.before(async () => {
    shared.server = await serve(siteDir, shared.extra);
    shared.browser = await chromium.launch({
      executablePath: "/usr/bin/chromium",
      args: ["--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run"],
    });
  });
  test.after(async () => {
    await shared.browser?.close();
    shared.server?.close();
  });
  return shared;
}

const OVER = ["ended", "failed"];

// Waits until the game has taken what it was given and waits for more (or is over).
async function nextWait(page, after) {
  await page.waitForFunction(([n, over]) => window.candil.waits > n && window.candil.state !== "running" ||
                                            over.includes(window.candil.state), [after, OVER], { polling: 5 });
  return page.evaluate(() => ({ state: window.candil.state, waits: window.candil.waits }));
}

async function open(page, url) {
  await page.goto(url);
  return nextWait(page, 0);
}

// Types one line (at a line read) or its first character (at a key read), as plain mode
// reads its input; returns the wait that follows.
async function give(page, wait, line) {
  if (wait.state === "line" || line === "") {
    await page.keyboard.type(line, { delay: 0 });
    await page.keyboard.press("Enter");
  } else {
    await page.keyboard.type(line[0]);
  }
  return nextWait(page, wait.waits);
}

async function playLines(page, wait, lines) {
  for (const line of lines) {
    if (OVER.includes(wait.state)) break;
    wait = await give(page, wait, line);
  }
  return wait;
}

const screenText = (page) => page.evaluate(() => window.candil.screenText());

module.exports = { webRequire, browserAndSite, nextWait, open, give, playLines, screenText };
