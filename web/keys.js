// The player's keys for the game: from the hidden textarea (a keyboard, an input method, a
// phone's keyboard, a paste) and from the phone keys' row. Which keys the game gets and
// which stay the browser's is decided here, once.
(function (root) {
  "use strict";

  const SCANS = { ArrowUp: 72, ArrowDown: 80, ArrowLeft: 75, ArrowRight: 77, Home: 71, End: 79,
                  PageUp: 73, PageDown: 81, Insert: 82, Delete: 83 };
  const CODES = { Enter: 13, Backspace: 8, Escape: 27 };
  // The keys a DOS game reads as keys: at a key read they are the game's even where the
  // browser has a use for them (F5 reloads, F1 is help, F3 finds).
  const FUNCTION_KEY = /^F([1-9]|10)$/;
  // The line editor's own Ctrl keys: undo and redo a turn at the prompt.
  const LINE_CONTROLS = { z: 26, y: 25 };
  // The longest line the game's line editor takes: a paste is cut to it, so that what
  // does not fit beeps once rather than once a character.
  const LONGEST_LINE = 255;

  // The key the game gets for a keydown, as [code, scan], or null where the key is left
  // to the browser: Tab and Shift+Tab always (the keyboard can always leave the game),
  // and every key with Ctrl, Alt or Meta but the line editor's Ctrl+Z and Ctrl+Y.
  // `state` is the run's ("line", "key", "running"...): the function keys are the
  // game's only while no line is read, where the line editor has no use for them.
  function gameKey(event, state) {
    const key = event.key;
    if (key === "Tab" || event.altKey || event.metaKey) return null;
    if (event.ctrlKey) {
      const control = LINE_CONTROLS[key.toLowerCase()];
      return control && state === "line" && !event.shiftKey ? [control, 0] : null;
    }
    if (key in CODES) return [CODES[key], 0];
    if (key in SCANS) return [0, SCANS[key]];
    if (FUNCTION_KEY.test(key)) return state === "line" ? null : [0, 58 + Number(key.slice(1))];
    return null;
  }

  // A paste is one line typed: its line ends and tabs become spaces, and it is cut to
  // the longest line.
  function pastedLine(text) {
    return [...text.replace(/\r\n?|\n|\t/g, " ")].slice(0, LONGEST_LINE).join("");
  }

  const TOUCH = { esc: [27, 0], left: [0, 75], up: [0, 72], down: [0, 80], right: [0, 77], enter: [13, 0] };

  // `host()` the running game's host or null; `state()` its state.
  function attach({ keyInput, touchKeys, host, state }) {
    keyInput.addEventListener("keydown", (event) => {
      const game = host();
      if (!game || event.isComposing || event.keyCode === 229) return;
      const key = gameKey(event, state());
      if (!key) return;
      event.preventDefault();
      game.pressKey(key[0], key[1]);
    });
    // Characters come from the input events, so that dead keys, ñ, an input method and a
    // phone's keyboard all work.
    const typed = () => {
      const text = keyInput.value;
      keyInput.value = "";
      const game = host();
      if (text && game) game.typeText(text);
    };
    keyInput.addEventListener("input", (event) => {
      if (!event.isComposing) typed();
    });
    keyInput.addEventListener("compositionend", typed);
    // Android's keyboards send no Backspace keydown: the deletion comes as beforeinput,
    // even in an empty textarea.
    keyInput.addEventListener("beforeinput", (event) => {
      const game = host();
      if (event.inputType === "deleteContentBackward" && game) {
        event.preventDefault();
        game.pressKey(8, 0);
      }
    });
    keyInput.addEventListener("paste", (event) => {
      const game = host();
      event.preventDefault();
      const text = event.clipboardData ? event.clipboardData.getData("text/plain") : "";
      if (game && text) game.typeText(pastedLine(text));
    });

    // The phone keys must not take the focus from the textarea, or the phone's keyboard
    // would close at each of them.
    touchKeys.addEventListener("pointerdown", (event) => {
      if (event.target.closest("button")) event.preventDefault();
    });
    touchKeys.addEventListener("click", (event) => {
      const button = event.target.closest("button");
      const game = host();
      if (!button || !game) return;
      const name = button.dataset.key;
      if (name in TOUCH) game.pressKey(TOUCH[name][0], TOUCH[name][1]);
      else game.typeText(name);
      keyInput.focus({ preventScroll: true });
    });
  }

  root.CandilKeys = { attach, gameKey, pastedLine, LONGEST_LINE };
})(typeof self !== "undefined" ? self : globalThis);
