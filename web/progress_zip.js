// The progress .zip (docs/progress-zip.md): everything Candil keeps for one game, with a
// manifest.json that says which game and what each file is, so that progress goes from
// the page to the native program and back. Written and read here with no DOM, so that
// node runs the same code in the tests; the checks a game's own loader makes are the
// page's (saves.js), after these.
(function (root) {
  "use strict";

  const FORMAT = 1;
  const MOST_ENTRIES = 20000;
  const MOST_ENTRY_BYTES = 64 << 20;
  const MOST_TOTAL_BYTES = 512 << 20;
  const MOST_MANIFEST_BYTES = 1 << 20;
  const MOST_NAME_BYTES = 512;
  const MOST_PARTS = 16;
  const MANIFEST = "manifest.json";

  const { words, Fill } = root.CandilWords;
  class ProgressZipError extends Error {}
  const refuse = (pattern, values) => {
    throw new ProgressZipError(Fill(pattern, values || []));
  };

  const utf8 = new TextEncoder();

  // Why an entry's name cannot travel, or "" when it can.
  function nameFault(name) {
    const parts = name.split("/");
    if (utf8.encode(name).length > MOST_NAME_BYTES || parts.length > MOST_PARTS) return words.zipNameTooLong;
    if (/[\x00-\x1f\x7f\\]/.test(name) || parts.some((p) => p === "" || p === "." || p === "..")) {
      return words.zipNameUnusable;
    }
    if (parts.length < 2 || (parts[0] !== "candil" && parts[0] !== "juego")) return words.zipNameOutside;
    return "";
  }

  async function sha256Hex(bytes) {
    const digest = await crypto.subtle.digest("SHA-256", bytes);
    return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, "0")).join("");
  }

  // Whole seconds in UTC, as "YYYY-MM-DDTHH:MM:SSZ".
  const utcSeconds = (ms) => new Date(Math.floor(ms / 1000) * 1000).toISOString().replace(/\.\d+Z$/, "Z");

  // `files`: [{name, bytes, modified (ms since 1970)}], names as the zip holds them.
  async function writeProgressZip({ gameId, baseSha256, version, files }) {
    const listed = [];
    const entries = {};
    for (const file of files) {
      const fault = nameFault(file.name);
      if (fault) throw new ProgressZipError(file.name + ": " + fault);
      listed.push({ name: file.name, size: file.bytes.length, sha256: await sha256Hex(file.bytes),
                    modified: utcSeconds(file.modified) });
      entries[file.name] = [file.bytes, { mtime: new Date(file.modified) }];
    }
    const manifest = { format: FORMAT, game_id: gameId, base_sha256: baseSha256, fingerprint: "",
                       candil_version: version, files: listed };
    entries[MANIFEST] = utf8.encode(JSON.stringify(manifest, null, 1) + "\n");
    return root.fflate.zipSync(entries);
  }

  const HEX64 = /^[0-9a-f]{64}$/;
  const STAMP = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/;

  function checkManifest(manifest) {
    const kind = (value, wanted) => (wanted === "array" ? Array.isArray(value) : typeof value === wanted);
    if (!manifest || typeof manifest !== "object" || Array.isArray(manifest)) refuse(words.zipManifestField, ["format"]);
    if (manifest.format !== FORMAT) refuse(words.zipOtherFormat, [String(manifest.format)]);
    for (const [field, wanted] of [["game_id", "string"], ["base_sha256", "string"], ["fingerprint", "string"],
                                   ["candil_version", "string"], ["files", "array"]]) {
      if (!kind(manifest[field], wanted)) refuse(words.zipManifestField, [field]);
    }
    if (!HEX64.test(manifest.base_sha256)) refuse(words.zipManifestField, ["base_sha256"]);
    for (const file of manifest.files) {
      const good = file && typeof file.name === "string" && Number.isSafeInteger(file.size) && file.size >= 0 &&
                   typeof file.sha256 === "string" && HEX64.test(file.sha256) &&
                   typeof file.modified === "string" && STAMP.test(file.modified) &&
                   !Number.isNaN(Date.parse(file.modified));
      if (!good) refuse(words.zipManifestField, ["files"]);
    }
  }

  // The zip's files, checked against the format and the manifest as a whole: {manifest,
  // files: [{name, bytes, modified (ms)}]}. Throws ProgressZipError naming the fault and
  // the entry; nothing is unpacked before the directory has been read through.
  async function readProgressZip(bytes) {
    const unzip = (filter) => {
      try {
        return root.fflate.unzipSync(bytes, { filter });
      } catch (e) {
        if (e instanceof ProgressZipError) throw e;
        return refuse(words.zipUnreadable, [e.message]);
      }
    };
    const names = [];
    const folded = new Set();
    let total = 0;
    unzip((entry) => {
      if (entry.name.endsWith("/")) return false;  // a folder entry means nothing
      if (entry.name !== MANIFEST) {
        const fault = nameFault(entry.name);
        if (fault) throw new ProgressZipError(entry.name + ": " + fault);
      }
      const key = entry.name.toLowerCase();
      if (folded.has(key)) refuse(words.zipNameTwice, [entry.name]);
      folded.add(key);
      if (entry.originalSize > (entry.name === MANIFEST ? MOST_MANIFEST_BYTES : MOST_ENTRY_BYTES)) {
        refuse(words.zipEntryTooLarge, [entry.name]);
      }
      total += entry.originalSize;
      names.push(entry.name);
      if (names.length > MOST_ENTRIES) refuse(words.zipTooManyEntries, [MOST_ENTRIES]);
      if (total > MOST_TOTAL_BYTES) refuse(words.zipTooLarge);
      return false;
    });
    if (!names.includes(MANIFEST)) refuse(words.zipNoManifest);
    const unpacked = unzip((entry) => !entry.name.endsWith("/"));
    let manifest;
    try {
      manifest = JSON.parse(new TextDecoder("utf-8", { fatal: true }).decode(unpacked[MANIFEST]));
    } catch (e) {
      refuse(words.zipManifestNotJson, [e.message]);
    }
    checkManifest(manifest);
    const files = [];
    const listed = new Set();
    for (const file of manifest.files) {
      if (listed.has(file.name)) refuse(words.zipNameTwice, [file.name]);
      listed.add(file.name);
      const data = unpacked[file.name];
      if (!data) refuse(words.zipListedMissing, [file.name]);
      if (data.length !== file.size || (await sha256Hex(data)) !== file.sha256) refuse(words.zipNotAsListed, [file.name]);
      files.push({ name: file.name, bytes: data, modified: Date.parse(file.modified) });
    }
    for (const name of names) if (name !== MANIFEST && !listed.has(name)) refuse(words.zipNotListed, [name]);
    return { manifest, files };
  }

  root.CandilProgressZip = { ProgressZipError, writeProgressZip, readProgressZip, nameFault, sha256Hex };
})(typeof self !== "undefined" ? self : globalThis);
