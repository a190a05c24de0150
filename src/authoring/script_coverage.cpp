/*
 * Counts performed commands by byte position and reached labels by text, and turns positions into
 * lines only when asked. CommandPerformed and LabelReached both go through SeenOf, which keeps one
 * record per loaded byte buffer; Counts then merges the records that share a file name. WriteLcov
 * and SummariseCoverage take the inventory as the list of what exists and look its lines and
 * labels up in the merged counts. Places and carried objects are gathered alongside, while a world
 * is being watched.
 */
#include "authoring/script_coverage.h"

#include <algorithm>
#include <ostream>

#include "console/cp437.h"
#include "core/game_source.h"
#include "core/line_starts.h"
#include "core/own_messages.h"

namespace candil {

// Files are told apart by the address of their bytes, not by name. A record shares ownership of
// the bytes, so that address cannot pass to another file while the record lives. The records sit
// behind unique_ptr, which keeps last_ and the returned references valid when seen_ grows.
ScriptCoverage::Seen& ScriptCoverage::SeenOf(const InputBytes& file) {
  const std::string* bytes = file.bytes().get();
  if (last_ != nullptr && last_->bytes.get() == bytes) return *last_;
  for (const std::unique_ptr<Seen>& seen : seen_) {
    if (seen->bytes.get() == bytes) return *(last_ = seen.get());
  }
  auto seen = std::make_unique<Seen>();
  seen->bytes = file.bytes();
  seen->name = file.display_name();
  // One slot more than there are bytes, so that a position at the very end has its own: 10 bytes
  // give slots 0 to 10, and an empty file still has slot 0.
  seen->by_position.assign(bytes->size() + 1, 0);
  seen_.push_back(std::move(seen));
  return *(last_ = seen_.back().get());
}

void ScriptCoverage::CommandPerformed(const InputBytes& file, std::size_t position) {
  Seen& seen = SeenOf(file);
  // A position past the end is counted in the last slot; the step below keeps it as given.
  ++seen.by_position[std::min(position, seen.by_position.size() - 1)];
  if (keep_order_) steps_.push_back({seen.bytes.get(), position});
  if (world_ != nullptr) LookAtWorld();
}

void ScriptCoverage::WatchWorld(const WorldModel* world) {
  // A turn that ends without the script (a take the script never hears of) is seen
  // at the next command, or here at the end.
  if (world_ != nullptr) LookAtWorld();
  world_ = world;
}

// Both sets only grow: an object carried at one command and dropped later stays in taken_.
void ScriptCoverage::LookAtWorld() {
  places_.insert(static_cast<int>(RoundHalfEven(world_->CurrentLocation)));
  if (!world_->ObjectTable.exists()) return;
  const Number carried = world_->CarriedPlace();
  for (int64_t i = 1; i <= world_->object_count; ++i) {
    if (world_->ObjectTable.at(i)[1] == carried) taken_.insert(static_cast<int>(i));
  }
}

void ScriptCoverage::LabelReached(const InputBytes& file, const Text& label) {
  ++SeenOf(file).labels[label];
}

namespace {

// The lines as the author's editor counts them, as the script walk does.
const LineStarts& LinesOf(const std::string& bytes, std::optional<LineStarts>& lines) {
  // Built on the first request and then kept. The kind of line end must stay the one the script
  // walk uses, because counts and inventory are matched by line number.
  if (!lines) lines.emplace(bytes, LineEnds::kEditor);
  return *lines;
}

}  // namespace

std::pair<Text, int> ScriptCoverage::PlaceOf(const Step& step) const {
  for (const std::unique_ptr<Seen>& seen : seen_) {
    if (seen->bytes.get() != step.bytes) continue;
    return {seen->name, LinesOf(*seen->bytes, seen->lines).LineOf(step.position)};
  }
  return {Text(), 0};
}

std::vector<ScriptCoverage::FileCounts> ScriptCoverage::Counts() const {
  std::vector<FileCounts> counts;
  for (const std::unique_ptr<Seen>& seen : seen_) {
    auto it = std::find_if(counts.begin(), counts.end(),
                           [&](const FileCounts& c) { return SameDosName(c.name, seen->name); });
    if (it == counts.end()) {
      counts.push_back(FileCounts{seen->name, {}, {}});
      // push_back may have moved the elements, so the iterator is taken afresh.
      it = counts.end() - 1;
    }
    const LineStarts& lines = LinesOf(*seen->bytes, seen->lines);
    for (std::size_t position = 0; position < seen->by_position.size(); ++position) {
      if (seen->by_position[position] == 0) continue;
      it->lines[lines.LineOf(position)] += seen->by_position[position];
    }
    for (const auto& [label, count] : seen->labels) it->labels[label] += count;
  }
  return counts;
}

namespace {

const ScriptCoverage::FileCounts* CountsOf(const std::vector<ScriptCoverage::FileCounts>& counts,
                                           const Text& name) {
  for (const ScriptCoverage::FileCounts& file : counts) {
    if (SameDosName(file.name, name)) return &file;
  }
  return nullptr;
}

// A null file and a key without an entry both count as 0, so a file the run never loaded needs no
// special case in the callers.
template <typename Map, typename Key>
uint64_t CountIn(const ScriptCoverage::FileCounts* file, const Map ScriptCoverage::FileCounts::*map,
                 const Key& key) {
  if (file == nullptr) return 0;
  auto it = (file->*map).find(key);
  return it == (file->*map).end() ? 0 : it->second;
}

}  // namespace

void WriteLcov(const ScriptInventory& inventory, const ScriptCoverage& coverage,
               const std::string& game_dir, std::ostream& out) {
  const std::vector<ScriptCoverage::FileCounts> counts = coverage.Counts();
  out << "TN:\n";
  for (const ScriptFileInventory& file : inventory.files) {
    const ScriptCoverage::FileCounts* seen = CountsOf(counts, file.name);
    out << "SF:" << game_dir << "/" << Cp437ToUtf8(file.name, false) << "\n";
    int labels_hit = 0;
    for (const auto& [label, line] : file.labels) {
      out << "FN:" << line << "," << Cp437ToUtf8(label, false) << "\n";
    }
    // A label that stands twice in the file gets the same count in both records, because the run
    // counts labels by their text.
    for (const auto& [label, line] : file.labels) {
      const uint64_t count = CountIn(seen, &ScriptCoverage::FileCounts::labels, label);
      if (count > 0) ++labels_hit;
      out << "FNDA:" << count << "," << Cp437ToUtf8(label, false) << "\n";
    }
    out << "FNF:" << file.labels.size() << "\nFNH:" << labels_hit << "\n";
    int hit = 0;
    for (int line : file.command_lines) {
      const uint64_t count = CountIn(seen, &ScriptCoverage::FileCounts::lines, line);
      if (count > 0) ++hit;
      out << "DA:" << line << "," << count << "\n";
    }
    out << "LF:" << file.command_lines.size() << "\nLH:" << hit << "\nend_of_record\n";
  }
}

CoverageSummary SummariseCoverage(const ScriptInventory& inventory, const ScriptCoverage& coverage,
                                  const WorldModel& world) {
  CoverageSummary summary;
  const std::vector<ScriptCoverage::FileCounts> counts = coverage.Counts();
  for (const ScriptFileInventory& file : inventory.files) {
    const ScriptCoverage::FileCounts* seen = CountsOf(counts, file.name);
    for (int line : file.command_lines) {
      ++summary.lines_all;
      if (CountIn(seen, &ScriptCoverage::FileCounts::lines, line) > 0) ++summary.lines_run;
    }
    for (const auto& [label, line] : file.labels) {
      if (CountIn(seen, &ScriptCoverage::FileCounts::labels, label) == 0) {
        summary.labels_never_reached.emplace_back(file.name, label);
      }
    }
  }
  // Places are numbered from 1: with 4 places and 1 and 3 visited, 2 and 4 are listed.
  for (int place = 1; place <= world.location_count; ++place) {
    if (coverage.places_visited().count(place) == 0) summary.places_never_visited.push_back(place);
  }
  for (int object = 1; object <= world.object_count; ++object) {
    if (coverage.objects_taken().count(object) == 0) summary.objects_never_taken.push_back(object);
  }
  return summary;
}

std::string DescribeSummary(const CoverageSummary& summary) {
  auto numbers = [](const std::vector<int>& list) {
    std::string text;
    for (int n : list) text += (text.empty() ? "" : " ") + std::to_string(n);
    return text.empty() ? Tr("none") : text;
  };
  // The first few by name; the tracefile has them all.
  constexpr std::size_t kNamed = 10;
  std::string labels;
  for (std::size_t i = 0; i < summary.labels_never_reached.size() && i < kNamed; ++i) {
    const auto& [file, label] = summary.labels_never_reached[i];
    labels +=
        (labels.empty() ? "" : " ") + Cp437ToUtf8(file, false) + ":" + Cp437ToUtf8(label, false);
  }
  // With 12 labels, the ten named are followed by 12 as the total; with exactly ten, no total is
  // added.
  if (summary.labels_never_reached.size() > kNamed) {
    labels =
        Fill(Tr("{} ({} in all)"), {labels, std::to_string(summary.labels_never_reached.size())});
  }
  std::string text =
      Fill(Tr("script lines run: {} of {}"),
           {std::to_string(summary.lines_run), std::to_string(summary.lines_all)}) +
      "\n" + Fill(Tr("labels never reached: {}"), {labels.empty() ? Tr("none") : labels}) + "\n" +
      Fill(Tr("places never visited: {}"), {numbers(summary.places_never_visited)}) + "\n" +
      Fill(Tr("objects never taken: {}"), {numbers(summary.objects_never_taken)});
  return text;
}

}  // namespace candil
