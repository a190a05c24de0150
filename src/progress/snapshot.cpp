#include "progress/snapshot.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "core/field_reader.h"
#include "core/own_messages.h"
#include "progress/field_count.h"

namespace candil {

namespace {

constexpr int kScreenRowsPerChunk = 5;
constexpr std::size_t kMaxFileName = 4096;
constexpr std::size_t kLocationWords = 6;

[[noreturn]] void Damaged() { throw SnapshotDamaged(Tr("The snapshot is damaged.")); }
[[noreturn]] void OtherWorld() {
  throw SnapshotDamaged(Tr("The snapshot belongs to another game or another version of it."));
}

// A numbered file open at the prompt, by name and place: it is opened again on restore.
struct OpenFileState {
  int number = 0;
  FileMode mode = FileMode::kInput;
  Text name;
  int64_t position = 0;  // input files: the next byte to read
};

std::vector<OpenFileState> OpenFiles(FileTable& files) {
  std::vector<OpenFileState> open;
  for (int number = 1; number <= 255; ++number) {
    if (!files.IsOpen(number)) continue;
    OpenFileState file{number, files.ModeOf(number), files.NameOf(number), 0};
    if (file.mode == FileMode::kInput) {
      file.position = static_cast<int64_t>(files.Input(number).position());
    }
    open.push_back(std::move(file));
  }
  return open;
}

// What a value read back must be. The writer passes them by; the reader checks them.
struct AnyValue {
  template <typename T>
  bool Holds(const T&) const {
    return true;
  }
};
// The value the loaded world has: another base.i made a snapshot that differs here.
template <typename T>
struct SameAsLoaded {
  const T& loaded;
};
struct Between {
  int64_t low, high;
  template <typename T>
  bool Holds(const T& value) const {
    return static_cast<int64_t>(value) >= low && static_cast<int64_t>(value) <= high;
  }
};

// --- The two directions ---------------------------------------------------------------
//
// Each describes the state through one set of calls, named by how a value is stored
// (I64, F32, Str, ...). Describe() below makes those calls once for the writer, on the
// game being played, and once for the reader, on a staged copy: the format is written
// down in one place.

class Writer {
 public:
  Writer(const ChunkList* previous, uint64_t unchanged_since) : out_(previous, unchanged_since) {}

  template <typename T, typename Rule = AnyValue>
  void I64(const T& value, Rule = {}) {
    out_.I64(static_cast<int64_t>(value));
  }
  template <typename T, typename Rule = AnyValue>
  void U32(const T& value, Rule = {}) {
    out_.U32(static_cast<uint32_t>(value));
  }
  template <typename T, typename Rule = AnyValue>
  void U16(const T& value, Rule = {}) {
    out_.U16(static_cast<uint16_t>(value));
  }
  template <typename T, typename Rule = AnyValue>
  void U8(const T& value, Rule = {}) {
    out_.U8(static_cast<uint8_t>(value));
  }
  template <typename Rule = AnyValue>
  void Bool(const bool& value, Rule = {}) {
    out_.Bool(value);
  }
  void F32(const Number& value) { out_.F32(value); }
  void Str(const Text& text, std::size_t = kMaxTextLength) { out_.Str(text); }
  void Raw(const uint8_t* bytes, std::size_t count) {
    out_.Bytes(std::string_view(reinterpret_cast<const char*>(bytes), count));
  }
  // The reader's checks of what it read; nothing to check in what is written.
  template <typename Check>
  void Require(Check&&) {}
  template <typename Check>
  void RequireSameWorld(Check&&) {}
  void Cut() { out_.Cut(); }

  // `count` entries cut into chunks of `per_chunk`, chunk b marked by `changed_at(b)`,
  // with `head` written before the first entry (and alone, for no entries). A chunk
  // whose part did not change since the last snapshot is taken from it unwritten.
  template <typename Count, typename Marks, typename Head, typename Entry>
  void Blocks(Count&& count, std::size_t per_chunk, Marks&& changed_at, Head&& head,
              Entry&& entry) {
    const std::size_t entries = count();
    if (entries == 0) {
      head();
      out_.Cut();
      return;
    }
    for (std::size_t block = 0, at = 0; at < entries; ++block, at += per_chunk) {
      if (out_.Unchanged(changed_at(block))) {
        out_.Reuse();
        continue;
      }
      if (block == 0) head();
      for (std::size_t i = at; i < std::min(entries, at + per_chunk); ++i) entry(i);
      out_.Cut();
    }
  }

