#include "app/run_candil.h"

#include <stdlib.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/author_event.h"
#include "app/confinement.h"
#include "app/frontend_choice.h"
#include "app/game_lock.h"
#include "app/library_choice.h"
#include "app/no_game.h"
#include "app/options.h"
#include "app/progress_travel.h"
#include "archive/zip_game.h"
#include "authoring/explore_command.h"
#include "authoring/explorer.h"
#include "authoring/game_check.h"
#include "authoring/game_info.h"
#include "authoring/game_preserve.h"
#include "authoring/game_verify.h"
#include "authoring/lsp_server.h"
#include "authoring/picture_convert.h"
#include "authoring/script_coverage.h"
#include "authoring/walkthrough_run.h"
#include "authoring/words_list.h"
#include "authoring/world_map.h"
#include "console/cp437.h"
#include "console/screen.h"
#include "core/errors.h"
#include "core/files.h"
#include "core/game_files_cache.h"
#include "core/game_fingerprint.h"
#include "core/game_id.h"
#include "core/named_outputs.h"
#include "core/own_messages.h"
#include "core/scratch_folder.h"
#include "core/whole_file.h"
#include "frontends/json/json_frontend.h"
#include "frontends/speech/speaking_frontend.h"
#include "frontends/speech/speech_service.h"
#include "picker/game_library.h"
#include "screenshot/screenshot.h"
#include "script/game.h"
#include "script/script_references.h"
#include "session/file_tracer.h"
#include "session/game_opening.h"
#include "session/input_script.h"
#include "session/progress_setup.h"
#include "session/session.h"
#include "session/transcript.h"

