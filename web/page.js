// The page: the game's screen on the canvas, keys from the hidden textarea (keys.js), the
// text copy and the live region for screen readers, the panels that say what the run is
// doing (loading, busy, ended), the game's writes kept per game, and window.candil for
// tests and embedding.
(function () {
  "use strict";
  const { CandilHost, createModule, writeGameFiles, playGame } = window;
  const Games = window.CandilGames;
  const Tabs = window.CandilTabs;
  const { words, Fill, language, translate } = window.CandilWords;
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const stage = $("candil-stage");
  const frame = $("candil-frame");
  const canvas = $("candil-screen");
  const context = canvas.getContext("2d");
  const keyInput = $("candil-keys");
  const textCopy = $("candil-text");
  const live = $("candil-live");
  const notice = $("candil-notice");
  const status = $("candil-status");
  const endPanel = $("candil-end");
  const busy = $("candil-busy");
  const loading = $("candil-loading");
  const touchKeys = $("candil-touch-keys");
  const otherTab = $("candil-other-tab");

  let current = null; // {host, module, saved, gameId, state, waits, finished}
  let failedStart = false;
  // ?fresh and ?resume answer the autosave's question for the first game the page starts,
  // and only for it: they leave the address then, so that a reload or Back never starts
  // anew again (a second start anew would lose the game in progress for good).
  let goOnOnce = params.has("resume") ? "resume" : params.has("fresh") ? "fresh" : "";
  let toldNotKept = false;
  let lastLoad = null;
  // The lock of the game this tab keeps (tabs.js), from its start until another starts.
  let owning = null;
  // The files an import brings, for the restart that takes them up: {files, carried}.
  let bringing = null;
  let starting = Promise.resolve();

  window.candil = {
    get state() {
      if (current) return current.state;
      return failedStart ? "failed" : "running";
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
    // Whether the game being played would play again with the network gone.
    get offlineReady() {
      return !!(current && current.offline);
    },
    // Whether this tab writes the game's progress to the browser's storage.
    get keepsProgress() {
      return !!(current && current.saved);
    },
  };

  // --- The page's words -------------------------------------------------------------------
  const LABELS = { "candil-open-zip": "openZip", "candil-open-folder": "openFolder", "candil-bundled": "bundled",
                   "candil-download": "download", "candil-upload": "upload", "candil-transcript": "transcript",
                   "candil-fullscreen": "fullScreen", "candil-play-again": "playAgain",
                   "candil-choose": "chooseAnother", "candil-stop": "stop", "candil-busy-text": "busy",
                   "candil-other-tab-text": "openElsewhere", "candil-take-over": "takeOver",
                   "candil-play-unkept": "playUnkept", "candil-saves-open": "savedGames",
                   "candil-saves-title": "savedGames", "candil-export": "exportAll", "candil-import": "importZip",
                   "candil-saves-close": "close" };
  for (const [id, word] of Object.entries(LABELS)) $(id).textContent = words[word];
  // The page speaks the player's language; the game's own text is always Spanish.
  document.documentElement.lang = language;
  $("candil-controls").setAttribute("aria-label", words.controls);
  keyInput.setAttribute("aria-label", words.typeHere);
  textCopy.setAttribute("aria-label", words.screenText);
  touchKeys.setAttribute("aria-label", words.touchKeys);
  const yesNo = touchKeys.querySelectorAll(".candil-yes-no");
  yesNo[0].textContent = words.yes.slice(0, 1);
  yesNo[0].setAttribute("aria-label", words.yes);
  yesNo[1].textContent = words.no.slice(0, 1);
  yesNo[1].setAttribute("aria-label", words.no);
  canvas.setAttribute("aria-label", Fill(words.screenOf, ["Candil"]));

  // --- The screen's size ------------------------------------------------------------------
  // The tube was 4:3 for the 640x400 text screen and the 320x200 picture screen alike.
  // The canvas takes the largest 4:3 box the stage holds; where a whole number of device
  // pixels per pixel across comes within a few percent of that, it takes that instead,
  // so that every column of a glyph is as wide as the others. Zoom and full screen change
  // the stage or the pixel ratio, and the size follows.
  const WHOLE_STEP_SLACK = 0.05;
  function fitScreen() {
    const ratio = window.devicePixelRatio || 1;
    // The frame's padding keeps the focus ring in sight.
    const padding = 4;
    const width = Math.min(frame.clientWidth - padding, ((frame.clientHeight - padding) * 4) / 3);
    if (width <= 0) return;
    const whole = Math.floor((width * ratio) / 640);
    const stepped = (whole * 640) / ratio;
    const chosen = whole >= 1 && stepped >= width * (1 - WHOLE_STEP_SLACK) ? stepped : width;
    canvas.style.width = chosen + "px";
    canvas.style.height = (chosen * 3) / 4 + "px";
    canvas.style.imageRendering = chosen === stepped ? "pixelated" : "auto";
  }
  new ResizeObserver(fitScreen).observe(frame);
  window.addEventListener("resize", fitScreen);
  // Zoom changes the pixel ratio alone when the stage keeps its size in CSS pixels.
  (function watchRatio() {
    matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)")
      .addEventListener("change", () => {
        fitScreen();
        watchRatio();
      }, { once: true });
  })();
  // The phone's keyboard covers part of the page: the page shrinks to what is seen, so
  // that the prompt stays above it.
  if (window.visualViewport) {
    const followViewport = () => {
      document.documentElement.style.setProperty("--candil-seen-height", visualViewport.height + "px");
      window.scrollTo(0, 0);
    };
    visualViewport.addEventListener("resize", followViewport);
    followViewport();
  }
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

  // --- Focus ------------------------------------------------------------------------------
  // The textarea that takes the keys is out of sight: the ring goes round the screen.
  const focusChanged = (focused) => {
    stage.classList.toggle("candil-focused", focused);
    if (current) current.host.setFocused(focused);
  };
  keyInput.addEventListener("focus", () => focusChanged(true));
  keyInput.addEventListener("blur", () => focusChanged(false));
  // A click anywhere on the stage but on its buttons gives the game the keys (and brings
  // up a phone's keyboard).
  stage.addEventListener("click", (event) => {
    if (!event.target.closest("button, a, input")) keyInput.focus({ preventScroll: true });
  });
  // The wheel over the screen turns the scrollback while a line is read, as PgUp and PgDn
  // do; the scrollback waits for its keys as a key read does, where the wheel goes on
  // turning it until the player types anything else.
  let wheel = 0;
  let wheeling = false;
  canvas.addEventListener("wheel", (event) => {
    const state = current ? current.host.state : "";
    if (state !== "line" && !(state === "key" && wheeling)) return;
    event.preventDefault();
    wheel += event.deltaY;
    if (Math.abs(wheel) < 100) return;
    current.host.pressKey(0, wheel < 0 ? 73 : 81);
    wheeling = true;
    wheel = 0;
  }, { passive: false });
  keyInput.addEventListener("keydown", (event) => (wheeling = event.key === "PageUp" || event.key === "PageDown"));
  keyInput.addEventListener("input", () => (wheeling = false));

  window.CandilKeys.attach({ keyInput, touchKeys, host: () => (current ? current.host : null),
                             state: () => (current ? current.host.state : "running") });
  // Phones get a row of the keys their keyboards lack.
  const coarse = matchMedia("(pointer: coarse)");
  const showTouchKeys = () => (touchKeys.hidden = !coarse.matches);
  coarse.addEventListener("change", showTouchKeys);
  showTouchKeys();

  // --- Screen readers ---------------------------------------------------------------------
  // The live region holds only the newest announcement, and for a short while: read out
  // once, it is not met again in browse mode beside the text copy that holds it too.
  const ANNOUNCED_FOR_MS = 4000;
  const MOST_ANNOUNCED = 2000;
  let clearLive = 0;
  let announcedThisTurn = false;
  function announce(text) {
    if (text.length > MOST_ANNOUNCED) text = words.moreWentBy + "\n" + text.slice(-MOST_ANNOUNCED);
    live.textContent = text;
    announcedThisTurn = true;
    clearTimeout(clearLive);
    clearLive = setTimeout(() => (live.textContent = ""), ANNOUNCED_FOR_MS);
  }

  let audio = null;
  let beepEnds = 0;
  // A burst of beeps (a long paste, a game beeping in a loop) sounds as one.
  function beep() {
    try {
      audio = audio || new AudioContext();
      if (audio.currentTime < beepEnds) return;
      const tone = audio.createOscillator();
      const gain = audio.createGain();
      tone.type = "square";
      tone.frequency.value = 800;
      gain.gain.value = 0.05;
      tone.connect(gain).connect(audio.destination);
      tone.start();
      beepEnds = audio.currentTime + 0.15;
      tone.stop(beepEnds);
    } catch (e) {
      // No sound on this page: the beep is not worth an error.
    }
  }

  // --- What the page says -----------------------------------------------------------------
  // Candil's own notices (every line of them) and the page's errors share the notice
  // area; a notice goes when the game takes its next key, an error when the game goes on.
  let errorShown = false;
  function showNotice(text) {
    errorShown = false;
    notice.textContent = text;
    notice.hidden = text === "";
  }
  function showError(text) {
    showNotice(text);
    errorShown = true;
    status.textContent = text;
  }

  function showEnd(state, report) {
    $("candil-end-text").textContent = state === "failed" ? (current ? words.failed : words.couldNotStart) : words.ended;
    $("candil-end-report").textContent = report || "";
    endPanel.hidden = false;
    status.textContent = $("candil-end-text").textContent + (report ? " " + report : "");
  }

  function showLoading(title) {
    $("candil-loading-title").textContent = Fill(words.loadingOf, [title]);
    const bar = $("candil-loading-bar");
    bar.removeAttribute("value");
    loading.hidden = false;
    stage.setAttribute("aria-busy", "true");
  }
  function loadingBytes(fetched, total) {
    const bar = $("candil-loading-bar");
    if (total > 0) {
      bar.max = total;
      bar.value = Math.min(fetched, total);
    }
  }
  function loaded() {
    loading.hidden = true;
    stage.removeAttribute("aria-busy");
  }

  // The game is busy when it has run a second without waiting for the player: a sign,
  // and a way to stop it.
  const BUSY_AFTER_MS = 1000;
  setInterval(() => {
    const running = current && current.host.state === "running" && !current.over &&
                    performance.now() - current.since > BUSY_AFTER_MS;
    if (running === !busy.hidden) return;
    busy.hidden = !running;
    if (running) status.textContent = words.busy;
    else if (status.textContent === words.busy) status.textContent = "";
  }, 250);
  // The session's transcript lives in the program's memory: a game printing in a loop
  // writes megabytes a second into it, so past TRANSCRIPT_MOST bytes it keeps its last
  // half, from a line's start, after a line that says so. The program appends to it, so
  // that its writes go on at the new end.
  const TRANSCRIPT = "/transcript.txt";
  const TRANSCRIPT_MOST = 8 << 20;
  function trimTranscript() {
    const FS = current && current.module.FS;
    if (!FS || !FS.analyzePath(TRANSCRIPT).exists || FS.stat(TRANSCRIPT).size <= TRANSCRIPT_MOST) return;
    const bytes = FS.readFile(TRANSCRIPT);
    let from = bytes.length - TRANSCRIPT_MOST / 2;
    while (from < bytes.length && bytes[from - 1] !== 10) from += 1;
    const gone = new TextEncoder().encode("…\n");
    const kept = new Uint8Array(gone.length + bytes.length - from);
    kept.set(gone);
    kept.set(bytes.subarray(from), gone.length);
    FS.writeFile(TRANSCRIPT, kept);
  }
  setInterval(() => current && !current.over && trimTranscript(), 1000);
  $("candil-stop").addEventListener("click", () => {
    if (current) current.host.stop();
    keyInput.focus({ preventScroll: true });
  });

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
      else out.set(path, stampOf(stat));
    }
    return out;
  }

  const stampOf = (stat) => stat.mtime.getTime() + ":" + stat.size;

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
  // game waits for the player, which is after every write a turn can make. Without a
  // store (the browser refuses this site its storage) the writes live in the program's
  // memory only, for as long as the page is open.
  async function keepWrites(game) {
    // Taken once: another tab may take the game over while these writes are kept, and
    // they are kept all the same before it reads them.
    const saved = game.saved;
    if (!saved) return;
    const now = stamps(game.module.FS);
    for (const [path, stamp] of now) {
      if (game.known.get(path) === stamp) continue;
      game.known.set(path, stamp);
      await saved.save(path, game.module.FS.readFile(path), game.module.FS.stat(path).mtime.getTime());
    }
    for (const path of [...game.known.keys()]) {
      if (now.has(path)) continue;
      game.known.delete(path);
      await saved.save(path, null);
    }
  }

  function findFile(FS, wanted) {
    const name = FS.readdir("/game").find((n) => n.toLowerCase() === wanted);
    return name ? "/game/" + name : null;
  }

  function downloadBytes(bytes, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes]));
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  // --- Another tab holds the game ----------------------------------------------------------
  // The player chooses: take the game over (the other tab stops keeping it) or play here
  // with nothing kept. Choosing another game meanwhile cancels the question.
  class Cancelled extends Error {}
  let cancelChoice = null;
  function askOtherTab() {
    otherTab.hidden = false;
    status.textContent = words.openElsewhere;
    $("candil-take-over").focus();
    return new Promise((resolve, reject) => {
      const done = (answer) => {
        otherTab.hidden = true;
        cancelChoice = null;
        $("candil-take-over").onclick = $("candil-play-unkept").onclick = null;
        if (answer) resolve(answer);
        else reject(new Cancelled());
      };
      cancelChoice = () => done(null);
      $("candil-take-over").onclick = () => done("take");
      $("candil-play-unkept").onclick = () => done("unkept");
    });
  }

  // --- Offline ----------------------------------------------------------------------------
  // The worker keeps the page's own files; a new version of them waits for the next visit,
  // and the page says so when it has come.
  let workerReady = Promise.resolve(null);
  if ("serviceWorker" in navigator && window.isSecureContext) {
    const update = $("candil-update");
    const tell = () => {
      update.textContent = words.newVersion;
      update.hidden = false;
    };
    workerReady = navigator.serviceWorker.register("service-worker.js").then((registration) => {
      // The new version may be found before this runs, while it installs, or after: each
      // way is looked at, and the last look follows the others.
      const waiting = () => registration.waiting && navigator.serviceWorker.controller && tell();
      const watch = (worker) => worker && worker.addEventListener("statechange", waiting);
      registration.addEventListener("updatefound", () => watch(registration.installing));
      watch(registration.installing);
      waiting();
      return navigator.serviceWorker.ready;
    }).catch(() => null);  // a site without the worker plays online only
  }

  // --- Starting a game --------------------------------------------------------------------
  // `host` and its module were made while the game's files came (`made`), so that the
  // program's download does not wait for the game's.
  async function play({ files, name: sourceName, title, later }, host, made, address) {
    const baseName = [...files.keys()].find((n) => n.toLowerCase() === "base.i");
    if (!baseName) throw new Games.GameError(words.noBase);
    host.focused = document.activeElement === keyInput;
    host.onImage = showImage;
    host.onImagePart = showImagePart;
    host.onRows = (rows) => (textCopy.textContent = rows.join("\n"));
    host.onAnnounce = announce;
    host.onBeep = beep;
    host.onNotice = showNotice;
    const module = await made;
    const baseSha256 = await Games.sha256Hex(files.get(baseName));
    const gameId = await Games.gameId(module, sourceName, baseSha256);
    let ownership = await Tabs.claim(gameId);
    if (!ownership) {
      loaded();
      if ((await askOtherTab()) === "take") {
        showLoading(sourceName);
        ownership = await Tabs.takeOver(gameId);
      }
    }
    owning = ownership;
    // Read after the lock is had, so that a game taken over goes on from the other tab's
    // last turn.
    let saved = new Games.SavedFiles(gameId);
    let kept;
    try {
      kept = await saved.load();
    } catch (e) {
      // Site storage blocked, or a private window without it: the game still plays, and
      // the player learns once how to keep a game all the same.
      saved = null;
      kept = new Map();
      if (!toldNotKept) showError(words.notKept);
      toldNotKept = true;
    }
    if (!ownership && saved) {
      // What the other tab kept is where this one starts, and stays as it was.
      saved = null;
      showError(words.unkept);
    }
    writeGameFiles(module, files);
    const put = (path, { bytes, modified }) => {
      if (!KEPT_FOLDERS.some((folder) => path.startsWith(folder + "/"))) return;
      writeFileAt(module.FS, path, bytes);
      if (modified) module.FS.utime(path, modified, modified);
    };
    for (const [path, file] of kept) put(path, file);
    const known = stamps(module.FS);
    // What an import brings (and, from a game that had no store, what it had written) is
    // newer than what is kept: it is kept at the first wait.
    const brought = bringing;
    bringing = null;
    if (brought) for (const file of [...brought.carried, ...brought.files]) put(file.path, file);
    const game = { host, module, saved, gameId, baseSha256, ownership, known, state: "running", waits: 0,
                   ownFiles: new Set([...files.keys(), ...(later ? later.names : [])].map((name) => "/game/" + name)),
                   turn: 0, since: performance.now(), over: false, keeping: Promise.resolve() };
    if (ownership) {
      ownership.onLost = async () => {
        game.saved = null;
        await game.keeping;
        showError(words.takenOver);
      };
    }
    host.onState = (state, waits) => {
      const turn = ++game.turn;
      if (later && !askedOnce && state !== "running") {
        askedOnce = true;
        fetchedLater = later.fetchAll();
        game.allCame();
      }
      game.since = performance.now();
      if (state === "running") {
        game.state = state;
        announcedThisTurn = false;
        if (errorShown) showNotice("");
        return;
      }
      busy.hidden = true;
      // A key read under a picture says nothing of itself: the hint says it.
      if (state === "key" && !announcedThisTurn) announce(words.pressAKey);
      if (state === "ended" || state === "failed") game.over = true;
      touchKeys.classList.toggle("candil-key-read", state === "key");
      game.keeping = game.keeping
        .then(() => keepWrites(game))
        .catch((e) => showError(Fill(words.cannotKeep, [e.message || String(e)])))
        .then(() => {
          if (game.turn !== turn) return;
          saves.refresh();
          if (state === "ended" || state === "failed") {
            const report = state === "failed" ? module.ccall("candil_last_report", "string", [], []) : "";
            showEnd(state, report);
          }
          game.state = state;
          game.waits = waits;
        });
    };
    // The files that come later (the pictures) are the game's own, not its writes; their
    // folders are there from the start, as a folder of the game is.
    let fetchedLater = Promise.resolve();
    if (later) {
      for (const name of later.names) {
        let dir = "/game";
        for (const part of name.split("/").slice(0, -1)) {
          dir += "/" + part;
          if (!module.FS.analyzePath(dir).exists) module.FS.mkdir(dir);
        }
      }
      later.put = (name, bytes) => {
        writeGameFiles(module, new Map([[name, bytes]]));
        game.known.set("/game/" + name, stampOf(module.FS.stat("/game/" + name)));
      };
      host.later = later;
    }
    let askedOnce = false;
    current = game;
    // Offline once the worker keeps the page and every file of the game has come and is kept.
    const allCame = new Promise((resolve) => (game.allCame = resolve)).then(() => fetchedLater);
    if (!later) game.allCame();
    Promise.all([workerReady, allCame]).then(([worker]) => Games.remembered().then(() => (game.offline = !!worker)));
    canvas.setAttribute("aria-label", Fill(words.screenOf, [title || sourceName]));
    document.title = (title || sourceName) + " - Candil";
    loaded();
    keyInput.focus({ preventScroll: true });
    const goOn = goOnOnce;
    goOnOnce = "";
    showAddress(address);
    game.finished = playGame(module, params.get("clock") || "", goOn).then(async (code) => {
      await game.keeping;
      return code;
    });
  }

  // The address names the game being played, so that a reload or a link shared opens it:
  // ?game= for a game from the network, none for the site's own or one from the player's
  // disk, which no address can name. The other queries stay (?clock=).
  function showAddress(gameUrl) {
    const query = new URLSearchParams(location.search);
    query.delete("fresh");
    query.delete("resume");
    if (gameUrl) query.set("game", gameUrl);
    else query.delete("game");
    const search = query.toString();
    history.replaceState(history.state, "", location.pathname + (search ? "?" + search : "") + location.hash);
  }

  // `load(onBytes)` gives {files, name}: the game's files and the name of its folder or
  // archive; `title` is shown while it loads; `address`, the game's URL when it has one.
  function start(title, load, address) {
    lastLoad = { title, load, address };
    if (cancelChoice) cancelChoice();
    starting = starting
      .then(async () => {
        if (current) {
          current.host.stop();
          await current.finished;
          // A game without a store has its writes in its module only: a restart for an
          // import takes them along.
          if (bringing && !current.saved) {
            bringing.carried = [...stamps(current.module.FS).keys()].map((path) => ({
              path, bytes: current.module.FS.readFile(path), modified: current.module.FS.stat(path).mtime.getTime() }));
          }
        }
        if (owning) owning.release();
        owning = null;
        current = null;
        failedStart = false;
        endPanel.hidden = true;
        busy.hidden = true;
        showNotice("");
        status.textContent = "";
        showLoading(title);
        const host = new CandilHost();
        const made = createModule(window.createCandil, host, { candilTr: translate });
        made.catch(() => {});  // told by play(), if the game's files come
        await play(await load(loadingBytes), host, made, address || null);
      })
      .catch((e) => {
        loaded();
        if (e instanceof Cancelled) return;
        current = null;
        failedStart = true;
        showError(e instanceof Games.GameError ? e.message : Fill(words.cannotStart, [e.message || String(e)]));
        showEnd("failed", "");
      });
    return starting;
  }

  function nameWithout(name, extension) {
    const base = name.split(/[\\/]/).filter(Boolean).pop() || "game";
    return base.toLowerCase().endsWith(extension) ? base.slice(0, -extension.length) : base;
  }

  function startBundled() {
    start(words.bundled, (onBytes) => Games.fromSite("game/", onBytes));
  }

  // The file inputs are out of sight: their buttons open them.
  const chooser = (buttonId, inputId) => $(buttonId).addEventListener("click", () => $(inputId).click());
  chooser("candil-open-zip", "candil-open-zip-file");
  chooser("candil-open-folder", "candil-open-folder-files");
  chooser("candil-upload", "candil-upload-file");

  $("candil-open-zip-file").addEventListener("change", (event) => {
    const file = event.target.files[0];
    event.target.value = "";
    if (!file) return;
    const name = nameWithout(file.name, ".zip");
    start(name, async () => ({ files: Games.fromZip(new Uint8Array(await file.arrayBuffer())), name }));
  });
  $("candil-open-folder-files").addEventListener("change", (event) => {
    const files = [...event.target.files];
    event.target.value = "";
    if (!files.length) return;
    const folder = (files[0].webkitRelativePath || "game").split("/")[0];
    start(folder, async () => ({ files: await Games.fromFileList(files), name: folder }));
  });
  $("candil-bundled").addEventListener("click", startBundled);
  $("candil-play-again").addEventListener("click", () => {
    if (lastLoad) start(lastLoad.title, lastLoad.load, lastLoad.address);
  });
  $("candil-choose").addEventListener("click", () => {
    endPanel.hidden = true;
    showNotice(words.chooseHint);
    $("candil-open-zip").focus();
  });
  $("candil-fullscreen").addEventListener("click", () => {
    const request = frame.requestFullscreen || frame.webkitRequestFullscreen;
    if (request) Promise.resolve(request.call(frame)).catch(() => {}).then(() => keyInput.focus());
  });
  $("candil-download").addEventListener("click", () => {
    const path = current && findFile(current.module.FS, "partida.i");
    if (!path) return showError(words.noSavedGame);
    downloadBytes(current.module.FS.readFile(path), "partida.i");
    keyInput.focus();
  });
  $("candil-transcript").addEventListener("click", () => {
    const FS = current && current.module.FS;
    if (!FS || !FS.analyzePath(TRANSCRIPT).exists || !FS.stat(TRANSCRIPT).size) return showError(words.noTranscript);
    trimTranscript();
    downloadBytes(FS.readFile(TRANSCRIPT), (current.gameId || "candil") + ".txt");
    keyInput.focus();
  });
  // The game's own loader reads an upload first, from a file of its own: partida.i is
  // not touched until the upload is known to load in this game and the player has said
  // to replace the saved game there is.
  const UPLOAD_CHECKED = "/upload.i";
  $("candil-upload-file").addEventListener("change", async (event) => {
    const file = event.target.files[0];
    event.target.value = "";
    if (!file || !current) return;
    const game = current;
    const FS = game.module.FS;
    const bytes = new Uint8Array(await file.arrayBuffer());
    FS.writeFile(UPLOAD_CHECKED, bytes);
    // Called straight, not through ccall: the game is paused in its wait, and ccall would
    // take that pause for one of this call's own and answer with a promise.
    const M = game.module;
    const names = ["/game", UPLOAD_CHECKED].map((name) => M.allocateUTF8(name));
    let fault;
    try {
      fault = M.UTF8ToString(M._candil_saved_game_fault(...names));
    } finally {
      names.forEach((pointer) => M._free(pointer));
      FS.unlink(UPLOAD_CHECKED);
    }
    if (fault) return showError(Fill(words.notASavedGame, [file.name, fault]));
    const path = findFile(FS, "partida.i");
    if (path && !confirm(Fill(words.replaceSavedGame, [file.name]))) return keyInput.focus();
    FS.writeFile(path || "/game/partida.i", bytes);
    await keepWrites(game);
    showError(words.uploaded);
    keyInput.focus();
  });

  const saves = window.CandilSaves.create({
    game: () => current,
    keep: keepWrites,
    say: showError,
    download: downloadBytes,
    back: () => keyInput.focus({ preventScroll: true }),
    // The game goes on from the autosave the import brought, or from its own.
    restart: (files) => {
      if (!lastLoad) return Promise.resolve();
      bringing = { files, carried: [] };
      goOnOnce = "resume";
      return start(lastLoad.title, lastLoad.load, lastLoad.address);
    },
  });

  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  const url = params.get("game");
  if (url) {
    const name = nameWithout(new URL(url, location.href).pathname, ".zip");
    start(name, async (onBytes) => ({ files: Games.fromZip(await Games.fetchBytes(url, onBytes)), name }), url);
  } else {
    startBundled();
  }
})();
