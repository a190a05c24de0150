/*
 * Checks that a snapshot of a running game holds its state, that restoring it brings that state
 * back, and that a snapshot built on an earlier one shares what did not change. States are
 * compared as the joined bytes of their chunks. One table of single changes drives the first two
 * tests, with a fresh game for each change. The other tests cover open files, the refusal of bad
 * bytes, the memory used by the undo ring and the words that name a place.
 */
#include "progress/snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "progress/undo_ring.h"
#include "support/game_fixture.h"

namespace candil {
namespace {

using testing::GameFixture;

// Captures with no earlier snapshot to share from, so the result is a full reading of the state
// that does not depend on change marks. That makes it the reference an incremental snapshot is
// checked against.
std::string Bytes(Game& game) { return JoinChunks(CaptureSnapshot(game).chunks); }

struct Part {
  const char* name;
  // Must leave a fresh game in a different state, or the first test's ASSERT_NE fails. The second
  // test runs it twice on one game, with a restore between, so it has to work again from a
  // restored state.
  std::function<void(GameFixture&)> change;
};

// One change to each part of the state that a snapshot must keep. A part missing from
// the snapshot shows as a change that the snapshot does not see or does not undo.
const std::vector<Part>& Parts() {
  static const std::vector<Part> parts = {
      {"an object's place", [](GameFixture& g) { g.world().ObjectTable.at(1)[1] = 3; }},
      {"an integer", [](GameFixture& g) { g.world().GeneralIntTable.at(16000) = -7; }},
      {"a general text", [](GameFixture& g) { g.world().GeneralTextTable.at(200) = "hola"; }},
      {"a mask row and the mask count",
       [](GameFixture& g) {
         g.world().MaskTable.at(1) = MaskRow{"PUNTOS", "3", "0"};
         g.world().MaskCount = 1;
       }},
      {"a location text", [](GameFixture& g) { g.world().LocationTable.at(5) = "fuera"; }},
      {"an exit", [](GameFixture& g) { g.world().ExitTables[kSouth].at(1) = 3; }},
      {"an object's name", [](GameFixture& g) { g.world().ObjectNames.at(2) = "silla"; }},
      {"a message", [](GameFixture& g) { g.world().Message(12, 3) = "LAS"; }},
      {"the title", [](GameFixture& g) { g.world().TitleLine.text = "Otra"; }},
      {"an activation mode", [](GameFixture& g) { g.world().ActivationMode[kActCoger] = 2; }},
      {"the action counter", [](GameFixture& g) { g.world().ActionCounter = 41; }},
      {"the current location", [](GameFixture& g) { g.world().CurrentLocation = 2.5f; }},
      {"the object word", [](GameFixture& g) { g.world().ObjectWord = "LLAVE"; }},
      {"the include stack", [](GameFixture& g) { g.game().reader.includes.Push("otro.i"); }},
      {"an argument slot", [](GameFixture& g) { g.game().args.ArgLabel2 = "SALTO"; }},
      {"a number slot", [](GameFixture& g) { g.game().args.ArgCount = 9; }},
      {"the player's line", [](GameFixture& g) { g.game().input.Set("coger la llave"); }},
      {"the random seed", [](GameFixture& g) { g.game().random_seed = 12345; }},
      {"VALOR.N's value", [](GameFixture& g) { g.game().number_assignment_value = 2; }},
      {"the data area", [](GameFixture& g) { g.game().memory.Write(65535, 9); }},
      {"the side flags", [](GameFixture& g) { g.game().SideOutputOpen = true; }},
      {"the screen's text",
       [](GameFixture& g) {
         g.screen().MoveCursor(3, 10);
         g.screen().Put("abc");
       }},
      {"the screen's colours", [](GameFixture& g) { g.screen().SetColours(14, 1); }},
      {"the palette", [](GameFixture& g) { g.screen().SetPaletteEntry(7, 1, 2, 3); }},
      {"the text window", [](GameFixture& g) { g.screen().SetTextWindow(14, 25); }},
      {"the graphics screen and its pixels",
       [](GameFixture& g) {
         g.screen().ShowGraphicsScreen();
         g.screen().pixels()[1234] = 77;
       }},
      {"text on the graphics screen, scrolled",
       [](GameFixture& g) {
         g.screen().ShowGraphicsScreen();
         // The cursor goes to row 24 first so that the new line scrolls the text instead of just
         // moving down.
         g.screen().MoveCursor(24, 1);
         g.screen().Put("abc");
         g.screen().NewLine();
       }},
      {"a pixel through the memory window",
       [](GameFixture& g) {
         g.screen().ShowGraphicsScreen();
         g.game().memory.ShowScreen(&g.screen());
         g.game().memory.Write(63999, 200);
       }},
      {"the memory window on the screen",
       [](GameFixture& g) {
         g.screen().ShowGraphicsScreen();
         g.game().memory.ShowScreen(&g.screen());
       }},
      {"an open input file",
       [](GameFixture& g) {
         g.Write("datos.txt", "\"uno\"\r\n\"dos\"\r\n");
         g.files().Open(2, "datos.txt", FileMode::kInput);
         // Seven bytes is the whole first line, quotes and CR LF included, so the position to keep
         // is not the start.
         g.files().Input(2).Seek(7);
       }},
  };
  return parts;
}

TEST(SnapshotTest, EveryPartOfTheStateIsKeptAndComesBack) {
  for (const Part& part : Parts()) {
    SCOPED_TRACE(part.name);
    GameFixture g;
    const Snapshot before = CaptureSnapshot(g.game());
    part.change(g);
    // Comes before the restore: if the snapshot missed the change, the bytes would be equal
    // already and the check after the restore would pass without proving anything.
    ASSERT_NE(Bytes(g.game()), JoinChunks(before.chunks)) << "the snapshot does not see it";
    RestoreSnapshot(g.game(), before);
    EXPECT_EQ(Bytes(g.game()), JoinChunks(before.chunks));
  }
}

// A snapshot taken after the last one copies only the parts marked as changed since: a
// change that does not mark its part would show here as a snapshot that missed it.
TEST(SnapshotTest, ASnapshotAfterTheLastOneIsTheWholeState) {
  for (const Part& part : Parts()) {
    SCOPED_TRACE(part.name);
    GameFixture g;
    const Snapshot first = CaptureSnapshot(g.game());
    const Snapshot unchanged = CaptureSnapshot(g.game(), &first);
    EXPECT_EQ(unchanged.chunks, first.chunks);  // every chunk shared, none copied
    part.change(g);
    const Snapshot after = CaptureSnapshot(g.game(), &unchanged);
    EXPECT_EQ(JoinChunks(after.chunks), Bytes(g.game()));
    // Taken back, then changed again from the restored state.
    RestoreSnapshot(g.game(), first);
    // The last snapshot taken still holds the change, so the restore itself must mark the parts it
    // writes. Otherwise chunks of `after` would be reused here and the change would reappear in
    // the bytes.
    const Snapshot restored = CaptureSnapshot(g.game(), &after);
    EXPECT_EQ(JoinChunks(restored.chunks), JoinChunks(first.chunks));
    part.change(g);
    EXPECT_EQ(JoinChunks(CaptureSnapshot(g.game(), &restored).chunks), Bytes(g.game()));
  }
}

TEST(SnapshotTest, AnOpenFileGoesOnWhereItWas) {
  GameFixture g;
  g.Write("datos.txt", "\"uno\"\r\n\"dos\"\r\n");
  g.Write("salida.txt", "");
  g.files().Open(2, "datos.txt", FileMode::kInput);
  g.files().Input(2).Seek(7);
  g.files().Open(3, "salida.txt", FileMode::kOutput);
  g.files().Write(3, "antes\r\n");
  const Snapshot snapshot = CaptureSnapshot(g.game());
  g.files().Write(3, "luego\r\n");
  // Both files are closed, so the restore has to open them again by itself: file 2 at byte 7, file
  // 3 for more writing without emptying it.
  g.files().CloseAll();

  RestoreSnapshot(g.game(), snapshot);
  ASSERT_TRUE(g.files().IsOpen(2));
  EXPECT_EQ(g.files().Input(2).Peek(), '"');
  EXPECT_EQ(g.files().Input(2).position(), 7u);
  // What the game wrote is never taken back: the file goes on at its end.
  g.files().Write(3, "otra\r\n");
  g.files().CloseAll();
  EXPECT_EQ(g.Read("salida.txt"), "antes\r\nluego\r\notra\r\n");
}

TEST(SnapshotTest, ABadSnapshotIsRefusedAndChangesNothing) {
  GameFixture other;
  other.world().ObjectTable.Create(1, 4, ObjectRow{});
  other.world().object_count = 4;
  const std::string foreign = Bytes(other.game());

  GameFixture g;
  const std::string good = Bytes(g.game());
  std::string flipped_length = good;
  flipped_length[0] = static_cast<char>(flipped_length[0] + 1);  // the location count
  // The offset used below comes to 105. The four bytes put there, low byte first, make a length of
  // 2147483647, far more than the bytes that follow, so the reader must compare it with what is
  // left before taking the text.
  std::string huge_text = good;
  // The object word's length, after the counts, flags and the 20 numbers before it.
  huge_text.replace(8 + 8 + 1 + 8 + 20 * 4, 4, "\xFF\xFF\xFF\x7F", 4);
  // The text window's rows, found as the bytes that change with them.
  auto window_with = [&](int top, int bottom) {
    GameFixture shaped;
    shaped.screen().SetTextWindow(top, bottom);
    return Bytes(shaped.game());
  };
  // Index of the first byte that differs from the fresh game's. With a fresh window of rows 1 to
  // 24, (2, 24) changes the top alone and (1, 23) the bottom alone, so each index points at the
  // byte to spoil.
  auto first_difference = [&](const std::string& a) {
    return static_cast<std::size_t>(
        std::mismatch(a.begin(), a.end(), good.begin(), good.end()).first - a.begin());
  };
  std::string window_from_zero = good, window_to_26 = good;
  window_from_zero[first_difference(window_with(2, 24))] = 0;
  window_to_26[first_difference(window_with(1, 23))] = 26;

  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"cut after a byte", good.substr(0, 1)},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"one byte short", good.substr(0, good.size() - 1)},
      {"a byte too many", good + "x"},
      {"another location count", flipped_length},
      {"a text longer than what is left", huge_text},
      {"a world with another object count", foreign},
      {"a text window from row 0", window_from_zero},
      {"a text window to row 26", window_to_26},
  };
  // Makes the running game differ from the snapshots built on `good`. A restore that wrote some
  // parts before finding the fault, as with the one cut a byte short, could put object 1 back and
  // show in the comparison below. The cases share this one game, so a change left by one would
  // show in the next too.
  g.world().ObjectTable.at(1)[1] = 2;  // the game being played, which must stay
  const std::string now = Bytes(g.game());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(RestoreSnapshot(g.game(), c.bytes), SnapshotDamaged);
    EXPECT_EQ(Bytes(g.game()), now);
  }
}

