#pragma once
// candil --check: reads a game without playing it and reports, compiler style
// ("aventura.i:12: error: label .PUERTA. not found in aventura.i"), what would stop it
// or what looks like a slip. Returns the exit status: 1 when it found errors.

#include <iosfwd>
#include <string>

#include "authoring/check_findings.h"
#include "core/game_folder.h"

namespace candil {

int CheckGame(const GameFolder& game, std::ostream& out);

// The same findings, each to `sink`, with the bytes it is about where the checker knows
// them. `stored`: where the files are as stored, when `game` reads them otherwise (an
// editor's unsaved text): their line ends and encoding are judged there.
void CheckGameFindings(const GameFolder& game, const FindingSink& sink,
                       const GameFolder* stored = nullptr);

}  // namespace candil
