#pragma once
// Which script lines a run performed and which labels its jumps reached, counted as the
// interpreter loop goes: a line counts when the loop performs a command on it, never
// when a label search reads past it. Written as an lcov tracefile (--coverage FILE),
// which genhtml turns into pages an author can browse.

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "authoring/script_inventory.h"
#include "core/line_starts.h"
#include "script/game.h"

namespace candil {

class ScriptCoverage : public ScriptObserver {
 public:
  void CommandPerformed(const InputBytes& file, std::size_t position) override;
  void LabelReached(const InputBytes& file, const Text& label) override;

  // Performed commands and reached labels since the mark, in order: what an explorer
  // asks of the rest of a turn. Kept only while `keep_order` is on.
  struct Step {
    const std::string* bytes;
    std::size_t position;
  };
  // Also notes the places the player stands in and the objects carried, looked at as
  // each command is performed (nullptr: not watched).
  void WatchWorld(const WorldModel* world);
  const std::set<int>& places_visited() const { return places_; }
  const std::set<int>& objects_taken() const { return taken_; }

  void set_keep_order(bool keep) { keep_order_ = keep; }
  const std::vector<Step>& steps() const { return steps_; }
  void ClearSteps() { steps_.clear(); }

  // Counts by file (upper-cased name) and line.
  struct FileCounts {
    Text name;
    std::map<int, uint64_t> lines;
    std::map<Text, uint64_t> labels;
  };
  std::vector<FileCounts> Counts() const;
  // The file name and line of a step.
  std::pair<Text, int> PlaceOf(const Step& step) const;

 private:
  struct Seen {
    std::shared_ptr<const std::string> bytes;  // kept, so that the address stays its own
    Text name;
    std::vector<uint64_t> by_position;
    std::map<Text, uint64_t> labels;
    mutable std::optional<LineStarts> lines;  // found when first asked
  };
  Seen& SeenOf(const InputBytes& file);
  void LookAtWorld();

  std::vector<std::unique_ptr<Seen>> seen_;
  Seen* last_ = nullptr;
  const WorldModel* world_ = nullptr;
  std::set<int> places_;
  std::set<int> taken_;
  bool keep_order_ = false;
  std::vector<Step> steps_;
};

// What a run did not reach, for the summary: lines run of all, labels, places, objects.
struct CoverageSummary {
  int lines_run = 0;
  int lines_all = 0;
  std::vector<std::pair<Text, Text>> labels_never_reached;  // file, label
  std::vector<int> places_never_visited;
  std::vector<int> objects_never_taken;
};

// Every script file of `inventory` with every command line and its count (0 for a line
// never performed), and the labels as functions reached or not.
void WriteLcov(const ScriptInventory& inventory, const ScriptCoverage& coverage,
               const std::string& game_dir, std::ostream& out);

CoverageSummary SummariseCoverage(const ScriptInventory& inventory, const ScriptCoverage& coverage,
                                  const WorldModel& world);

// The summary on stderr's lines, in the author's language.
std::string DescribeSummary(const CoverageSummary& summary);

}  // namespace candil
