// The page's side of the game: what the WebAssembly program calls (Module.candilHost)
// and what the page and the tests call to give it keys or stop it. No DOM here, so that
// node runs the same code in the fast tests.
(function (root) {
  "use strict";

  const CHARACTER = 0x1000000;

  // One task of the event loop, without the 4 ms that nested timers cost.
  function nextTask() {
    if (typeof setImmediate === "function") return new Promise((r) => setImmediate(r));
    return new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        channel.port1.close();
        resolve();
      };
      channel.port2.postMessage(0);
    });
  }

  class CandilHost {
    constructor() {
      this.keys = [];
      this.state = "running";
      this.waits = 0;
      this.rows = new Array(25).fill("");
      this.stopped = false;
      this.wake = null;
      // Whether the page's keys go to the game: the cursor blinks only then.
      this.focused = true;
      // Set by whoever shows the game (all optional).
      this.onImage = null; // (rgba Uint8Array, width, height)
      this.onImagePart = null; // (rgba, width, height, x, y, partWidth, partHeight)
      this.onRows = null; // (rows)
      this.onAnnounce = null; // (text)
      this.onState = null; // (state, waits)
      this.onNotice = null; // (text, "" to take it away)
      this.onBeep = null;
      // The game's files still to come ({pending(name), fetch(name)}: games.js FilesLater).
      this.later = null;
    }

    // --- Called by the program -------------------------------------------------------
    showImage(rgba, width, height) {
      if (this.onImage) this.onImage(rgba, width, height);
    }
    // Only the rectangle at x, y changed since the last image (the cursor blinking).
    showImagePart(rgba, width, height, x, y, partWidth, partHeight) {
      if (this.onImagePart) this.onImagePart(rgba, width, height, x, y, partWidth, partHeight);
      else if (this.onImage) this.onImage(rgba, width, height);
    }
    showRows(rows) {
      this.rows = rows;
      if (this.onRows) this.onRows(rows);
    }
    announce(text) {
      if (this.onAnnounce) this.onAnnounce(text);
    }
    setState(state, waits) {
      this.state = state;
      this.waits = waits;
      if (this.onState) this.onState(state, waits);
    }
    takeKey() {
      return this.keys.length ? this.keys.shift() : -1;
    }
    waitForKey(timeoutMs) {
      if (this.keys.length || this.stopped) return Promise.resolve();
      return new Promise((resolve) => {
        const timer = setTimeout(done, timeoutMs);
        const self = this;
        function done() {
          clearTimeout(timer);
          if (self.wake === done) self.wake = null;
          resolve();
        }
        this.wake = done;
      });
    }
    yieldToPage() {
      return nextTask();
    }
    // The CRC-32 of zip and PNG (the snapshots' checksum): the trailer of fflate's gzip,
    // which computes it; stored blocks, so nothing is compressed for it.
    crc32(bytes) {
      const gzip = (root.fflate || globalThis.fflate).gzipSync(bytes, { level: 0 });
      const n = gzip.length;
      return (gzip[n - 8] | (gzip[n - 7] << 8) | (gzip[n - 6] << 16) | (gzip[n - 5] << 24)) >>> 0;
    }
    sleep(ms) {
      return new Promise((resolve) => setTimeout(resolve, ms));
    }
    stopRequested() {
      return this.stopped;
    }
    beep() {
      if (this.onBeep) this.onBeep();
    }
    showNotice(text) {
      if (this.onNotice) this.onNotice(text);
    }
    // `name` as the game's folder holds it, ASCII letters lower-cased, "/" between folders.
    filePending(name) {
      return !!this.later && this.later.pending(name);
    }
    fetchFile(name) {
      return this.later ? this.later.fetch(name) : Promise.resolve();
    }

    // --- Called by the page and the tests ----------------------------------------------
    // A key that types nothing: `code` (Enter 13, Esc 27, ...) or 0 and a scan code.
    pressKey(code, scan) {
      this.keys.push((code & 0xff) | ((scan & 0xff) << 8));
      this.wakeUp();
    }
    // Typed characters, any Unicode; a line end is Enter.
    typeText(text) {
      for (const ch of text) {
        if (ch === "\n" || ch === "\r") this.keys.push(13);
        else this.keys.push(CHARACTER | ch.codePointAt(0));
      }
      this.wakeUp();
    }
    // The keys go to the game, or elsewhere on the page.
    setFocused(focused) {
      this.focused = focused;
      this.wakeUp();
    }
    // The input ends: the game ends as at the end of its input.
    stop() {
      this.stopped = true;
      this.wakeUp();
    }
    wakeUp() {
      if (this.wake) this.wake();
    }
  }

  // Makes the program's module, talking to `host`; `options` go to the module.
  function createModule(createCandil, host, options) {
    return createCandil(Object.assign({ candilHost: host, print: () => {}, printErr: () => {} },
                                      options || {}));
  }

  // Puts `files` (a Map of "path/inside/game" to Uint8Array) into the module's /game.
  function writeGameFiles(module, files) {
    const FS = module.FS;
    if (!FS.analyzePath("/game").exists) FS.mkdir("/game");
    for (const [path, bytes] of files) {
      const parts = path.split("/");
      let dir = "/game";
      for (const part of parts.slice(0, -1)) {
        dir += "/" + part;
        if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
      }
      FS.writeFile(dir + "/" + parts[parts.length - 1], bytes);
    }
  }

  // Plays the game in /game; a promise of the exit status. `clock`: "HH:MM:SS.hh" fixes
  // the time of day, as --clock does; `goOn`: "resume" or "fresh" answers the question
  // whether to go on from the autosave in advance (otherwise it is asked).
  function playGame(module, clock, goOn) {
    const answer = goOn === "resume" ? 1 : goOn === "fresh" ? 2 : 0;
    return Promise.resolve(module.ccall("candil_play", "number", ["string", "string", "number"],
                                        ["/game", clock || "", answer], { async: true }));
  }

  // All three at once: {module, finished}.
  async function startCandil(createCandil, files, host, options) {
    const opts = options || {};
    const module = await createModule(createCandil, host, opts.module);
    writeGameFiles(module, files);
    return { module, finished: playGame(module, opts.clock, opts.goOn) };
  }

  const api = { CandilHost, createModule, writeGameFiles, playGame, startCandil };
  if (typeof module === "object" && module.exports) module.exports = api;
  else Object.assign(root, api);
})(typeof self !== "undefined" ? self : this);
