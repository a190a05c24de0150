#include "progress/progress_keeper.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/whole_file.h"
#include "support/game_fixture.h"
#include "support/scratch_folder.h"
#include "turn/turn_loop.h"

namespace candil {
namespace {

namespace fs = std::filesystem;
using testing::GameFixture;
using testing::Lines;

// Every pass adds 1 to an integer and answers with a random draw, so that a turn that
// is undone must take back the counter and the seed for the next turns to print the same.
const std::string kScript = Lines({"VALOR.N,+PILA.G,1,1", "SI=,PILA.AZAR,2,1,UNO", "E,\"dos\"",
                                   "xFINALIZAx", ".UNO.", "E,\"uno\"", "xFINALIZAx"});

// A scratch folder for Candil's own files, gone at the end of the test; made by the
// keeper at its first write.
class CandilFolder {
 public:
  fs::path path() const { return scratch_.path() / "candil"; }

 private:
  testing::ScratchFolder scratch_;
};

ProgressSettings SettingsFor(const fs::path& folder) {
  ProgressSettings settings;
  settings.folder = folder;
  settings.identity = "test game";
  return settings;
}

struct Played {
  std::string output;
  std::string saved_game;  // partida.i
  Screen::Image screen;
  std::vector<std::string> notices;
  std::vector<std::string> questions;
  int screens_taken_back = 0;  // as the screen's listener was told
  // What a kill -9 at the last prompt would have left: the autosave and its journal.
  std::string killed_autosave;
  std::string killed_journal;
};

// Plays `lines` from the first pass (or, with `resume`, from the autosave) with a
// progress keeper on `folder`.
// `person` sets up who is there to answer questions.
Played Play(const std::vector<std::string>& lines, const fs::path& folder, bool resume = false,
            bool commands = true, ProgressSettings settings = {},
            const std::function<void(TestFrontend&)>& person = nullptr) {
  GameFixture g;
  if (person) person(g.keys());
  g.Write("aventura.i", kScript);
  settings.folder = folder;
  settings.identity = "test game";
  settings.commands = commands;
  Played run;
  {
    ProgressKeeper keeper(settings);
    g.game().prompt_reader = &keeper;
    for (const std::string& line : lines) g.keys().TypeLine(line);
    const bool resumed = resume && keeper.Resume(g.game());
    PlayGame(g.game(), resumed);
    run.killed_autosave = ReadWholeFile(AutosavePath(folder)).value_or("");
    run.killed_journal = ReadWholeFile(JournalPath(folder)).value_or("");
  }
  run.output = g.Output();
  run.saved_game = g.Read("partida.i");
  run.screen = g.screen().Capture();
  run.notices = g.keys().notices();
  run.questions = g.keys().questions();
  run.screens_taken_back = g.keys().screens_taken_back();
  return run;
}

bool SameScreen(const Screen::Image& a, const Screen::Image& b) {
  return a.cells == b.cells && a.cursor_row == b.cursor_row && a.cursor_column == b.cursor_column &&
         a.window_top == b.window_top;
}

bool Told(const Played& run, const std::string& text) {
  return std::any_of(run.notices.begin(), run.notices.end(),
                     [&](const std::string& n) { return n.find(text) != std::string::npos; });
}

TEST(ProgressKeeperTest, TakingTurnsBackLeavesTheStateOfNeverHavingPlayedThem) {
  const std::vector<std::string> straight = {"coger llave", "grabar", "hola", "hola", "grabar"};
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> same_as;
  } cases[] = {
      {"undo one turn",
       {"este", "/deshacer", "coger llave", "grabar", "hola", "hola", "grabar"},
       straight},
      {"undo two, then play",
       {"este", "hola", "/deshacer", "/UNDO", "coger llave", "grabar", "hola", "hola", "grabar"},
       straight},
      {"undo and redo",
       {"coger llave", "grabar", "hola", "/deshacer", "/rehacer", "hola", "grabar"},
       straight},
      {"a kept game restored",
       {"coger llave", "grabar", "/guardar uno", "este", "hola", "/cargar uno", "hola", "hola",
        "grabar"},
       straight},
      {"a restore undone and redone",
       {"coger llave", "grabar", "hola", "/guardar uno", "/deshacer", "/cargar uno", "/deshacer",
        "/rehacer", "hola", "grabar"},
       straight},
      // "/xyzzy" is no word of Candil's: a turn of the game's, as "hola" is.
      {"Candil's commands in between",
       {"/ayuda", "coger llave", "/partidas", "grabar", "/guardar a,b", "/xyzzy", "hola", "grabar"},
       {"coger llave", "grabar", "/xyzzy", "hola", "grabar"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CandilFolder folder, straight_folder;
    const Played played = Play(c.lines, folder.path());
    const Played expected = Play(c.same_as, straight_folder.path());
    EXPECT_TRUE(played.saved_game == expected.saved_game) << "partida.i differs";
    EXPECT_TRUE(SameScreen(played.screen, expected.screen));
  }
}

TEST(ProgressKeeperTest, EveryPromptTakenBackIsToldToTheListener) {
  CandilFolder folder;
  const Played run = Play({"este", "/deshacer", "/rehacer", "/guardar uno", "/partidas", "/ayuda",
                           "/cargar uno", "/rehacer"},
                          folder.path());
  EXPECT_EQ(run.screens_taken_back, 3) << "undo, redo and the load; not the rest";
  const Played resumed = Play({}, folder.path(), /*resume=*/true);
  EXPECT_EQ(resumed.screens_taken_back, 1);
}

TEST(ProgressKeeperTest, AnswersAreNoticesAndOtherLinesGoToTheGame) {
  CandilFolder folder;
  const Played run = Play(
      {"/deshacer", "/rehacer", "/guardar", "/cargar nada", "/partidas", "/xyzzy"}, folder.path());
  EXPECT_TRUE(Told(run, "There is nothing to undo."));
  EXPECT_TRUE(Told(run, "There is nothing to redo."));
  EXPECT_TRUE(Told(run, "A name is needed"));
  EXPECT_TRUE(Told(run, "No game is kept as nada."));
  EXPECT_TRUE(Told(run, "No games are kept yet"));
  EXPECT_EQ(run.screens_taken_back, 0) << "nothing was taken back";
  // Only the unknown word reached the game: one pass at start, one for it.
  EXPECT_NE(run.output.find("/xyzzy"), std::string::npos);
  EXPECT_EQ(run.output.find("/deshacer\nuno"), std::string::npos);

  const Played off = Play({"/deshacer"}, folder.path(), false, /*commands=*/false);
  EXPECT_TRUE(off.notices.empty());
  EXPECT_NE(off.output.find("/deshacer\n"), std::string::npos);
}

// F1 and /ayuda show one page over the screen where lines are edited on one, listing
// every command of the table; a stream of lines gets them as notices.
TEST(ProgressKeeperTest, TheHelpListsEveryCommandOfTheTable) {
  for (const bool on_a_screen : {true, false}) {
    SCOPED_TRACE(on_a_screen);
    CandilFolder folder;
    GameFixture g;
    g.Write("aventura.i", kScript);
    ProgressKeeper keeper(SettingsFor(folder.path()));
    g.game().prompt_reader = &keeper;
    g.keys().set_scrollback(on_a_screen);
    g.keys().set_whole_lines(!on_a_screen);
    if (on_a_screen) g.keys().PressExtended(keys::kF1).Type("x");
    g.keys().TypeLine("/ayuda");
    if (on_a_screen) g.keys().Type("x");
    PlayGame(g.game(), false);
    std::string shown;
    if (on_a_screen) {
      ASSERT_TRUE(g.keys().last_view().has_value());
      for (int row = 1; row <= Screen::kRows; ++row) {
        shown += g.keys().last_view()->RowText(row) + "\n";
      }
      EXPECT_TRUE(g.keys().notices().empty());
      EXPECT_NE(shown.find("F1"), std::string::npos);
    } else {
      for (const std::string& notice : g.keys().notices()) shown += notice + "\n";
    }
    for (const MetaCommandWords& entry : MetaCommandTable()) {
      const std::string words = std::string("/") + entry.spanish + " (/" + entry.english + ")";
      // The author's console's commands only with --author.
      EXPECT_EQ(shown.find(words) != std::string::npos, !entry.author) << words << " in:\n"
                                                                       << shown;
    }
  }
}

TEST(ProgressKeeperTest, ARunCutOffGoesOnFromItsAutosave) {
  CandilFolder whole, cut;
  const Played expected = Play({"coger llave", "hola", "este", "grabar"}, whole.path());
  Play({"coger llave", "hola", "este"}, cut.path());  // the input ends at the prompt
  ASSERT_TRUE(fs::exists(AutosavePath(cut.path())));
  const Played resumed = Play({"grabar"}, cut.path(), /*resume=*/true);
  EXPECT_TRUE(resumed.saved_game == expected.saved_game) << "partida.i differs";
  EXPECT_TRUE(SameScreen(resumed.screen, expected.screen));
  // Straight to the line read: no first pass, no location shown.
  EXPECT_EQ(resumed.output.rfind("<MSJ9>grabar\n", 0), 0u) << resumed.output;
}

// The autosave on the disk at every prompt is the state there, also after Candil's own
// commands; and the one written at the end is the state the run ended at.
TEST(ProgressKeeperTest, TheAutosaveAtAPromptIsTheStateShownThere) {
  CandilFolder whole;
  const Played expected = Play({"coger llave", "hola", "grabar"}, whole.path());
  const struct {
    const char* name;
    std::vector<std::string> lines;
    bool killed;  // else the run ended as the input did
  } cases[] = {
      {"killed after an undo", {"coger llave", "hola", "este", "/deshacer"}, true},
      {"killed after a redo", {"coger llave", "hola", "/deshacer", "/rehacer"}, true},
      {"at the end", {"coger llave", "hola"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CandilFolder cut;
    const Played first = Play(c.lines, cut.path());
    if (c.killed) {
      std::ofstream(AutosavePath(cut.path()), std::ios::binary | std::ios::trunc)
          << first.killed_autosave;
      std::ofstream(JournalPath(cut.path()), std::ios::binary | std::ios::trunc)
          << first.killed_journal;
    }
    const Played resumed = Play({"grabar"}, cut.path(), /*resume=*/true);
    EXPECT_TRUE(resumed.saved_game == expected.saved_game) << "partida.i differs";
  }
}

// The files as a crash leaves them: the keeper still running, nothing written at exit.
void PlayAndCrash(const std::vector<std::string>& lines, const fs::path& folder,
                  const fs::path& crashed) {
  GameFixture g;
  g.Write("aventura.i", kScript);
  ProgressKeeper keeper(SettingsFor(folder));
  g.game().prompt_reader = &keeper;
  for (const std::string& line : lines) g.keys().TypeLine(line);
  PlayGame(g.game());
  fs::copy(folder, crashed, fs::copy_options::recursive);
}

TEST(ProgressKeeperTest, ACrashGoesOnFromTheLastCompleteTurnOfTheJournal) {
  CandilFolder whole, played, crashed, torn;
  const Played expected = Play({"coger llave", "hola", "este", "grabar"}, whole.path());
  PlayAndCrash({"coger llave", "hola", "este"}, played.path(), crashed.path());
  // Nothing but the first snapshot and what the turns changed after it.
  ASSERT_TRUE(fs::exists(JournalPath(crashed.path())));
  EXPECT_LT(fs::file_size(JournalPath(crashed.path())),
            fs::file_size(AutosavePath(crashed.path())));
  fs::copy(crashed.path(), torn.path(), fs::copy_options::recursive);

  const Played resumed = Play({"grabar"}, crashed.path(), /*resume=*/true);
  EXPECT_TRUE(resumed.saved_game == expected.saved_game) << "partida.i differs";
  EXPECT_TRUE(SameScreen(resumed.screen, expected.screen));

  // The last record torn by the crash: the turn before it, "este" still to play.
  fs::resize_file(JournalPath(torn.path()), fs::file_size(JournalPath(torn.path())) - 3);
  const Played before_torn = Play({"este", "grabar"}, torn.path(), /*resume=*/true);
  EXPECT_TRUE(before_torn.saved_game == expected.saved_game) << "partida.i differs";
  EXPECT_TRUE(before_torn.notices.empty());
}

// A fresh game that is left at its first prompt has nothing to lose: nothing is
// written, and an earlier autosave stays where it was.
TEST(ProgressKeeperTest, AFreshGameWritesNothingAtItsFirstPrompt) {
  CandilFolder folder;
  Play({}, folder.path());
  EXPECT_FALSE(fs::exists(folder.path()));
  Play({"hola"}, folder.path());
  const std::string earlier = ReadWholeFile(AutosavePath(folder.path())).value_or("");
  ASSERT_FALSE(earlier.empty());
  Play({}, folder.path());
  EXPECT_EQ(ReadWholeFile(AutosavePath(folder.path())).value_or(""), earlier);
  EXPECT_FALSE(fs::exists(SetAsidePath(folder.path(), 1)));
}

// Each fresh start that plays keeps the autosave it replaces, three in all, and
// /partidas and /cargar reach them by name.
TEST(ProgressKeeperTest, AutosavesSetAsideAreListedAndLoaded) {
  CandilFolder folder, straight;
  const Played expected = Play({"coger llave", "grabar"}, straight.path());
  Play({"coger llave"}, folder.path());
  for (int run = 0; run < 3; ++run) Play({"este", "hola"}, folder.path());
  for (int n = 1; n <= kSetAsideAutosaves; ++n) {
    EXPECT_TRUE(fs::exists(SetAsidePath(folder.path(), n))) << n;
  }
  EXPECT_FALSE(fs::exists(SetAsidePath(folder.path(), kSetAsideAutosaves + 1)));
  // The oldest, the one after "coger llave", is anterior-3 now.
  const Played run = Play({"/partidas", "/guardar anterior", "/cargar anterior-3", "grabar"},
                          folder.path(), false);
  EXPECT_TRUE(Told(run, "anterior-3  "));
  EXPECT_TRUE(Told(run, "is the name of an autosave set aside"));
  EXPECT_TRUE(run.saved_game == expected.saved_game) << "partida.i differs";
}

TEST(ProgressKeeperTest, ChangedGameFilesAreNamed) {
  const std::string before = "aa  aventura.i\nbb  base.i\ncc  sala.gif\n";
  const std::string after = "ab  aventura.i\nbb  base.i\ndd  patio.gif\n";
  EXPECT_EQ(ChangedGameFiles(before, after),
            (std::vector<std::string>{"aventura.i", "patio.gif", "sala.gif"}));
  EXPECT_TRUE(ChangedGameFiles(before, before).empty());
}

TEST(ProgressKeeperTest, ABadAutosaveIsRefusedAndKeptAside) {
  CandilFolder folder;
  Play({"hola"}, folder.path());
  const std::string good = ReadWholeFile(AutosavePath(folder.path())).value_or("");
  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 1;

  GameFixture other;
  ProgressSettings other_settings = SettingsFor(folder.path());
  other_settings.identity = "another game";
  const struct {
    const char* name;
    std::string bytes;
    const char* told;
  } cases[] = {
      {"damaged", flipped, "damaged"},
      {"cut short", good.substr(0, good.size() / 3), "damaged"},
      {"not a snapshot", "hola", "not a snapshot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(AutosavePath(folder.path()), std::ios::binary | std::ios::trunc) << c.bytes;
    GameFixture g;
    g.Write("aventura.i", kScript);
    const std::string before = JoinChunks(CaptureSnapshot(g.game()).chunks);
    ProgressKeeper keeper(SettingsFor(folder.path()));
    EXPECT_FALSE(keeper.Resume(g.game()));
    EXPECT_EQ(JoinChunks(CaptureSnapshot(g.game()).chunks), before);
    ASSERT_EQ(g.keys().notices().size(), 1u);
    EXPECT_NE(g.keys().notices()[0].find(c.told), std::string::npos) << g.keys().notices()[0];
    // Started anew, the first autosave keeps the refused file aside.
    g.game().prompt_reader = &keeper;
    g.keys().TypeLine("hola");
    PlayGame(g.game());
    EXPECT_EQ(ReadWholeFile(folder.path() / "autosave-previous.snapshot").value_or(""), c.bytes);
  }

  // A sound snapshot of another game.
  std::ofstream(AutosavePath(folder.path()), std::ios::binary | std::ios::trunc) << good;
  ProgressKeeper keeper(other_settings);
  EXPECT_FALSE(keeper.Resume(other.game()));
  ASSERT_EQ(other.keys().notices().size(), 1u);
  EXPECT_NE(other.keys().notices()[0].find("another game"), std::string::npos);
}

// The autosave cannot be written: the game goes on, and the autosave already on the
// disk stays as it was.
TEST(ProgressKeeperTest, AnAutosaveThatCannotBeWrittenLeavesThePreviousOne) {
  const struct {
    const char* name;
    bool disk_full;  // else the folder is in the way of a file
  } cases[] = {{"a full disk", true}, {"a folder that cannot be made", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CandilFolder folder;
    GameFixture g;
    g.Write("aventura.i", kScript);
    ProgressKeeper keeper(SettingsFor(folder.path()));
    g.game().prompt_reader = &keeper;
    g.keys().TypeLine("hola");
    PlayGame(g.game());
    const std::string before = ReadWholeFile(AutosavePath(folder.path())).value_or("");
    ASSERT_FALSE(before.empty());

    struct rlimit old_limit {};
    getrlimit(RLIMIT_FSIZE, &old_limit);
    if (c.disk_full) {
      // Writing past the limit fails as a full disk does (EFBIG, not a signal).
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit = old_limit;
      limit.rlim_cur = 4096;
      setrlimit(RLIMIT_FSIZE, &limit);
    } else {
      fs::remove_all(folder.path());
      std::ofstream(folder.path()) << "a file where the folder was";
    }
    g.keys().TypeLine("coger llave").TypeLine("hola");
    PlayGame(g.game());
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, SIG_DFL);

    EXPECT_EQ(g.world().ObjectTable.at(1)[1], g.world().CarriedPlace());  // it went on
    ASSERT_EQ(g.keys().notices().size(), 1u);  // said once, not at every turn
    EXPECT_NE(g.keys().notices()[0].find("cannot be saved automatically"), std::string::npos);
    if (c.disk_full) {
      EXPECT_NE(g.keys().notices()[0].find("Disk full"), std::string::npos);
      EXPECT_EQ(ReadWholeFile(AutosavePath(folder.path())).value_or(""), before);
    }
  }
}

// Ctrl+Z and Ctrl+Y at the prompt of a front end that takes them, and nowhere else.
TEST(ProgressKeeperTest, UndoKeysWorkAtThePromptOnly) {
  CandilFolder folder, straight_folder;
  const Played expected = Play({"coger llave", "grabar"}, straight_folder.path());
  ProgressKeeper keeper(SettingsFor(folder.path()));
  GameFixture g;
  g.Write("aventura.i", kScript);
  g.game().prompt_reader = &keeper;
  g.keys().set_undo_keys(true);
  g.keys().Type("est").Press(Key::Char(keys::kCtrlZ));  // the half-typed line goes, no turn
  g.keys().TypeLine("este").Press(Key::Char(keys::kCtrlZ));
  g.keys().Press(Key::Char(keys::kCtrlY)).Press(Key::Char(keys::kCtrlZ));
  g.keys().TypeLine("coger llave").TypeLine("grabar");
  PlayGame(g.game());
  EXPECT_TRUE(g.Read("partida.i") == expected.saved_game) << "partida.i differs";
  EXPECT_TRUE(SameScreen(g.screen().Capture(), expected.screen));
}

TEST(ProgressKeeperTest, TheGamesOwnEndRemovesTheAutosave) {
  CandilFolder folder;
  ProgressKeeper keeper(SettingsFor(folder.path()));
  GameFixture g;
  g.Write("aventura.i", kScript);
  g.game().prompt_reader = &keeper;
  g.keys().TypeLine("hola").TypeLine("fin").Type("x");
  ASSERT_EQ(PlayGame(g.game()), GameEnd::kGameEnded);
  ASSERT_TRUE(keeper.HasAutosave());
  keeper.GameEnded();
  EXPECT_FALSE(keeper.HasAutosave());
}

TEST(ProgressKeeperTest, KeptGamesAreListedWithTheirPlace) {
  CandilFolder folder;
  const Played run = Play({"/guardar Uno", "este", "/guardar dos", "/partidas"}, folder.path());
  EXPECT_TRUE(fs::exists(folder.path() / "snapshots" / "uno.snapshot"));
  std::vector<std::string> listed;
  for (const std::string& n : run.notices) {
    if (n.rfind("uno  ", 0) == 0 || n.rfind("dos  ", 0) == 0) listed.push_back(n);
  }
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].substr(listed[0].size() - 4), "  L2") << listed[0];  // "dos" sorts first
  EXPECT_EQ(listed[1].substr(listed[1].size() - 4), "  L1") << listed[1];
}

// Any letter, ñ and accents included, in either case: the file is named by the lower-case
// UTF-8 of the name, and a name kept already is replaced only when the person says so.
TEST(ProgressKeeperTest, KeptGameNamesTakeAnyLetterAndAreReplacedOnlyOnAYes) {
  const struct {
    bool interactive;
    bool yes;
    const char* kept_place;
  } cases[] = {{false, true, "L1"}, {true, false, "L1"}, {true, true, "L2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.interactive << c.yes);
    CandilFolder folder;
    // "Ñoño", then "ñoño": code page 437 as typed.
    const Played run = Play({"/guardar \xA5o\xA4o", "este", "/guardar \xA4o\xA4o", "/partidas"},
                            folder.path(), false, true, {}, [&](TestFrontend& person) {
                              person.set_interactive(c.interactive);
                              person.set_confirm_answer(c.yes);
                            });
    EXPECT_TRUE(fs::exists(folder.path() / "snapshots" / "ñoño.snapshot"));
    EXPECT_TRUE(Told(run, "Game kept as Ñoño."));
    EXPECT_EQ(run.questions.size(), c.interactive ? 1u : 0u);
    if (c.interactive) {
      EXPECT_EQ(run.questions[0], "A game is kept as ñoño already. Replace it?");
    }
    EXPECT_EQ(Told(run, "The game kept as ñoño stays as it was; /borrar ñoño removes it."),
              !c.yes || !c.interactive);
    const auto listed =
        std::find_if(run.notices.begin(), run.notices.end(),
                     [](const std::string& n) { return n.rfind("ñoño  ", 0) == 0; });
    ASSERT_NE(listed, run.notices.end());
    EXPECT_EQ(listed->substr(listed->size() - 4), std::string("  ") + c.kept_place) << *listed;
  }
}

TEST(ProgressKeeperTest, ARemovedKeptGameIsGoneAndHelpNamesTheCommand) {
  CandilFolder folder;
  const Played run =
      Play({"/guardar uno", "/borrar UNO", "/partidas", "/delete uno", "/borrar ../x", "/ayuda"},
           folder.path());
  EXPECT_FALSE(fs::exists(folder.path() / "snapshots" / "uno.snapshot"));
  EXPECT_TRUE(Told(run, "The game kept as UNO is removed."));
  EXPECT_TRUE(Told(run, "No games are kept yet"));
  EXPECT_TRUE(Told(run, "No game is kept as uno."));
  EXPECT_TRUE(Told(run, "A name is needed"));
  EXPECT_TRUE(Told(run, "/borrar (/delete) NAME: remove the game kept as NAME"));
  EXPECT_EQ(run.screens_taken_back, 0);
}

}  // namespace
}  // namespace candil
