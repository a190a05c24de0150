/*
 * Saves and loads games through partida.i in a fixture's folder and compares the world, the file
 * and the printed text. The file is a flat run of numbers: the location, six fields for each
 * object, then 16381 integers; with the fixture's three objects that makes 1 + 18 + 16381 = 16400.
 * What SaveGame writes is read back through SplitLines, while SavedGame builds the input for
 * LoadGame and SavedGameFault. A load that fails must leave the world as it was.
 */
#include "turn/saved_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/field_reader.h"
#include "support/game_fixture.h"

namespace candil {
namespace {

using testing::GameFixture;

std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each round moves start past the CR LF just found, so after the loop it stands behind the last
  // one. A lone LF is not a line end and stays inside the line.
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "text after the last CR LF";
  return lines;
}

// A saved game as the old program wrote it, with `separator` between the numbers.
std::string SavedGame(Number location, const std::vector<ObjectRow>& objects,
                      const std::string& separator, int integers = 16381) {
  std::string bytes = TrimLeft(NumberText(location)) + separator;
  for (const ObjectRow& row : objects) {
    for (Number v : row) bytes += TrimLeft(NumberText(v)) + separator;
  }
  // The values cycle through -3 to 3, so a test can work out any entry: entry 5 holds 5 % 7 - 3 =
  // 2. A smaller count gives a file that is cut short.
  for (int k = 1; k <= integers; ++k) bytes += std::to_string(k % 7 - 3) + separator;
  return bytes;
}

TEST(SaveGameTest, WritesOneNumberALineInTheOldOrder) {
  GameFixture g;
  WorldModel& w = g.world();
  w.CurrentLocation = 7.5f;
  w.ObjectTable.at(2) = ObjectRow{0, 1, 0, -1, 0.25f, 1e7f};
  // The first and the last entry written, so a shift at either end of the table shows; 32767 is
  // also the largest 16-bit integer.
  w.GeneralIntTable.at(1) = -4;
  w.GeneralIntTable.at(16381) = 32767;
  SaveGame(g.game());
  EXPECT_EQ(w.TurnOutcome, 1);
  // One past the last of the three objects, where a loop over them ends.
  EXPECT_EQ(w.CurrentObject, 4);
  const std::vector<std::string> lines = SplitLines(g.Read("partida.i"));
  ASSERT_EQ(lines.size(), 1u + 6 * 3 + 16381);
  EXPECT_EQ(lines[0], "7.5");
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 7),
            (std::vector<std::string>{"1", "1", "1", "0", "0", "0"}));
  // Row 2 starts at index 1 + 6 = 7. A fraction loses the zero before its point, and 1e7 goes over
  // to exponent form.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.begin() + 13),
            (std::vector<std::string>{"0", "1", "0", "-1", ".25", "1E+07"}));
  // Index 0 is the location and 1 to 18 are the objects, so general entry k stands at 18 + k.
  EXPECT_EQ(lines[13 + 6], "-4");
  EXPECT_EQ(lines.back(), "32767");
  EXPECT_EQ(g.Output(), "");
}

TEST(SaveGameTest, SaveChangeLoadBringsTheGameBack) {
  GameFixture g;
  WorldModel& w = g.world();
  w.CurrentLocation = 2;
  w.GeneralIntTable.at(100) = 12;
  SaveGame(g.game());
  const WorldModel saved = w;

  w.CurrentLocation = 3;
  w.ObjectTable.at(1)[1] = 4;
  w.ObjectTable.at(3)[5] = 99;
  w.GeneralIntTable.at(100) = -1;
  w.LocationTable.at(1) = "cambiada";  // not part of the saved game
  ASSERT_TRUE(LoadGame(g.game()));
  EXPECT_EQ(w.CurrentLocation, 2);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(w.ObjectTable.at(i), saved.ObjectTable.at(i)) << i;
  EXPECT_EQ(w.GeneralIntTable.at(100), 12);
  EXPECT_EQ(w.LocationTable.at(1), "cambiada");
  EXPECT_EQ(w.CurrentObject, 4);
  EXPECT_FALSE(g.files().IsOpen(1));
  EXPECT_EQ(g.Output(), "");
}

