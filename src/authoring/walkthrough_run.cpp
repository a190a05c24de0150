#include "authoring/walkthrough_run.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <regex>
#include <sstream>

#include "console/forwarding_frontend.h"
#include "console/screen.h"
#include "core/files.h"
#include "core/own_messages.h"
#include "core/scratch_folder.h"
#include "core/whole_file.h"
#include "frontends/plain/plain_frontend.h"
#include "script/game.h"
#include "session/session.h"

namespace candil {

namespace {

std::string StripCr(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Wraps plain mode and notes where in its output each input line has been used up: a
// line read, or the line end that a key read takes (a key wait answered by an empty line).
class TurnMarkingFrontend : public ForwardingFrontend {
 public:
  TurnMarkingFrontend(Screen& screen, std::istream& in, std::ostringstream& out)
      : ForwardingFrontend(MakePlainFrontend(screen, in, out, false, false)), out_(out) {}

  void LineDone(const Text& line) override {
    inner().LineDone(line);
    Mark();
  }
  std::optional<Key> WaitKey(const Screen& screen, Awaited awaited) override {
    return MarkAtLineEnd(inner().WaitKey(screen, awaited));
  }
  std::optional<Key> PollKey(const Screen& screen) override {
    return MarkAtLineEnd(inner().PollKey(screen));
  }
  // Output positions where the turns after each input line begin.
  const std::vector<std::size_t>& marks() const { return marks_; }

 private:
  void Mark() { marks_.push_back(out_.str().size()); }
  std::optional<Key> MarkAtLineEnd(std::optional<Key> key) {
    if (key && key->code == keys::kEnter) Mark();
    return key;
  }

  std::ostringstream& out_;
  std::vector<std::size_t> marks_;
};

std::string Shorten(const std::string& text) {
  return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}

// The rows joined with one blank: a phrase the screen wrapped onto the next row still
// matches as the author wrote it. A text that filled its row to the last column has the
// blank after it at the start of the next row: the blanks at a junction count as one.
std::string JoinedRows(const std::string& output) {
  std::string joined;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] != '\n') {
      joined += output[i];
      continue;
    }
    while (!joined.empty() && joined.back() == ' ') joined.pop_back();
    joined += ' ';
    while (i + 1 < output.size() && output[i + 1] == ' ') ++i;
  }
  return joined;
}

// The first failed check of `turn` against `output`, or the empty text.
std::string CheckTurn(const WalkthroughTurn& turn, const std::string& output) {
  const std::string joined = JoinedRows(output);
  for (const WalkthroughCheck& check : turn.checks) {
    std::string where = "line " + std::to_string(check.line_number) + ": ";
    switch (check.kind) {
      case WalkthroughCheck::kContains:
        if (joined.find(check.text) == std::string::npos)
          return where + "missing \"" + Shorten(check.text) + "\"";
        break;
      case WalkthroughCheck::kLacks:
        if (joined.find(check.text) != std::string::npos)
          return where + "unwanted \"" + Shorten(check.text) + "\"";
        break;
      case WalkthroughCheck::kMatches:
        if (!std::regex_search(output, std::regex(check.text)))
          return where + "no match for /" + Shorten(check.text) + "/";
        break;
    }
  }
  return {};
}

// What the screen said in the failed turn, row by row under the failure, so that the
// author sees at once why the check missed. The last rows only, when there are many.
std::string ScreenSaid(const std::string& said) {
  constexpr int kShownRows = 25;
  std::vector<std::string> rows;
  std::istringstream in(said);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string out = "\n    " + Tr("the screen said:");
  if (rows.empty()) out += " " + Tr("(nothing)");
  const std::size_t first = rows.size() > kShownRows ? rows.size() - kShownRows : 0;
  for (std::size_t i = first; i < rows.size(); ++i) out += "\n    | " + rows[i];
  return out;
}

