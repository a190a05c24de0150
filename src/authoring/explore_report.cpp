/*
 * Turns a finished ExploreReport into readable text, into one JSON object, or into a folder of
 * replay and test files. The report is only read here, and each finding carries its whole input as
 * one string. The text, the JSON and the tests split that string with InputLines, while the replay
 * files take it unchanged. File names and labels arrive in code page 437 and are converted on the
 * way out; messages were already converted when the explorer recorded them.
 */
#include "authoring/explore_report.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "console/cp437.h"
#include "core/own_messages.h"

namespace candil {

namespace fs = std::filesystem;

// An empty line between two line ends is kept, since it stands for a line given empty: "N\n\nS\n"
// gives "N", "" and "S". An empty text gives no lines at all.
std::vector<std::string> InputLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find('\n', from);
    if (end == std::string::npos) {
      lines.push_back(text.substr(from));
      break;
    }
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}

namespace {

// An input as one line of the report: its lines quoted, apart by blanks.
std::string Shown(const std::string& input) {
  const std::vector<std::string> lines = InputLines(input);
  if (lines.empty()) return Tr("(at the start)");
  std::string shown;
  // The quotes make even an empty first line leave something in `shown`, so the blank before the
  // next line is not lost.
  for (const std::string& line : lines) shown += (shown.empty() ? "\"" : " \"") + line + "\"";
  return shown;
}

nlohmann::json Lines(const std::string& input) { return InputLines(input); }

}  // namespace

void WriteExploreText(const ExploreReport& report, std::ostream& out) {
  // The total is the sum of the two lists: 3 places reached and 2 unreached read as "3 of 5".
  out << Fill(Tr("Places reached: {} of {}"),
              {std::to_string(report.places.size()),
               std::to_string(report.places.size() + report.unreached_places.size())})
      << "\n";
  for (const ExploreFinding& place : report.places) {
    out << "  " << place.location << ": " << Shown(place.input) << "\n";
  }
  if (!report.unreached_places.empty()) {
    std::string list;
    for (int place : report.unreached_places) list += " " + std::to_string(place);
    out << Tr("Places never reached:") << list << "\n";
  }
  out << Fill(Tr("Script lines never run: {}"), {std::to_string(report.unrun_lines.size())})
      << "\n";
  for (const auto& [file, line] : report.unrun_lines) {
    out << "  " << Cp437ToUtf8(file, false) << ":" << line << "\n";
  }
  out << Fill(Tr("Labels never jumped to: {}"), {std::to_string(report.unreached_labels.size())})
      << "\n";
  for (const auto& [file, label] : report.unreached_labels) {
    out << "  " << Cp437ToUtf8(file, false) << ":" << Cp437ToUtf8(label, false) << "\n";
  }
  out << Fill(Tr("Run-time errors: {}"), {std::to_string(report.errors.size())}) << "\n";
  for (const ExploreFinding& error : report.errors) {
    out << "  " << error.message << "\n    " << Shown(error.input) << "\n";
  }
  out << Fill(Tr("Endings reached: {}"), {std::to_string(report.endings.size())}) << "\n";
  for (const ExploreFinding& ending : report.endings) {
    out << "  " << Shown(ending.input) << "\n";
  }
  out << Fill(Tr("Dead ends (no input changes anything): {}"),
              {std::to_string(report.dead_ends.size())})
      << "\n";
  for (const ExploreFinding& dead_end : report.dead_ends) {
    out << "  " << Shown(dead_end.input) << "\n";
  }
  char speed[64];
  std::snprintf(speed, sizeof speed, "%.1f", report.seconds);
  // The rate drops its fraction, so 100 turns in 3 seconds show as 33. A time of zero shows a rate
  // of 0 instead of dividing by it.
  out << Fill(Tr("{} states, {} turns in {} s ({} turns a second); clock {}"),
              {std::to_string(report.states), std::to_string(report.turns), speed,
               std::to_string(
                   report.seconds > 0 ? static_cast<int64_t>(report.turns / report.seconds) : 0),
               ClockText(report.clock)})
      << "\n";
  out << (report.whole ? Tr("Every state was explored.")
                       : Tr("The budget ran out before every state was explored."))
      << "\n";
}

