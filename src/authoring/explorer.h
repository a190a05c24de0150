#pragma once
// candil --explore GAME: the game plays itself. From every state it reaches it tries the
// game's own words (explore_inputs.h), breadth first, each turn played from a snapshot
// of the state before it; states that hold the same world are one (explored_state.h).
// It notes the places reached and the shortest input found for each, the script lines
// and labels never reached, the run-time errors, the endings and the dead ends, each
// with the input that leads there as the exact text of a --replay file.
//
// A turn that makes a state unlike any seen at its place before is played on first:
// without that, the states an adventure has (every object left in every place) would
// bury the few that move the story on. The others wait their turn. Within each tier the
// states that have done more come first (breadth first among equals), and an input that
// never changed anything at a place, however often tried there, is tried there last.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "authoring/script_coverage.h"
#include "authoring/script_inventory.h"
#include "core/clock.h"
#include "core/game_folder.h"

namespace candil {

struct ExploreProgress {
  int64_t states = 0;
  int64_t turns = 0;
  int places = 0;
  int all_places = 0;
  double seconds = 0;
};

// What to stop at as soon as it is reached (the warp's target).
struct ExploreTarget {
  int location = 0;  // 0: none
  Text file;         // with `label`: a label of this script file
  Text label;        // ".name."
};

struct ExploreSettings {
  double seconds = 60;
  int64_t states = 0;  // 0: no limit
  TimeOfDay clock{12, 0, 0, 0};
  std::optional<ExploreTarget> target;
  // Called now and then while it runs (the progress line).
  std::function<void(const ExploreProgress&)> progress;
  // Every turn's commands and labels are also counted into this (--coverage).
  ScriptCoverage* coverage = nullptr;
};

struct ExploreFinding {
  std::string input;  // --replay text: lines and keys, UTF-8
  // An error's report, or an ending's own text (the last row it showed), UTF-8.
  std::string message;
  int location = 0;
  // An ending's text was on the screen before the last read of its input (a "press a
  // key" at the end), not after it.
  bool shown_before_last_read = false;
};

struct ExploreReport {
  std::vector<ExploreFinding> places;  // by location, first reached
  std::vector<int> unreached_places;
  std::vector<std::pair<Text, int>> unrun_lines;        // file, line
  std::vector<std::pair<Text, Text>> unreached_labels;  // file, ".label."
  std::vector<ExploreFinding> errors;
  std::vector<ExploreFinding> endings;
  std::vector<ExploreFinding> dead_ends;
  int64_t states = 0;
  int64_t turns = 0;
  double seconds = 0;
  TimeOfDay clock;
  bool whole = false;  // every state was explored within the budget
  // With a target: the input that reaches it, when found.
  std::optional<std::string> target_input;
  // The game could not be started: why (base.i unreadable...).
  std::string failure;
};

ExploreReport ExploreGame(const GameFolder& folder, const ExploreSettings& settings);

// --warp's target: a location number ("12"), or a label of a script file
// ("aventura.i:.faro.", its dots optional); nullopt when it is neither.
std::optional<ExploreTarget> ParseWarpTarget(const std::string& utf8);

// "12:00:00.00"
std::string ClockText(const TimeOfDay& clock);

}  // namespace candil
