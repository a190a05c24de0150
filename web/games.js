// Where a game comes from (the bundled one, a .zip, a folder the player picks, a URL) and
// where its writes are kept (IndexedDB, per game). A game is a Map of its file names,
// relative to its folder ("base.i", "graficos/sala.pcx"), to their bytes.
(function (root) {
  "use strict";

  // The same limits as the program's own archive reader: a game is a few megabytes, so
  // an archive that unpacks to more, or holds more names, is refused before unpacking.
  const LIMITS = { files: 4096, fileBytes: 64 << 20, totalBytes: 256 << 20, nameBytes: 255 };

  class GameError extends Error {}

  // A name inside an archive or a picked folder, as folder parts; null when it would
  // leave the game's folder or cannot be a file name.
  function safeParts(name) {
    const normal = name.replace(/\\/g, "/");
    if (normal.startsWith("/") || /^[A-Za-z]:/.test(normal)) return null;
    const parts = normal.split("/").filter((p) => p !== "" && p !== ".");
    if (!parts.length || parts.some((p) => p === ".." || p.length > LIMITS.nameBytes || /[\0]/.test(p))) {
      return null;
    }
    return parts;
  }

  // The game's files from a list of [name, bytes, size]: the folder holding base.i (the
  // top, or one folder below it); more than one such folder is refused.
  function gameFolder(entries) {
    const folders = new Set();
    for (const [parts] of entries) {
      if (parts[parts.length - 1].toLowerCase() === "base.i" && parts.length <= 2) {
        folders.add(parts.slice(0, -1).join("/"));
      }
    }
    if (folders.size === 0) throw new GameError("no base.i in the game");
    const top = folders.has("") ? "" : folders.size === 1 ? [...folders][0] : null;
    if (top === null) throw new GameError("more than one game in the archive: " + [...folders].join(", "));
    const files = new Map();
    for (const [parts, bytes] of entries) {
      const inside = top === "" ? parts : parts[0] === top ? parts.slice(1) : null;
      if (inside && inside.length) files.set(inside.join("/"), bytes);
    }
    return files;
  }

  function checkSizes(count, total, largest) {
    if (count > LIMITS.files) throw new GameError("too many files in the game (" + count + ")");
    if (largest > LIMITS.fileBytes) throw new GameError("a file of the game is too large");
    if (total > LIMITS.totalBytes) throw new GameError("the game is too large");
  }

  function fromZip(bytes) {
    let count = 0, total = 0, largest = 0, refused = null;
    let unpacked;
    try {
      unpacked = root.fflate.unzipSync(bytes, {
        filter(file) {
          if (file.name.endsWith("/")) return false;
          if (!safeParts(file.name)) {
            refused = refused || file.name;
            return false;
          }
          count += 1;
          total += file.originalSize;
          largest = Math.max(largest, file.originalSize);
          checkSizes(count, total, largest);
          return true;
        },
      });
    } catch (e) {
      if (e instanceof GameError) throw e;
      throw new GameError("not a .zip archive that can be read: " + e.message);
    }
    if (refused) throw new GameError("bad file name in the archive: " + refused);
    return gameFolder(Object.entries(unpacked).map(([name, data]) => [safeParts(name), data]));
  }

  async function fromFileList(fileList) {
    const entries = [];
    let total = 0, largest = 0;
    for (const file of fileList) {
      // A picked folder's names start with the folder itself.
      const parts = safeParts(file.webkitRelativePath || file.name);
      if (!parts) throw new GameError("bad file name: " + file.name);
      total += file.size;
      largest = Math.max(largest, file.size);
      checkSizes(entries.length + 1, total, largest);
      entries.push([parts.length > 1 ? parts.slice(1) : parts, new Uint8Array(await file.arrayBuffer())]);
    }
    return gameFolder(entries);
  }

  async function fetchBytes(url) {
    const response = await fetch(url);
    if (!response.ok) throw new GameError(url + ": " + response.status + " " + response.statusText);
    return new Uint8Array(await response.arrayBuffer());
  }

  // The site's own game: game/game.json gives its name and its files.
  async function fromSite(base) {
    const info = await (await fetch(base + "game.json")).json();
    const files = new Map();
    await Promise.all(info.files.map(async (name) => files.set(name, await fetchBytes(base + encodeURI(name)))));
    return { files, name: info.name };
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
    // Every file kept for the game, path -> bytes.
    async load() {
      const db = await this.db;
      const range = IDBKeyRange.bound(this.prefix, this.prefix + "\uffff");
      const store = db.transaction(STORE).objectStore(STORE);
      const [keys, values] = await Promise.all([promised(store.getAllKeys(range)), promised(store.getAll(range))]);
      return new Map(keys.map((key, i) => [key.slice(this.prefix.length), values[i]]));
    }
    // `bytes` null: the file is gone (an autosave once its game has ended).
    async save(path, bytes) {
      const db = await this.db;
      const tx = db.transaction(STORE, "readwrite");
      if (bytes) tx.objectStore(STORE).put(bytes, this.prefix + path);
      else tx.objectStore(STORE).delete(this.prefix + path);
      await new Promise((resolve, reject) => {
        tx.oncomplete = resolve;
        tx.onerror = () => reject(tx.error);
      });
    }
  }

  root.CandilGames = { GameError, LIMITS, safeParts, gameFolder, fromZip, fromFileList, fetchBytes, fromSite, sha256Hex, gameId, SavedFiles };
})(typeof self !== "undefined" ? self : globalThis);