TEST(LoadGameTest, ReadsFieldsNotLines) {
  const std::vector<ObjectRow> objects = {
      {1, 2, 1, 0, 0, 0}, {0, 3, 0, 0, 0, 0}, {4, 4, 1, 0.5f, -2, 0}};
  // A comma or a blank ends a number as well as CR LF does, and a comma with blanks around it
  // counts as one separator, not as an empty field.
  for (const std::string separator : {"\r\n", ",", " ", " , "}) {
    SCOPED_TRACE("separator \"" + separator + "\"");
    GameFixture g;
    g.Write("partida.i", SavedGame(3, objects, separator));
    ASSERT_TRUE(LoadGame(g.game()));
    EXPECT_EQ(g.world().CurrentLocation, 3);
    EXPECT_EQ(g.world().ObjectTable.at(3), objects[2]);
    EXPECT_EQ(g.world().GeneralIntTable.at(1), -2);
    EXPECT_EQ(g.world().GeneralIntTable.at(16381), 16381 % 7 - 3);
  }
}

struct BadSavedGame {
  const char* name;
  std::string bytes;  // empty: no file
  std::string message;
};

TEST(LoadGameTest, ABadSavedGameChangesNothing) {
  const std::vector<ObjectRow> objects(3, ObjectRow{2, 2, 2, 2, 2, 2});
  std::string overflow = SavedGame(2, objects, "\r\n");
  // Searching from size - 3 skips the final CR LF and finds the one before it, so only the last
  // number is replaced. 40000 is above 32767 and, being last, fails only once the other numbers
  // have gone by.
  overflow.replace(overflow.rfind("\r\n", overflow.size() - 3) + 2, std::string::npos, "40000\r\n");
  const std::vector<BadSavedGame> cases = {
      {"no saved game", "", "File not found\n"},
      {"cut short", SavedGame(2, objects, "\r\n", 100), "Input past end of file\n"},
      {"cut in the objects", "2\r\n1\r\n2\r\n", "Input past end of file\n"},
      {"an integer out of range", overflow, "Overflow\n"},
  };
  for (const BadSavedGame& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture g;
    if (!c.bytes.empty()) g.Write("partida.i", c.bytes);
    WorldModel& w = g.world();
    w.GeneralIntTable.at(5) = 77;
    const WorldModel before = w;
    EXPECT_FALSE(LoadGame(g.game()));
    EXPECT_EQ(g.Output(), c.message);
    EXPECT_EQ(w.CurrentLocation, before.CurrentLocation);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(w.ObjectTable.at(i), before.ObjectTable.at(i));
    // Had the file been copied in before the fault was found, entry 1 would be -2 and entry 5
    // would be 2.
    EXPECT_EQ(w.GeneralIntTable.at(1), 0);
    EXPECT_EQ(w.GeneralIntTable.at(5), 77);
    EXPECT_EQ(w.CurrentObject, before.CurrentObject);
    EXPECT_FALSE(g.files().IsOpen(1));
  }
}

