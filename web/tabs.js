// One tab at a time keeps a game's progress: the tab that holds the game's lock (the Web
// Locks API, one lock per game id, held for as long as the game plays there) is the only
// one that writes the game's files to the browser's storage. Two tabs that both wrote
// would each go on from their own state and overwrite the other's saves, and the one that
// wrote last would win on the next visit. A tab that wants the game asks the holder over
// a BroadcastChannel to let go; the holder keeps what it was writing, stops keeping
// progress and says so, and only then releases the lock.
(function (root) {
  "use strict";

  const CHANNEL = "candil-tabs";
  const LOCK_PREFIX = "candil-game:";
  // A holder that does not answer (a tab the browser has frozen) loses the lock anyway
  // after this long: the player asked for the game here, and a frozen tab writes nothing.
  const STEAL_AFTER_MS = 3000;

  const locks = typeof navigator !== "undefined" && navigator.locks ? navigator.locks : null;
  const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(CHANNEL) : null;
  // The locks this tab holds, by game id.
  const held = new Map();

  if (channel) {
    channel.onmessage = (event) => {
      const { type, gameId } = event.data || {};
      const ownership = held.get(gameId);
      if (type === "take-over" && ownership) ownership.letGo();
    };
  }

  class Ownership {
    constructor(gameId) {
      this.gameId = gameId;
      // Called when another tab takes the game; the lock is released once the promise it
      // gives has settled, so that the last writes are kept before the other tab reads.
      this.onLost = null;
      this.released = false;
      this.free = () => {};
    }
    // Given up for another tab (asked, or its lock stolen).
    async letGo() {
      if (this.released) return;
      this.released = true;
      held.delete(this.gameId);
      try {
        if (this.onLost) await this.onLost();
      } finally {
        this.free();
      }
    }
    // Given up because this tab plays something else now.
    release() {
      if (this.released) return;
      this.released = true;
      held.delete(this.gameId);
      this.free();
    }
  }

  // The lock `options` allow, as an Ownership, or null when it is not to be had.
  function request(gameId, options) {
    const ownership = new Ownership(gameId);
    return new Promise((resolve, reject) => {
      locks
        .request(LOCK_PREFIX + gameId, options, (lock) => {
          if (!lock) return resolve(null);
          held.set(gameId, ownership);
          resolve(ownership);
          return new Promise((free) => (ownership.free = free));
        })
        .catch((e) => {
          // Stolen by a tab that waited in vain for this one to let go.
          if (held.get(gameId) === ownership) ownership.letGo();
          else reject(e);
        });
    });
  }

  // The game's progress for this tab if no other tab keeps it now: an Ownership, or null
  // when another tab holds the game. Without the Locks API (a page served over plain
  // http from another machine) every tab keeps the game, as before there were locks.
  async function claim(gameId) {
    if (!locks) return new Ownership(gameId);
    return request(gameId, { ifAvailable: true });
  }

  // Asks the tab that holds the game to let go of it, and waits for its lock.
  async function takeOver(gameId) {
    if (!locks) return new Ownership(gameId);
    if (channel) channel.postMessage({ type: "take-over", gameId });
    const waiting = new AbortController();
    const asked = request(gameId, { signal: waiting.signal });
    asked.catch(() => {});  // given up for the steal below
    let timer = 0;
    const late = new Promise((resolve) => (timer = setTimeout(resolve, STEAL_AFTER_MS, null)));
    const ownership = await Promise.race([asked, late]);
    clearTimeout(timer);
    if (ownership) return ownership;
    waiting.abort();
    return request(gameId, { steal: true });
  }

  root.CandilTabs = { claim, takeOver };
})(typeof self !== "undefined" ? self : globalThis);
