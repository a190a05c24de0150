#include "core/world_loader.h"

#include <optional>
#include <string_view>

#include "core/errors.h"
#include "core/field_reader.h"

namespace candil {

namespace {

// The old runtime refused any array above 64 KB; numbers and text descriptors took
// four bytes an entry, the integers of GeneralIntTable two.
constexpr int64_t kMaxTableBytes = 65536;
constexpr int64_t kNumberBytes = 4;
constexpr int64_t kTextBytes = 4;
constexpr int64_t kIntegerBytes = 2;
constexpr int64_t kNounRowsCap = 2730;  // 2730 rows x 4 x 6 bytes = 65,520
constexpr int64_t kVerbRowsCap = 4095;  // 4095 rows x 4 x 4 bytes = 65,520
constexpr int64_t kDefaultGeneralInts = 16381;
constexpr int64_t kDefaultGeneralTexts = 256;

[[noreturn]] void Fail(ErrorCode code) { throw RunTimeError(code); }

// A table of `entries` entries of `bytes_each` bytes: none, or above 64 KB, is refused.
void CheckTableSize(int64_t entries, int64_t bytes_each) {
  if (entries < 1 || entries > kMaxTableBytes / bytes_each) {
    Fail(ErrorCode::kSubscriptOutOfRange);
  }
}

int64_t Count(Number value) { return RoundHalfEven(value); }

class Loader {
 public:
  Loader(WorldModel& world, InputBytes& in, WorldSetupSteps& steps)
      : world_(world), in_(in), steps_(steps) {}

  void Run();

 private:
  using Handler = void (Loader::*)(int);
  struct Section {
    std::string_view keyword;
    Handler handler;  // nullptr: the place of the graphics keyword
    int argument = 0;
  };
  static const Section kSections[];

  Text ReadText() { return FieldReader::ReadText(in_); }
  Number ReadNumber() { return FieldReader::ReadNumber(in_); }

  void Vocabulary(int);
  void Title(int at_bottom);
  void GraphicsKeyword(const Text& keyword);
  void GeneralTextSize(int);
  void GeneralIntSize(int);
  void Masks(int);
  void DisableParser(int) {}
  void Start(int);
  void Counts(int);
  void Locations(int);
  void Exits(int direction);
  void Objects(int);
  void ObjectTexts(int descriptions);
  void Commands(int);
  void Messages(int key);
  void Pause(int) { steps_.KeyPause(); }
  void EndOfFile();

  void ReadVocabulary(IndexedTable<VocabularyRow>& table, int64_t rows, std::size_t width);