TEST(SavedGameFaultTest, SaysWhatKeepsAFileFromLoadingAndChangesNothing) {
  const std::vector<ObjectRow> objects(3, ObjectRow{2, 2, 2, 2, 2, 2});
  const std::vector<ObjectRow> more_objects(5, ObjectRow{2, 2, 2, 2, 2, 2});
  std::string photo = "\xff\xd8\xff\xe0\x00\x10JFIF\x00";
  for (int i = 0; i < 4000; ++i) photo += "\x13\x88,\xc4\n\x7f\x01 \xfe";
  const struct {
    const char* name;
    std::string bytes;
    const char* fault;  // the start of what is said; "": it loads; null: any fault
  } cases[] = {
      {"lines", SavedGame(2, objects, "\r\n"), ""},
      {"commas", SavedGame(2, objects, ","), ""},
      {"an end-of-file mark", SavedGame(2, objects, "\r\n") + "\x1a", ""},
      {"cut short", SavedGame(2, objects, "\r\n", 100), "Input past end of file"},
      {"another game's, with more objects", SavedGame(2, more_objects, "\r\n"),
       "More follows the saved game, from line 16401"},
      {"a photo", photo, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture g;
    const WorldModel before = g.world();
    const std::string fault = SavedGameFault(g.world(), c.bytes);
    if (c.fault == nullptr) {
      EXPECT_NE(fault, "");
    } else if (*c.fault == '\0') {
      EXPECT_EQ(fault, "");
    } else {
      EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
    }
    EXPECT_EQ(g.world().ObjectTable.at(1), before.ObjectTable.at(1));
    EXPECT_EQ(g.Output(), "");
  }
}

TEST(SaveGameTest, AFailedSaveKeepsTheOldSavedGame) {
  GameFixture g;
  g.Write("partida.i", "el viejo\r\n");
  // The number the save would use is taken: the old runtime's "File already open".
  g.Write("otro.i", "x\r\n");
  g.files().Open(1, "otro.i", FileMode::kInput);
  SaveGame(g.game());
  EXPECT_EQ(g.Output(), "File already open\n");
  EXPECT_EQ(g.Read("partida.i"), "el viejo\r\n");
  EXPECT_FALSE(g.files().IsOpen(1));  // as after a save, every file is closed

  // A saved game that cannot be replaced (here a folder in its way) stays as it was.
  GameFixture blocked;
  std::filesystem::create_directory(blocked.folder() / "partida.i");
  // With a file inside, the folder is not empty and cannot simply be removed to make room.
  blocked.Write("partida.i/dentro", "x");
  SaveGame(blocked.game());
  EXPECT_NE(blocked.Output(), "");
  // The first line break is the last character, so exactly one line was printed. Empty output
  // would satisfy this too, as both sides wrap to the same value, which is why it is ruled out
  // first.
  EXPECT_EQ(blocked.Output().find('\n'), blocked.Output().size() - 1) << blocked.Output();
  EXPECT_TRUE(std::filesystem::is_directory(blocked.folder() / "partida.i"));
  EXPECT_EQ(blocked.world().TurnOutcome, 1);
}

TEST(SaveGameTest, TheGeneralTablePartAlwaysHas16381Entries) {
  GameFixture g;
  WorldModel& w = g.world();
  w.GeneralIntTable.Create(1, 5, 0);
  w.GeneralIntTable.at(5) = 9;
  SaveGame(g.game());
  const std::vector<std::string> lines = SplitLines(g.Read("partida.i"));
  ASSERT_EQ(lines.size(), 1u + 18 + 16381);
  EXPECT_EQ(lines[19 + 4], "9");
  EXPECT_EQ(lines[19 + 5], "0");  // beyond the table
  EXPECT_EQ(lines.back(), "0");

  // Loading fills what the table has and drops the rest.
  g.Write("partida.i", SavedGame(1, std::vector<ObjectRow>(3, ObjectRow{}), "\r\n"));
  ASSERT_TRUE(LoadGame(g.game()));
  EXPECT_EQ(w.GeneralIntTable.at(5), 5 % 7 - 3);

  // A larger table keeps its entries above 16381.
  GameFixture large;
  large.world().GeneralIntTable.Create(1, 20000, 0);
  large.world().GeneralIntTable.at(20000) = 5;
  large.Write("partida.i", SavedGame(1, std::vector<ObjectRow>(3, ObjectRow{}), "\r\n"));
  ASSERT_TRUE(LoadGame(large.game()));
  EXPECT_EQ(large.world().GeneralIntTable.at(20000), 5);
  SaveGame(large.game());
  EXPECT_EQ(SplitLines(large.Read("partida.i")).size(), 1u + 18 + 16381);
}

}  // namespace
}  // namespace candil