void WriteExploreJson(const ExploreReport& report, std::ostream& out) {
  nlohmann::json json = nlohmann::json::object();
  // Each list is created before its loop, so a report without findings of a kind still has the
  // key, with an empty array.
  json["places"] = nlohmann::json::array();
  for (const ExploreFinding& place : report.places) {
    json["places"].push_back({{"location", place.location}, {"input", Lines(place.input)}});
  }
  json["unreached_places"] = report.unreached_places;
  json["unrun_lines"] = nlohmann::json::array();
  for (const auto& [file, line] : report.unrun_lines) {
    json["unrun_lines"].push_back({{"file", Cp437ToUtf8(file, false)}, {"line", line}});
  }
  json["unreached_labels"] = nlohmann::json::array();
  for (const auto& [file, label] : report.unreached_labels) {
    json["unreached_labels"].push_back(
        {{"file", Cp437ToUtf8(file, false)}, {"label", Cp437ToUtf8(label, false)}});
  }
  json["errors"] = nlohmann::json::array();
  for (const ExploreFinding& error : report.errors) {
    json["errors"].push_back({{"message", error.message}, {"input", Lines(error.input)}});
  }
  json["endings"] = nlohmann::json::array();
  for (const ExploreFinding& ending : report.endings) {
    json["endings"].push_back({{"input", Lines(ending.input)}});
  }
  json["dead_ends"] = nlohmann::json::array();
  for (const ExploreFinding& dead_end : report.dead_ends) {
    json["dead_ends"].push_back({{"input", Lines(dead_end.input)}});
  }
  json["states"] = report.states;
  json["turns"] = report.turns;
  json["seconds"] = report.seconds;
  json["clock"] = ClockText(report.clock);
  // With the replace handler, bytes that are not valid UTF-8 become replacement characters; the
  // default handler would throw and the whole report would be lost.
  out << json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

std::string EndingTest(const ExploreFinding& ending, const std::string& name) {
  std::vector<std::string> lines = InputLines(ending.input);
  std::string test = "* " + name + "\n";
  if (ending.message.empty()) {
    for (const std::string& line : lines) test += "> " + line + "\n";
    return test;
  }
  // The number of input lines to give before the check. When the ending's text was already on the
  // screen before the last read, it must be checked before that read is answered: with 3 lines the
  // check follows the second. Otherwise it follows the last line.
  const std::size_t check_after =
      ending.shown_before_last_read && !lines.empty() ? lines.size() - 1 : lines.size();
  // Zero means there are no lines, or a single one with the text shown before it. The loop below
  // cannot place the check then, because i + 1 starts at 1.
  if (check_after == 0) test += ending.message + "\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    test += "> " + lines[i] + "\n";
    if (i + 1 == check_after) test += ending.message + "\n";
  }
  return test;
}

namespace {

bool WriteText(const fs::path& path, const std::string& text, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes what is still buffered, so a write that fails only at that point is seen by
  // the test that follows.
  out.close();
  if (!out) {
    *error = Fill(Tr("{}: cannot be written"), {path.string()});
    return false;
  }
  return true;
}

}  // namespace

bool WriteExploreFiles(const ExploreReport& report, const std::string& folder, std::string* error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The folder itself is tested, not the result of creating it, so one that already exists will
  // do.
  if (!fs::is_directory(folder, ec)) {
    *error = Fill(Tr("{}: not a folder"), {folder});
    return false;
  }
  const fs::path dir(folder);
  // The first file that fails ends the work, and those written before it stay. Numbers start at 1
  // for each kind of finding, and files left in the folder by an earlier run are not removed.
  for (const ExploreFinding& place : report.places) {
    if (!WriteText(dir / ("place-" + std::to_string(place.location) + ".replay"), place.input,
                   error)) {
      return false;
    }
  }
  int n = 0;
  for (const ExploreFinding& found : report.errors) {
    if (!WriteText(dir / ("error-" + std::to_string(++n) + ".replay"), found.input, error)) {
      return false;
    }
  }
  n = 0;
  for (const ExploreFinding& found : report.endings) {
    const std::string name = "ending-" + std::to_string(++n);
    if (!WriteText(dir / (name + ".replay"), found.input, error)) return false;
    // A test cannot say "no key": an input with one stays a replay only.
    if (found.input.find("{none}") != std::string::npos) continue;
    // The test shares its number with the replay, ending-2.test beside ending-2.replay, so the
    // numbers of the tests have a gap where an ending was skipped.
    if (!WriteText(dir / (name + ".test"), EndingTest(found, name), error)) return false;
  }
  n = 0;
  for (const ExploreFinding& found : report.dead_ends) {
    if (!WriteText(dir / ("dead-end-" + std::to_string(++n) + ".replay"), found.input, error)) {
      return false;
    }
  }
  return true;
}

}  // namespace candil