  ChunkList Finish() { return out_.Finish(); }

 private:
  ChunkWriter out_;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : in_(bytes) {}

  template <typename T, typename Rule = AnyValue>
  void I64(T& value, Rule rule = {}) {
    value = static_cast<T>(in_.I64());
    Check(value, rule);
  }
  template <typename T, typename Rule = AnyValue>
  void U32(T& value, Rule rule = {}) {
    Store(value, in_.U32(), rule);
  }
  template <typename T, typename Rule = AnyValue>
  void U16(T& value, Rule rule = {}) {
    Store(value, in_.U16(), rule);
  }
  template <typename T, typename Rule = AnyValue>
  void U8(T& value, Rule rule = {}) {
    Store(value, in_.U8(), rule);
  }
  template <typename Rule = AnyValue>
  void Bool(bool& value, Rule rule = {}) {
    value = in_.Bool();
    Check(value, rule);
  }
  void F32(Number& value) { value = in_.F32(); }
  void Str(Text& text, std::size_t max_length = kMaxTextLength) { text = in_.Str(max_length); }
  void Raw(uint8_t* bytes, std::size_t count) {
    const std::string_view read = in_.Bytes(count);
    std::memcpy(bytes, read.data(), count);
  }
  template <typename Check>
  void Require(Check&& check) {
    if (!check()) Damaged();
  }
  template <typename Check>
  void RequireSameWorld(Check&& check) {
    if (!check()) OtherWorld();
  }
  void Cut() {}

  template <typename Count, typename Marks, typename Head, typename Entry>
  void Blocks(Count&& count, std::size_t, Marks&&, Head&& head, Entry&& entry) {
    head();
    const std::size_t entries = count();
    for (std::size_t i = 0; i < entries; ++i) entry(i);
  }

  bool AtEnd() const { return in_.AtEnd(); }

 private:
  template <typename T, typename Rule>
  void Check(const T& value, const Rule& rule) {
    if constexpr (std::is_same_v<Rule, SameAsLoaded<T>>) {
      if (!(value == rule.loaded)) OtherWorld();
    } else {
      if (!rule.Holds(value)) Damaged();
    }
  }
  template <typename T, typename Rule>
  void Store(T& value, uint32_t read, const Rule& rule) {
    value = static_cast<T>(read);
    Check(value, rule);
  }

