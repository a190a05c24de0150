#pragma once
// candil --check on the game's text files as files, and on the texts of base.i as the
// screen will show them: what a modern editor does to a file (LF line ends, UTF-8) and
// what only shows when the game is played (a title or a text too wide for its screen, a
// command word the player's line can never match).

#include <string>
#include <vector>

#include "authoring/check_findings.h"
#include "core/text.h"
#include "core/world_model.h"

namespace candil {

// Line ends and encoding of base.i or a script file.
void CheckTextFile(const Text& file, const std::string& bytes, const ReportFinding& report);
// The two halves of CheckTextFile, for a caller that mends what each finds in its own way.
void CheckLineEnds(const Text& file, const std::string& bytes, const ReportFinding& report);
void CheckEncoding(const Text& file, const std::string& bytes, const ReportFinding& report);

// The texts of a loaded base.i. `sections` as the loader met them in `bytes`.
void CheckWorldTexts(const WorldModel& world, const std::vector<SectionPlace>& sections,
                     const std::string& bytes, const ReportFinding& report);

// Where a text printed from column 1 of a screen `columns` wide is cut inside a word by
// the row's end: the byte offsets in `text` of the first character on the new row.
std::vector<std::size_t> WordCuts(const Text& text, int columns);

}  // namespace candil
