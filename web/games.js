// Where a game comes from (the bundled one, a .zip, a folder the player picks, a URL) and
// where its writes are kept (IndexedDB, per game). A game is a Map of its file names,
// relative to its folder ("base.i", "graficos/sala.pcx"), to their bytes.
(function (root) {
  "use strict";

  // The program's own limits for an archive, made from its C++ header when the page is
  // built (archive_limits.js): the page refuses what the program refuses, no more, no less.
  const LIMITS = Object.assign({}, root.CandilArchiveLimits);
  if (!Number.isFinite(LIMITS.entries)) throw new Error("archive_limits.js must be loaded before games.js");

  class GameError extends Error {}
  const { words, Fill, translate } = root.CandilWords;

  // A name inside an archive or a picked folder, as folder parts; null where the program
  // refuses it: empty, a control character, absolute, a drive, or any "..", even one that
  // would stay inside (no honest game has one). Both slashes separate, as in DOS.
  function safeParts(name) {
    if (name === "" || /[\x00-\x1f]/.test(name) || /^[\\/]/.test(name) || name[1] === ":") return null;
    const parts = name.split(/[\\/]/).filter((p) => p !== "" && p !== ".");
    if (!parts.length || parts.includes("..")) return null;
    return parts;
  }

  // Whether two names are the same to DOS: ASCII letters in either case, nothing more.
  function sameDosName(a, b) {
    const upper = (s) => s.replace(/[a-z]/g, (c) => c.toUpperCase());
    return a.length === b.length && upper(a) === upper(b);
  }

  // The game's files from a list of [parts, data, isFolder]: the shallowest folder holding
  // base.i. The depth is settled first, so two deeper folders are no second game; two
  // folders at that depth are refused. `data` is whatever the caller keeps for a file.
  function gameFolder(entries) {
    const bases = entries.filter(([parts, , isFolder]) => !isFolder && sameDosName(parts[parts.length - 1], "base.i"));
    if (!bases.length) throw new GameError(words.noBase);
    const depth = Math.min(...bases.map(([parts]) => parts.length));
    const folders = bases.filter(([parts]) => parts.length === depth).map(([parts]) => parts.slice(0, -1));
    if (folders.length > 1) {
      throw new GameError(Fill(words.twoGames, [folders.slice(0, 2).map((f) => f.join("/") + "/").join(", ")]));
    }
    const [top] = folders;
    const files = new Map(), inner = new Set();
    for (const [parts, data, isFolder] of entries) {
      if (parts.length <= top.length || top.some((part, i) => parts[i] !== part)) continue;
      const inside = parts.slice(top.length);
      const within = inside.map((_, i) => inside.slice(0, i + 1).join("/"));  // "a", "a/b", ...
      const name = within.pop();
      // The same name twice, or a name both a file and a folder, is a damaged archive.
      if (files.has(name) || (!isFolder && inner.has(name)) || within.some((folder) => files.has(folder))) {
        throw new GameError(Fill(words.sameNameTwice, [name]));
      }
      for (const folder of isFolder ? [...within, name] : within) inner.add(folder);
      if (!isFolder) files.set(name, data);
    }
    return files;
  }

  // `count` entries (folders too) of `total` bytes unpacked, the largest `largest`.
  function checkSizes(count, total, largest) {
    if (count > LIMITS.entries) throw new GameError(Fill(words.tooManyEntries, [LIMITS.entries]));
    if (largest > LIMITS.entryBytes) throw new GameError(words.fileTooLarge);
    if (total > LIMITS.totalBytes) throw new GameError(words.gameTooLarge);
  }

  // A name's length as the archive holds it, measured before it is split, and its depth,
  // as the program's reader bounds them. A name without the archive's UTF-8 mark is one
  // byte a character (`byBytes` holds those); one with it is measured in UTF-8.
  function checkNameBounds(name, byBytes) {
    const length = byBytes.has(name) ? name.length : new TextEncoder().encode(name).length;
    const shown = name.length <= 60 ? name : name.slice(0, 60) + "...";
    if (length > LIMITS.entryNameBytes) {
      throw new GameError(Fill(translate("a name in the archive is longer than {} bytes: {}"), [LIMITS.entryNameBytes, shown]));
    }
    if ((name.match(/[\\/]/g) || []).length >= LIMITS.entryDepth) {
      throw new GameError(Fill(translate("a name in the archive is more than {} folders deep: {}"), [LIMITS.entryDepth, shown]));
    }
  }

  function fromZip(bytes) {
    const byBytes = new Set();
    const filenameDecoder = (raw) => {
      const name = root.fflate.strFromU8(raw, true);
      byBytes.add(name);
      return name;
    };
    const unzip = (filter) => {
      try {
        return root.fflate.unzipSync(bytes, { filter, filenameDecoder });
      } catch (e) {
        if (e instanceof GameError) throw e;
        throw new GameError(Fill(words.notZip, [e.message]));
      }
    };
    // The directory is read through first with nothing unpacked, so that what is refused
    // for its count, its sizes or its names is refused before a byte is inflated; then
    // only the game's own files are.
    const entries = [];
    let total = 0, largest = 0;
    unzip((file) => {
      checkNameBounds(file.name, byBytes);
      const parts = safeParts(file.name);
      if (!parts) throw new GameError(Fill(words.badName, [file.name]));
      total += file.originalSize;
      largest = Math.max(largest, file.originalSize);
      entries.push([parts, file.name, /[\\/]$/.test(file.name)]);
      return false;
    });
    checkSizes(entries.length, total, largest);
    const files = gameFolder(entries);
    const wanted = new Set(files.values());
    const unpacked = unzip((file) => wanted.has(file.name));
    for (const [name, entryName] of files) files.set(name, unpacked[entryName]);
    return files;
  }

  async function fromFileList(fileList) {
    const entries = [];
    let total = 0, largest = 0;
    for (const file of fileList) {
      // A picked folder's names start with the folder itself.
      const parts = safeParts(file.webkitRelativePath || file.name);
      if (!parts) throw new GameError(Fill(words.badName, [file.name]));
      total += file.size;
      largest = Math.max(largest, file.size);
      checkSizes(entries.length + 1, total, largest);
      entries.push([parts.length > 1 ? parts.slice(1) : parts, file, false]);
    }
    // Only the game's own files are read.
    const files = gameFolder(entries);
    for (const [name, file] of files) files.set(name, new Uint8Array(await file.arrayBuffer()));
    return files;
  }

  // A game's file as it was fetched, for the page offline (service-worker.js serves it when
  // the network does not answer). Kept by the page rather than by the worker, which does not
  // see the fetches of the first visit, before it has taken the page.
  const GAMES_CACHE = "candil-games";
  const remembering = new Set();
  function remember(url, bytes) {
    if (typeof caches === "undefined" || typeof location === "undefined") return;
    const headers = { "Content-Length": String(bytes.length) };
    const kept = caches.open(GAMES_CACHE).then((cache) => cache.put(new URL(url, location.href), new Response(bytes, { headers })))
      .catch(() => {})  // a browser without room for it plays the game all the same
      .then(() => remembering.delete(kept));
    remembering.add(kept);
  }
  // Settles once every file fetched so far is kept for offline play.
  const remembered = () => Promise.all([...remembering]);

  // `onBytes(fetched, total)` is told as the bytes come (total 0 while it is unknown).
  // A fetch the browser refuses without an answer (another site that does not allow it,
  // or no network) is said in words, never as a TypeError.
  async function fetchBytes(url, onBytes) {
    let response;
    try {
      response = await fetch(url);
    } catch (e) {
      const here = typeof location !== "undefined" ? location.origin : null;
      const origin = new URL(url, typeof location !== "undefined" ? location.href : undefined).origin;
      throw new GameError(here && origin !== here ? words.otherSite : Fill(words.notFetched, [url, e.message]));
    }
    if (!response.ok) throw new GameError(Fill(words.notFetched, [url, response.status + " " + response.statusText]));
    const total = Number(response.headers.get("Content-Length")) || 0;
    if (!onBytes || !response.body) {
      const whole = new Uint8Array(await response.arrayBuffer());
      remember(url, whole);
      return whole;
    }
    const parts = [];
    let fetched = 0;
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      fetched += value.length;
      onBytes(fetched, total);
    }
    const bytes = new Uint8Array(fetched);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    remember(url, bytes);
    return bytes;
  }

  // The pictures, which the game's first question does not wait for.
  const PICTURE = /\.(gif|pcx)$/i;
  const dosLower = (name) => name.replace(/[A-Z]/g, (c) => c.toLowerCase());

  // The files of a game that come after it has started: each is fetched at once when the
  // game opens it, and all of them in the background from `fetchAll()`; `put(name, bytes)`
  // puts one in the game's folder as it comes. A file that cannot be fetched stays missing,
  // and the game says so as it says it of any missing file.
  class FilesLater {
    constructor(entries) {
      this.waiting = new Map(entries.map(([name, url]) => [dosLower(name), { name, url, promise: null }]));
      this.put = null;
    }
    get names() {
      return [...this.waiting.values()].map((entry) => entry.name);
    }
    pending(name) {
      return this.waiting.has(name);
    }
    fetch(name) {
      const entry = this.waiting.get(name);
      if (!entry) return Promise.resolve();
      entry.promise = entry.promise || fetchBytes(entry.url)
        .then((bytes) => this.put && this.put(entry.name, bytes))
        .catch(() => {})
        .then(() => this.waiting.delete(name));
      return entry.promise;
    }
    // A few at a time, so that a picture the game opens meanwhile does not queue behind
    // all the others.
    fetchAll() {
      const queue = [...this.waiting.keys()];
      const fetcher = async () => {
        while (queue.length) await this.fetch(queue.shift());
      };
      return Promise.all([fetcher(), fetcher(), fetcher()]);
    }
  }

  // The site's own game: game/game.json gives its name, its files and their sizes. The
  // pictures come later (FilesLater).
  async function fromSite(base, onBytes) {
    const info = JSON.parse(new TextDecoder().decode(await fetchBytes(base + "game.json")));
    const files = new Map();
    const sizes = info.sizes || [];
    const now = info.files.filter((name) => !PICTURE.test(name));
    const total = now.reduce((sum, name) => sum + (sizes[info.files.indexOf(name)] || 0), 0);
    const fetchedOf = new Map();
    const tell = (name) => (fetched) => {
      fetchedOf.set(name, fetched);
      if (onBytes) onBytes([...fetchedOf.values()].reduce((sum, n) => sum + n, 0), total);
    };
    await Promise.all(now.map(async (name) => files.set(name, await fetchBytes(base + encodeURI(name), tell(name)))));
    const later = new FilesLater(info.files.filter((name) => PICTURE.test(name)).map((name) => [name, base + encodeURI(name)]));
    return { files, name: info.name, title: info.title, later };
  }

  async function sha256Hex(bytes) {
    const digest = await crypto.subtle.digest("SHA-256", bytes);
    return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, "0")).join("");
  }

  // The name under which a game's writes are kept: the program's own, so that it is the
  // same here as natively.
  function gameId(module, sourceName, sha256) {
    return module.ccall("candil_game_id", "string", ["string", "string"], [sourceName, sha256]);
  }

  // --- The writes of each game, kept in the browser -------------------------------------
  const DB_NAME = "candil", STORE = "files";

  function openStore() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(DB_NAME, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(STORE);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  function promised(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  // Files by their path in the module's file system (/game/partida.i, /data/candil/...).
  class SavedFiles {
    constructor(gameId) {
      this.prefix = gameId + ":";
      this.db = openStore();
    }
    // Every file kept for the game, path -> {bytes, modified (ms since 1970, or null)}.
    async load() {
      const db = await this.db;
      const range = IDBKeyRange.bound(this.prefix, this.prefix + "\uffff");
      const store = db.transaction(STORE).objectStore(STORE);
      const [keys, values] = await Promise.all([promised(store.getAllKeys(range)), promised(store.getAll(range))]);
      // What was kept before the times were kept is the bytes alone.
      const file = (value) => (value instanceof Uint8Array ? { bytes: value, modified: null } : value);
      return new Map(keys.map((key, i) => [key.slice(this.prefix.length), file(values[i])]));
    }
    // `bytes` null: the file is gone (an autosave once its game has ended). `modified`: the
    // file's time, which the saved-games panel shows and a progress .zip carries.
    async save(path, bytes, modified) {
      const db = await this.db;
      const tx = db.transaction(STORE, "readwrite");
      if (bytes) tx.objectStore(STORE).put({ bytes, modified }, this.prefix + path);
      else tx.objectStore(STORE).delete(this.prefix + path);
      await new Promise((resolve, reject) => {
        tx.oncomplete = resolve;
        tx.onerror = () => reject(tx.error);
      });
    }
  }

  root.CandilGames = { GameError, LIMITS, safeParts, gameFolder, fromZip, fromFileList, fetchBytes, remembered, FilesLater, fromSite, sha256Hex, gameId, SavedFiles };
})(typeof self !== "undefined" ? self : globalThis);