// Plays one test; the empty text when every check held, else why not.
std::string RunOne(const WalkthroughTest& test, const GameFolder& game_folder, TimeOfDay time,
                   bool* game_ended, ScriptCoverage* coverage) {
  // What one test writes, removed afterwards, failure or not. The game is read where it
  // is and never copied: a copy would have to decide about every link and special file in
  // it, and the layered game folder already keeps the game's writes away from the game.
  ScratchFolder scratch("candil-test");
  if (scratch.path().empty()) return Tr("no scratch folder for the game's writes");
  std::string typed;
  for (std::size_t i = 1; i < test.turns.size(); ++i) typed += test.turns[i].input + "\n";
  std::istringstream in(typed);
  std::ostringstream out;
  Screen screen;
  std::vector<std::size_t> marks;
  SessionEnd end;
  {
    TurnMarkingFrontend frontend(screen, in, out);
    FileTable files{game_folder.WithWritesIn(scratch.path() / "juego")};
    std::unique_ptr<Clock> clock = MakeFixedClock(time);
    Game game(screen, frontend, files, *clock);
    game.command_policy = CommandPolicy::kDeny;
    game.observer = coverage;
    if (coverage != nullptr) coverage->WatchWorld(&game.world);
    game.told_where_saves_go = true;  // the scratch folder is no place to tell the author
    end = PlaySession(game);
    if (coverage != nullptr) coverage->WatchWorld(nullptr);
    marks = frontend.marks();
  }
  *game_ended = end.game_ended;
  const std::string all = out.str();
  for (std::size_t i = 0; i < test.turns.size(); ++i) {
    const WalkthroughTurn& turn = test.turns[i];
    if (i > marks.size()) {
      if (turn.checks.empty()) continue;
      return "line " + std::to_string(turn.line_number) + ": the game ended before \"> " +
             Shorten(turn.input) + "\"" + (end.report.empty() ? "" : " (" + end.report + ")");
    }
    std::size_t from = i == 0 ? 0 : marks[i - 1];
    std::size_t to = i < marks.size() ? marks[i] : all.size();
    const std::string said = all.substr(from, to - from);
    std::string failure = CheckTurn(turn, said);
    if (!failure.empty()) {
      return failure + (turn.input.empty() ? "" : " after \"> " + Shorten(turn.input) + "\"") +
             ScreenSaid(said);
    }
  }
  return {};
}

}  // namespace

std::vector<WalkthroughTest> ParseWalkthrough(const std::string& utf8, std::string* error) {
  std::vector<WalkthroughTest> tests;
  std::istringstream in(utf8);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    std::string line = StripCr(raw);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '*') {
      WalkthroughTest test;
      test.name = line.substr(line.size() > 1 && line[1] == ' ' ? 2 : 1);
      test.line_number = number;
      test.turns.push_back(WalkthroughTurn{"", number, {}});
      tests.push_back(std::move(test));
      continue;
    }
    if (tests.empty()) {
      *error = "line " + std::to_string(number) + ": a check or input before the first \"* name\"";
      return {};
    }
    WalkthroughTest& test = tests.back();
    if (line[0] == '>') {
      test.turns.push_back(
          WalkthroughTurn{line.substr(line.size() > 1 && line[1] == ' ' ? 2 : 1), number, {}});
      continue;
    }
    WalkthroughCheck check{WalkthroughCheck::kContains, line, number};
    if (line[0] == '!') {
      check = {WalkthroughCheck::kLacks, line.substr(1), number};
    } else if (line.size() >= 2 && line[0] == '/' && line.back() == '/') {
      check = {WalkthroughCheck::kMatches, line.substr(1, line.size() - 2), number};
      try {
        std::regex probe(check.text);
      } catch (const std::regex_error& e) {
        *error = "line " + std::to_string(number) + ": bad regular expression: " + e.what();
        return {};
      }
    }
    test.turns.back().checks.push_back(check);
  }
  return tests;
}

int RunWalkthroughTests(const std::string& test_file, const GameFolder& game, TimeOfDay clock,
                        std::ostream& out, ScriptCoverage* coverage) {
  const std::optional<std::string> content = ReadWholeFile(test_file);
  if (!content) {
    out << "candil: " << test_file << ": cannot be read\n";
    return 2;
  }
  const WalkthroughOutcome outcome =
      RunWalkthrough(*content, test_file, game, clock, out, coverage);
  if (!outcome.parsed) return 2;
  return outcome.failed == 0 ? 0 : 1;
}

WalkthroughOutcome RunWalkthrough(const std::string& utf8, const std::string& file_name,
                                  const GameFolder& game, TimeOfDay clock, std::ostream& out,
                                  ScriptCoverage* coverage) {
  WalkthroughOutcome outcome;
  std::string error;
  std::vector<WalkthroughTest> tests = ParseWalkthrough(utf8, &error);
  if (!error.empty()) {
    out << file_name << ":" << error << "\n";
    return outcome;
  }
  outcome.parsed = true;
  for (const WalkthroughTest& test : tests) {
    std::string failure;
    bool game_ended = false;
    try {
      failure = RunOne(test, game, clock, &game_ended, coverage);
    } catch (const std::exception& e) {
      failure = e.what();
    }
    outcome.reached_end = failure.empty() && game_ended;
    if (failure.empty()) {
      ++outcome.passed;
      out << "PASS " << test.name << "\n";
    } else {
      ++outcome.failed;
      out << "FAIL " << test.name << " (" << file_name << ":" << test.line_number
          << "): " << failure << "\n";
    }
  }
  out << outcome.passed << " passed, " << outcome.failed << " failed\n";
  return outcome;
}

}  // namespace candil
