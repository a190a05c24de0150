// The page's own words, each once, as English message ids in Tr("..."): the program's
// catalogues (po/*.po) translate them as they translate its notices. tools/web-site.js
// asks the built program for each language's text and writes catalogue.js, which the
// page loads first; under node (the tests) the words stay English.
(function (root) {
  "use strict";

  function wordsIn(Tr) {
    return {
      openZip: Tr("Open .zip"),
      openFolder: Tr("Open folder"),
      bundled: Tr("Bundled adventure"),
      download: Tr("Download partida.i"),
      upload: Tr("Upload partida.i"),
      fullScreen: Tr("Full screen"),
      transcript: Tr("Download transcript"),
      screenOf: Tr("Screen of {}"),
      screenText: Tr("Text of the screen"),
      typeHere: Tr("Type your commands here"),
      controls: Tr("Controls"),
      loadingOf: Tr("Loading {}…"),
      startingGame: Tr("Starting the game…"),
      busy: Tr("The game is busy."),
      stop: Tr("Stop"),
      ended: Tr("The game has ended."),
      failed: Tr("The game stopped on an error."),
      couldNotStart: Tr("The game could not start."),
      playAgain: Tr("Play again"),
      chooseAnother: Tr("Choose another game"),
      chooseHint: Tr("Open a .zip or a folder, or play the bundled adventure."),
      stateLine: Tr("The game waits for a command."),
      stateKey: Tr("The game waits for a key."),
      pressAKey: Tr("Press a key."),
      moreWentBy: Tr("… (more went by: PgUp shows it)"),
      touchKeys: Tr("Keys"),
      yes: Tr("yes"),
      no: Tr("no"),
      noSavedGame: Tr("No saved game yet: save with the game's own word first."),
      uploaded: Tr("partida.i is in the game: load it with the game's own word."),
      notASavedGame: Tr("{} is not a saved game of this game ({}): the saved game is unchanged."),
      replaceSavedGame: Tr("Replace the saved game partida.i with {}?"),
      noTranscript: Tr("Nothing to put in a transcript yet."),
      noBase: Tr("There is no base.i in the game."),
      twoGames: Tr("There is more than one game in the archive: {}"),
      sameNameTwice: Tr("The same name is in the game twice: {}"),
      badName: Tr("A file name in the game cannot be used: {}"),
      tooManyEntries: Tr("The game holds more than {} files and folders."),
      fileTooLarge: Tr("A file of the game is too large."),
      gameTooLarge: Tr("The game is too large."),
      notZip: Tr("The .zip is damaged or is no .zip: {}"),
      notFetched: Tr("{} cannot be fetched: {}"),
      otherSite: Tr("The game on another site cannot be fetched from here: download it and open it."),
      cannotStart: Tr("The game cannot start: {}"),
      cannotKeep: Tr("What the game wrote cannot be kept in this browser: {}"),
      openElsewhere: Tr("This game is open in another tab: only one tab keeps its progress."),
      takeOver: Tr("Play it here"),
      playUnkept: Tr("Play here without keeping progress"),
      takenOver: Tr("This game is now played in another tab: your progress here is no longer kept."),
      unkept: Tr("The game is kept by another tab: your progress here will not be kept."),
      savedGames: Tr("Saved games"),
      exportAll: Tr("Export everything"),
      importZip: Tr("Import"),
      close: Tr("Close"),
      autosave: Tr("autosave"),
      autosaveWhat: Tr("where you left off"),
      setAsideWhat: Tr("set aside by a fresh start"),
      keptWhat: Tr("kept with /guardar"),
      partidaWhat: Tr("the game's own saved game"),
      nothingKept: Tr("Nothing is kept for this game yet."),
      saveDownload: Tr("Download"),
      saveDownloadOf: Tr("Download {}"),
      saveRename: Tr("Rename"),
      saveRenameOf: Tr("Rename {}"),
      saveDelete: Tr("Delete"),
      saveDeleteOf: Tr("Delete {}"),
      renameTo: Tr("New name for {} (1 to 32 letters, digits, \"-\" or \"_\"):"),
      badSnapshotName: Tr("A name is needed: 1 to 32 letters, digits, \"-\" or \"_\"."),
      replaceKept: Tr("A game is already kept as {}: replace it?"),
      deleteSave: Tr("Delete {} for good?"),
      importRefused: Tr("{} cannot be imported ({}): nothing was changed."),
      importOtherGame: Tr("it holds the progress of another game"),
      importGameFile: Tr("{} would take the place of one of the game's own files"),
      importReplaces: Tr("The import replaces what is kept here: {}. Replace it?"),
      imported: Tr("{} is imported: the game goes on from its autosave."),
      zipNameTooLong: Tr("the name is too long or too deep"),
      zipNameUnusable: Tr("the name cannot be used"),
      zipNameOutside: Tr("the name begins with neither candil/ nor juego/"),
      zipNameTwice: Tr("the name {} is there twice"),
      zipEntryTooLarge: Tr("{} is too large"),
      zipTooManyEntries: Tr("it holds more than {} files"),
      zipTooLarge: Tr("it is too large"),
      zipNoManifest: Tr("it holds no manifest.json"),
      zipUnreadable: Tr("it is damaged or is no .zip: {}"),
      zipManifestNotJson: Tr("manifest.json is not JSON: {}"),
      zipManifestField: Tr("manifest.json lacks {} or has it of the wrong kind"),
      zipOtherFormat: Tr("manifest.json is of another format ({})"),
      zipListedMissing: Tr("manifest.json lists {}, which the .zip lacks"),
      zipNotAsListed: Tr("{} is not of the size or the SHA-256 that manifest.json gives"),
      zipNotListed: Tr("{} is not listed in manifest.json"),
      newVersion: Tr("A new version of this page is ready: it starts once every tab of it is closed."),
      notKept: Tr("This browser keeps nothing for this page: your progress will be lost when you leave it. To keep it, save with the game's own word and download partida.i."),
    };
  }

  // `pattern` with each "{}" the next of `values`, as the program's Fill().
  function Fill(pattern, values) {
    let next = 0;
    return pattern.replace(/\{\}/g, () => (next < values.length ? String(values[next++]) : "{}"));
  }

  // The first of the browser's languages that the page speaks, Spanish or English;
  // Spanish when it names neither: the games are Spanish.
  function pageLanguage(languages) {
    for (const tag of languages || []) {
      const language = String(tag).toLowerCase().split("-")[0];
      if (language === "es" || language === "en") return language;
    }
    return "es";
  }

  const catalogue = root.CandilCatalogue || {};
  const nav = typeof navigator !== "undefined" ? navigator : null;
  const language = nav && catalogue.es ? pageLanguage(nav.languages || [nav.language]) : "en";
  const table = catalogue[language] || {};
  // One of Candil's own texts in the page's language: the page's words, and the program's
  // notices, which it asks for here.
  const translate = (english) => table[english] || english;
  const words = wordsIn(translate);

  root.CandilWords = { words, wordsIn, Fill, pageLanguage, language, translate };
})(typeof self !== "undefined" ? self : globalThis);