namespace candil {
namespace {

// F12's pictures are written like everything else of the game's: where its writes go.
// A run while another has the game makes no folder there.
std::filesystem::path ScreenshotFolder(const std::string& game_dir, const GameFolder& folder,
                                       const GameLock& lock = GameLock()) {
  if (!folder.writes_elsewhere()) return game_dir;
  std::error_code ec;
  if (!lock.busy()) std::filesystem::create_directories(folder.writes_folder(), ec);
  return folder.writes_folder();
}

// The input that the shortest way found by exploring takes to --warp's target.
std::optional<std::string> WarpInput(const Options& options, const GameFolder& folder,
                                     std::string* error) {
  const std::optional<ExploreTarget> target = ParseWarpTarget(options.warp);
  if (!target) {
    *error = Fill(Tr("--warp {}: expected a location number or FILE:.label."), {options.warp});
    return std::nullopt;
  }
  ExploreSettings settings;
  settings.seconds = options.explore_seconds;
  if (options.clock) settings.clock = *options.clock;
  settings.target = target;
  const ExploreReport report = ExploreGame(folder, settings);
  if (!report.failure.empty()) {
    *error = report.failure;
    return std::nullopt;
  }
  if (!report.target_input) {
    *error = Fill(Tr("--warp {}: exploring did not get there in {} seconds"),
                  {options.warp, std::to_string(static_cast<int>(settings.seconds))});
    return std::nullopt;
  }
  return report.target_input;
}

ProgressChoices ProgressChoicesOf(const Options& options) {
  ProgressChoices choices;
  choices.commands = !options.no_meta;
  choices.author = options.author;
  choices.resume = options.resume;
  choices.fresh = options.fresh;
  choices.transcript = !options.no_transcript;
  // A warped run keeps nothing either: it is a test of a scene, not a game to go on with.
  choices.replaying = !options.replay.empty() || !options.warp.empty();
  return choices;
}

// A usage error the program ends on before it plays or reads anything: status 2.
int Refuse(const std::string& message) {
  std::cerr << "candil: " << message << "\n";
  return 2;
}

// A file named on the command line that the run would read or write cannot be had.
enum class FileUse { kRead, kWrite };
int RefuseFile(const std::string& path, FileUse use) {
  return Refuse(
      Fill(use == FileUse::kRead ? Tr("{}: cannot be read") : Tr("{}: cannot be written"), {path}));
}

// A tool's own failure, said in its words, with the status it gave.
int ToolEnded(int status, const std::string& error) {
  if (status != 0) std::cerr << "candil: " << error << "\n";
  return status;
}

// What a tool may touch once it has confined itself, before it runs: the files it reads
// (the game, a file named for it to read), the outputs named on the command line (opened
// first, named_outputs.h), folders it writes in (made first), and whether the games it
// plays need a scratch folder for their writes.
struct ToolAccess {
  std::vector<std::filesystem::path> reads;
  std::vector<std::string> output_files;
  std::vector<std::string> output_folders;
  bool scratch = false;
};

// What a sub-command is given: the options, and the game the command line names, opened
// before the row runs when the row reads one (empty otherwise).
struct SubCommandCall {
  Options& options;
  std::optional<OpenedGame>& opened;
  // The command line as given, for the program started again for a game of the library.
  const std::vector<std::string>& arguments;
};

int Play(SubCommandCall& call);

int PreserveConfined(SubCommandCall& call);
std::optional<OpenedGame> OpenNamedGame(Options& options);

// The game the command line names, to be read by a tool: its folder or its .zip.
std::filesystem::path NamedGame(const Options& o) { return GameFolderNamed(o.game_dir); }

// What the command line asks for: the first row that applies runs, and the program ends
// with its status. A row that reads a game has the game opened first, so that a folder
// that is not there or an archive that cannot be played is refused alike for every one.
// A row with `access` confines the process to it before it runs; the others confine
// themselves where they know what they need (play, --preserve) or not at all.
enum class Reads { kNothing, kGame };
struct SubCommand {
  bool (*applies)(const Options& options);
  Reads reads;
  int (*run)(SubCommandCall& call);
  ToolAccess (*access)(const Options& options) = nullptr;
};

const SubCommand kSubCommands[] = {
    // The editor names the game folder in its first message: the server confines itself
    // to reading it then, and writes nothing but its answers.
    {[](const Options& o) { return o.lsp; }, Reads::kNothing,
     [](SubCommandCall&) {
       return RunLanguageServer(0, 1, [](const std::filesystem::path& root) {
         ConfinementPlan plan = SystemPlan();
         plan.read_beneath.push_back(root);
         ConfineProcess(plan);
       });
     }},
    {[](const Options& o) { return !o.convert_picture.empty(); }, Reads::kNothing,
     [](SubCommandCall& c) {
       const Options& o = c.options;
       std::string error;
       const int status = ConvertPicture(o.convert_picture[0], o.convert_picture[1],
                                         {o.keep_size, o.keep_text_colours}, &error);
       return ToolEnded(status, error);
     },
     [](const Options& o) {
       return ToolAccess{{o.convert_picture[0]}, {o.convert_picture[1]}, {}, false};
     }},
    {[](const Options& o) { return o.check; }, Reads::kGame,
     [](SubCommandCall& c) { return CheckGame(c.opened->folder, std::cout); },
     [](const Options& o) {
       return ToolAccess{{NamedGame(o)}, {}, {}, false};
     }},
    {[](const Options& o) { return o.words; }, Reads::kGame,
     [](SubCommandCall& c) { return ListWords(c.opened->folder, std::cout); },
     [](const Options& o) {
       return ToolAccess{{NamedGame(o)}, {}, {}, false};
     }},
    {[](const Options& o) { return !o.map.empty(); }, Reads::kGame,
     [](SubCommandCall& c) {
       std::string error;
       const int status = DrawWorldMap(c.opened->folder, c.options.map, &error);
       return ToolEnded(status, error);
     },
     [](const Options& o) {
       return ToolAccess{{NamedGame(o)}, {o.map}, {}, false};
     }},
    // The archives' tools open the game themselves, through nothing that could write
    // into it (not even the probe of whether it can be written).
    {[](const Options& o) { return !o.preserve.empty(); }, Reads::kNothing, PreserveConfined},
    {[](const Options& o) { return o.info; }, Reads::kNothing,
     [](SubCommandCall& c) {
       return ShowGameInfo(NamedGame(c.options), c.options.json, std::cout, std::cerr);
     },
     [](const Options& o) {
       return ToolAccess{{NamedGame(o)}, {}, {}, false};
     }},
    {[](const Options& o) { return o.verify; }, Reads::kNothing,
     [](SubCommandCall& c) { return VerifyGame(NamedGame(c.options), std::cout, std::cerr); },
     [](const Options& o) {
       return ToolAccess{{NamedGame(o)}, {}, {}, true};
     }},
    {[](const Options& o) { return o.explore; }, Reads::kGame,
     [](SubCommandCall& c) {
       const Options& o = c.options;
       return RunExplore({o.explore_seconds, o.explore_states, o.clock, o.explore_json,
                          o.explore_out, o.coverage, o.game_dir},
                         c.opened->folder, std::cout);
     },
     [](const Options& o) {
       return ToolAccess{{NamedGame(o)}, {o.explore_json, o.coverage}, {o.explore_out}, true};
     }},
    {[](const Options& o) { return !o.test.empty(); }, Reads::kGame,
     [](SubCommandCall& c) {
       const Options& o = c.options;
       ScriptCoverage coverage;
       int status =
           RunWalkthroughTests(o.test, c.opened->folder, o.clock.value_or(TimeOfDay{12, 0, 0, 0}),
                               std::cout, o.coverage.empty() ? nullptr : &coverage);
       if (!o.coverage.empty() &&
           !FinishCoverage(c.opened->folder, o.game_dir, coverage, o.coverage)) {
         status = 2;
       }
       return status;
     },
     [](const Options& o) {
       return ToolAccess{{NamedGame(o), o.test}, {o.coverage}, {}, true};
     }},
    // Progress read or written whole, no game played: neither confines itself.
    {[](const Options& o) { return !o.export_progress.empty(); }, Reads::kGame,
     [](SubCommandCall& c) {
       return ExportProgress(c.options.export_progress, *c.opened, std::cout, std::cerr);
     }},
    // The game is optional: without one, the progress goes back to the game it came from.
    {[](const Options& o) { return !o.import_progress.empty(); }, Reads::kNothing,
     [](SubCommandCall& c) {
       std::optional<OpenedGame> game;
       if (c.options.game_dir_given && !(game = OpenNamedGame(c.options))) return 2;
       return ImportProgress(c.options.import_progress, game ? &*game : nullptr,
                             {::isatty(STDIN_FILENO) == 1, std::cin, std::cout}, std::cerr);
     }},
    // Last, as what is left when no tool is asked for.
    {[](const Options&) { return true; }, Reads::kGame, Play},
};

// The folder or .zip the command line names, for a row that reads a game; nullopt once
// the refusal is said.
std::optional<OpenedGame> OpenNamedGame(Options& options) {
  options.game_dir = GameFolderNamed(options.game_dir).string();
  std::error_code ec;
  if (!std::filesystem::is_directory(options.game_dir, ec) && !LooksLikeArchive(options.game_dir)) {
    Refuse(Fill(Tr("{}: not a folder"), {options.game_dir}));
    return std::nullopt;
  }
  std::string open_error;
  std::optional<OpenedGame> opened = OpenGame(options.game_dir, &open_error);
  if (!opened) Refuse(open_error);
  return opened;
}

// The launcher for the game's command lines, forked while nothing but this thread runs
// where it can: before the front end starts its own.
void StartLauncherFor(const Options& options, const OpenedGame& opened) {
  if (options.deny_commands) return;
  if (std::optional<std::filesystem::path> folder = opened.folder.HostFolder()) {
    StartCommandLauncher(*folder);
  }
}

// The named outputs of a run, opened (made when missing) before it confines itself; a
// refusal is said, and false.
bool OpenNamedOutputs(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (!path.empty() && !OpenNamedOutput(path)) {
      RefuseFile(path, FileUse::kWrite);
      return false;
    }
  }
  return true;
}

// Confines a tool to `access` before it runs: its scratch folder is made first, and
// TMPDIR names it, for the scratch folders of the games the tool plays. False, said,
// when an output cannot be had.
bool ConfineTool(const ToolAccess& access, std::optional<ScratchFolder>& scratch) {
  if (!OpenNamedOutputs(access.output_files)) return false;
  ConfinementPlan plan = SystemPlan();
  for (const std::filesystem::path& read : access.reads) {
    if (!read.empty()) plan.read_beneath.push_back(read);
  }
  std::error_code ec;
  for (const std::string& folder : access.output_folders) {
    if (folder.empty()) continue;
    std::filesystem::create_directories(folder, ec);
    plan.write_beneath.push_back(folder);
  }
  if (access.scratch) {
    scratch.emplace("candil");
    if (!scratch->path().empty()) {
      ::setenv("TMPDIR", scratch->path().c_str(), 1);
      plan.write_beneath.push_back(scratch->path());
      plan.remove_empty_beneath.push_back(scratch->path().parent_path());
    }
  }
  ConfineProcess(plan);
  return true;
}

// --preserve confines itself once its copy's folder is made: the game to read, the copy
// to write, and that folder alone to remove from its parent should the copy fail.
int PreserveConfined(SubCommandCall& call) {
  const Options& o = call.options;
  const std::filesystem::path game = GameFolderNamed(o.preserve[0]);
  return PreserveGame(
      game, o.preserve[1], std::cout, std::cerr, [&game](const std::filesystem::path& copy) {
        ConfinementPlan plan = SystemPlan();
        plan.read_beneath.push_back(game);
        plan.write_beneath.push_back(copy);
        plan.remove_empty_beneath.push_back(std::filesystem::absolute(copy).parent_path());
        ConfineProcess(plan);
      });
}

// Once the game, its folders, the named outputs and the front end are open: the game's
// files and the system's to read, its saves to write, and nothing else. `scratch` holds
// a warped run's writes, or those of a run while another has the game, which may write
// nothing of the game's own.
void ConfineForPlay(const OpenedGame& opened, const std::filesystem::path& scratch,
                    const GameLock& lock) {
  ConfinementPlan plan = SystemPlan();
  if (std::optional<std::filesystem::path> folder = opened.folder.HostFolder()) {
    plan.read_beneath.push_back(*folder);
  }
  std::error_code ec;
  if (!lock.busy()) plan.write_beneath.push_back(opened.folder.writes_folder());
  if (!scratch.empty()) {
    plan.write_beneath.push_back(scratch);
    plan.remove_empty_beneath.push_back(scratch.parent_path());
  }
  if (!opened.place.candil_files_folder.empty() && !lock.busy()) {
    std::filesystem::create_directories(opened.place.candil_files_folder, ec);
    plan.write_beneath.push_back(opened.place.candil_files_folder);
  }
  try {
    const std::filesystem::path state = StateHome() / "candil";
    std::filesystem::create_directories(state, ec);
    plan.write_beneath.push_back(state);
  } catch (const std::runtime_error&) {
    // No home folder: no window state to keep.
  }
  ConfineProcess(plan);
}

// --speech around the front end: connected now, before the process confines itself,
// since no socket can be made afterwards. Without the service the game plays all the same.
std::unique_ptr<Frontend> WithSpeech(std::unique_ptr<Frontend> chosen, Screen& screen) {
  std::string why_not;
  std::unique_ptr<SpeechService> voice = OpenSpeechDispatcher(&why_not);
  if (!voice) {
    chosen->Notice(Fill(Tr("No voice: speech-dispatcher cannot be reached ({}). The game goes "
                           "on without it."),
                        {why_not}));
    return chosen;
  }
  return std::make_unique<SpeakingFrontend>(std::move(chosen), screen, std::move(voice));
}

int Play(SubCommandCall& call) {
  Options& options = call.options;
  std::optional<OpenedGame>& opened = call.opened;

  // Neither a game named nor one here: the player's library is offered instead.
  // A base.i that cannot be read is still a game here: the loader says what is wrong with it.
  const bool holds_game = !opened->folder.Lacks("base.i");
  const bool offer_library = !options.game_dir_given && !holds_game;
  if (!offer_library && !holds_game) return ReportNoGame(options.game_dir, std::cerr);

  Screen screen;
  if (offer_library) {
    return PlayFromLibrary(options, call.arguments, [&] {
      return ChooseFrontend(options, screen, ScreenshotFolder(options.game_dir, opened->folder));
    });
  }
  StartLauncherFor(options, *opened);
  // Taken after the launcher's fork, which must not hold it too.
  const GameLock lock = GameLock::Take(opened->place.player_folder);
  std::unique_ptr<Frontend> chosen =
      ChooseFrontend(options, screen, ScreenshotFolder(options.game_dir, opened->folder, lock));
  if (!chosen) return 2;
  if (lock.busy() && !PlayWithoutKeeping(*chosen, screen)) return 0;
  // An editor beside the game reads what each turn changed from the same stream.
  JsonFrontend* json_events = options.author ? dynamic_cast<JsonFrontend*>(chosen.get()) : nullptr;
  // A warp plays the input that exploring found first, then hands over to the player.
  std::optional<std::string> warp_input;
  if (!options.warp.empty()) {
    std::string error;
    warp_input = WarpInput(options, opened->folder, &error);
    if (!warp_input) {
      chosen.reset();
      std::cerr << "candil: " << error << "\n";
      return 1;
    }
  }
  if (!options.record.empty() || !options.replay.empty() || warp_input) {
    std::optional<std::string> replay = warp_input;
    if (!options.replay.empty()) {
      const std::optional<std::string> file = ReadWholeFile(options.replay);
      if (!file) return RefuseFile(options.replay, FileUse::kRead);
      replay = replay.value_or(std::string()) + *file;
    }
    // A front end of whole lines has no keyboard to go on with after the recording; a
    // warp hands over to the player after its own input all the same.
    const bool end_after_replay =
        chosen->capabilities().whole_lines != nullptr && !(warp_input && options.replay.empty());
    auto wrapped = std::make_unique<RecordReplayFrontend>(std::move(chosen), std::move(replay),
                                                          options.record, end_after_replay);
    if (!wrapped->record_ok()) return RefuseFile(options.record, FileUse::kWrite);
    chosen = std::move(wrapped);
  }
  if (options.speech) chosen = WithSpeech(std::move(chosen), screen);
  chosen = ShownToThePicker(std::move(chosen));
  Frontend& frontend = *chosen;

  std::unique_ptr<FileTracer> tracer;
  if (!options.trace.empty()) {
    tracer = std::make_unique<FileTracer>(options.trace);
    if (!tracer->ok()) return RefuseFile(options.trace, FileUse::kWrite);
  }
  std::unique_ptr<Transcript> transcript;
  if (!options.transcript.empty()) {
    transcript = std::make_unique<Transcript>(screen, options.transcript);
    if (!transcript->ok()) return RefuseFile(options.transcript, FileUse::kWrite);
  }

  // A warped run is a test of a late scene: what it writes goes to a scratch folder,
  // never over the author's saved game, and its clock is the one it was explored with.
  // A run while another plays the game reads what the game wrote so far and keeps its
  // own writes apart, never over the other's.
  std::optional<ScratchFolder> scratch;
  if (warp_input || lock.busy()) scratch.emplace(warp_input ? "candil-warp" : "candil-partida");
  FileTable files{warp_input    ? opened->folder.WithWritesIn(scratch->path() / "juego")
                  : lock.busy() ? opened->folder.WithWritesSetAsideIn(scratch->path() / "juego")
                                : opened->folder};
  std::unique_ptr<Clock> clock =
      options.clock || warp_input ? MakeFixedClock(options.clock.value_or(TimeOfDay{12, 0, 0, 0}))
                                  : MakeSystemClock();
  Game game(screen, frontend, files, *clock);
  game.tracer = tracer.get();
  ScriptCoverage coverage;
  if (!options.coverage.empty()) {
    game.observer = &coverage;
    coverage.WatchWorld(&game.world);
  }
  game.place = opened->place;
  // The question said that nothing is kept; the scratch folder's name means nothing to anyone.
  game.told_where_saves_go = lock.busy();
  game.command_policy = options.allow_commands  ? CommandPolicy::kAllow
                        : options.deny_commands ? CommandPolicy::kDeny
                                                : CommandPolicy::kAsk;
  files.Hold(std::move(opened->base));

  ProgressChoices progress_choices = ProgressChoicesOf(options);
  progress_choices.game_in_use = lock.busy();
  // Kept by the files' sizes and times: hashing a large game's pictures at every start
  // would cost more than the rest of the start. Not kept by a run while another has the game.
  progress_choices.game_files =
      [&files, kept = lock.busy() ? std::filesystem::path()
                                  : opened->place.candil_files_folder](const WorldModel& world) {
        const GameSource& source = files.folder().source();
        if (kept.empty()) return FingerprintGame(source, ScriptTableScanner(), &world).manifest;
        return CachedGameManifest(source, ScriptTableScanner(), &world, kept / kGameFilesCacheName);
      };
  ProgressRun progress = SetUpProgress(progress_choices, game.place, screen, frontend, files);
  if (transcript) progress.keeper->AtEveryPrompt([t = transcript.get()] { t->Flush(); });
  if (json_events) {
    progress.keeper->AfterEveryChange(
        [json_events](const StateChanges& changes) { json_events->Event(ChangesEvent(changes)); });
  }
  // The record, the trace and the transcript are open already; the screenshot and the
  // coverage are written at the end, through what is opened now.
  if (!OpenNamedOutputs({options.screenshot, options.coverage})) return 2;
  ConfineForPlay(*opened, scratch ? scratch->path() : std::filesystem::path(), lock);
  const SessionEnd end = PlaySession(game, progress.after_load);
  progress.Finish(end);
  int status = end.status;
  coverage.WatchWorld(nullptr);
  if (!options.coverage.empty() &&
      !FinishCoverage(opened->folder, options.game_dir, coverage, options.coverage)) {
    status = 2;
  }
  // The screenshot shows the screen as the game left it, before the switch back.
  if (!options.screenshot.empty()) {
    try {
      WriteScreenshot(screen, options.screenshot);
    } catch (const std::exception& e) {
      std::cerr << "candil: " << e.what() << "\n";
      if (status == 0) status = 1;
    }
  }
  frontend.RunEnded(screen, status, Cp437ToUtf8(end.report, false));
  transcript.reset();
  if (screen.kind() != screen.start_kind()) screen.ShowTextScreen();
  frontend.Present(screen);
  // The front end leaves the report on stderr where it must, once it is gone.
  chosen.reset();
  return status;
}

}  // namespace

