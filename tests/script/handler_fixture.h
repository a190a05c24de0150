#pragma once
// A Game built directly for calling command handlers: a small world, a headless front
// end with a queue of keys, a fixed clock, and a script file in a fresh folder that is
// open as file 1 (aventura.i), as the interpreter loop leaves it for a handler.

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/frontend.h"
#include "console/screen.h"
#include "core/clock.h"
#include "core/files.h"
#include "core/text.h"
#include "script/game.h"
#include "script/script_reader.h"

namespace candil::testing {

class KeyQueueFrontend : public Frontend {
 public:
  void Present(const Screen&) override {}
  std::optional<Key> WaitKey(const Screen& screen) override { return PollKey(screen); }
  std::optional<Key> PollKey(const Screen&) override {
    if (keys.empty()) return std::nullopt;
    Key key = keys.front();
    keys.pop_front();
    return key;
  }
  void Beep() override {}
  bool Interactive() const override { return false; }

  std::deque<Key> keys;
};

class SetClock : public Clock {
 public:
  TimeOfDay Now() override { return time; }
  TimeOfDay time{12, 34, 56, 78};
};

class LineRecorder : public Tracer {
 public:
  void Line(const std::string& utf8_line) override { lines.push_back(utf8_line); }
  int CountContaining(const std::string& part) const {
    int count = 0;
    for (const std::string& line : lines) count += line.find(part) != std::string::npos;
    return count;
  }
  std::vector<std::string> lines;
};

inline std::filesystem::path FreshFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "candil-handlers-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  return std::filesystem::path(made);
}

// Five locations, four objects, three vocabulary rows of each kind, the default
// general tables and `mask_rows` empty mask rows.
class HandlerTest : public ::testing::Test {
 protected:
  static constexpr int kLocations = 5;
  static constexpr int kObjects = 4;

  HandlerTest()
      : folder_(FreshFolder()),
        files_(GameFolder(folder_)),
        game_(screen_, frontend_, files_, clock_) {
    BuildWorld(3);
  }
  ~HandlerTest() override {
    files_.CloseAll();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void BuildWorld(int mask_rows) {
    WorldModel& w = game_.world;
    w.location_count = kLocations;
    w.object_count = kObjects;
    w.counts_read = true;
    w.LocationTable.Create(1, kLocations + 2, Text());
    for (auto& exits : w.ExitTables) exits.Create(1, kLocations, 0);
    w.ObjectTable.Create(1, kObjects, ObjectRow{});
    w.ObjectNames.Create(1, kObjects, Text());
    w.ObjectDescriptions.Create(1, kObjects, Text());
    w.NounTable.Create(1, 4, VocabularyRow{"      ", "      ", "      ", "      "});
    w.VerbTable.Create(1, 3, VocabularyRow{"    ", "    ", "    ", "    "});
    w.GeneralIntTable.Create(1, 16381, 0);
    w.GeneralTextTable.Create(1, 256, Text());
    SetMaskRows(mask_rows);
    w.CurrentLocation = 2;
  }

  // R empty rows; MaskCount back to 0.
  void SetMaskRows(int rows) {
    game_.world.MaskTable.Create(1, rows, MaskRow{});
    game_.world.MaskCount = 0;
  }
  // A row as ASIGNA leaves it ("1" text, "0" number).
  void SetMask(int row, const Text& name, const Text& element, bool text) {
    game_.world.MaskTable.at(row) = MaskRow{name, element, text ? "1" : "0"};
  }

  void SetNouns(int row, std::initializer_list<const char*> words) {
    SetWords(game_.world.NounTable.at(row), words, 6);
  }
  void SetVerbs(int row, std::initializer_list<const char*> words) {
    SetWords(game_.world.VerbTable.at(row), words, 4);
  }

  // Writes aventura.i, one item per line (CR LF), and opens it as file 1.
  void Script(const std::vector<std::string>& items) {
    std::string bytes;
    for (const std::string& item : items) bytes += item + "\r\n";
    {
      std::ofstream out(folder_ / "aventura.i", std::ios::binary | std::ios::trunc);
      out << bytes;
    }
    files_.Close(1);
    files_.Open(1, "aventura.i", FileMode::kInput);
    game_.reader.file_number = 1;
    game_.reader.file_name = "aventura.i";
    game_.reader.CurrentItem.clear();
  }
  // The label a handler jumped to, or the empty text when it did not jump.
  Text JumpedTo() const { return game_.reader.CurrentItem; }
  Text NextItem() { return ReadTextItem(game_); }

  void Line(const Text& typed) { game_.input.Set(typed); }

  // Rows 1 to the cursor's row, joined by "|": what the handlers printed.
  std::string Printed() const {
    std::string rows;
    for (int r = 1; r <= screen_.cursor_row(); ++r) {
      if (r > 1) rows += "|";
      rows += screen_.RowText(r);
    }
    return rows;
  }

  std::filesystem::path folder_;
  Screen screen_;
  KeyQueueFrontend frontend_;
  SetClock clock_;
  FileTable files_;
  Game game_;

 private:
  static void SetWords(VocabularyRow& row, std::initializer_list<const char*> words,
                       std::size_t width) {
    std::size_t c = 0;
    for (const char* word : words) row[c++] = FixedWidth(word, width);
  }
};

}  // namespace candil::testing