  ByteReader in_;
};

// --- The state, described once ------------------------------------------------------------
//
// `state` is the game's GameState (const, writing) or the staged one (reading); `outside`
// what lives beside it (the screen, the open files); `loaded` the world as base.i made
// it, which no script can reshape. The order is the format's: change it only with the
// format's version.

static_assert(FieldCount<GameState>() == 9, "a new member of GameState is not described");
static_assert(FieldCount<WorldModel>() == 29, "a new member of WorldModel is not described");
static_assert(FieldCount<ScriptReaderState>() == 4, "a new reader member is not described");
static_assert(FieldCount<ScriptArgs>() == 22, "a new argument slot is not described");
static_assert(FieldCount<PlayerInput>() == 2, "a new member of PlayerInput is not described");
static_assert(FieldCount<TitleLineState>() == 4, "a new title member is not described");
static_assert(FieldCount<MaskRow>() == 3, "a new mask member is not described");
static_assert(FieldCount<Screen::Image>() == 13, "a new screen member is not described");
static_assert(sizeof(Cell) == 3, "a screen row is written as the cells' bytes");

// The parts of the state that live outside GameState: the screen (Screen when writing,
// a staged Screen::Image when reading), where the memory window looks, the open files.
template <typename ScreenPart>
struct Outside {
  ScreenPart& screen;
  bool memory_on_screen = false;
  std::vector<OpenFileState> files;
};
static_assert(FieldCount<OpenFileState>() == 4, "a new member of an open file is not described");

template <typename A, typename File>
void DescribeFile(A& a, File& file) {
  a.U8(file.number, Between{1, 255});
  a.U8(file.mode, Between{0, static_cast<int64_t>(FileMode::kBinary)});
  a.Str(file.name, kMaxFileName);
  a.I64(file.position, Between{0, INT64_MAX});
}

template <typename A, typename Entry>
void DescribeEntry(A& a, Entry& entry) {
  using Plain = std::remove_const_t<Entry>;
  if constexpr (std::is_same_v<Plain, Text>) {
    a.Str(entry);
  } else if constexpr (std::is_same_v<Plain, Number>) {
    a.F32(entry);
  } else if constexpr (std::is_same_v<Plain, int16_t>) {
    a.U16(entry);
  } else if constexpr (std::is_same_v<Plain, ObjectRow>) {
    for (auto& value : entry) a.F32(value);
  } else if constexpr (std::is_same_v<Plain, VocabularyRow>) {
    for (auto& word : entry) a.Str(word);
  } else {
    static_assert(std::is_same_v<Plain, MaskRow>);
    a.Str(entry.name);
    a.Str(entry.element);
    a.Str(entry.kind);
  }
}

// A table must have the shape of the loaded world's: the same base.i made both.
template <typename A, typename Table, typename Entry>
void DescribeTable(A& a, Table& table, const IndexedTable<Entry>& loaded) {
  bool exists = table.exists();
  int64_t first = table.first();
  int64_t size = table.exists() ? table.size() : 0;
  a.Blocks([&] { return static_cast<std::size_t>(size); },
           static_cast<std::size_t>(IndexedTable<Entry>::kBlock),
           [&](std::size_t block) { return table.block_changed_at(block); },
           [&] {
             a.Bool(exists);
             a.I64(first);
             a.I64(size);
             a.RequireSameWorld([&] {
               return exists == loaded.exists() &&
                      (!exists || (first == loaded.first() && size == loaded.size()));
             });
             if constexpr (!std::is_const_v<Table>) {
               if (exists) table.Create(first, first + size - 1);
             }
           },
           [&](std::size_t i) { DescribeEntry(a, table.at(first + static_cast<int64_t>(i))); });
}

const Screen::Image& ImageOf(const Screen& screen) { return screen.image(); }
Screen::Image& ImageOf(Screen::Image& image) { return image; }
uint64_t PixelBandChangedAt(const Screen& screen, std::size_t band) {
  return screen.pixel_band_changed_at(static_cast<int>(band));
}
uint64_t PixelBandChangedAt(const Screen::Image&, std::size_t) { return 0; }

template <typename A, typename ScreenPart>
void DescribeScreen(A& a, ScreenPart& screen) {
  auto& s = ImageOf(screen);
  a.U8(s.kind, Between{0, 1});
  const bool text = s.kind == ScreenKind::kText;
  const int columns = text ? Screen::kTextColumns : Screen::kGraphicsColumns;
  a.U16(s.window_top);
  a.U16(s.window_bottom);
  a.U16(s.cursor_row);
  a.U16(s.cursor_column);
  a.U16(s.fg);
  a.U16(s.bg);
  a.Require([&] {
    return s.window_top >= 1 && s.window_top <= s.window_bottom &&
           s.window_bottom <= Screen::kRows && s.cursor_row >= 1 && s.cursor_row <= Screen::kRows &&
           s.cursor_column >= 1 && s.cursor_column <= columns && s.fg <= (text ? 31 : 255) &&
           s.bg <= 15;
  });
  a.Bool(s.cursor_visible);
  a.Bool(s.wrap_pending);
  for (auto& dirty : s.dirty) a.Bool(dirty);
  a.Raw(s.palette.data(), s.palette.size());
  a.Require([&] {
    return std::all_of(s.palette.begin(), s.palette.end(), [](uint8_t v) { return v <= 63; });
  });
  for (int row = 0; row < Screen::kRows; ++row) {
    auto& cells = s.cells[static_cast<std::size_t>(row)];
    a.Raw(reinterpret_cast<decltype(&cells[0].ch)>(cells.data()), cells.size() * sizeof(Cell));
    a.Require([&] {
      return std::all_of(cells.begin(), cells.end(),
                         [&](const Cell& c) { return c.bg <= 15 && (!text || c.fg <= 31); });
    });
    if ((row + 1) % kScreenRowsPerChunk == 0) a.Cut();
  }
  a.Blocks([] { return static_cast<std::size_t>(Screen::kPixelBands); }, 1,
           [&](std::size_t band) { return PixelBandChangedAt(screen, band); }, [] {},
           [&](std::size_t band) {
             a.Raw(s.pixels.data() + band * Screen::kPixelsPerBand, Screen::kPixelsPerBand);
           });
}

template <typename A, typename State, typename ScreenPart>
void Describe(A& a, State& state, Outside<ScreenPart>& outside, const GameState& loaded) {
  auto& w = state.world;
  const WorldModel& shape = loaded.world;
  a.I64(w.location_count, SameAsLoaded<int64_t>{shape.location_count});
  a.I64(w.object_count, SameAsLoaded<int64_t>{shape.object_count});
  a.Bool(w.counts_read, SameAsLoaded<bool>{shape.counts_read});
  // ASIGNA adds 1 to the count; a count no game can reach must not overflow there.
  a.I64(w.MaskCount, Between{0, shape.MaskTable.size()});
  for (auto* value :
       {&w.CurrentLocation, &w.TextColour, &w.GraphicsMode, &w.TurnOutcome, &w.ActionCounter,
        &w.PrintMode, &w.CurrentObject, &w.general_text_size, &w.general_int_size, &w.mask_rows}) {
    a.F32(*value);
  }
  for (auto& value : w.ActivationMode) a.F32(value);
  a.Str(w.ObjectWord);

  auto& reader = state.reader;
  a.U32(reader.file_number, Between{0, 255});
  a.Str(reader.file_name);
  std::array<Text, 7> slots = reader.includes.slots();
  for (Text& slot : slots) a.Str(slot);
  if constexpr (!std::is_const_v<State>) {
    // Pushed last slot first, so that slot 1 ends on top.
    for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot) reader.includes.Push(*slot);
  }
  a.Str(reader.CurrentItem);

