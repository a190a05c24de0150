/*
 * Calls the verbs directly on a fresh fixture, without the script or the turn loop, and checks the
 * printed text, the world and, for verbs that can end a turn early, the returned VerbEnd. The
 * object verbs find their object through ObjectWord in the world, so the tests set it before the
 * call. Field 1 of an object's row is its place; 4, one more than the last of the three locations,
 * means carried. The fixture starts in location 1 with llave and mesa there and moneda carried.
 */
#include "turn/verbs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace candil {
namespace {

using testing::GameFixture;

const char* EndName(VerbEnd end) { return end == VerbEnd::kReturn ? "return" : "prompt"; }

struct MoveCase {
  const char* name;
  Number from;
  Direction direction;
  Number mode;
  Number exit;  // written into the exit table first; 0 keeps the fixture's map
  const char* end;
  Number to;
  std::string output;
};

TEST(MoveByTest, FollowsTheExitOrRefusesWithMsj4) {
  const std::vector<MoveCase> cases = {
      {"no exit", 1, kNorth, 1, 0, "prompt", 1, "<MSJ4>\n"},
      {"no exit, mode 2", 1, kNorth, 2, 0, "prompt", 1, "<MSJ4>\n"},
      {"an exit, mode 1", 1, kEast, 1, 0, "return", 2, ""},
      {"an exit, mode 2", 1, kEast, 2, 0, "prompt", 2, ""},
      {"west from 3", 3, kWest, 1, 0, "return", 2, ""},
      {"a negative exit", 1, kSouth, 1, -1, "prompt", 1, "<MSJ4>\n"},
      {"a fractional exit", 1, kSouth, 1, 2.5f, "prompt", 1, "<MSJ4>\n"},
      {"an exit beyond the map", 1, kSouth, 1, 4, "prompt", 1, "<MSJ4>\n"},
      {"the last location", 1, kSouth, 1, 3, "return", 3, ""},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture g;
    WorldModel& w = g.world();
    w.CurrentLocation = c.from;
    // The exit is written for location 1, so a case that sets one has to start there. Locations
    // run from 1 to 3: 3 is the last good target, while 4, -1 and 2.5 are refused like no exit at
    // all.
    if (c.exit != 0) w.ExitTables[c.direction].at(1) = c.exit;
    // This relies on the move entries following kActNorte in the order of Direction.
    w.ActivationMode[kActNorte + static_cast<int>(c.direction)] = c.mode;
    // A refused move ends at the prompt even at mode 1; a move that succeeds does so only at mode
    // 2.
    EXPECT_STREQ(EndName(MoveBy(g.game(), c.direction)), c.end);
    EXPECT_EQ(w.CurrentLocation, c.to);
    EXPECT_EQ(w.TurnOutcome, 2);
    EXPECT_EQ(g.Output(), c.output);
  }
}

struct ObjectVerbCase {
  const char* name;
  VerbEnd (*verb)(Game&);
  Text object_word;
  std::function<void(GameFixture&)> setup;
  std::string output;
  // The object the verb stopped at, or 4 when it passed all three without a match.
  Number current_object;
  // The places of objects 1..3 afterwards (the fixture: 1, 1, carried = 4).
  std::array<Number, 3> places;
};

TEST(ObjectVerbTest, PrintTheirMessagesAndMoveTheObject) {
  auto none = [](GameFixture&) {};
  // The class picks the ending of the text: llave, class 1, gets MSJ10.3, the second mesa, class
  // 7, gets MSJ10.5, and class 9 gets none. Names match without regard to case. Take passes over
  // fixed objects, so with a single mesa it runs to the end and gives MSJ1.
  const std::vector<ObjectVerbCase> cases = {
      {"take a takeable object here",
       TakeObject,
       "LLAVE",
       none,
       "<MSJ10.1><MSJ10.3>.\n",
       1,
       {4, 1, 4}},
      {"take a fixed object", TakeObject, "MESA", none, "<MSJ1>\n", 4, {1, 1, 4}},
      {"take what is carried", TakeObject, "MONEDA", none, "<MSJ3>\n", 3, {1, 1, 4}},
      {"take a name no object has", TakeObject, "NADA", none, "<MSJ1>\n", 4, {1, 1, 4}},
      {"the first takeable of a name decides",
       TakeObject,
       "LLAVE",
       [](GameFixture& g) {
         // The first llave is sent to location 2 and a second one lies here. Take still stops at
         // object 1, says MSJ3 and leaves the second where it is.
         g.world().ObjectTable.at(1)[1] = 2;
         g.SetObject(2, "Llave", 5, 1, 1, "Otra llave.");
       },
       "<MSJ3>\n",
       1,
       {2, 1, 4}},
      {"a fixed object of the same name is passed over",
       TakeObject,
       "MESA",
       [](GameFixture& g) { g.SetObject(3, "mesa", 7, 1, 1, "Otra mesa."); },
       "<MSJ10.1><MSJ10.5>.\n",
       3,
       {1, 1, 4}},
      {"a class outside 0..7 has no class text",
       TakeObject,
       "LLAVE",
       [](GameFixture& g) { g.world().ObjectTable.at(1)[0] = 9; },
       "<MSJ10.1>.\n",
       1,
       {4, 1, 4}},
      {"drop what is carried", DropObject, "MONEDA", none, "<MSJ11><MSJ10.4>.\n", 3, {1, 1, 1}},
      {"drop what is not carried", DropObject, "LLAVE", none, "<MSJ0>\n", 4, {1, 1, 4}},
      {"drop a fixed object that is carried",
       DropObject,
       "MESA",
       [](GameFixture& g) { g.world().ObjectTable.at(2)[1] = 4; },
       "<MSJ11><MSJ10.2>.\n",
       2,
       {1, 1, 4}},
      {"examine an object here", ExamineObject, "MESA", none, "Una mesa vieja.\n", 2, {1, 1, 4}},
      {"examine what is carried",
       ExamineObject,
       "MONEDA",
       none,
       "Una moneda de oro.\n",
       3,
       {1, 1, 4}},
      {"examine an object elsewhere",
       ExamineObject,
       "LLAVE",
       [](GameFixture& g) { g.world().CurrentLocation = 2; },
       "<MSJ3>\n",
       4,
       {1, 1, 4}},
  };
  for (const ObjectVerbCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameFixture g;
    c.setup(g);
    g.world().ObjectWord = c.object_word;
    // Refusals return kReturn as well, unlike a refused move.
    EXPECT_EQ(c.verb(g.game()), VerbEnd::kReturn);
    EXPECT_EQ(g.Output(), c.output);
    EXPECT_EQ(g.world().TurnOutcome, 1);
    EXPECT_EQ(g.world().CurrentObject, c.current_object);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(g.world().ObjectTable.at(i)[1], c.places[i - 1]) << i;
  }
}

TEST(ObjectVerbTest, ModeTwoEndsTheTurnAtThePrompt) {
  struct Gate {
    VerbEnd (*verb)(Game&);
    Activation entry;
    Text word;
  };
  // No object is called X, so the drop finds nothing; mode 2 ends the turn at the prompt in that
  // case too.
  for (const Gate& gate : {Gate{TakeObject, kActCoger, "LLAVE"}, Gate{DropObject, kActDejar, "X"},
                           Gate{ExamineObject, kActExaminar, "MESA"}}) {
    GameFixture g;
    g.world().ActivationMode[gate.entry] = 2;
    g.world().ObjectWord = gate.word;
    EXPECT_EQ(gate.verb(g.game()), VerbEnd::kPromptEntry);
  }
  GameFixture g;
  g.world().ActivationMode[kActSalidas] = 2;
  EXPECT_EQ(ListExits(g.game()), VerbEnd::kPromptEntry);
}

TEST(InventoryTest, ListsWhatIsCarriedWithArticles) {
  GameFixture g;
  g.world().ObjectTable.at(1)[1] = 4;  // llave, class 1
  // Class 1 takes article MSJ12.2 and class 4 takes MSJ12.5, one above the class; class 8 has no
  // article, and the name then stands without a leading blank.
  g.world().ObjectTable.at(2)[0] = 8;  // mesa: a class without an article
  g.world().ObjectTable.at(2)[1] = 4;
  ShowInventory(g.game());
  EXPECT_EQ(g.Output(), "<MSJ14.1>\n<MSJ12.2> llave\nmesa\n<MSJ12.5> moneda\n");
  EXPECT_EQ(g.world().CurrentObject, 4);
  EXPECT_EQ(g.world().TurnOutcome, 1);
}

TEST(InventoryTest, SaysWhenNothingIsCarried) {
  GameFixture g;
  g.world().ObjectTable.at(3)[1] = 2;
  ShowInventory(g.game());
  EXPECT_EQ(g.Output(), "<MSJ14.1>\n<MSJ14.2>\n");
  EXPECT_EQ(g.world().CurrentObject, 3);  // one short, as the old walk left it
}

TEST(ListExitsTest, NamesTheOpenDirectionsInOrder) {
  const std::vector<std::pair<Number, std::string>> cases = {
      {1, "<MSJ7><MSJ13.3>.\n"},
      {2, "<MSJ7><MSJ13.3><MSJ13.4>.\n"},
      {3, "<MSJ7><MSJ13.1><MSJ13.4>.\n"},
  };
  for (const auto& [location, output] : cases) {
    GameFixture g;
    g.world().CurrentLocation = location;
    EXPECT_EQ(ListExits(g.game()), VerbEnd::kReturn);
    EXPECT_EQ(g.Output(), output);
  }
  GameFixture closed;
  // This closes every direction at location 1, where the fixture starts. The opening text and the
  // full stop are printed all the same.
  for (auto& exits : closed.world().ExitTables) exits.at(1) = 0;
  ListExits(closed.game());
  EXPECT_EQ(closed.Output(), "<MSJ7>.\n");
}

TEST(ShowVersionTest, PrintsThreeLines) {
  GameFixture g;
  ShowVersion(g.game());
  const std::string out = g.Output();
  EXPECT_EQ(out.rfind("Candil ", 0), 0u) << out;
  EXPECT_NE(out.find("\nVersión del 10 de abril del 2000\n"), std::string::npos) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;
}

}  // namespace
}  // namespace candil
