/*
 * Prepares what keeps the player's progress during a run and closes it afterwards. SetUpProgress
 * makes the keeper, opens the day's transcript and returns both with a callback for the session to
 * run once the game is loaded; Finish then lets go of them. The folder is derived from where the
 * game sits, so a game that is moved starts with a new one.
 */
#include "app/progress_setup.h"

#include <cstdlib>
#include <ctime>
#include <system_error>

#include "core/own_messages.h"
#include "progress/snapshot_file.h"

namespace candil {

namespace fs = std::filesystem;

namespace {

// A relative XDG_DATA_HOME is passed over. With no HOME either, the result is ./.local/share under
// the current folder.
fs::path DataHome() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') return data;
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr ? home : ".") / ".local" / "share";
}

// The folder's own name and a checksum of where it is: two games of the same name in
// different places keep apart.
std::string GameFolderId(const std::string& game_dir) {
  std::error_code ec;
  fs::path where = fs::weakly_canonical(fs::absolute(game_dir, ec), ec);
  std::string name;
  for (char c : where.filename().string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_';
    // Works byte by byte, so a UTF-8 letter of two bytes gives two underscores: "años" becomes
    // "a__os".
    name += plain ? c : '_';
  }
  if (name.empty()) name = "juego";
  // The checksum is taken of the whole path before any replacing, so "a b" and "a_b" stay apart.
  return name + "-" + std::to_string(Crc32(where.string()));
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

}  // namespace

fs::path CandilFolderOf(const std::string& game_dir) {
  return DataHome() / "candil" / "partidas" / GameFolderId(game_dir) / "candil";
}

void ProgressRun::Finish(const SessionEnd& end) {
  // Must come before the reset, which destroys the keeper.
  if (keeper && end.game_ended) keeper->GameEnded();
  keeper.reset();
  transcript.reset();
}

ProgressRun SetUpProgress(const Options& options, Screen& screen, Frontend& frontend,
                          const FileTable& files) {
  ProgressRun run;
  // A replayed run is a test of the game: it keeps nothing of its own.
  const bool keeps_files = options.replay.empty();
  ProgressSettings settings;
  settings.folder = CandilFolderOf(options.game_dir);
  settings.identity = GameIdentity(files.folder());
  settings.commands = !options.no_meta;
  settings.autosave = keeps_files;
  run.keeper = std::make_unique<ProgressKeeper>(settings);

  if (keeps_files && !options.no_transcript) {
    const fs::path path = settings.folder / "transcripts" / (Today() + ".txt");
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    auto transcript = std::make_unique<Transcript>(screen, path.string());
    if (transcript->ok()) {
      run.transcript = std::move(transcript);
    } else {
      frontend.Notice(Fill(Tr("No transcript: {} cannot be written."), {path.string()}));
    }
  }

  ProgressKeeper* keeper = run.keeper.get();
  const bool resume = options.resume, fresh = options.fresh;
  // Captures the keeper's own address, which stays the same when `run` is returned; it is valid
  // only until Finish.
  run.after_load = [keeper, resume, fresh](Game& game) {
    game.prompt_reader = keeper;
    if (fresh || !keeper->HasAutosave()) return false;
    if (!resume) {
      // With nobody to ask, only --resume goes on from the autosave.
      if (!game.frontend.Interactive()) return false;
      if (!game.frontend.Confirm(game.screen, Tr("Go on where you left off last time?"))) {
        return false;
      }
    }
    return keeper->Resume(game);
  };
  return run;
}

}  // namespace candil
