#include "session/progress_setup.h"

#include <ctime>
#include <string>
#include <system_error>
#include <vector>

#include "core/own_file.h"
#include "core/own_messages.h"
#include "core/stale_temporaries.h"
#include "progress/memory_over_disk.h"
#include "turn/turn_loop.h"

namespace candil {

namespace fs = std::filesystem;

namespace {

std::string Now(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, format, &parts);
  return text;
}

}  // namespace

void ProgressRun::Finish(const SessionEnd& end) {
  if (keeper && end.game_ended) keeper->GameEnded();
  keeper.reset();
  transcript.reset();
}

ProgressRun SetUpProgress(const ProgressChoices& choices, const GamePlace& place, Screen& screen,
                          Frontend& frontend, const FileTable& files) {
  ProgressRun run;
  const bool keeps_files = !choices.replaying && !choices.game_in_use && !place.id.empty();
  ProgressSettings settings;
  if (!place.id.empty()) settings.folder = place.candil_files_folder;
  settings.identity = SnapshotIdentity(place.id, files);
  settings.commands = choices.commands;
  settings.author = choices.author;
  settings.show_place = ShowLocationAndPrompt;
  settings.autosave = keeps_files;
  if (choices.game_in_use) settings.disk = MakeMemoryOverDisk(MakeHostDisk());
  if (keeps_files) {
    // What a program killed while replacing a file left beside it; the writes of a game
    // played from its own folder land there too.
    RemoveStaleTemporaries(settings.folder);
    RemoveStaleTemporaries(settings.folder / "snapshots");
    RemoveStaleTemporaries(files.folder().writes_folder());
  }
  run.keeper = std::make_unique<ProgressKeeper>(settings);

  if (keeps_files && choices.transcript) {
    const fs::path path = settings.folder / "transcripts" / (Now("%Y-%m-%d") + ".txt");
    // A FIFO or a link to a device there would hold the program in open() or fill the disk.
    if (std::optional<std::string> refusal = RefusalToAppend(path, kMaxTranscriptBytes)) {
      frontend.Notice(*refusal);
    } else if (auto transcript = std::make_unique<Transcript>(screen, path.string());
               transcript->ok()) {
      // One file a day holds the day's sessions: each starts with the time it began.
      transcript->WriteLine("=== " + Now("%Y-%m-%d %H:%M") + " ===");
      run.transcript = std::move(transcript);
      run.keeper->AtEveryPrompt([t = run.transcript.get()] { t->Flush(); });
    } else {
      frontend.Notice(Fill(Tr("No transcript: {} cannot be written."), {path.string()}));
    }
  }

  ProgressKeeper* keeper = run.keeper.get();
  const bool resume = choices.resume, fresh = choices.fresh;
  run.after_load = [keeper, resume, fresh, game_files = choices.game_files](Game& game) {
    game.prompt_reader = keeper;
    if (game_files) keeper->set_game_files(game_files(game.world));
    if (fresh) return false;
    if (!keeper->HasAutosave()) {
      if (resume) game.frontend.Notice(Tr("There is nothing to go on with: the game starts anew."));
      return false;
    }
    const std::vector<std::string> changed = keeper->AutosaveGameFilesChanged();
    std::string changed_note;
    for (const std::string& name : changed)
      changed_note += (changed_note.empty() ? "" : ", ") + name;
    if (!resume) {
      if (!game.frontend.Interactive()) {
        // Nobody to ask: say so, and how to go on with it; the autosave is set aside
        // (not lost) once this run has something of its own to keep.
        game.frontend.Notice(
            Tr("An autosave of this game is waiting; this run starts anew and sets it aside as "
               "\"anterior\" (/cargar anterior). To go on with it instead: candil --resume."));
        return false;
      }
      const std::string question =
          changed.empty()
              ? Tr("Go on where you left off last time? (y/n)")
              : Fill(Tr("The game's files changed since you left off ({}). Go on anyway? (y/n)"),
                     {changed_note});
      if (!game.frontend.Confirm(game.screen, question)) return false;
    } else if (!changed.empty()) {
      game.frontend.Notice(
          Fill(Tr("The game's files changed since you left off ({}); going on."), {changed_note}));
    }
    return keeper->Resume(game);
  };
  return run;
}

}  // namespace candil
