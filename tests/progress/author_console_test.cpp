/*
 * Types lines of the author's console into a small scripted game and checks the world it ends
 * with, the notices shown and the change records handed to a hook. PlayAsAuthor wires a
 * ProgressKeeper into a fixture, queues the lines, plays until they run out and copies the results
 * into an AuthorRun that the tests inspect. The script's count in PILA.G 1 tells turns of the game
 * from changes made by the console: a game turn adds 1, a console line adds nothing. One test
 * skips the game and compares two sets of world facts directly.
 */
#include "progress/author_console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "progress/progress_keeper.h"
#include "support/game_fixture.h"
#include "turn/turn_loop.h"

namespace candil {
namespace {

using testing::GameFixture;
using testing::Lines;

// The first pass names three cells with masks; every pass after it counts in VECES
// (PILA.G 1), so that a turn played twice shows in the count.
const std::string kScript = Lines({"SI=,PILA.ACN,0,0,INICIO", "VALOR.N,+VECES,1", "xFINALIZAx",
                                   ".INICIO.", "ASIGNA,VECES,1,numero", "ASIGNA,NOMBRE,2,texto",
                                   "ASIGNA,PUNTOS,4,numero", "xFINALIZAx"});

// Holds copies, because the fixture and the keeper that produced them are gone once PlayAsAuthor
// returns.
struct AuthorRun {
  std::string output;
  std::vector<std::string> notices;
  std::vector<StateChanges> changes;  // as the hook was told them, one per prompt after the first
  int screens_taken_back = 0;
  WorldModel world;  // as the game ended
};

// The order of the locals matters: run is declared before keeper, so the hook's reference to it
// stays valid for as long as the keeper lives, and the fixture outlives both.
AuthorRun PlayAsAuthor(const std::vector<std::string>& lines, bool author = true) {
  GameFixture g;
  g.Write("aventura.i", kScript);
  ProgressSettings settings;
  settings.identity = "test game";
  settings.author = author;
  settings.show_place = ShowLocationAndPrompt;
  AuthorRun run;
  ProgressKeeper keeper(settings);
  // Set before PlayGame, so that the change of the first turn is recorded too.
  keeper.AfterEveryChange([&](const StateChanges& c) { run.changes.push_back(c); });
  g.game().prompt_reader = &keeper;
  // The whole input is queued first; the game ends at the prompt that finds no line left.
  for (const std::string& line : lines) g.keys().TypeLine(line);
  PlayGame(g.game());
  run.output = g.Output();
  run.notices = g.keys().notices();
  run.screens_taken_back = g.keys().screens_taken_back();
  run.world = g.world();
  return run;
}

// Matches a part of a notice, so an expectation can quote only the words that matter. It does not
// tell which line of the run gave the notice.
bool Told(const AuthorRun& run, const std::string& text) {
  return std::any_of(run.notices.begin(), run.notices.end(),
                     [&](const std::string& n) { return n.find(text) != std::string::npos; });
}

// The table also fixes how targets are named: a register is found in either case (pila.g), a mask
// stands for its cell (PUNTOS is PILA.G 4), a text value may hold spaces, and /mover takes an
// object by name or by number.
TEST(AuthorConsoleTest, EachChangeIsMadeAndTakenBackAsATurnOfItsOwn) {
  const struct {
    const char* line;
    // Must be false in the starting world, because the run that ends with /deshacer expects it to
    // be false again.
    std::function<bool(const WorldModel&)> changed;
  } cases[] = {
      {"/ir 3", [](const WorldModel& w) { return w.CurrentLocation == 3; }},
      {"/poner PILA.G 3 7", [](const WorldModel& w) { return w.GeneralIntTable.at(3) == 7; }},
      {"/poner pila.g 3 -2", [](const WorldModel& w) { return w.GeneralIntTable.at(3) == -2; }},
      {"/poner PUNTOS 42", [](const WorldModel& w) { return w.GeneralIntTable.at(4) == 42; }},
      {"/poner NOMBRE dos palabras",
       [](const WorldModel& w) { return w.GeneralTextTable.at(2) == "dos palabras"; }},
      {"/poner PILA.GT 9 hola",
       [](const WorldModel& w) { return w.GeneralTextTable.at(9) == "hola"; }},
      {"/poner PILA.N2 1 0", [](const WorldModel& w) { return w.ObjectTable.at(1)[2] == 0; }},
      {"/poner PILA.SN 1 2", [](const WorldModel& w) { return w.ExitTables[kNorth].at(1) == 2; }},
      {"/poner PILA.ACN 50", [](const WorldModel& w) { return w.ActionCounter == 50; }},
      {"/mover llave 2", [](const WorldModel& w) { return w.ObjectTable.at(1)[1] == 2; }},
      {"/mover 2 5", [](const WorldModel& w) { return w.ObjectTable.at(2)[1] == 5; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const AuthorRun changed = PlayAsAuthor({c.line});
    EXPECT_TRUE(c.changed(changed.world));
    EXPECT_TRUE(changed.notices.size() == 1) << "the change is shown";
    // The first pass jumps to INICIO before it reaches the line that counts, so the count stays 0
    // until a line is played by the game.
    EXPECT_EQ(changed.world.GeneralIntTable.at(1), 0) << "no turn of the game's was played";
    // A second game from the start, not a continuation of the first: the same line, then the undo.
    const AuthorRun undone = PlayAsAuthor({c.line, "/deshacer"});
    EXPECT_FALSE(c.changed(undone.world));
    EXPECT_TRUE(Told(undone, "Turn taken back."));
  }
}

// Several cases sit just past a limit. The game has three places, so /ir 4 is the first one
// refused; /mover takes 5 in the test above and refuses 6 here.
TEST(AuthorConsoleTest, AChangeThatCannotBeMadeIsSaidAndChangesNothing) {
  const struct {
    const char* line;
    const char* told;
  } cases[] = {
      {"/ir 4", "/ir takes a place from 1 to 3."},
      {"/ir", "/ir takes a place"},
      {"/ir dos", "/ir takes a place"},
      {"/poner PILA.G 3", "/poner takes"},
      {"/poner PILA.G 99999 1", "Subscript out of range"},
      {"/poner PILA.G 3 40000", "Overflow"},
      {"/poner PILA.N1 9 1", "Subscript out of range"},
      {"/poner puntos 1", "puntos is no register and no mask"},  // masks keep their case
      {"/mover cofre 1", "no object cofre"},
      {"/mover llave 6", "/mover takes"},
      {"/otravez", "no line to type again"},
  };
  // The world after the first pass alone, which already holds what the script set up, is what
  // every refused line must leave behind.
  const AuthorRun untouched = PlayAsAuthor({});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The /deshacer is the probe: had the refused line made a turn, the undo would take it back
    // instead of saying that there is nothing to undo.
    const AuthorRun run = PlayAsAuthor({c.line, "/deshacer"});
    EXPECT_TRUE(Told(run, c.told));
    EXPECT_TRUE(Told(run, "There is nothing to undo.")) << "no turn was made";
    EXPECT_EQ(run.screens_taken_back, 0);
    EXPECT_TRUE(run.world.GeneralIntTable.entries() == untouched.world.GeneralIntTable.entries());
    EXPECT_TRUE(run.world.ObjectTable.entries() == untouched.world.ObjectTable.entries());
  }
}

TEST(AuthorConsoleTest, WhatEachTurnChangedIsToldAndShown) {
  // "e" is the built-in east (1 to 2); the pass counts in PILA.G 1; the console's
  // changes are turns of their own; undo is a change too.
  const AuthorRun run =
      PlayAsAuthor({"e", "/estado", "/poner PUNTOS 5", "/mover moneda 3", "/deshacer", "/estado"});
  // Six lines but four records: the move, /poner, /mover and the undo. The two /estado lines only
  // show, so they add none.
  ASSERT_EQ(run.changes.size(), 4u);
  const StateChanges& moved = run.changes[0];
  EXPECT_EQ(moved.location_from, 1);
  EXPECT_EQ(moved.location_to, 2);
  // Exactly one register: the turn's own count is the only cell that may differ.
  ASSERT_EQ(moved.registers.size(), 1u);
  EXPECT_EQ(moved.registers[0].name, "PILA.G");
  EXPECT_EQ(moved.registers[0].index, 1);
  EXPECT_EQ(moved.registers[0].number_to, 1);
  EXPECT_EQ(moved.registers[0].mask, "VECES");

  const StateChanges& set = run.changes[1];
  // Equal ends mean that the place did not change; the record has both fields either way.
  EXPECT_EQ(set.location_from, set.location_to);
  ASSERT_EQ(set.registers.size(), 1u);
  EXPECT_EQ(set.registers[0].index, 4);
  EXPECT_EQ(set.registers[0].mask, "PUNTOS");
  EXPECT_EQ(set.registers[0].number_to, 5);

  const StateChanges& carried = run.changes[2];
  ASSERT_EQ(carried.objects.size(), 1u);
  EXPECT_EQ(carried.objects[0].name, "moneda");
  EXPECT_EQ(carried.objects[0].from, 4) << "carried: the location count + 1";
  EXPECT_EQ(carried.objects[0].to, 3);

  // The undo is told as the reverse of the move before it, 3 to 4, and not as an empty record.
  ASSERT_EQ(run.changes[3].objects.size(), 1u);
  EXPECT_EQ(run.changes[3].objects[0].to, 4) << "undo put it back";

  EXPECT_TRUE(Told(run, "place: 1 -> 2"));
  EXPECT_TRUE(Told(run, "PILA.G 1 (VECES): 0 -> 1"));
  EXPECT_TRUE(Told(run, "PILA.G 4 (PUNTOS): 0 -> 5"));
  EXPECT_TRUE(Told(run, "object 3 (moneda): place 3 -> 4"));
}

// Works on ChangesBetween alone, with no keeper and no turn, so the world is edited by hand
// between two calls of FactsOf.
TEST(AuthorConsoleTest, TheMasksOfAPassAreChanges) {
  WorldFacts before;
  GameFixture g;
  // The table is created before the first facts are taken, so that only the filled row counts as a
  // change.
  g.world().MaskTable.Create(1, 2, MaskRow{});
  before = FactsOf(g.world());
  // The row ties the name NOMBRE to cell 2, and its last field, "1", is expected to come out as a
  // text mask. The count below goes up with it, as the row is now in use.
  g.world().MaskTable.at(1) = MaskRow{"NOMBRE", "2", "1"};
  g.world().MaskCount = 1;
  g.world().GeneralTextTable.at(2) = "Ana";
  const StateChanges changes = ChangesBetween(before, FactsOf(g.world()));
  ASSERT_EQ(changes.masks.size(), 1u);
  EXPECT_EQ(changes.masks[0].name, "NOMBRE");
  EXPECT_TRUE(changes.masks[0].text);
  ASSERT_EQ(changes.registers.size(), 1u);
  EXPECT_EQ(changes.registers[0].name, "PILA.GT");
  // The mask did not exist in the earlier facts, so the name beside the changed cell has to come
  // from the later ones.
  EXPECT_EQ(changes.registers[0].mask, "NOMBRE");
  EXPECT_EQ(changes.registers[0].text_to, "Ana");
}

TEST(AuthorConsoleTest, TheLastLineIsPlayedAgainFromBeforeIt) {
  // The count after "hola" twice: one pass each; "/otravez" takes one back first.
  const AuthorRun again = PlayAsAuthor({"hola", "/otravez", "/otravez"});
  // "hola" counts to 1; each /otravez goes back to 0 and plays the line again to 1. Without the
  // step back the count would end at 3.
  EXPECT_EQ(again.world.GeneralIntTable.at(1), 1);
  EXPECT_TRUE(again.notices.empty());
  // After a change of the console's there is no line to play again: the change stays.
  const AuthorRun after_change = PlayAsAuthor({"hola", "/poner PILA.G 9 1", "/otravez"});
  EXPECT_TRUE(Told(after_change, "no line to type again"));
  EXPECT_EQ(after_change.world.GeneralIntTable.at(9), 1);
  // Still 1: the refused /otravez neither took "hola" back nor played it a second time.
  EXPECT_EQ(after_change.world.GeneralIntTable.at(1), 1);
}

// The same words typed without the author setting are ordinary input, so none of them may reach
// the console.
TEST(AuthorConsoleTest, WithoutTheAuthorTheLinesGoToTheGame) {
  const AuthorRun run = PlayAsAuthor({"/ir 3", "/poner PILA.G 3 7", "/estado", "/otravez"},
                                     /*author=*/false);
  EXPECT_TRUE(run.notices.empty());
  // The hook is attached here as well, and four turns change the count, yet it is told nothing
  // without the author setting.
  EXPECT_TRUE(run.changes.empty());
  EXPECT_EQ(run.world.GeneralIntTable.at(1), 4) << "each line was a turn of the game's";
  EXPECT_EQ(run.world.CurrentLocation, 1);
  EXPECT_EQ(run.world.GeneralIntTable.at(3), 0);
  for (const char* line : {"/ir 3", "/poner PILA.G 3 7", "/estado", "/otravez"}) {
    EXPECT_NE(run.output.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace candil
