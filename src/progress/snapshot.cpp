/*
 * Turns the whole running game into a list of chunks and puts such bytes back. Capturing writes
 * state, words, tables, memory and screen in one fixed order, and restoring reads the joined bytes
 * in that same order, so a change to a Put function needs the same change in its Get. Reading
 * fills a separate State and checks it against the world already loaded; only when the last byte
 * has been accepted does Apply touch the game. Cuts matter only for sharing between snapshots: the
 * reader never sees them.
 */
#include "progress/snapshot.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "core/field_reader.h"
#include "core/own_messages.h"

namespace candil {

namespace {

// Entries per chunk, so that a change to one text or one integer copies little.
constexpr int64_t kTextsPerChunk = 32;
// At two bytes an integer this makes 4096-byte chunks, as do 1024 four-byte numbers.
constexpr int64_t kIntegersPerChunk = 2048;
constexpr int64_t kNumbersPerChunk = 1024;
constexpr int64_t kRowsPerChunk = 64;
constexpr std::size_t kBytesPerChunk = 4096;
constexpr int kScreenRowsPerChunk = 5;
constexpr std::size_t kPixelsPerChunk = 3200;  // ten pixel rows
constexpr std::size_t kMaxFileName = 4096;
constexpr std::size_t kLocationWords = 6;

[[noreturn]] void Damaged() { throw SnapshotDamaged(Tr("The snapshot is damaged.")); }
// For bytes that are well formed but do not fit the loaded world, such as a table of another size;
// Damaged is for values that are out of range.
[[noreturn]] void OtherWorld() {
  throw SnapshotDamaged(Tr("The snapshot belongs to another game or another version of it."));
}
void Check(bool ok) {
  if (!ok) Damaged();
}

// The fields of the state chunk that are lists of one kind, in the order of the format:
// the writer and the reader walk the same list.
std::array<Number*, 10> WorldNumbers(WorldModel& w) {
  // The pointers lead into the world passed in, so they serve the writer to read from and the
  // reader to assign through, and hold only while that world lives. Moving, adding or removing an
  // entry shifts the bytes of what follows.
  return {&w.CurrentLocation,  &w.TextColour, &w.GraphicsMode,  &w.TurnOutcome,
          &w.ActionCounter,    &w.PrintMode,  &w.CurrentObject, &w.general_text_size,
          &w.general_int_size, &w.mask_rows};
}
std::array<Text*, 16> ArgTexts(ScriptArgs& a) {
  return {&a.ArgText,       &a.ArgLabel,    &a.ArgLabel2,  &a.ArgLabel3,
          &a.ArgPrint,      &a.ArgRegister, &a.ArgSource,  &a.ArgValueText,
          &a.ArgOtherLabel, &a.ArgCommand,  &a.ArgPicture, &a.ArgSideText,
          &a.ArgWord[0],    &a.ArgWord[1],  &a.ArgWord[2], &a.ArgWord[3]};
}
std::array<Number*, 9> ArgNumbers(ScriptArgs& a) {
  return {&a.ArgNumber, &a.ArgNumber2, &a.ArgColumn, &a.ArgIndex, &a.ArgValue,
          &a.ArgFrom,   &a.ArgTo,      &a.ArgKey,    &a.ArgCount};
}
std::array<Text*, 4> InputTexts(PlayerInput& input) {
  return {&input.typed, &input.line, &input.verb, &input.rest};
}

// --- Writing -----------------------------------------------------------------------

void Put(ChunkWriter& out, const Text& text) { out.Str(text); }
// PutTable picks among these overloads by element type, so a table of a new type needs a Put here
// and a matching Get below.
void Put(ChunkWriter& out, Number value) { out.F32(value); }
// Goes through the unsigned type and back: -1 is stored as 65535 and Get's cast makes it -1 again.
void Put(ChunkWriter& out, int16_t value) { out.U16(static_cast<uint16_t>(value)); }
void Put(ChunkWriter& out, const ObjectRow& row) {
  for (Number value : row) out.F32(value);
}
void Put(ChunkWriter& out, const VocabularyRow& row) {
  for (const Text& word : row) out.Str(word);
}
void Put(ChunkWriter& out, const MaskRow& row) {
  out.Str(row.name);
  out.Str(row.element);
  out.Str(row.kind);
}

template <typename T>
void PutTable(ChunkWriter& out, const IndexedTable<T>& table, int64_t per_chunk) {
  // Existence, first index and size are written even for a table that does not exist, with size 0,
  // because GetTable reads all three before it looks at the first.
  out.Bool(table.exists());
  out.I64(table.first());
  out.I64(table.exists() ? table.size() : 0);
  if (table.exists()) {
    for (int64_t i = table.first(), n = 0; i <= table.last(); ++i, ++n) {
      // Cuts before an entry, never before the first, so the fields above share a chunk with the
      // first entries. With 70 texts at 32 a chunk the cuts come before entries 32 and 64, and the
      // last chunk holds 6.
      if (n > 0 && n % per_chunk == 0) out.Cut();
      Put(out, table.at(i));
    }
  }
  // Ends the table's last chunk, so a text that grows here cannot shift bytes into the chunks of
  // the next table.
  out.Cut();
}

// What is needed to open a file again under its old number; the file's contents are not part of
// the snapshot.
struct OpenFileState {
  int number = 0;
  FileMode mode = FileMode::kInput;
  Text name;
  uint64_t position = 0;  // input files: the next byte to read
};

void PutState(ChunkWriter& out, Game& game) {
  WorldModel& w = game.world;
  out.I64(w.location_count);
  out.I64(w.object_count);
  out.Bool(w.counts_read);
  out.I64(w.MaskCount);
  for (const Number* value : WorldNumbers(w)) out.F32(*value);
  for (Number value : w.ActivationMode) out.F32(value);
  out.Str(w.ObjectWord);

  const ScriptReaderState& reader = game.reader;
  // Stored unsigned; GetState refuses anything above 255 before turning it back into an int.
  out.U32(static_cast<uint32_t>(reader.file_number));
  out.Str(reader.file_name);
  for (const Text& slot : reader.includes.slots()) out.Str(slot);
  out.Str(reader.CurrentItem);

  for (const Text* text : ArgTexts(game.args)) out.Str(*text);
  for (const Number* value : ArgNumbers(game.args)) out.F32(*value);
  for (const Text* text : InputTexts(game.input)) out.Str(*text);
  out.U32(game.random_seed);
  out.F32(game.number_assignment_value);
  out.Bool(game.memory.on_screen());
  out.Bool(game.SideInputOpen);
  out.Bool(game.SideOutputOpen);

  // Collected first because the count has to precede the entries. Numbers 1 to 255 are tried in
  // turn, so the same open files come out in the same order and the chunk can compare equal to the
  // previous one.
  std::vector<OpenFileState> files;
  for (int number = 1; number <= 255; ++number) {
    if (!game.files.IsOpen(number)) continue;
    OpenFileState file{number, game.files.ModeOf(number), game.files.NameOf(number), 0};
    // Only a file open for input is asked for its position; for the other modes 0 is stored and
    // Apply does not use it.
    if (file.mode == FileMode::kInput) file.position = game.files.Input(number).position();
    files.push_back(std::move(file));
  }
  out.U32(static_cast<uint32_t>(files.size()));
  for (const OpenFileState& file : files) {
    out.U8(static_cast<uint8_t>(file.number));
    out.U8(static_cast<uint8_t>(file.mode));
    out.Str(file.name);
    out.I64(static_cast<int64_t>(file.position));
  }
  // All of the state is one chunk, although its length varies with the texts and open files. The
  // chunks after it therefore keep their index, which is what sharing depends on.
  out.Cut();
}

void PutWords(ChunkWriter& out, const WorldModel& w) {
  out.Str(w.TitleLine.text);
  out.F32(w.TitleLine.foreground);
  out.F32(w.TitleLine.background);
  out.Bool(w.TitleLine.at_bottom);
  for (const Text& word : w.CommandWords) out.Str(word);
  for (const std::vector<Text>& texts : w.MessageTable) {
    // The count is stored so that the reader can compare it with the number of texts expected for
    // this key.
    out.U32(static_cast<uint32_t>(texts.size()));
    for (const Text& text : texts) out.Str(text);
  }
  out.Cut();
}

template <std::size_t N>
void PutBytes(ChunkWriter& out, const uint8_t* bytes, std::size_t per_chunk) {
  // The last piece may be shorter than per_chunk. The 64000 pixels of a 320 x 200 screen, at 3200
  // a piece, make 20 chunks.
  for (std::size_t at = 0; at < N; at += per_chunk) {
    out.Bytes(
        std::string_view(reinterpret_cast<const char*>(bytes) + at, std::min(per_chunk, N - at)));
    out.Cut();
  }
}

void PutScreen(ChunkWriter& out, const Screen::Image& s) {
  out.U8(s.kind == ScreenKind::kText ? 0 : 1);
  for (int value : {s.window_top, s.window_bottom, s.cursor_row, s.cursor_column, s.fg, s.bg}) {
    out.U16(static_cast<uint16_t>(value));
  }
  out.Bool(s.cursor_visible);
  out.Bool(s.wrap_pending);
  for (bool dirty : s.dirty) out.Bool(dirty);
  // There was no cut before this, so the window, cursor, colours and flags above share a chunk
  // with the palette; moving the cursor renews that chunk and leaves those of cells and pixels
  // alone.
  PutBytes<768>(out, s.palette.data(), 768);
  for (int row = 0; row < Screen::kRows; ++row) {
    for (const Cell& cell : s.cells[row]) {
      out.U8(cell.ch);
      out.U8(cell.fg);
      out.U8(cell.bg);
    }
    // With five rows a chunk, the first cut follows row 4, counting from 0.
    if ((row + 1) % kScreenRowsPerChunk == 0) out.Cut();
  }
  PutBytes<Screen::kPixels>(out, s.pixels.data(), kPixelsPerChunk);
}

// --- Reading -----------------------------------------------------------------------

void Get(ByteReader& in, Text& text) { text = in.Str(kMaxTextLength); }
void Get(ByteReader& in, Number& value) { value = in.F32(); }
void Get(ByteReader& in, int16_t& value) { value = static_cast<int16_t>(in.U16()); }
void Get(ByteReader& in, ObjectRow& row) {
  for (Number& value : row) value = in.F32();
}
void Get(ByteReader& in, VocabularyRow& row) {
  for (Text& word : row) word = in.Str(kMaxTextLength);
}
void Get(ByteReader& in, MaskRow& row) {
  row.name = in.Str(kMaxTextLength);
  row.element = in.Str(kMaxTextLength);
  row.kind = in.Str(kMaxTextLength);
}

// A table of the snapshot must have the shape of the loaded world's: the same base.i
// made both, and no script can resize a table.
template <typename T>
void GetTable(ByteReader& in, IndexedTable<T>& table, const IndexedTable<T>& shape) {
  // All three fields are read before any test, since the writer stores them for a missing table
  // too and the next table starts right behind them.
  const bool exists = in.Bool();
  const int64_t first = in.I64();
  const int64_t size = in.I64();
  if (exists != shape.exists()) OtherWorld();
  if (!exists) return;
  if (first != shape.first() || size != shape.size()) OtherWorld();
  // The size has been matched with the loaded table by now, so a damaged length cannot ask for a
  // huge allocation. Both bounds are inclusive: first 1 and size 40 create 1 to 40.
  table.Create(first, first + size - 1);
  for (int64_t i = first; i < first + size; ++i) Get(in, table.at(i));
}

// Holds everything read until the whole snapshot has been accepted. If reading throws halfway,
// this is discarded and the game is still as it was.
struct State {
  WorldModel world;
  ScriptReaderState reader;
  ScriptArgs args;
  PlayerInput input;
  uint32_t random_seed = 0;
  Number number_assignment_value = 0;
  bool memory_on_screen = false;
  bool side_input_open = false;
  bool side_output_open = false;
  std::vector<OpenFileState> files;
  std::vector<uint8_t> data_area;
  MemoryWindow::HiddenBytes hidden{};
  Screen::Image screen;
};

// Reads what PutState wrote, field for field. The shape is the world of the running game, used
// only for comparison.
void GetState(ByteReader& in, State& s, const WorldModel& shape) {
  WorldModel& w = s.world;
  w.location_count = in.I64();
  w.object_count = in.I64();
  w.counts_read = in.Bool();
  // Compared before the tables are reached, so another game's snapshot is reported as such and not
  // as damaged.
  if (w.location_count != shape.location_count || w.object_count != shape.object_count ||
      w.counts_read != shape.counts_read) {
    OtherWorld();
  }
  w.MaskCount = in.I64();
  // ASIGNA adds 1 to the count; a count no game can reach must not overflow there.
  Check(w.MaskCount >= 0 && w.MaskCount <= shape.MaskTable.size());
  for (Number* value : WorldNumbers(w)) *value = in.F32();
  for (Number& value : w.ActivationMode) value = in.F32();
  w.ObjectWord = in.Str(kMaxTextLength);

  const uint32_t file_number = in.U32();
  Check(file_number <= 255);
  s.reader.file_number = static_cast<int>(file_number);
  s.reader.file_name = in.Str(kMaxTextLength);
  std::array<Text, 7> slots;
  for (Text& slot : slots) slot = in.Str(kMaxTextLength);
  // Pushed last slot first, so that slot 1 ends on top.
  for (int i = 6; i >= 0; --i) s.reader.includes.Push(slots[static_cast<std::size_t>(i)]);
  s.reader.CurrentItem = in.Str(kMaxTextLength);

  for (Text* text : ArgTexts(s.args)) *text = in.Str(kMaxTextLength);
  for (Number* value : ArgNumbers(s.args)) *value = in.F32();
  for (Text* text : InputTexts(s.input)) *text = in.Str(kMaxTextLength);
  s.random_seed = in.U32();
  // Accepts seeds up to 16777215, that is 24 bits.
  Check(s.random_seed < (1u << 24));
  s.number_assignment_value = in.F32();
  s.memory_on_screen = in.Bool();
  s.side_input_open = in.Bool();
  s.side_output_open = in.Bool();

  const uint32_t file_count = in.U32();
  Check(file_count <= 255);
  for (uint32_t i = 0; i < file_count; ++i) {
    OpenFileState file;
    file.number = in.U8();
    const uint8_t mode = in.U8();
    // Both bytes are checked before the cast, so no FileMode value above kBinary comes out of it.
    // An enumerator placed after kBinary would need this limit moved.
    Check(file.number >= 1 && mode <= static_cast<uint8_t>(FileMode::kBinary));
    file.mode = static_cast<FileMode>(mode);
    file.name = in.Str(kMaxFileName);
    const int64_t position = in.I64();
    // Refused while still signed; cast to unsigned, -1 would become an enormous position.
    Check(position >= 0);
    file.position = static_cast<uint64_t>(position);
    s.files.push_back(std::move(file));
  }
}

void GetWords(ByteReader& in, WorldModel& w) {
  w.TitleLine.text = in.Str(kMaxTextLength);
  w.TitleLine.foreground = in.F32();
  w.TitleLine.background = in.F32();
  w.TitleLine.at_bottom = in.Bool();
  for (Text& word : w.CommandWords) word = in.Str(kMaxTextLength);
  for (std::size_t key = 0; key < w.MessageTable.size(); ++key) {
    const uint32_t count = in.U32();
    // Checked before the resize, so the vector only ever takes the expected length.
    if (count != static_cast<uint32_t>(kMessageTextCounts[key])) OtherWorld();
    w.MessageTable[key].resize(count);
    for (Text& text : w.MessageTable[key]) text = in.Str(kMaxTextLength);
  }
}

void GetScreen(ByteReader& in, Screen::Image& s) {
  const uint8_t kind = in.U8();
  Check(kind <= 1);
  s.kind = kind == 0 ? ScreenKind::kText : ScreenKind::kGraphics;
  const bool text = s.kind == ScreenKind::kText;
  for (int* value :
       {&s.window_top, &s.window_bottom, &s.cursor_row, &s.cursor_column, &s.fg, &s.bg}) {
    *value = in.U16();
  }
  const int columns = text ? Screen::kTextColumns : Screen::kGraphicsColumns;
  // The values come from 16 bits and cannot be negative, but they can reach 65535 or be 0. Rows
  // and columns count from 1, and the window's top may equal its bottom, which is a window of one
  // row.
  Check(s.window_top >= 1 && s.window_top <= s.window_bottom && s.window_bottom <= Screen::kRows);
  // The cursor is held to the screen, not to the window, so a row outside the window is accepted.
  // The column limit depends on the kind read above.
  Check(s.cursor_row >= 1 && s.cursor_row <= Screen::kRows && s.cursor_column >= 1 &&
        s.cursor_column <= columns);
  Check(s.fg <= (text ? 31 : 255) && s.bg <= 15);
  s.cursor_visible = in.Bool();
  s.wrap_pending = in.Bool();
  for (bool& dirty : s.dirty) dirty = in.Bool();
  const std::string_view palette = in.Bytes(768);
  for (std::size_t i = 0; i < 768; ++i) {
    s.palette[i] = static_cast<uint8_t>(palette[i]);
    // Palette levels run from 0 to 63; a file's 255 becomes 63 when the picture decoder divides it
    // by 4.
    Check(s.palette[i] <= 63);
  }
  for (auto& row : s.cells) {
    for (Cell& cell : row) {
      cell.ch = in.U8();
      cell.fg = in.U8();
      cell.bg = in.U8();
      // In graphics a foreground may be any byte, so only the text screen limits it.
      Check(cell.bg <= 15 && (!text || cell.fg <= 31));
    }
  }
  const std::string_view pixels = in.Bytes(Screen::kPixels);
  std::copy(pixels.begin(), pixels.end(), reinterpret_cast<char*>(s.pixels.data()));
}

// Runs only after all checks have passed. It moves the large parts out of the State, which is
// spent afterwards.
void Apply(Game& game, State&& s) {
  game.world = std::move(s.world);
  game.reader = std::move(s.reader);
  game.args = std::move(s.args);
  game.input = std::move(s.input);
  game.random_seed = s.random_seed;
  game.number_assignment_value = s.number_assignment_value;
  game.SideInputOpen = s.side_input_open;
  game.SideOutputOpen = s.side_output_open;
  game.memory.data_area() = std::move(s.data_area);
  game.memory.hidden_bytes() = s.hidden;
  game.memory.ShowScreen(s.memory_on_screen ? &game.screen : nullptr);
  game.screen.Restore(s.screen);

  // Closes what is open now, including files opened since the snapshot, so that the numbers are
  // free for the ones listed in it.
  game.files.CloseAll();
  for (const OpenFileState& file : s.files) {
    try {
      // A file the game was writing goes on at its end: what it wrote stays written.
      const FileMode mode = file.mode == FileMode::kOutput ? FileMode::kAppend : file.mode;
      // Files are opened one at a time inside the try, so one that fails does not keep the later
      // ones from being opened.
      game.files.Open(file.number, file.name, mode);
      if (mode == FileMode::kInput) game.files.Input(file.number).Seek(file.position);
    } catch (const RunTimeError&) {
      // Gone or unreadable since: it stays closed.
    }
  }
  // The label index keys on the files' bytes; it stays valid.
}

}  // namespace

std::size_t Snapshot::size() const {
  std::size_t bytes = 0;
  // Shared chunks count in full here, which makes this the length of the joined bytes and not the
  // memory the snapshot adds.
  for (const Chunk& chunk : chunks) bytes += chunk->size();
  return bytes;
}

Snapshot CaptureSnapshot(Game& game, const Snapshot* previous) {
  // The writer keeps a plain pointer to the previous list, so that snapshot must live until
  // Finish. Afterwards the new one holds shared ownership of the chunks it took over. Without a
  // previous snapshot nothing is shared.
  ChunkWriter out(previous != nullptr ? &previous->chunks : nullptr);
  const WorldModel& w = game.world;
  // The state comes first because restoring checks the counts in it before reading any table.
  PutState(out, game);
  PutWords(out, w);
  PutTable(out, w.LocationTable, kTextsPerChunk);
  for (const auto& exits : w.ExitTables) PutTable(out, exits, kNumbersPerChunk);
  PutTable(out, w.ObjectTable, kRowsPerChunk);
  PutTable(out, w.ObjectNames, kTextsPerChunk);
  PutTable(out, w.ObjectDescriptions, kTextsPerChunk);
  PutTable(out, w.NounTable, kRowsPerChunk);
  PutTable(out, w.VerbTable, kRowsPerChunk);
  PutTable(out, w.GeneralIntTable, kIntegersPerChunk);
  PutTable(out, w.GeneralTextTable, kTextsPerChunk);
  PutTable(out, w.MaskTable, kRowsPerChunk);
  const std::vector<uint8_t>& data = game.memory.data_area();
  for (std::size_t at = 0; at < data.size(); at += kBytesPerChunk) {
    out.Bytes(std::string_view(reinterpret_cast<const char*>(data.data()) + at,
                               std::min(kBytesPerChunk, data.size() - at)));
    out.Cut();
  }
  const MemoryWindow::HiddenBytes& hidden = game.memory.hidden_bytes();
  out.Bytes(std::string_view(reinterpret_cast<const char*>(hidden.data()), hidden.size()));
  out.Cut();
  PutScreen(out, game.screen.Capture());
  return Snapshot{out.Finish(), LocationWords(game)};
}

void RestoreSnapshot(Game& game, std::string_view bytes) {
  ByteReader in(bytes);
  // A reference to the live world, not a copy: it has to stay unchanged until the last GetTable,
  // another reason why Apply comes at the end.
  const WorldModel& shape = game.world;
  State s;
  GetState(in, s, shape);
  GetWords(in, s.world);
  WorldModel& w = s.world;
  GetTable(in, w.LocationTable, shape.LocationTable);
  for (std::size_t d = 0; d < w.ExitTables.size(); ++d) {
    GetTable(in, w.ExitTables[d], shape.ExitTables[d]);
  }
  GetTable(in, w.ObjectTable, shape.ObjectTable);
  GetTable(in, w.ObjectNames, shape.ObjectNames);
  GetTable(in, w.ObjectDescriptions, shape.ObjectDescriptions);
  GetTable(in, w.NounTable, shape.NounTable);
  GetTable(in, w.VerbTable, shape.VerbTable);
  GetTable(in, w.GeneralIntTable, shape.GeneralIntTable);
  GetTable(in, w.GeneralTextTable, shape.GeneralTextTable);
  GetTable(in, w.MaskTable, shape.MaskTable);
  // The data area has no length in the format. Its 65536 bytes, written as 16 chunks of 4096, have
  // to be read exactly or the rest would be misplaced.
  const std::string_view data = in.Bytes(65536);
  s.data_area.assign(data.begin(), data.end());
  const std::string_view hidden = in.Bytes(s.hidden.size());
  std::copy(hidden.begin(), hidden.end(), reinterpret_cast<char*>(s.hidden.data()));
  GetScreen(in, s.screen);
  // Bytes left over mean that writer and reader disagree about the layout, so they are refused
  // like missing ones.
  Check(in.AtEnd());
  Apply(game, std::move(s));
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