int RunCandil(int argc, char** argv) {
  // A file-size limit (ulimit -f) is a full disk like any other: write() then fails with
  // EFBIG, which is "Disk full", instead of the signal ending the program mid-save.
  std::signal(SIGXFSZ, SIG_IGN);
  TakePickerHandover();
  const std::vector<std::string> arguments(argv, argv + argc);
  ParsedOptions parsed = ParseOptions(argc, argv);
  if (parsed.exit_now) return *parsed.exit_now;
  for (const SubCommand& command : kSubCommands) {
    if (!command.applies(parsed.options)) continue;
    std::optional<OpenedGame> opened;
    if (command.reads == Reads::kGame) {
      opened = OpenNamedGame(parsed.options);
      if (!opened) return 2;
    }
    SubCommandCall call{parsed.options, opened, arguments};
    std::optional<ScratchFolder> scratch;
    if (command.access != nullptr && !ConfineTool(command.access(parsed.options), scratch)) {
      return 2;
    }
    try {
      return command.run(call);
    } catch (const std::bad_alloc&) {
      // A tool, or a front end before the game began: the old runtime's report, not an abort.
      std::cerr << "candil: " << ErrorText(ErrorCode::kOutOfMemory) << "\n";
      return 1;
    }
  }
  return 2;  // not reached: play applies to every command line
}

}  // namespace candil
