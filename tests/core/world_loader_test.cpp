/*
 * Feeds small base.i texts to LoadWorld and checks the WorldModel it fills. Base joins the lines
 * into bytes, and Load runs the loader on them with a recorder in place of the real screen, then
 * returns the world together with the recorded steps. The tests can therefore check both the data
 * and the order of the screen calls. Input that cannot be loaded shows itself as a RunTimeError,
 * which leaves Load before it returns anything.
 */
#include "core/world_loader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/field_reader.h"

namespace candil {
namespace {

// Records the screen steps in the order the loader asks for them.
class RecordingSteps : public WorldSetupSteps {
 public:
  // NumberText brings its own leading blank for these numbers, so the pieces need no separator:
  // Uno, 14 and 1 are recorded as "top Uno 14 1".
  void ShowTitleAtTop(const TitleLineState& t) override {
    calls.push_back("top " + t.text + NumberText(t.foreground) + NumberText(t.background));
  }
  void ShowTitleAtBottom(const TitleLineState& t) override {
    calls.push_back("bottom " + t.text + NumberText(t.foreground) + NumberText(t.background));
  }
  void ApplyTextColour(Number colour, Number mode) override {
    calls.push_back("colour" + NumberText(colour) + NumberText(mode));
  }
  void SwitchToGraphics() override { calls.push_back("graphics"); }
  void KeyPause() override { calls.push_back("pause"); }
  std::vector<std::string> calls;
};

// base.i from its lines, each ended by CR LF.
std::string Base(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The calls are copied here because the recorder lives only inside Load. Handing out a pointer
// lets the model stay where it was filled.
struct Loaded {
  WorldModel world;
  std::vector<std::string> calls;
};

std::unique_ptr<Loaded> Load(const std::string& bytes) {
  auto loaded = std::make_unique<Loaded>();
  InputBytes in(std::make_shared<const std::string>(bytes), "base.i");
  RecordingSteps steps;
  LoadWorld(loaded->world, in, steps);
  loaded->calls = steps.calls;
  return loaded;
}

TEST(WorldLoaderTest, SmallestWorldGetsTheDefaults) {
  auto l = Load(Base({"NUMERO", "2,1", "LOCALIDADES", "Una sala", "Otra sala"}));
  const WorldModel& w = l->world;
  EXPECT_EQ(w.location_count, 2);
  EXPECT_EQ(w.object_count, 1);
  EXPECT_EQ(w.LocationTable.first(), 1);
  // Two locations give a table that runs on to row 4. The rows past the last description stay
  // empty.
  EXPECT_EQ(w.LocationTable.last(), 4);
  EXPECT_EQ(w.LocationTable.at(2), "Otra sala");
  EXPECT_EQ(w.LocationTable.at(4), "");
  // NUMERO announces one object, but a table of objects or exits comes into being only with its
  // own section.
  EXPECT_FALSE(w.ObjectTable.exists());
  EXPECT_FALSE(w.ExitTables[kNorth].exists());
  EXPECT_EQ(w.MaskTable.size(), 1);
  EXPECT_EQ(w.MaskCount, 0);  // no row filled yet: the first ASIGNA takes row 1
  // Without a size section the tables get their default sizes. Rows count from 1, so the last
  // valid index equals the size.
  EXPECT_EQ(w.GeneralIntTable.size(), 16381);
  EXPECT_EQ(w.GeneralIntTable.at(16381), 0);
  EXPECT_EQ(w.GeneralTextTable.size(), 256);
  for (Number mode : w.ActivationMode) EXPECT_EQ(mode, 1);
  EXPECT_EQ(w.ActionCounter, 0);
  EXPECT_EQ(w.GraphicsMode, 0);
  EXPECT_EQ(w.Message(12, 8), "");
  EXPECT_EQ(w.CommandWords[26], "");
  EXPECT_TRUE(l->calls.empty());
}

TEST(WorldLoaderTest, FillsEverySection) {
  // The counts given early decide how many later fields each section takes. The vocabulary's 1,2
  // means one noun row and two verb rows of four words each, and NUMERO's 2,2 means two exits per
  // direction and two rows of six numbers for OBJETOS. One wrong count here would shift all the
  // fields after it.
  std::vector<std::string> lines = {"; a comment is any field that is no keyword",
                                    "VOCABULARIO",
                                    "1,2",
                                    "LLAVERO,LLAVE,,X",
                                    "COGER,IR,TOMA,COGE",
                                    "MIRA,M,,",
                                    "NUMERO",
                                    "2,2",
                                    "LOCALIDADES",
                                    "\"Sala, grande\"",
                                    "Patio",
                                    "SALIDASN",
                                    "2,0",
                                    "SALIDASS",
                                    "0 1",
                                    "SALIDASE",
                                    "0,0",
                                    "SALIDASO",
                                    "1,1",
                                    "OBJETOS",
                                    "1,1,1,0,0,0",
                                    "2,3,0,7,8,9",
                                    "NOBJETOS",
                                    "LLAVE",
                                    "MESA",
                                    "DOBJETOS",
                                    "Es dorada.",
                                    "Pesa.",
                                    "COMANDOS"};
  for (int i = 1; i <= 27; ++i) lines.push_back("C" + std::to_string(i));
  // Each message section takes as many texts as kMessageTextCounts gives for its key. The text
  // "6.4" names its own key and position, so a message stored in the wrong place is noticed.
  for (int key = 0; key <= 14; ++key) {
    lines.push_back("MSJ" + std::to_string(key));
    for (int t = 1; t <= kMessageTextCounts[key]; ++t) {
      lines.push_back(std::to_string(key) + "." + std::to_string(t));
    }
  }
  // 0xA4 is ñ in code page 437, the encoding of these keywords. The escape ends before the o
  // because o is no hexadecimal digit.
  lines.insert(lines.end(), {"Tama\xA4oPILA.G", "100", "Tama\xA4oPILA.GT", "10", "MASCARAS", "5",
                             "DesactivaPARSER", "INICIO", "2,14", "PAUSA"});
  auto l = Load(Base(lines));
  const WorldModel& w = l->world;
  EXPECT_EQ(w.NounTable.size(), 1);
  // Nouns are cut or padded to six characters and verbs to four: LLAVERO becomes LLAVER, COGER
  // becomes COGE, and an empty field becomes all blanks.
  EXPECT_EQ(w.NounTable.at(1), (VocabularyRow{"LLAVER", "LLAVE ", "      ", "X     "}));
  EXPECT_EQ(w.VerbTable.size(), 2);
  EXPECT_EQ(w.VerbTable.at(1), (VocabularyRow{"COGE", "IR  ", "TOMA", "COGE"}));
  EXPECT_EQ(w.VerbTable.at(2), (VocabularyRow{"MIRA", "M   ", "    ", "    "}));
  EXPECT_EQ(w.LocationTable.at(1), "Sala, grande");
  EXPECT_EQ(w.LocationTable.at(2), "Patio");
  EXPECT_EQ(w.ExitTables[kNorth].at(1), 2);
  // The line "0 1" holds two numbers, so a blank parts them as a comma would.
  EXPECT_EQ(w.ExitTables[kSouth].at(2), 1);
  EXPECT_EQ(w.ExitTables[kWest].at(2), 1);
  EXPECT_EQ(w.ObjectTable.at(2), (ObjectRow{2, 3, 0, 7, 8, 9}));
  EXPECT_EQ(w.ObjectNames.at(2), "MESA");
  EXPECT_EQ(w.ObjectDescriptions.at(1), "Es dorada.");
  EXPECT_EQ(w.CurrentObject, 3);  // the object walks of loading end at N + 1
  EXPECT_EQ(w.CommandWords[0], "C1");
  EXPECT_EQ(w.CommandWords[26], "C27");
  // With no second argument, Message gives the first text of the key.
  EXPECT_EQ(w.Message(0), "0.1");
  EXPECT_EQ(w.Message(6, 4), "6.4");
  EXPECT_EQ(w.Message(12, 8), "12.8");
  EXPECT_EQ(w.Message(14, 2), "14.2");
  EXPECT_EQ(w.GeneralIntTable.size(), 100);
  EXPECT_EQ(w.GeneralTextTable.size(), 10);
  EXPECT_EQ(w.MaskTable.size(), 5);
  EXPECT_EQ(w.MaskCount, 0);
  EXPECT_EQ(w.CurrentLocation, 2);
  EXPECT_EQ(w.TextColour, 14);
  // The second value of INICIO, 14, is applied with graphics mode 0, since no CONGRAFICOS came
  // before it.
  EXPECT_EQ(l->calls, (std::vector<std::string>{"colour 14 0", "pause"}));
}

// A comma and a line end part fields equally, so both layouts give the same sequence of fields.
TEST(WorldLoaderTest, LayoutOfFieldsDoesNotMatter) {
  auto apart = Load(Base({"NUMERO", "2", "1", "LOCALIDADES", "A", "B", "SALIDASN", "2", "1"}));
  auto together = Load(Base({"NUMERO,2,1", "LOCALIDADES,A,B,SALIDASN,2,1"}));
  for (const auto* l : {apart.get(), together.get()}) {
    EXPECT_EQ(l->world.LocationTable.at(2), "B");
    EXPECT_EQ(l->world.ExitTables[kNorth].at(2), 1);
  }
}

TEST(WorldLoaderTest, KeywordsAreExactAndCaseSensitive) {
  // The lower-case word is no keyword, so it and its 1,1 are passed over one field at a time. The
  // blanks around NUMERO and LOCALIDADES do no harm, because an unquoted field loses its outer
  // blanks before it is compared.
  auto l = Load(Base({"vocabulario", "1,1", "NUMERO ", "1,0", " LOCALIDADES", "Sala"}));
  EXPECT_FALSE(l->world.NounTable.exists());
  EXPECT_EQ(l->world.LocationTable.at(1), "Sala");
}

TEST(WorldLoaderTest, OversizedVocabularyTableIsSkippedWithoutItsFields) {
  std::vector<std::string> lines = {"VOCABULARIO", "3000,10"};
  // The 3000 nouns make no table and take no fields, so the forty words go to the verbs: ten rows
  // of four, with W1 in the first place and W40 in the last.
  for (int i = 1; i <= 40; ++i) lines.push_back("W" + std::to_string(i));
  lines.insert(lines.end(), {"NUMERO", "1,0"});
  auto l = Load(Base(lines));
  EXPECT_FALSE(l->world.NounTable.exists());
  EXPECT_EQ(l->world.VerbTable.size(), 10);
  EXPECT_EQ(l->world.VerbTable.at(1)[0], "W1  ");
  EXPECT_EQ(l->world.VerbTable.at(10)[3], "W40 ");
  EXPECT_EQ(l->world.location_count, 1);  // the field after them was a keyword again

  // Both over their caps: the entries are taken as keyword fields at once.
  auto both = Load(Base({"VOCABULARIO", "2731,4096", "NUMERO", "1,0"}));
  EXPECT_FALSE(both->world.VerbTable.exists());
  EXPECT_EQ(both->world.location_count, 1);
}

TEST(WorldLoaderTest, VocabularyMayBeGivenAgain) {
  auto l = Load(Base({"VOCABULARIO", "1,1", "A,B,C,D", "E,F,G,H", "VOCABULARIO", "2,1", "I,J,K,L",
                      "M,N,O,P", "Q,R,S,T"}));
  EXPECT_EQ(l->world.NounTable.size(), 2);
  EXPECT_EQ(l->world.NounTable.at(1)[0], "I     ");
  EXPECT_EQ(l->world.VerbTable.at(1)[0], "Q   ");
}

TEST(WorldLoaderTest, Titles) {
  // The quotes keep the comma inside the text, so that 15 and 2 are still read as the colours. The
  // world holds only the latest title, though each one was shown in its turn.
  auto l = Load(Base({"TITULO", "Uno,14,1", "TITULO", "\"Dos, bis\",15,2"}));
  EXPECT_EQ(l->world.TitleLine.text, "Dos, bis");
  EXPECT_EQ(l->world.TitleLine.foreground, 15);
  EXPECT_FALSE(l->world.TitleLine.at_bottom);
  EXPECT_EQ(l->calls, (std::vector<std::string>{"top Uno 14 1", "top Dos, bis 15 2"}));

  auto bottom = Load(Base({"TITULOBAJO", "Abajo,1,3", "TITULO", "Arriba,2,4"}));
  EXPECT_TRUE(bottom->world.TitleLine.at_bottom);  // never cleared
  EXPECT_EQ(bottom->world.TitleLine.text, "Arriba");
  EXPECT_EQ(bottom->calls, (std::vector<std::string>{"bottom Abajo 1 3", "top Arriba 2 4"}));
}

TEST(WorldLoaderTest, PendingGraphicsValue) {
  struct Case {
    std::vector<std::string> lines;
    Number mode;
    std::vector<std::string> calls;
  };
  // GIF sets mode 1 at once. PCX and NO wait until another field is handled, so as the last fields
  // of the file they leave mode 0, and a new CONGRAFICOS replaces a waiting value before it has
  // acted. NO then switches the screen ahead of PAUSA or INICIO, but after TITULO. With x in
  // between, the switch is made for x and once more after the title.
  const Case cases[] = {
      {{"CONGRAFICOS", "GIF"}, 1, {}},
      {{"CONGRAFICOS", "PCX"}, 0, {}},
      {{"CONGRAFICOS", "PCX", "; any field"}, 2, {}},
      {{"CONGRAFICOS", "NO"}, 0, {}},
      {{"CONGRAFICOS,NO", "TITULO,T,1,2"}, 3, {"top T 1 2", "graphics"}},
      {{"CONGRAFICOS,NO", "x", "TITULO,T,1,2"}, 3, {"graphics", "top T 1 2", "graphics"}},
      {{"CONGRAFICOS,NO", "PAUSA"}, 3, {"graphics", "pause"}},
      {{"CONGRAFICOS,NO", "INICIO,1,7"}, 3, {"graphics", "colour 7 3"}},
      {{"CONGRAFICOS,GIF", "INICIO,1,7"}, 1, {"colour 7 1"}},
      {{"CONGRAFICOS,NO", "CONGRAFICOS,PCX"}, 0, {}},
      {{"CONGRAFICOS,NO", "CONGRAFICOS,PCX", "x"}, 2, {}},
      {{"CONGRAFICOS,PCX", "x", "CONGRAFICOS,GIF"}, 1, {}},
      {{"CONGRAFICOS,gif", "x"}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines[0] + " / " + c.lines.back());
    auto l = Load(Base(c.lines));
    EXPECT_EQ(l->world.GraphicsMode, c.mode);
    EXPECT_EQ(l->calls, c.calls);
  }
}

TEST(WorldLoaderTest, ScriptTableSizes) {
  struct Case {
    std::vector<std::string> lines;
    int64_t ints, texts, masks;
  };
  // Zero asks for the default size. Fractions are rounded with halves going to the even number, so
  // 2.5 gives 2 rows and 3.5 gives 4. The second case holds the largest general tables accepted:
  // one more row in either is an error in the Errors test.
  const Case cases[] = {
      {{"Tama\xA4oPILA.G", "0", "Tama\xA4oPILA.GT", "0", "MASCARAS", "0"}, 16381, 256, 1},
      {{"Tama\xA4oPILA.G", "32768", "Tama\xA4oPILA.GT", "16384", "MASCARAS", "5461"},
       32768,
       16384,
       5461},
      {{"Tama\xA4oPILA.G", "2.5", "MASCARAS", "3.5"}, 2, 256, 4},
      // The tables are made at the end of the file: only the last value of a section
      // counts, even after one that could make no table.
      {{"Tama\xA4oPILA.G", "-1", "Tama\xA4oPILA.GT", "99999", "MASCARAS", "-3", "Tama\xA4oPILA.G",
        "7", "Tama\xA4oPILA.GT", "8", "MASCARAS", "9"},
       7,
       8,
       9},
  };
  for (const Case& c : cases) {
    auto l = Load(Base(c.lines));
    EXPECT_EQ(l->world.GeneralIntTable.size(), c.ints);
    EXPECT_EQ(l->world.GeneralTextTable.size(), c.texts);
    EXPECT_EQ(l->world.MaskTable.size(), c.masks);
  }
}

TEST(WorldLoaderTest, Errors) {
  // Sections that need a count fail when NUMERO is absent or gave zero, and a negative count fails
  // too. In 3000,-2 the nouns are merely skipped, yet the verbs' -2 still raises the error. 1E30
  // is accepted as a number and fails as a table size, while 1E40 is already an overflow. Too few
  // fields for a promised count end in kInputPastEndOfFile.
  const std::pair<std::vector<std::string>, ErrorCode> cases[] = {
      {{"NUMERO", "2,1", "NUMERO", "3,1"}, ErrorCode::kDuplicateDefinition},
      {{"NUMERO", "1,1", "SALIDASE", "0", "SALIDASE", "0"}, ErrorCode::kDuplicateDefinition},
      {{"NUMERO", "1,1", "OBJETOS", "0,0,0,0,0,0", "OBJETOS"}, ErrorCode::kDuplicateDefinition},
      {{"NUMERO", "1,1", "NOBJETOS", "A", "NOBJETOS", "B"}, ErrorCode::kDuplicateDefinition},
      {{"NUMERO", "1,1", "DOBJETOS", "A", "DOBJETOS", "B"}, ErrorCode::kDuplicateDefinition},
      {{"SALIDASN"}, ErrorCode::kSubscriptOutOfRange},
      {{"NUMERO", "0,0", "SALIDASO"}, ErrorCode::kSubscriptOutOfRange},
      {{"NUMERO", "1,0", "OBJETOS"}, ErrorCode::kSubscriptOutOfRange},
      {{"NUMERO", "1,0", "NOBJETOS"}, ErrorCode::kSubscriptOutOfRange},
      {{"NUMERO", "1,0", "DOBJETOS"}, ErrorCode::kSubscriptOutOfRange},
      {{"NUMERO", "1,2731", "OBJETOS"}, ErrorCode::kSubscriptOutOfRange},
      {{"NUMERO", "16383,0"}, ErrorCode::kSubscriptOutOfRange},
      {{"NUMERO", "-1,0"}, ErrorCode::kSubscriptOutOfRange},
      {{"NUMERO", "1E30,0"}, ErrorCode::kSubscriptOutOfRange},
      {{"NUMERO", "1,1E30", "NOBJETOS"}, ErrorCode::kSubscriptOutOfRange},
      {{"NUMERO", "1,-1"}, ErrorCode::kSubscriptOutOfRange},
      {{"VOCABULARIO", "0,1"}, ErrorCode::kSubscriptOutOfRange},
      {{"VOCABULARIO", "3000,-2"}, ErrorCode::kSubscriptOutOfRange},
      {{"Tama\xA4oPILA.G", "-1"}, ErrorCode::kSubscriptOutOfRange},
      {{"Tama\xA4oPILA.G", "32769"}, ErrorCode::kSubscriptOutOfRange},
      {{"Tama\xA4oPILA.GT", "16385"}, ErrorCode::kSubscriptOutOfRange},
      {{"MASCARAS", "-1"}, ErrorCode::kSubscriptOutOfRange},
      {{"NUMERO", "2"}, ErrorCode::kInputPastEndOfFile},
      {{"NUMERO", "2,0", "LOCALIDADES", "Sala"}, ErrorCode::kInputPastEndOfFile},
      {{"MSJ6", "a", "b"}, ErrorCode::kInputPastEndOfFile},
      {{"NUMERO", "1.5%,1"}, ErrorCode::kTypeMismatch},
      {{"INICIO", "1,1E40"}, ErrorCode::kOverflow},
  };
  for (const auto& [lines, code] : cases) {
    SCOPED_TRACE(lines[0] + " " + lines.back());
    try {
      Load(Base(lines));
      // Reached only if Load returns, which means the expected error did not come. An exception of
      // another type is not caught here and would end the test with the remaining cases unrun.
      ADD_FAILURE() << "loaded";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.code(), code);
      EXPECT_FALSE(e.has_place());  // the caller knows the file and line
    }
  }
}

TEST(WorldLoaderTest, LocationsWithoutNumeroReadNothing) {
  // With no count yet, LOCALIDADES takes no field as a description. NUMERO is therefore still seen
  // as a keyword, and the table it makes has an empty first row.
  auto l = Load(Base({"LOCALIDADES", "NUMERO", "1,0"}));
  EXPECT_EQ(l->world.location_count, 1);
  EXPECT_EQ(l->world.LocationTable.at(1), "");
}

}  // namespace
}  // namespace candil
