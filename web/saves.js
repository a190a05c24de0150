// The saved-games panel: what Candil keeps for the game being played (the autosave, the
// autosaves a fresh start set aside, the games kept with /guardar) and the game's own
// partida.i, each with its date and place, to download, rename or delete; and the whole
// of it exported to, or imported from, a progress .zip (progress_zip.js). Whatever comes
// in is read by the game's own loaders first, and replaces nothing before the player says.
(function (root) {
  "use strict";
  const { words, Fill } = root.CandilWords;
  const Zip = root.CandilProgressZip;

  // The snapshot file's head: "CANDIL SNAPSHOT" and 0x1A, the format version, the game's
  // identity, the location's first words and when it was taken (little-endian).
  const MAGIC = "CANDIL SNAPSHOT\x1a";
  function snapshotHead(bytes) {
    if (bytes.length < 24 || String.fromCharCode(...bytes.subarray(0, 16)) !== MAGIC) return null;
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let at = 20;
    const text = () => {
      if (at + 4 > bytes.length) throw new RangeError();
      const length = view.getUint32(at, true);
      at += 4;
      if (at + length > bytes.length) throw new RangeError();
      const value = new TextDecoder().decode(bytes.subarray(at, at + length));
      at += length;
      return value;
    };
    try {
      text();  // the identity
      const place = text();
      if (at + 8 > bytes.length) return null;
      return { place, taken: Number(view.getBigInt64(at, true)) * 1000 };
    } catch (e) {
      return null;
    }
  }

  // The names the game's /cargar takes, as the program's own rule has them: ASCII's letters
  // and digits, "-", "_", and the letters of the old code page; the file is named by the
  // name in small letters.
  const SNAPSHOT_NAME = /^[A-Za-z0-9_\-ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜáíóúñÑß]{1,32}$/u;
  const SET_ASIDE = /^autosave-previous(?:-(\d+))?\.snapshot$/;
  const setAsideName = (n) => (n > 1 ? "anterior-" + n : "anterior");

  // `env`: game() the game being played (page.js's), keep(game) its writes to the store,
  // restart(files) plays it again with `files` ([{path, bytes, modified}]) in place and
  // the autosave taken up, say(text), download(bytes, name), back() gives the game its keys.
  function create(env) {
    const $ = (id) => document.getElementById(id);
    const panel = $("candil-saves");
    const list = $("candil-saves-list");

    const playerFolder = (game) => "/data/candil/partidas/" + game.gameId;
    const exists = (FS, path) => FS.analyzePath(path).exists;

    // [{label, what, path, paths (what travels with it), date, place, kind}]
    function entries(game) {
      const FS = game.module.FS;
      const folder = playerFolder(game) + "/candil";
      const out = [];
      const snapshot = (path, label, kind, what) => {
        const head = snapshotHead(FS.readFile(path));
        out.push({ label, kind, what, path, paths: [path], date: head ? head.taken : FS.stat(path).mtime.getTime(),
                   place: head ? head.place : "" });
      };
      if (exists(FS, folder + "/autosave.snapshot")) {
        snapshot(folder + "/autosave.snapshot", words.autosave, "autosave", words.autosaveWhat);
        const journal = folder + "/autosave.journal";
        if (exists(FS, journal)) out[out.length - 1].paths.push(journal);
      }
      const names = (dir) => (exists(FS, dir) ? FS.readdir(dir).filter((n) => !n.startsWith(".")).sort() : []);
      const setAside = names(folder).map((n) => [n, SET_ASIDE.exec(n)]).filter(([, m]) => m);
      setAside.sort((a, b) => Number(a[1][1] || 1) - Number(b[1][1] || 1));
      for (const [name, match] of setAside) {
        snapshot(folder + "/" + name, setAsideName(Number(match[1] || 1)), "setAside", words.setAsideWhat);
      }
      for (const name of names(folder + "/snapshots")) {
        if (name.endsWith(".snapshot")) snapshot(folder + "/snapshots/" + name, name.slice(0, -9), "kept", words.keptWhat);
      }
      const partida = FS.readdir("/game").find((n) => n.toLowerCase() === "partida.i");
      if (partida) {
        const path = "/game/" + partida;
        out.push({ label: partida, kind: "partida", what: words.partidaWhat, path, paths: [path],
                   date: FS.stat(path).mtime.getTime(), place: "" });
      }
      return out;
    }

    function button(text, className, label, action) {
      const element = document.createElement("button");
      element.type = "button";
      element.className = "candil-button " + className;
      element.textContent = text;
      element.setAttribute("aria-label", label);
      element.addEventListener("click", () => Promise.resolve(action()).catch((e) => env.say(e.message || String(e))));
      return element;
    }

    const dateText = (ms) => new Date(ms).toLocaleString(document.documentElement.lang || undefined);

    function render() {
      const game = env.game();
      list.textContent = "";
      const rows = game ? entries(game) : [];
      if (!rows.length) {
        const empty = document.createElement("li");
        empty.textContent = words.nothingKept;
        list.append(empty);
      }
      for (const entry of rows) {
        const item = document.createElement("li");
        item.className = "candil-save";
        item.dataset.name = entry.label;
        item.dataset.kind = entry.kind;
        const text = document.createElement("span");
        text.className = "candil-save-text";
        text.textContent = entry.label + " — " + entry.what + " — " + dateText(entry.date) +
                           (entry.place ? " — " + entry.place : "");
        item.append(text);
        item.append(button(words.saveDownload, "candil-save-download", Fill(words.saveDownloadOf, [entry.label]),
                           () => download(game, entry)));
        if (entry.kind === "kept" || entry.kind === "setAside") {
          item.append(button(words.saveRename, "candil-save-rename", Fill(words.saveRenameOf, [entry.label]),
                             () => rename(game, entry)));
        }
        // The autosave is the game being played: it is written again at its next turn.
        if (entry.kind !== "autosave") {
          item.append(button(words.saveDelete, "candil-save-delete", Fill(words.saveDeleteOf, [entry.label]),
                             () => remove(game, entry)));
        }
        list.append(item);
      }
    }

    async function download(game, entry) {
      const FS = game.module.FS;
      if (entry.kind === "autosave") {
        // The autosave goes on in its journal: alone it would lose the turns since.
        return env.download(await zipOf(game, entry.paths), game.gameId + "-autosave.zip");
      }
      env.download(FS.readFile(entry.path), entry.kind === "partida" ? entry.label : entry.label + ".snapshot");
    }

    async function rename(game, entry) {
      const answer = prompt(Fill(words.renameTo, [entry.label]), entry.label);
      if (answer === null) return;
      const name = answer.trim().toLowerCase();
      if (!SNAPSHOT_NAME.test(name) || /^anterior(-\d+)?$/.test(name)) return env.say(words.badSnapshotName);
      const FS = game.module.FS;
      const folder = playerFolder(game) + "/candil/snapshots";
      const to = folder + "/" + name + ".snapshot";
      if (to === entry.path) return;
      if (exists(FS, to) && !confirm(Fill(words.replaceKept, [name]))) return;
      if (!exists(FS, folder)) FS.mkdir(folder);
      FS.rename(entry.path, to);
      await env.keep(game);
      render();
    }

    async function remove(game, entry) {
      if (!confirm(Fill(words.deleteSave, [entry.label]))) return;
      for (const path of entry.paths) game.module.FS.unlink(path);
      await env.keep(game);
      render();
      panel.querySelector("button").focus();
    }

    // --- Export and import ----------------------------------------------------------------
    // The zip's name of a file of the module: the player folder's own names, and the
    // game's writes under juego/, as a game that cannot be written where it sits has them.
    function travelling(game) {
      const FS = game.module.FS;
      const out = [];
      const walk = (dir, prefix) => {
        if (!exists(FS, dir)) return;
        for (const name of FS.readdir(dir).sort()) {
          if (name.startsWith(".")) continue;
          const path = dir + "/" + name;
          const stat = FS.stat(path);
          if (FS.isDir(stat.mode)) walk(path, prefix + name + "/");
          else if (FS.isFile(stat.mode) && !game.ownFiles.has(path)) out.push({ path, name: prefix + name });
        }
      };
      walk(playerFolder(game) + "/candil", "candil/");
      walk("/game", "juego/");
      return out;
    }

    function zipOf(game, paths) {
      const FS = game.module.FS;
      const files = travelling(game)
        .filter((file) => !paths || paths.includes(file.path))
        .map((file) => ({ name: file.name, bytes: FS.readFile(file.path), modified: FS.stat(file.path).mtime.getTime() }));
      const M = game.module;
      return Zip.writeProgressZip({ gameId: game.gameId, baseSha256: game.baseSha256,
                                    version: M.UTF8ToString(M._candil_version()), files });
    }

    async function exportAll() {
      const game = env.game();
      if (!game) return;
      if (!travelling(game).length) return env.say(words.nothingKept);
      env.download(await zipOf(game, null), game.gameId + ".zip");
    }

    // The game's own loader on `bytes`: the fault it finds, or "". Called straight, not
    // through ccall: the game is paused in its wait, and ccall would take that pause for
    // one of this call's own and answer with a promise.
    const CHECKED = "/checked.bin";
    function loaderFault(game, exported, bytes) {
      const M = game.module;
      M.FS.writeFile(CHECKED, bytes);
      const names = ["/game", CHECKED].map((name) => M.allocateUTF8(name));
      try {
        return M.UTF8ToString(M["_" + exported](...names));
      } finally {
        names.forEach((pointer) => M._free(pointer));
        M.FS.unlink(CHECKED);
      }
    }

    // Where a zip's name goes in the module, or null for a name that would take the place
    // of one of the game's own files.
    function placeOf(game, name) {
      if (name.startsWith("candil/")) return playerFolder(game) + "/" + name;
      const path = "/game/" + name.slice("juego/".length);
      return game.ownFiles.has(path) ? null : path;
    }

    const sameBytes = (a, b) => a.length === b.length && a.every((byte, i) => byte === b[i]);

    async function importZip(file) {
      const game = env.game();
      if (!game) return;
      const refused = (why) => env.say(Fill(words.importRefused, [file.name, why]));
      let read;
      try {
        read = await Zip.readProgressZip(new Uint8Array(await file.arrayBuffer()));
      } catch (e) {
        if (e instanceof Zip.ProgressZipError) return refused(e.message);
        throw e;
      }
      if (read.manifest.base_sha256 !== game.baseSha256) return refused(words.importOtherGame);
      const FS = game.module.FS;
      const placed = [];
      for (const entry of read.files) {
        const path = placeOf(game, entry.name);
        if (!path) return refused(Fill(words.importGameFile, [entry.name]));
        const base = entry.name.split("/").pop().toLowerCase();
        const fault = base.endsWith(".snapshot") ? loaderFault(game, "candil_snapshot_fault", entry.bytes)
                    : base === "partida.i" ? loaderFault(game, "candil_saved_game_fault", entry.bytes) : "";
        if (fault) return refused(entry.name + ": " + fault);
        placed.push({ path, bytes: entry.bytes, modified: entry.modified, name: entry.name });
      }
      const replaced = placed.filter((p) => exists(FS, p.path) && !sameBytes(FS.readFile(p.path), p.bytes));
      if (replaced.length && !confirm(Fill(words.importReplaces, [replaced.map((p) => p.name).join(", ")]))) {
        return env.back();
      }
      close();
      await env.restart(placed);
      env.say(Fill(words.imported, [file.name]));
    }

    function open() {
      render();
      panel.hidden = false;
      $("candil-export").focus();
    }
    function close() {
      panel.hidden = true;
      env.back();
    }

    $("candil-saves-open").addEventListener("click", () => (panel.hidden ? open() : close()));
    $("candil-saves-close").addEventListener("click", close);
    panel.addEventListener("keydown", (event) => {
      if (event.key === "Escape") close();
    });
    $("candil-export").addEventListener("click", () => exportAll().catch((e) => env.say(e.message || String(e))));
    $("candil-import").addEventListener("click", () => $("candil-import-file").click());
    $("candil-import-file").addEventListener("change", (event) => {
      const file = event.target.files[0];
      event.target.value = "";
      if (file) importZip(file).catch((e) => env.say(e.message || String(e)));
    });

    // The list follows the game while the panel is open (a /guardar, a new turn).
    return { refresh: () => panel.hidden || render() };
  }

  root.CandilSaves = { create, snapshotHead };
})(typeof self !== "undefined" ? self : globalThis);