  auto& args = state.args;
  for (auto* text : {&args.ArgText, &args.ArgLabel, &args.ArgLabel2, &args.ArgLabel3,
                     &args.ArgPrint, &args.ArgRegister, &args.ArgSource, &args.ArgValueText,
                     &args.ArgOtherLabel, &args.ArgCommand, &args.ArgPicture, &args.ArgSideText}) {
    a.Str(*text);
  }
  for (auto& word : args.ArgWord) a.Str(word);
  for (auto* value : {&args.ArgNumber, &args.ArgNumber2, &args.ArgColumn, &args.ArgIndex,
                      &args.ArgValue, &args.ArgFrom, &args.ArgTo, &args.ArgKey, &args.ArgCount}) {
    a.F32(*value);
  }
  a.Str(state.input.typed);
  a.Str(state.input.line);
  // The line's first word and what followed it, which the state once kept and nothing
  // read: still two texts of the format, written empty and passed over when read.
  Text unused;
  a.Str(unused);
  a.Str(unused);
  a.U32(state.random_seed, Between{0, (1 << 24) - 1});
  a.F32(state.number_assignment_value);
  a.Bool(outside.memory_on_screen);
  a.Bool(state.SideInputOpen);
  a.Bool(state.SideOutputOpen);
  uint32_t file_count = static_cast<uint32_t>(outside.files.size());
  a.U32(file_count, Between{0, 255});
  outside.files.resize(file_count);
  for (OpenFileState& file : outside.files) DescribeFile(a, file);
  a.Cut();

  a.Str(w.TitleLine.text);
  a.F32(w.TitleLine.foreground);
  a.F32(w.TitleLine.background);
  a.Bool(w.TitleLine.at_bottom);
  for (auto& word : w.CommandWords) a.Str(word);
  for (std::size_t key = 0; key < w.MessageTable.size(); ++key) {
    auto& texts = w.MessageTable[key];
    uint32_t count = static_cast<uint32_t>(texts.size());
    a.U32(count, SameAsLoaded<uint32_t>{static_cast<uint32_t>(kMessageTextCounts[key])});
    if constexpr (!std::is_const_v<State>) texts.resize(count);
    for (auto& text : texts) a.Str(text);
  }
  a.Cut();

  DescribeTable(a, w.LocationTable, shape.LocationTable);
  for (std::size_t d = 0; d < w.ExitTables.size(); ++d) {
    DescribeTable(a, w.ExitTables[d], shape.ExitTables[d]);
  }
  DescribeTable(a, w.ObjectTable, shape.ObjectTable);
  DescribeTable(a, w.ObjectNames, shape.ObjectNames);
  DescribeTable(a, w.ObjectDescriptions, shape.ObjectDescriptions);
  DescribeTable(a, w.NounTable, shape.NounTable);
  DescribeTable(a, w.VerbTable, shape.VerbTable);
  DescribeTable(a, w.GeneralIntTable, shape.GeneralIntTable);
  DescribeTable(a, w.GeneralTextTable, shape.GeneralTextTable);
  DescribeTable(a, w.MaskTable, shape.MaskTable);

