#pragma once
// What --explore found, as text for the author, as JSON for programs (--explore-json)
// and as files an author turns into tests (--explore-out DIR): one --replay file per
// finding, and a --test file for each ending, its check the ending's own text.

#include <iosfwd>
#include <string>
#include <vector>

#include "authoring/explorer.h"

namespace candil {

// An input's --replay text split at its line ends (the last line end gives no line).
std::vector<std::string> InputLines(const std::string& replay_text);

void WriteExploreText(const ExploreReport& report, std::ostream& out);
void WriteExploreJson(const ExploreReport& report, std::ostream& out);
// Writes the files into `folder` (made when missing); false with `error` on failure.
bool WriteExploreFiles(const ExploreReport& report, const std::string& folder, std::string* error);

// The --test file of an ending: its input, then its text as the check.
std::string EndingTest(const ExploreFinding& ending, const std::string& name);

}  // namespace candil