  WorldModel& world_;
  InputBytes& in_;
  WorldSetupSteps& steps_;
  Text pending_graphics_;
};

// The order in which every keyword field is tested; it matters only for the
// graphics keyword, whose pending value is applied at its own place in the order.
const Loader::Section Loader::kSections[] = {
    {"VOCABULARIO", &Loader::Vocabulary},
    {"TITULO", &Loader::Title, 0},
    {"TITULOBAJO", &Loader::Title, 1},
    {"CONGRAFICOS", nullptr},
    {"Tama\xA4oPILA.GT", &Loader::GeneralTextSize},
    {"Tama\xA4oPILA.G", &Loader::GeneralIntSize},
    {"MASCARAS", &Loader::Masks},
    {"DesactivaPARSER", &Loader::DisableParser},
    {"INICIO", &Loader::Start},
    {"NUMERO", &Loader::Counts},
    {"LOCALIDADES", &Loader::Locations},
    {"SALIDASN", &Loader::Exits, kNorth},
    {"SALIDASS", &Loader::Exits, kSouth},
    {"SALIDASE", &Loader::Exits, kEast},
    {"SALIDASO", &Loader::Exits, kWest},
    {"OBJETOS", &Loader::Objects},
    {"NOBJETOS", &Loader::ObjectTexts, 0},
    {"DOBJETOS", &Loader::ObjectTexts, 1},
    {"COMANDOS", &Loader::Commands},
    {"MSJ0", &Loader::Messages, 0},
    {"MSJ1", &Loader::Messages, 1},
    {"MSJ2", &Loader::Messages, 2},
    {"MSJ3", &Loader::Messages, 3},
    {"MSJ4", &Loader::Messages, 4},
    {"MSJ5", &Loader::Messages, 5},
    {"MSJ6", &Loader::Messages, 6},
    {"MSJ7", &Loader::Messages, 7},
    {"MSJ8", &Loader::Messages, 8},
    {"MSJ9", &Loader::Messages, 9},
    {"MSJ10", &Loader::Messages, 10},
    {"MSJ11", &Loader::Messages, 11},
    {"MSJ12", &Loader::Messages, 12},
    {"MSJ13", &Loader::Messages, 13},
    {"MSJ14", &Loader::Messages, 14},
    {"PAUSA", &Loader::Pause},
};

void Loader::Run() {
  while (!FieldReader::AtEnd(in_)) {
    const std::size_t position = in_.position();
    const Text keyword = ReadText();
    // Every test is made for every field, as the old chain of IFs did; a field that
    // is no keyword still passes the graphics keyword's place.
    for (const Section& section : kSections) {
      if (section.handler == nullptr) {
        GraphicsKeyword(keyword);
      } else if (keyword == section.keyword) {
        steps_.SectionStarts(keyword, position);
        (this->*section.handler)(section.argument);
      }
    }
  }
  EndOfFile();
}

void Loader::ReadVocabulary(IndexedTable<VocabularyRow>& table, int64_t rows, std::size_t width) {
  CheckTableSize(rows, 1);
  VocabularyRow blank;
  blank.fill(Text(width, ' '));
  table.Create(1, rows, blank);
  for (int64_t row = 1; row <= rows; ++row) {
    for (Text& cell : table.at(row)) cell = FixedWidth(ReadText(), width);
  }
}

void Loader::Vocabulary(int) {
  int64_t nouns = Count(ReadNumber());
  int64_t verbs = Count(ReadNumber());
  // A count above the cap skips its table without reading a field for it, so the
  // entries meant for it are read into the other table or taken as keyword fields.
  if (nouns <= kNounRowsCap) ReadVocabulary(world_.NounTable, nouns, 6);
  if (verbs <= kVerbRowsCap) ReadVocabulary(world_.VerbTable, verbs, 4);
}

void Loader::Title(int at_bottom) {
  world_.TitleLine.text = ReadText();
  world_.TitleLine.foreground = ReadNumber();
  world_.TitleLine.background = ReadNumber();
  if (at_bottom) {
    steps_.ShowTitleAtBottom(world_.TitleLine);
    world_.TitleLine.at_bottom = true;  // never cleared, not even by a later TITULO
  } else {
    steps_.ShowTitleAtTop(world_.TitleLine);
  }
}

void Loader::GraphicsKeyword(const Text& keyword) {
  if (keyword == "CONGRAFICOS") {
    pending_graphics_ = ReadText();
    if (pending_graphics_ == "GIF") world_.GraphicsMode = 1;
    return;
  }
  // "PCX" and "NO" act only at the next field read, and again at every later one.
  if (pending_graphics_ == "PCX") {
    world_.GraphicsMode = 2;
  } else if (pending_graphics_ == "NO") {
    steps_.SwitchToGraphics();
    world_.GraphicsMode = 3;
  }
}

// The three script-only sizes are only kept here: their tables are made at the end of
// the file, so a later section of the same kind replaces a size that could make none.
void Loader::GeneralTextSize(int) { world_.general_text_size = ReadNumber(); }

void Loader::GeneralIntSize(int) { world_.general_int_size = ReadNumber(); }

void Loader::Masks(int) { world_.mask_rows = ReadNumber(); }

void Loader::Start(int) {
  world_.CurrentLocation = ReadNumber();
  world_.TextColour = ReadNumber();
  steps_.ApplyTextColour(world_.TextColour, world_.GraphicsMode);
}

void Loader::Counts(int) {
  int64_t locations = Count(ReadNumber());
  int64_t objects = Count(ReadNumber());
  if (world_.counts_read) Fail(ErrorCode::kDuplicateDefinition);
  if (locations < 0 || objects < 0 || locations > kMaxTableBytes) {
    Fail(ErrorCode::kSubscriptOutOfRange);
  }
  CheckTableSize(locations + 2, kTextBytes);
  world_.location_count = locations;
  world_.object_count = objects;
  world_.counts_read = true;
  world_.LocationTable.Create(1, locations + 2);
}

void Loader::Locations(int) {
  for (int64_t i = 1; i <= world_.location_count; ++i) world_.LocationTable.at(i) = ReadText();
}

void Loader::Exits(int direction) {
  IndexedTable<Number>& table = world_.ExitTables[direction];
  if (table.exists()) Fail(ErrorCode::kDuplicateDefinition);
  CheckTableSize(world_.location_count, kNumberBytes);
  table.Create(1, world_.location_count, 0);
  for (int64_t i = 1; i <= world_.location_count; ++i) table.at(i) = ReadNumber();
}

void Loader::Objects(int) {
  if (world_.ObjectTable.exists()) Fail(ErrorCode::kDuplicateDefinition);
  CheckTableSize(world_.object_count, 6 * kNumberBytes);
  world_.ObjectTable.Create(1, world_.object_count, ObjectRow{});
  for (int64_t i = 1; i <= world_.object_count; ++i) {
    for (Number& cell : world_.ObjectTable.at(i)) cell = ReadNumber();
  }
  // The reading loop counted with the current-object variable.
  world_.CurrentObject = world_.PastTheLastObject();
}

void Loader::ObjectTexts(int descriptions) {
  IndexedTable<Text>& table = descriptions ? world_.ObjectDescriptions : world_.ObjectNames;
  if (table.exists()) Fail(ErrorCode::kDuplicateDefinition);
  CheckTableSize(world_.object_count, kTextBytes);
  table.Create(1, world_.object_count);
  for (int64_t i = 1; i <= world_.object_count; ++i) table.at(i) = ReadText();
  world_.CurrentObject = world_.PastTheLastObject();
}

void Loader::Commands(int) {
  for (Text& word : world_.CommandWords) word = ReadText();
}

void Loader::Messages(int key) {
  for (Text& text : world_.MessageTable[key]) text = ReadText();
}

void Loader::EndOfFile() {
  world_.ActionCounter = 0;
  int64_t masks = Count(world_.mask_rows);
  if (masks == 0) masks = 1;
  CheckTableSize(masks, 3 * kTextBytes);
  world_.MaskTable.Create(1, masks);
  int64_t ints = Count(world_.general_int_size);
  if (ints == 0) ints = kDefaultGeneralInts;
  CheckTableSize(ints, kIntegerBytes);
  world_.GeneralIntTable.Create(1, ints, 0);
  int64_t texts = Count(world_.general_text_size);
  if (texts == 0) texts = kDefaultGeneralTexts;
  CheckTableSize(texts, kTextBytes);
  world_.GeneralTextTable.Create(1, texts);
  world_.ActivationMode.fill(1);
}

}  // namespace

void LoadWorld(WorldModel& world, InputBytes& in, WorldSetupSteps& steps) {
  Loader(world, in, steps).Run();
}

}  // namespace candil
