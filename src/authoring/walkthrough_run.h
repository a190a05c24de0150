#pragma once
// candil --test FILE [GAME_DIR]: walkthrough tests as authors of other systems know them.
//
//   * name           a test: played from the start of the game
//   > line           what the player types (one input line: a line read, or the keys that a
//                    key wait takes from it - an empty line answers "press a key")
//   text             must appear in the output of that turn (until the next line is used
//                    up), its rows joined with blanks, so a phrase the screen wrapped matches
//   !text            must not appear there, joined the same way
//   /regex/          must match somewhere in it, the rows as they are, with their line ends
//                    (ECMAScript syntax)
//
// A failed test shows the rows of the turn that failed.
//
// Checks before a test's first "> " line look at what the game shows before the first
// prompt. Blank lines and lines starting with "#" are comments. The file is UTF-8.
// Each test runs in plain mode, with a fixed clock, reading the game where it is and
// writing into a scratch folder of its own (so saved games and side files never touch
// the game, and each test starts from the game as it is).

#include <iosfwd>
#include <string>
#include <vector>

#include "authoring/script_coverage.h"
#include "core/clock.h"
#include "core/game_folder.h"

namespace candil {

struct WalkthroughCheck {
  enum Kind { kContains, kLacks, kMatches } kind;
  std::string text;
  int line_number;
};

struct WalkthroughTurn {
  std::string input;  // empty for the turn before the first prompt
  int line_number = 0;
  std::vector<WalkthroughCheck> checks;
};

struct WalkthroughTest {
  std::string name;
  int line_number = 0;
  std::vector<WalkthroughTurn> turns;  // turns[0] is before the first input
};

// Parses a test file; on a malformed line, `error` says where and nothing is returned.
std::vector<WalkthroughTest> ParseWalkthrough(const std::string& utf8, std::string* error);

// Runs every test against the game in `game_dir`; prints one line per test and
// "N passed, N failed" to `out`. Returns the exit status: 0 all passed, 1 otherwise.
// `coverage`, when given, counts what every test's run performed (--coverage).
int RunWalkthroughTests(const std::string& test_file, const GameFolder& game, TimeOfDay clock,
                        std::ostream& out, ScriptCoverage* coverage = nullptr);

struct WalkthroughOutcome {
  bool parsed = false;  // false: the file is malformed (said on the output)
  int passed = 0;
  int failed = 0;
  // The last test played on until the game ended by itself (TERMINA, the game's own
  // quit), not merely until its lines ran out: the walkthrough finishes the game.
  bool reached_end = false;
};

// The same for the tests in `utf8`, named `file_name` in what is printed.
WalkthroughOutcome RunWalkthrough(const std::string& utf8, const std::string& file_name,
                                  const GameFolder& game, TimeOfDay clock, std::ostream& out,
                                  ScriptCoverage* coverage = nullptr);

}  // namespace candil