TEST(SnapshotTest, ConsecutiveSnapshotsShareWhatDidNotChange) {
  GameFixture g;
  UndoRing ring(100);
  ring.Push(CaptureSnapshot(g.game()));
  const std::size_t one = ring.MemoryBytes();
  for (int turn = 1; turn <= 150; ++turn) {
    g.world().GeneralIntTable.at(turn) = static_cast<int16_t>(turn);
    g.world().ActionCounter = static_cast<Number>(turn);
    g.screen().Put("x");
    // Current() is read before Push changes the ring, so each snapshot can share chunks with the
    // turn before it.
    ring.Push(CaptureSnapshot(g.game(), ring.Current()));
  }
  // 151 snapshots went in; the current one and the 100 before it stay, and the older ones are
  // dropped.
  EXPECT_EQ(ring.undo_steps(), 100u);
  // Each turn changed an integer, the counter and a screen row: a few small chunks.
  EXPECT_LT(ring.MemoryBytes(), one + 100 * 16 * 1024);
  EXPECT_GT(one, 100u * 1024);  // a whole snapshot is far more than a turn's change
}

// Six words are kept here, with the leading spaces dropped and the line break turned into one
// space. A location number with no text gives an empty string instead of an error.
TEST(SnapshotTest, LocationWordsAreTheFirstWordsOfThePlace) {
  GameFixture g;
  g.world().LocationTable.at(1) = "  Camino de la costa.\r\nSopla un viento furioso";
  EXPECT_EQ(LocationWords(g.game()), "Camino de la costa. Sopla un");
  g.world().CurrentLocation = 99;
  EXPECT_EQ(LocationWords(g.game()), "");
}

}  // namespace
}  // namespace candil
