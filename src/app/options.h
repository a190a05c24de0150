#pragma once
// The command line: `candil [options] [GAME_DIR]`.

#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"

namespace candil {

enum class UiChoice { kAuto, kWindow, kTerminal, kPlain, kJson };

struct Options {
  std::string game_dir = ".";
  UiChoice ui = UiChoice::kAuto;
  std::string screenshot;  // FILE.png or FILE.txt, written at any end of the program
  std::optional<TimeOfDay> clock;
  bool allow_commands = false;
  bool deny_commands = false;
  bool keep_aspect = true;
  bool fullscreen = false;
  bool scale_fit = false;      // window: --scale fit
  bool clear_font = false;     // window: --font clear
  bool high_contrast = false;  // window and terminal: --contrast high
  int colours = 0;             // terminal: 0 as the terminal says, or 16, 256, 1 << 24 (--colours)
  bool speech = false;         // --speech: the game's text read aloud through speech-dispatcher
  // Tools for authors and players.
  std::string trace;       // --trace FILE
  bool check = false;      // --check
  std::string transcript;  // --transcript FILE
  std::string record;      // --record FILE
  std::string replay;      // --replay FILE
  std::string test;        // --test FILE
  // Tools that read a game or a picture and play nothing.
  std::vector<std::string> convert_picture;  // --convert-picture IN OUT
  bool keep_size = false;                    // --keep-size
  bool keep_text_colours = false;            // --keep-text-colours
  std::string map;                           // --map FILE
  bool words = false;                        // --words
  bool lsp = false;                          // --lsp: the language server
  // Tools for archives.
  bool info = false;                  // --info
  bool json = false;                  // --json, with --info
  bool verify = false;                // --verify
  std::vector<std::string> preserve;  // --preserve GAME OUT
  // The game playing by itself, and what a run reached.
  bool explore = false;         // --explore
  double explore_seconds = 60;  // --explore-seconds N
  int64_t explore_states = 0;   // --explore-states N (0: no limit)
  std::string explore_json;     // --explore-json FILE
  std::string explore_out;      // --explore-out DIR
  std::string coverage;         // --coverage FILE (with --test, --replay or --explore)
  std::string warp;             // --warp N or --warp FILE:.label.
  // The player's progress.
  bool no_meta = false;         // --no-meta: no "/" commands
  bool author = false;          // --author: the author's console's "/" commands too
  bool resume = false;          // --resume: go on from the autosave without asking
  bool fresh = false;           // --fresh: start anew, whatever the autosave holds
  bool no_transcript = false;   // --no-transcript: no automatic transcript
  std::string export_progress;  // --export-progress FILE.zip
  std::string import_progress;  // --import-progress FILE.zip
  // The game library: without a GAME_DIR and with no base.i here, a picker offers the
  // games of the library folders and of these.
  bool game_dir_given = false;
  std::vector<std::string> library;  // --library DIR, repeatable
};

// Parses argv. Returns the options, or the exit status to end with at once (0 after
// --help or --version, 2 after a usage error, with the message already printed).
struct ParsedOptions {
  Options options;
  std::optional<int> exit_now;
};
ParsedOptions ParseOptions(int argc, char** argv);

// "Candil " and the project's version, as --version shows it.
std::string VersionLine();

}  // namespace candil
