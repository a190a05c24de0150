/*
 * Carries one exploration from its command settings to an exit status, and turns gathered script
 * coverage into a tracefile with a summary on stderr. RunExplore fills the settings, lets
 * ExploreGame run with a progress callback, then writes the text report before the optional files.
 * Coverage is collected in a local object that ExploreGame reaches by pointer, and FinishCoverage
 * reads it once the run is over.
 */
#include "authoring/explore_command.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "authoring/explore_report.h"
#include "authoring/explorer.h"
#include "authoring/world_reading.h"
#include "core/errors.h"
#include "core/named_outputs.h"
#include "core/own_messages.h"

namespace candil {

namespace {

// On a terminal one line that keeps changing; into a file a line now and then.
class ProgressLine {
 public:
  ProgressLine() : terminal_(::isatty(STDERR_FILENO) == 1) {}
  ~ProgressLine() {
    if (shown_ && terminal_) std::cerr << "\n";
  }
  void Show(const ExploreProgress& progress) {
    // Off a terminal, lines come at least 10 seconds apart, counted from 0: calls at 4, 11, 15 and
    // 22 s print at 11 and 22.
    if (!terminal_ && progress.seconds - last_ < 10) return;
    last_ = progress.seconds;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.0f", progress.seconds);
    std::cerr << (terminal_ ? "\r" : "") << "candil: "
              << Fill(Tr("exploring: {} states, {} turns, {} of {} places, {} s"),
                      {std::to_string(progress.states), std::to_string(progress.turns),
                       std::to_string(progress.places), std::to_string(progress.all_places),
                       seconds})
              << (terminal_ ? "   " : "\n") << std::flush;
    shown_ = true;
  }

 private:
  bool terminal_;
  bool shown_ = false;
  double last_ = 0;
};

}  // namespace

bool FinishCoverage(const GameFolder& folder, const std::string& game_dir,
                    const ScriptCoverage& coverage, const std::string& path) {
  const ScriptInventory inventory = TakeScriptInventory(folder);
  std::error_code ec;
  // The error_code overload reports failure as an empty path instead of throwing; game_dir as
  // given then stands in below.
  const std::string absolute = std::filesystem::absolute(game_dir, ec).lexically_normal().string();
  std::ostringstream out;
  WriteLcov(inventory, coverage, absolute.empty() ? game_dir : absolute, out);
  if (!WriteNamedOutput(path, out.str())) {
    std::cerr << "candil: " << Fill(Tr("{}: cannot be written"), {path}) << "\n";
    return false;
  }
  WorldModel world;
  try {
    ReadWorldForTool(folder, world);
  } catch (const RunTimeError&) {
    // No world to count places and objects of: the lines still count.
  }
  const CoverageSummary summary = SummariseCoverage(inventory, coverage, world);
  std::cerr << "candil: " << DescribeSummary(summary) << "\n";
  return true;
}

int RunExplore(const ExploreCommand& command, const GameFolder& folder, std::ostream& out) {
  ExploreSettings settings;
  settings.seconds = command.seconds;
  settings.states = command.states;
  if (command.clock) settings.clock = *command.clock;
  ProgressLine progress;
  // Captured by reference, so progress must outlive the ExploreGame call.
  settings.progress = [&](const ExploreProgress& p) { progress.Show(p); };
  ScriptCoverage coverage;
  if (!command.coverage.empty()) settings.coverage = &coverage;
  const ExploreReport report = ExploreGame(folder, settings);
  // A failed exploration ends here with 1, before the report or any file is written.
  if (!report.failure.empty()) {
    std::cerr << "candil --explore: " << report.failure << "\n";
    return 1;
  }
  WriteExploreText(report, out);
  // From here a failed write only raises the status to 2, replacing a 1 for errors found, and the
  // remaining outputs are still tried.
  int status = report.errors.empty() ? 0 : 1;
  if (!command.json.empty()) {
    std::ostringstream json;
    WriteExploreJson(report, json);
    if (!WriteNamedOutput(command.json, json.str())) {
      std::cerr << "candil: " << Fill(Tr("{}: cannot be written"), {command.json}) << "\n";
      status = 2;
    }
  }
  if (!command.out_dir.empty()) {
    std::string error;
    if (!WriteExploreFiles(report, command.out_dir, &error)) {
      std::cerr << "candil: " << error << "\n";
      status = 2;
    }
  }
  // FinishCoverage runs only when a coverage file was asked for, and prints its own message on
  // failure.
  if (!command.coverage.empty() &&
      !FinishCoverage(folder, command.game_dir, coverage, command.coverage)) {
    status = 2;
  }
  return status;
}

}  // namespace candil
