#include "script/script_reader.h"

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "core/errors.h"
#include "core/field_reader.h"

namespace candil {

// What a search from the top of one file's bytes would meet: the first place of every
// label-shaped item, the last item, and where reading stops. The old program found a
// label by rereading the file from its top for every jump; this answers the same
// question from one reading of the bytes.
struct LabelIndex {
  // ".NAME." -> the position just after its first occurrence.
  std::unordered_map<Text, std::size_t> label_ends;
  std::optional<Text> last_item;
  // Where the reading from the top stopped: the end of the file, or the start of the
  // item whose read failed (blanks before the end, an over-long field...).
  std::size_t stop_position = 0;
  bool stopped_by_error = false;
};

class LabelIndexCache {
 public:
  const LabelIndex& For(const std::shared_ptr<const std::string>& bytes,
                        const std::string& display_name) {
    for (Entry& entry : entries_) {
      if (entry.bytes == bytes) return entry.index;
    }
    // The file table hands out the same bytes while a file is unchanged; once it lets
    // go of an old content, only this cache still holds it, and it can be dropped.
    std::erase_if(entries_, [](const Entry& e) { return e.bytes.use_count() == 1; });
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin());
    entries_.push_back(Entry{bytes, Build(bytes, display_name)});
    return entries_.back().index;
  }

  void Opened(int number, const Text& name, std::shared_ptr<const std::string> bytes,
              uint64_t write_count) {
    opened_[number] = OpenedFile{name, std::move(bytes), write_count};
  }

  // Whether the file open under `number` is still `name` as it was opened, with nothing
  // since that could have changed it on disk: then opening it again would give the same
  // bytes, and rewinding them is the same as the old program's reopening. (A file
  // changed by another program in the middle of a pass is seen at the next pass; the
  // old program saw it at the next jump, a moment that no one could aim at.)
  bool StillAsOpened(FileTable& files, int number, const Text& name) const {
    auto found = opened_.find(number);
    if (found == opened_.end() || found->second.write_count != files.write_count()) return false;
    if (!files.IsOpen(number) || files.NameOf(number) != name || found->second.name != name) {
      return false;
    }
    return files.Input(number).bytes() == found->second.bytes;
  }

 private:
  static constexpr std::size_t kMaxEntries = 32;

  struct Entry {
    std::shared_ptr<const std::string> bytes;
    LabelIndex index;
  };
  struct OpenedFile {
    Text name;
    std::shared_ptr<const std::string> bytes;  // held, so that no other content can
                                               // take its address
    uint64_t write_count = 0;                  // the file table's, when it was opened
  };

  static bool IsLabelShaped(const Text& item) {
    return item.size() >= 2 && item.front() == '.' && item.back() == '.';
  }

  static LabelIndex Build(const std::shared_ptr<const std::string>& bytes,
                          const std::string& display_name) {
    LabelIndex index;
    InputBytes in(bytes, display_name);
    while (!FieldReader::AtEnd(in)) {
      std::size_t start = in.position();
      Text item;
      try {
        item = FieldReader::ReadText(in);
      } catch (const RunTimeError&) {
        // A rescan would fail at this same read; the jump repeats it to fail alike.
        index.stop_position = start;
        index.stopped_by_error = true;
        return index;
      }
      if (IsLabelShaped(item)) index.label_ends.try_emplace(item, in.position());
      index.last_item = std::move(item);
    }
    index.stop_position = in.position();
    return index;
  }

  std::vector<Entry> entries_;
  std::unordered_map<int, OpenedFile> opened_;
};

namespace {

constexpr int kMainScript = 1;

// Text masks rename a label before the search; rows chain forwards, since each row is
// compared with the label as the rows before it left it.
Text SubstituteMasks(const WorldModel& world, Text label) {
  if (!world.MaskTable.exists()) return label;
  for (int64_t r = world.MaskTable.first(); r <= world.MaskTable.last(); ++r) {
    const MaskRow& row = world.MaskTable.at(r);
    if (row.kind == "1" && row.name == label) {
      label = world.GeneralTextTable.at(RoundHalfEven(NumberOf(row.element)));
    }
  }
  return label;
}

LabelIndexCache& CacheOf(Game& game) {
  if (!game.label_indexes) game.label_indexes = std::make_shared<LabelIndexCache>();
  return *game.label_indexes;
}

}  // namespace

