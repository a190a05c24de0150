// The page: the game's screen on the canvas, keys from the hidden textarea, the text
// copy and the live region for screen readers, the game's writes kept per game, and
// window.candil for tests and embedding.
(function () {
  "use strict";
  const { CandilHost, createModule, writeGameFiles, playGame } = window;
  const Games = window.CandilGames;
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const canvas = $("candil-screen");
  const context = canvas.getContext("2d");
  const keyInput = $("candil-keys");
  const textCopy = $("candil-text");
  const live = $("candil-live");
  const notice = $("candil-notice");
  const status = $("candil-status");

  let current = null; // {host, module, saved, known, finished}
  let starting = Promise.resolve();

  window.candil = {
    get state() {
      return current ? current.state : "running";
    },
    get waits() {
      return current ? current.waits : 0;
    },
    screenText() {
      return current ? current.host.rows.slice() : new Array(25).fill("");
    },
    get gameId() {
      return current ? current.gameId : null;
    },
  };

  function say(text) {
    status.textContent = text;
  }

  // --- Keys -------------------------------------------------------------------------------
  // Characters come from the textarea's input events, so that dead keys, ñ, an input
  // method and a phone's keyboard all work; keydown gives only the keys that type nothing.
  const SCANS = { ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
                  PageUp: 73, PageDown: 81, Insert: 82, Delete: 83 };
  const CODES = { Enter: 13, Backspace: 8, Tab: 9, Escape: 27 };

  keyInput.addEventListener("keydown", (event) => {
    if (!current || event.isComposing) return;
    const host = current.host;
    // While a line is read, Tab types nothing in it: it is left to the page, so that a
    // keyboard can always leave the game for the buttons.
    if (event.key === "Tab" && host.state === "line") return;
    let handled = true;
    if (event.key in CODES) {
      if (event.key === "Tab" && event.shiftKey) host.pressKey(0, 15);
      else host.pressKey(CODES[event.key], 0);
    } else if (event.key in SCANS) {
      host.pressKey(0, SCANS[event.key]);
    } else if (/^F([1-9]|10)$/.test(event.key)) {
      host.pressKey(0, 58 + Number(event.key.slice(1)));
    } else if (event.ctrlKey && !event.altKey && /^[a-uw-z]$/i.test(event.key)) {
      // Ctrl+letter is the old control code (Ctrl+Z undoes at the prompt); Ctrl+V is
      // left to paste, whose text comes as typed.
      host.pressKey(event.key.toLowerCase().charCodeAt(0) - 96, 0);
    } else {
      handled = false;
    }
    if (handled) event.preventDefault();
  });
  keyInput.addEventListener("input", (event) => {
    if (event.isComposing || !current) return;
    const text = keyInput.value;
    keyInput.value = "";
    if (text) current.host.typeText(text);
  });
  keyInput.addEventListener("compositionend", () => {
    const text = keyInput.value;
    keyInput.value = "";
    if (text && current) current.host.typeText(text);
  });
  // Tapping the screen brings up a phone's keyboard.
  for (const element of [canvas, notice]) {
    element.addEventListener("click", () => keyInput.focus());
  }

  // --- Showing the game -------------------------------------------------------------------
  // The tube was 4:3 for the 640x400 text screen and the 320x200 picture screen alike.
  function fitScreen() {
    const frame = $("candil-frame");
    const ratio = window.devicePixelRatio || 1;
    let width = Math.min(frame.clientWidth, (frame.clientHeight * 4) / 3);
    const whole = Math.floor((width * ratio) / 640);
    if (whole >= 1) width = (whole * 640) / ratio;
    canvas.style.width = width + "px";
    canvas.style.height = (width * 3) / 4 + "px";
  }
  window.addEventListener("resize", fitScreen);
  document.addEventListener("fullscreenchange", fitScreen);
  fitScreen();

  let image = null;
  function showImage(rgba, width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    if (!image || image.width !== width || image.height !== height) image = new ImageData(width, height);
    image.data.set(rgba);
    context.putImageData(image, 0, 0);
  }

  function showImagePart(rgba, width, height, x, y, partWidth, partHeight) {
    if (!image || image.width !== width || image.height !== height) return showImage(rgba, width, height);
    for (let row = y; row < y + partHeight; row += 1) {
      const start = (row * width + x) * 4;
      image.data.set(rgba.subarray(start, start + partWidth * 4), start);
    }
    context.putImageData(image, 0, 0, x, y, partWidth, partHeight);
  }

  // The live region gets each turn's new text as one more paragraph; old ones go, so that
  // the region never reads the whole story again.
  function announce(text) {
    const paragraph = document.createElement("p");
    paragraph.textContent = text;
    live.appendChild(paragraph);
    while (live.childNodes.length > 8) live.removeChild(live.firstChild);
  }

  let audio = null;
  function beep() {
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.type = "square";
      tone.frequency.value = 800;
      gain.gain.value = 0.05;
      tone.connect(gain).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.15);
    } catch (e) {
      // No sound on this page: the beep is not worth an error.
    }
  }

  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = text === "";
  }

  // --- The game's writes ------------------------------------------------------------------
  // The game's folder, and Candil's own files for it (the autosave, named snapshots).
  const KEPT_FOLDERS = ["/game", "/data"];

  function listFiles(FS, dir, out) {
    if (!FS.analyzePath(dir).exists) return out;
    for (const name of FS.readdir(dir)) {
      if (name === "." || name === "..") continue;
      const path = dir + "/" + name;
      const stat = FS.stat(path);
      if (FS.isDir(stat.mode)) listFiles(FS, path, out);
      else out.set(path, stat.mtime.getTime() + ":" + stat.size);
    }
    return out;
  }

  function stamps(FS) {
    const out = new Map();
    for (const folder of KEPT_FOLDERS) listFiles(FS, folder, out);
    return out;
  }

  function writeFileAt(FS, path, bytes) {
    let dir = "";
    for (const part of path.split("/").slice(1, -1)) {
      dir += "/" + part;
      if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
    }
    FS.writeFile(path, bytes);
  }

  // Whatever was written since the last look goes to IndexedDB. Looked at each time the
  // game waits for the player, which is after every write a turn can make.
  async function keepWrites(game) {
    const now = stamps(game.module.FS);
    for (const [path, stamp] of now) {
      if (game.known.get(path) === stamp) continue;
      game.known.set(path, stamp);
      await game.saved.save(path, game.module.FS.readFile(path));
    }
    for (const path of [...game.known.keys()]) {
      if (now.has(path)) continue;
      game.known.delete(path);
      await game.saved.save(path, null);
    }
  }

  function findFile(FS, wanted) {
    const name = FS.readdir("/game").find((n) => n.toLowerCase() === wanted);
    return name ? "/game/" + name : null;
  }

  // --- Starting a game --------------------------------------------------------------------
  async function play({ files, name: sourceName }) {
    if (current) {
      current.host.stop();
      await current.finished;
    }
    const baseName = [...files.keys()].find((n) => n.toLowerCase() === "base.i");
    if (!baseName) throw new Games.GameError("no base.i in the game");
    const host = new CandilHost();
    host.onImage = showImage;
    host.onImagePart = showImagePart;
    host.onRows = (rows) => (textCopy.textContent = rows.join("\n"));
    host.onAnnounce = announce;
    host.onBeep = beep;
    host.onNotice = showNotice;
    const module = await createModule(window.createCandil, host);
    const gameId = await Games.gameId(module, sourceName, await Games.sha256Hex(files.get(baseName)));
    const saved = new Games.SavedFiles(gameId);
    writeGameFiles(module, files);
    for (const [path, bytes] of await saved.load()) {
      if (KEPT_FOLDERS.some((folder) => path.startsWith(folder + "/"))) writeFileAt(module.FS, path, bytes);
    }
    const game = { host, module, saved, gameId, known: stamps(module.FS), state: "running", waits: 0, turn: 0 };
    // A wait (or the end) is told to scripts once what the turn wrote is kept, so that a
    // test which goes on, or reloads the page, at a wait finds every write kept.
    let keeping = Promise.resolve();
    host.onState = (state, waits) => {
      const turn = ++game.turn;
      if (state === "running") {
        game.state = state;
        return;
      }
      keeping = keeping
        .then(() => keepWrites(game))
        .catch((e) => say(String(e)))
        .then(() => {
          if (game.turn !== turn) return;
          game.state = state;
          game.waits = waits;
        });
    };
    current = game;
    showNotice("");
    say("");
    document.title = sourceName + " - Candil";
    keyInput.focus();
    const goOn = params.has("resume") ? "resume" : params.has("fresh") ? "fresh" : "";
    game.finished = playGame(module, params.get("clock") || "", goOn).then(async (code) => {
      await keeping;
      return code;
    });
  }

  // `load` gives {files, name}: the game's files and the name of its folder or archive.
  function start(load) {
    starting = starting
      .then(async () => play(await load()))
      .catch((e) => say(e instanceof Games.GameError ? e.message : "cannot start the game: " + e));
    return starting;
  }

  function nameWithout(name, extension) {
    const base = name.split(/[\\/]/).filter(Boolean).pop() || "game";
    return base.toLowerCase().endsWith(extension) ? base.slice(0, -extension.length) : base;
  }

  $("candil-open-zip").addEventListener("change", (event) => {
    const file = event.target.files[0];
    if (file) {
      start(async () => ({ files: Games.fromZip(new Uint8Array(await file.arrayBuffer())),
                           name: nameWithout(file.name, ".zip") }));
    }
    event.target.value = "";
  });
  $("candil-open-folder").addEventListener("change", (event) => {
    const files = [...event.target.files];
    const folder = files.length ? (files[0].webkitRelativePath || "game").split("/")[0] : "game";
    if (files.length) start(async () => ({ files: await Games.fromFileList(files), name: folder }));
    event.target.value = "";
  });
  $("candil-bundled").addEventListener("click", () => start(() => Games.fromSite("game/")));
  $("candil-fullscreen").addEventListener("click", () => {
    const frame = $("candil-frame");
    const request = frame.requestFullscreen || frame.webkitRequestFullscreen;
    if (request) Promise.resolve(request.call(frame)).catch(() => {}).then(() => keyInput.focus());
  });
  $("candil-download").addEventListener("click", () => {
    const path = current && findFile(current.module.FS, "partida.i");
    if (!path) return say("no saved game yet: save with the game's own word first");
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([current.module.FS.readFile(path)]));
    link.download = "partida.i";
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    keyInput.focus();
  });
  $("candil-upload").addEventListener("change", async (event) => {
    const file = event.target.files[0];
    event.target.value = "";
    if (!file || !current) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    const path = findFile(current.module.FS, "partida.i") || "/game/partida.i";
    current.module.FS.writeFile(path, bytes);
    await keepWrites(current);
    say("partida.i uploaded: load it with the game's own word");
    keyInput.focus();
  });

  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  const url = params.get("game");
  if (url) {
    start(async () => ({ files: Games.fromZip(await Games.fetchBytes(url)),
                         name: nameWithout(new URL(url, location.href).pathname, ".zip") }));
  } else {
    start(() => Games.fromSite("game/"));
  }
})();