  auto& memory = state.memory;
  auto& data = memory.data_area();
  a.Blocks([] { return MemoryWindow::kBlocks; }, 1,
           [&](std::size_t block) { return memory.block_changed_at(block); }, [] {},
           [&](std::size_t block) {
             a.Raw(data.data() + block * MemoryWindow::kBlock, MemoryWindow::kBlock);
           });
  auto& hidden = memory.hidden_bytes();
  a.Raw(hidden.data(), hidden.size());
  a.Cut();
  DescribeScreen(a, outside.screen);
}

// Which tables there are and how large: snapshots of worlds of one layout cut their
// chunks at the same places, so a chunk may be taken from one into the other by place.
uint64_t LayoutOf(const WorldModel& w) {
  uint64_t layout = 1469598103934665603ull;
  auto add = [&](const auto& table) {
    for (int64_t value : {int64_t{table.exists()}, table.first(), table.size()}) {
      layout = (layout ^ static_cast<uint64_t>(value)) * 1099511628211ull;
    }
  };
  add(w.LocationTable);
  for (const auto& exits : w.ExitTables) add(exits);
  add(w.ObjectTable);
  add(w.ObjectNames);
  add(w.ObjectDescriptions);
  add(w.NounTable);
  add(w.VerbTable);
  add(w.GeneralIntTable);
  add(w.GeneralTextTable);
  add(w.MaskTable);
  return layout;
}

}  // namespace

std::size_t Snapshot::size() const {
  std::size_t bytes = 0;
  // Shared chunks count in full here, which makes this the length of the joined bytes and not the
  // memory the snapshot adds.
  for (const Chunk& chunk : chunks) bytes += chunk->size();
  return bytes;
}

Snapshot CaptureSnapshot(const Game& game, const Snapshot* previous) {
  const uint64_t layout = LayoutOf(game.world);
  const bool same_layout = previous != nullptr && previous->layout == layout;
  Writer out(previous != nullptr ? &previous->chunks : nullptr,
             same_layout ? previous->taken_at_change : 0);
  Outside<const Screen> outside{game.screen, game.memory.on_screen(), OpenFiles(game.files)};
  Describe(out, static_cast<const GameState&>(game), outside, game);
  return Snapshot{out.Finish(), LocationWords(game), ChangeClock::Now(), layout};
}

void RestoreSnapshot(Game& game, std::string_view bytes) {
  Reader in(bytes);
  GameState staged;
  Screen::Image image;
  Outside<Screen::Image> outside{image, false, {}};
  Describe(in, staged, outside, game);
  if (!in.AtEnd()) Damaged();

  static_cast<GameState&>(game) = std::move(staged);
  game.memory.ShowScreen(outside.memory_on_screen ? &game.screen : nullptr);
  game.screen.Restore(image);
  game.files.CloseAll();
  for (const OpenFileState& file : outside.files) {
    try {
      // A file the game was writing goes on at its end: what it wrote stays written.
      const FileMode mode = file.mode == FileMode::kOutput ? FileMode::kAppend : file.mode;
      game.files.Open(file.number, file.name, mode);
      if (mode == FileMode::kInput) {
        game.files.Input(file.number).Seek(static_cast<uint64_t>(file.position));
      }
    } catch (const RunTimeError&) {
      // Gone or unreadable since: it stays closed.
    }
  }
  // The label index keys on the files' bytes; it stays valid.
}

// Labels a snapshot with up to six words from the start of the current location's text, or with
// nothing when the location lies outside the table.
std::string LocationWords(const Game& game) {
  const WorldModel& w = game.world;
  // The location is kept as a float and rounded to an index, with halves going to the even
  // neighbour: 2.5 gives 2 and 3.5 gives 4.
  const int64_t place = RoundHalfEven(w.CurrentLocation);
  if (!w.LocationTable.Contains(place)) return std::string();
  const Text& text = w.LocationTable.at(place);
  std::string words;
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size() && count < kLocationWords;) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\r' || text[i] == '\n')) ++i;
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\r' && text[end] != '\n') ++end;
    // Only blanks were left after the last word, so there is nothing to add. Runs of blanks and
    // line ends between words have become one space.
    if (end == i) break;
    if (!words.empty()) words += ' ';
    words += text.substr(i, end - i);
    ++count;
    i = end;
  }
  return Cp437ToUtf8(words, false);
}

}  // namespace candil
