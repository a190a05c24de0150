#pragma once
// candil --explore GAME_DIR, and the coverage file that --test, --replay and --explore
// write with --coverage FILE.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "authoring/script_coverage.h"
#include "core/clock.h"
#include "core/game_folder.h"

namespace candil {

struct ExploreCommand {
  double seconds = 60;
  int64_t states = 0;  // 0: no limit
  std::optional<TimeOfDay> clock;
  std::string json;      // --explore-json FILE, or empty
  std::string out_dir;   // --explore-out DIR, or empty
  std::string coverage;  // --coverage FILE, or empty
  std::string game_dir;  // as named, for the tracefile's paths
};

// Explores the game, writes the report to `out` (and the files asked for); returns the
// exit status: 1 when run-time errors were found, 2 when a file could not be written.
int RunExplore(const ExploreCommand& command, const GameFolder& folder, std::ostream& out);

// Writes the tracefile of `coverage` to `path` and its summary to stderr; false (after
// saying why) when the file cannot be written.
bool FinishCoverage(const GameFolder& folder, const std::string& game_dir,
                    const ScriptCoverage& coverage, const std::string& path);

}  // namespace candil
