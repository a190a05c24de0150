// The page offline: its own files are kept in a cache of their version, installed whole
// before that version serves anything, so that a page never runs half of one version and
// half of another (candil.js and candil.wasm must match). A new version is fetched and
// installed in the background on a visit, and waits until every tab of the old one has
// closed: it serves the next visit. The games' files are kept by the page as it fetches
// them (games.js) and served from there only when the network does not answer, so that a
// game that changed on its site is played as it is now.
"use strict";

// Written by the publisher: the version of the site's files and their names.
const VERSION = "@VERSION@";
const SHELL = "@SHELL@".split("\n");
const SHELL_CACHE = "candil-page-" + VERSION;
const GAMES_CACHE = "candil-games";

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(SHELL_CACHE).then((cache) => cache.addAll(SHELL.map((name) => new Request(name, { cache: "reload" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("candil-page-") && name !== SHELL_CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  event.respondWith((async () => {
    // The page's address carries its queries (?game=, ?clock=): the page is the same.
    const own = await caches.open(SHELL_CACHE);
    const shell = await own.match(request, { ignoreSearch: request.mode === "navigate" });
    if (shell) return shell;
    try {
      return await fetch(request);
    } catch (e) {
      const kept = await (await caches.open(GAMES_CACHE)).match(request, { ignoreSearch: false });
      if (kept) return kept;
      throw e;
    }
  })());
});
