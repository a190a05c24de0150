#pragma once
// A whole game on the headless test front end, in a scratch game folder: a small world
// made in code (three locations, three objects, every message set to a short tag so
// that a transcript shows which one was printed), files written by the test, a clock
// the test sets, and the transcript of what was printed. A test that calls command
// handlers directly opens its script as file 1 with Script(), as the interpreter loop
// leaves it for a handler.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "console/screen.h"
#include "core/clock.h"
#include "core/files.h"
#include "core/text.h"
#include "script/game.h"
#include "script/script_reader.h"
#include "support/scratch_folder.h"
#include "support/test_frontend.h"

namespace candil::testing {

// Items joined into a script file, one a line, with the CR LF line ends of DOS.
inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// The time of day is whatever the test last set.
class SetClock : public Clock {
 public:
  TimeOfDay Now() override { return time; }
  TimeOfDay time{12, 0, 0, 0};
};

class GameFixture {
 public:
  static constexpr int kLocations = 3;
  static constexpr int kObjects = 3;

  GameFixture()
      : frontend_(screen_),
        files_(GameFolder(folder_.path())),
        game_(screen_, frontend_, files_, clock_) {
    BuildWorld();
  }
  ~GameFixture() { files_.CloseAll(); }
  GameFixture(const GameFixture&) = delete;
  GameFixture& operator=(const GameFixture&) = delete;

  Game& game() { return game_; }
  const Game& game() const { return game_; }
  WorldModel& world() { return game_.world; }
  TestFrontend& keys() { return frontend_; }
  FileTable& files() { return files_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  SetClock& clock() { return clock_; }
  const std::filesystem::path& folder() const { return folder_.path(); }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream out(folder() / name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder() / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder() / name); }

  // What was printed, row by row ("\n" after each), as plain mode would show it.
  std::string Output() const { return frontend_.Output(); }
  // Rows 1 to the cursor's row, joined by "|": what handlers printed on a screen that
  // never scrolled.
  std::string Printed() const {
    std::string rows;
    for (int r = 1; r <= screen_.cursor_row(); ++r) {
      if (r > 1) rows += "|";
      rows += screen_.RowText(r);
    }
    return rows;
  }

  // Writes aventura.i, one item per line, and opens it as file 1 from its start.
  void Script(const std::vector<std::string>& items) {
    std::string bytes;
    for (const std::string& item : items) bytes += item + "\r\n";
    Write("aventura.i", bytes);
    files_.Close(1);
    files_.Open(1, "aventura.i", FileMode::kInput);
    game_.reader.file_number = 1;
    game_.reader.file_name = "aventura.i";
    game_.reader.CurrentItem.clear();
  }
  Text NextItem() { return ReadTextItem(game_); }
  // The label a handler jumped to, or the empty text when it did not jump.
  Text JumpedTo() const { return game_.reader.CurrentItem; }
  // The player's line, as the prompt leaves it for the script.
  void Line(const Text& typed) { game_.input.Set(typed); }

  // Locations "L1".."L3" in a row: 1 <-east/west-> 2 <-east/west-> 3, 1 north of 3.
  // Objects: 1 "llave" (class 1, takeable, in 1), 2 "mesa" (class 0, fixed, in 1),
  // 3 "moneda" (class 4, takeable, carried). Messages are "<MSJk.j>".
  void BuildWorld() {
    WorldModel& w = game_.world;
    w.location_count = kLocations;
    w.object_count = kObjects;
    w.counts_read = true;
    w.LocationTable.Create(1, kLocations + 2, Text());
    for (int i = 1; i <= kLocations; ++i) w.LocationTable.at(i) = "L" + std::to_string(i);
    for (auto& exits : w.ExitTables) exits.Create(1, kLocations, 0);
    w.ExitTables[kEast].at(1) = 2;
    w.ExitTables[kWest].at(2) = 1;
    w.ExitTables[kEast].at(2) = 3;
    w.ExitTables[kWest].at(3) = 2;
    w.ExitTables[kNorth].at(3) = 1;
    w.ObjectTable.Create(1, kObjects, ObjectRow{});
    w.ObjectNames.Create(1, kObjects, Text());
    w.ObjectDescriptions.Create(1, kObjects, Text());
    SetObject(1, "llave", 1, 1, 1, "Una llave de hierro.");
    SetObject(2, "mesa", 0, 1, 0, "Una mesa vieja.");
    SetObject(3, "moneda", 4, w.CarriedPlace(), 1, "Una moneda de oro.");
    w.NounTable.Create(1, 1, VocabularyRow{"      ", "      ", "      ", "      "});
    w.VerbTable.Create(1, 1, VocabularyRow{"    ", "    ", "    ", "    "});
    w.GeneralIntTable.Create(1, 16381, 0);
    w.GeneralTextTable.Create(1, 256, Text());
    w.MaskTable.Create(1, 4, MaskRow{});
    for (int k = 0; k < 15; ++k) {
      for (int j = 1; j <= kMessageTextCounts[k]; ++j) {
        w.Message(k, j) = "<MSJ" + std::to_string(k) +
                          (kMessageTextCounts[k] > 1 ? "." + std::to_string(j) : "") + ">";
      }
    }
    SetCommandWords({"SALIDAS", "NORTE",      "N",   "SUR",       "S",      "ESTE",   "E",
                     "OESTE",   "O",          "FIN", "ACABAR",    "COGER ", "COGE ",  "DEJAR ",
                     "DEJA ",   "INVENTARIO", "I",   "GRABAR",    "SALVAR", "CARGAR", "RECUPERAR",
                     "MIRAR",   "M",          "VER", "EXAMINAR ", "EX ",    "MIRA "});
    w.CurrentLocation = 1;
    w.CurrentObject = kObjects + 1;
  }

  void SetObject(int i, const Text& name, Number object_class, Number place, Number takeable,
                 const Text& description) {
    WorldModel& w = game_.world;
    w.ObjectTable.at(i) = ObjectRow{object_class, place, takeable, 0, 0, 0};
    w.ObjectNames.at(i) = name;
    w.ObjectDescriptions.at(i) = description;
  }

  void SetCommandWords(std::initializer_list<const char*> words) {
    int i = 0;
    for (const char* word : words) game_.world.CommandWords[i++] = word;
  }

  // A vocabulary row's four synonyms, padded to the table's width as base.i gives them.
  void SetNouns(int row, std::initializer_list<const char*> words) {
    SetWords(game_.world.NounTable.at(row), words, 6);
  }
  void SetVerbs(int row, std::initializer_list<const char*> words) {
    SetWords(game_.world.VerbTable.at(row), words, 4);
  }

  // `rows` empty mask rows, and MaskCount back to 0.
  void SetMaskRows(int rows) {
    game_.world.MaskTable.Create(1, rows, MaskRow{});
    game_.world.MaskCount = 0;
  }
  // A row as ASIGNA leaves it ("1" text, "0" number).
  void SetMask(int row, const Text& name, const Text& element, bool text) {
    game_.world.MaskTable.at(row) = MaskRow{name, element, text ? "1" : "0"};
  }

 private:
  static void SetWords(VocabularyRow& row, std::initializer_list<const char*> words,
                       std::size_t width) {
    std::size_t c = 0;
    for (const char* word : words) row[c++] = FixedWidth(word, width);
  }

  ScratchFolder folder_;
  Screen screen_;
  TestFrontend frontend_;
  FileTable files_;
  SetClock clock_;
  Game game_;
};

// The fixture as a GoogleTest fixture.
class GameTest : public ::testing::Test, protected GameFixture {};

}  // namespace candil::testing
