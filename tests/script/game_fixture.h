#pragma once
// A whole game on the headless test front end, in a scratch game folder: a small world
// made in code (three locations, three objects, every message set to a short tag so
// that a transcript shows which one was printed), files written by the test, and the
// transcript of what was printed.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "console/screen.h"
#include "core/clock.h"
#include "core/files.h"
#include "core/text.h"
#include "frontends/test/test_frontend.h"
#include "script/game.h"

namespace candil::testing {

// Items joined into a script file, one a line, with the CR LF line ends of DOS.
inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

class GameFixture {
 public:
  static constexpr int kLocations = 3;
  static constexpr int kObjects = 3;

  GameFixture()
      : folder_(MakeFolder()),
        frontend_(screen_),
        files_(GameFolder(folder_)),
        clock_(MakeFixedClock(TimeOfDay{12, 0, 0, 0})),
        game_(screen_, frontend_, files_, *clock_) {
    BuildWorld();
  }
  ~GameFixture() {
    files_.CloseAll();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  GameFixture(const GameFixture&) = delete;
  GameFixture& operator=(const GameFixture&) = delete;

  Game& game() { return game_; }
  WorldModel& world() { return game_.world; }
  TestFrontend& keys() { return frontend_; }
  FileTable& files() { return files_; }
  Screen& screen() { return screen_; }
  const std::filesystem::path& folder() const { return folder_; }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream out(folder_ / name, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }

  // What was printed, row by row ("\n" after each), as plain mode would show it.
  std::string Output() const { return frontend_.Output(); }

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

 private:
  static std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "candil-turn-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return std::filesystem::path(pattern);
  }

  std::filesystem::path folder_;
  Screen screen_;
  TestFrontend frontend_;
  FileTable files_;
  std::unique_ptr<Clock> clock_;
  Game game_;
};

}  // namespace candil::testing