void OpenScriptFile(Game& game, int number, const Text& name) {
  game.files.Open(number, name, FileMode::kInput);
  CacheOf(game).Opened(number, name, game.files.Input(number).bytes(), game.files.write_count());
}

Text ReadTextItem(Game& game) {
  return FieldReader::ReadText(game.files.Input(game.reader.file_number));
}

void ReadTextItem(Game& game, Text& into) {
  FieldReader::ReadText(game.files.Input(game.reader.file_number), into);
}

Number ReadNumberItem(Game& game) {
  return FieldReader::ReadNumber(game.files.Input(game.reader.file_number));
}

LabelJump JumpToLabel(Game& game, Text label) {
  LabelJump jump{SubstituteMasks(game.world, std::move(label))};
  const int number = game.reader.file_number;
  LabelIndexCache& cache = CacheOf(game);
  // The old program closed the file and opened it again for every search.
  if (!cache.StillAsOpened(game.files, number, game.reader.file_name)) {
    game.files.Close(number);
    OpenScriptFile(game, number, game.reader.file_name);
  }
  InputBytes& in = game.files.Input(number);
  in.Seek(0);
  const Text target = "." + jump.label + ".";

  // The search stops at the end of the main script, whichever file it reads: with the
  // main script used up, a search in an include reads nothing at all.
  if (number != kMainScript && FieldReader::AtEnd(game.files.Input(kMainScript))) {
    if (game.tracer) Trace(game, "search for " + Cp437ToUtf8(target) + ": main script at its end");
    return jump;
  }

  const LabelIndex& index = cache.For(in.bytes(), in.display_name());
  if (auto found = index.label_ends.find(target); found != index.label_ends.end()) {
    in.Seek(found->second);
    game.reader.CurrentItem = target;
    if (game.tracer) Trace(game, "jump to " + Cp437ToUtf8(target));
    if (game.observer) game.observer->LabelReached(in, target);
    jump.found = true;
    return jump;
  }

  // Not there: the search read every item of the file.
  if (index.last_item) game.reader.CurrentItem = *index.last_item;
  in.Seek(index.stop_position);
  if (number == kMainScript && !index.stopped_by_error) {
    if (game.tracer) Trace(game, "search for " + Cp437ToUtf8(target) + ": not found");
    return jump;
  }
  // An include has no end test of its own, so its search reads on past the end; and a
  // read that failed for the rescan fails here. Either way the read itself reports it.
  FieldReader::ReadText(in);
  throw RunTimeError(ErrorCode::kInputPastEndOfFile);
}

std::string ScriptPlace(const Game& game) {
  const int number = game.reader.file_number;
  if (number < 1 || number > 255 || !game.files.IsOpen(number)) {
    // A FINALIZAm too many leaves no file and, after the last include, no name.
    return game.reader.file_name.empty() ? "in the script" : "in " + game.reader.file_name;
  }
  return "in " + game.files.NameOf(number) + " line " +
         std::to_string(game.files.Input(number).line());
}

void Trace(Game& game, const std::string& utf8_text) {
  if (game.tracer == nullptr) return;
  std::string prefix;
  const int number = game.reader.file_number;
  if (number >= 1 && number <= 255 && game.files.IsOpen(number)) {
    prefix = Cp437ToUtf8(game.files.NameOf(number)) + ":" +
             std::to_string(game.files.Input(number).line()) + ": ";
  } else {
    prefix = Cp437ToUtf8(game.reader.file_name) + ": ";
  }
  game.tracer->Line(prefix + utf8_text);
}

}  // namespace candil
