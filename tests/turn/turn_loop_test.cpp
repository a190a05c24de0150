/*
 * Plays whole games from queued input: a test writes a script to aventura.i, types its lines and
 * runs PlayGame until the input ends or the game quits, then compares the output or the world. The
 * output mixes the prompt MSJ9, the typed text and what the verbs and the script print, so it
 * shows the order of the steps. A verb's ActivationMode decides who gets a line: at 0 the script
 * alone, at 1 the verb and then the script, at 2 the verb alone. Some results, such as a refused
 * move, go back to the prompt without the script even at 1.
 */
#include "turn/turn_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/game_fixture.h"

namespace candil {
namespace {

using testing::GameFixture;
using testing::Lines;

struct TurnCase {
  const char* name;
  std::string script;
  std::vector<std::string> typed;  // lines; a line "<key>" presses one key instead
  // Runs after the script is written and before the first key is queued, so it can change the
  // world the game starts with.
  std::function<void(GameFixture&)> setup;
  std::string output;
};

// The script prints where it is and what it was given, then xFINALIZAx shows the
// location again only after a move.
const std::string kEchoScript = Lines({"E_,GUION:", "E,PREGUNTA", "xFINALIZAx"});

// Lets Play call setup without a test for an empty function, which would throw.
void NoSetup(GameFixture&) {}

// Takes only script, setup and typed from the case; the caller compares the output. PlayGame
// returns once the queued keys run out, which is why an expected text can end with an unanswered
// MSJ9.
std::string Play(const TurnCase& c) {
  GameFixture g;
  g.Write("aventura.i", c.script);
  c.setup(g);
  for (const std::string& line : c.typed) {
    if (line == "<key>") {
      g.keys().Type("x");
    } else {
      g.keys().TypeLine(line);
    }
  }
  PlayGame(g.game());
  return g.Output();
}

TEST(PlayGameTest, TurnsFollowTheBuiltInTestsInTheirOrder) {
  // The echo script prints GUION: and the line in capitals, so that text shows whether the script
  // ran. For example, e at mode 2 moves from 1 to 2 and only MSJ9 follows; salidas then lists the
  // exits of 2, MSJ13.3 and MSJ13.4, and at mode 1 goes on to the script. In the cases that end
  // the program the queued hola must not show up, since no line is read after MSJ5.
  const std::vector<TurnCase> cases = {
      {"the first pass chooses the first screen",
       Lines({"FINALIZA"}),
       {},
       NoSetup,
       "L1\n<MSJ6.1><MSJ12.2> llave<MSJ6.3><MSJ12.1> mesa<MSJ6.4>\n<MSJ9>"},
      {"a line no test takes goes to the script",
       kEchoScript,
       {"hola"},
       NoSetup,
       "GUION:\n<MSJ9>hola\nGUION:HOLA\n<MSJ9>"},
      {"look",
       kEchoScript,
       {"mirar"},
       NoSetup,
       "GUION:\n<MSJ9>mirar\nL1\n<MSJ6.1><MSJ12.2> llave<MSJ6.3><MSJ12.1> mesa<MSJ6.4>\n"
       "<MSJ9>"},
      {"a move in mode 1 runs the script, which shows the new place",
       Lines({"xFINALIZAx"}),
       {"este"},
       NoSetup,
       "<MSJ9>este\nL2\n<MSJ9>"},
      {"a script that prints has answered the line: the place is not shown",
       kEchoScript,
       {"este"},
       NoSetup,
       "GUION:\n<MSJ9>este\nGUION:ESTE\n<MSJ9>"},
      {"a move in mode 2 ends the turn unseen",
       kEchoScript,
       {"e", "salidas"},
       [](GameFixture& g) { g.world().ActivationMode[kActEste] = 2; },
       "GUION:\n<MSJ9>e\n<MSJ9>salidas\n<MSJ7><MSJ13.3><MSJ13.4>.\nGUION:SALIDAS\n<MSJ9>"},
      {"a move in mode 0 is the script's",
       kEchoScript,
       {"este"},
       [](GameFixture& g) { g.world().ActivationMode[kActEste] = 0; },
       "GUION:\n<MSJ9>este\nGUION:ESTE\n<MSJ9>"},
      {"no exit: MSJ4 and no script",
       kEchoScript,
       {"norte"},
       NoSetup,
       "GUION:\n<MSJ9>norte\n<MSJ4>\n<MSJ9>"},
      {"take, then the script",
       kEchoScript,
       {"coger llave"},
       NoSetup,
       "GUION:\n<MSJ9>coger llave\n<MSJ10.1><MSJ10.3>.\nGUION:COGER LLAVE\n<MSJ9>"},
      {"take with an article",
       kEchoScript,
       {"coge la llave"},
       [](GameFixture& g) { g.world().Message(12, 4) = "LA"; },
       "GUION:\n<MSJ9>coge la llave\n<MSJ10.1><MSJ10.3>.\nGUION:COGE LA LLAVE\n<MSJ9>"},
      {"an article in small letters never matches",
       kEchoScript,
       {"coge la llave"},
       [](GameFixture& g) { g.world().Message(12, 4) = "la"; },
       "GUION:\n<MSJ9>coge la llave\nGUION:COGE LA LLAVE\n<MSJ9>"},
      {"take in mode 2",
       kEchoScript,
       {"coger llave"},
       [](GameFixture& g) { g.world().ActivationMode[kActCoger] = 2; },
       "GUION:\n<MSJ9>coger llave\n<MSJ10.1><MSJ10.3>.\n<MSJ9>"},
      {"take in mode 0",
       kEchoScript,
       {"coger llave"},
       [](GameFixture& g) { g.world().ActivationMode[kActCoger] = 0; },
       "GUION:\n<MSJ9>coger llave\nGUION:COGER LLAVE\n<MSJ9>"},
      {"drop",
       kEchoScript,
       {"deja moneda"},
       NoSetup,
       "GUION:\n<MSJ9>deja moneda\n<MSJ11><MSJ10.4>.\nGUION:DEJA MONEDA\n<MSJ9>"},
      {"examine",
       kEchoScript,
       {"ex mesa"},
       NoSetup,
       "GUION:\n<MSJ9>ex mesa\nUna mesa vieja.\nGUION:EX MESA\n<MSJ9>"},
      {"inventory never runs the script",
       kEchoScript,
       {"i"},
       NoSetup,
       "GUION:\n<MSJ9>i\n<MSJ14.1>\n<MSJ12.5> moneda\n<MSJ9>"},
      {"exits in mode 2",
       kEchoScript,
       {"salidas"},
       [](GameFixture& g) { g.world().ActivationMode[kActSalidas] = 2; },
       "GUION:\n<MSJ9>salidas\n<MSJ7><MSJ13.3>.\n<MSJ9>"},
      {"quit", kEchoScript, {"fin", "<key>", "hola"}, NoSetup, "GUION:\n<MSJ9>fin\n<MSJ5>\n"},
      {"quit switched off",
       kEchoScript,
       {"acabar"},
       [](GameFixture& g) { g.world().ActivationMode[kActFin] = 0; },
       "GUION:\n<MSJ9>acabar\nGUION:ACABAR\n<MSJ9>"},
      {"an empty line counts and goes to the script",
       kEchoScript,
       {""},
       NoSetup,
       "GUION:\n<MSJ9>\nGUION:\n<MSJ9>"},
      {"nothing answered: MSJ2",
       Lines({"xFINALIZAx"}),
       {"hola"},
       NoSetup,
       "<MSJ9>hola\n<MSJ2>\n<MSJ9>"},
      {"TERMINA ends the program",
       Lines({"PREGUNTA,ADIOS,FUERA", "FINALIZAx", ".FUERA.", "TERMINA"}),
       {"adios", "<key>", "hola"},
       NoSetup,
       "<MSJ9>adios\n<MSJ5>\n"},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Play(c), c.output);
  }
}

// The object forms pass over the objects whose names the line does not end with, but
// leave CurrentObject and ObjectWord as the walk over every object did; scripts read
// both afterwards.
TEST(PlayGameTest, ObjectFormsLeaveTheWalkWhereTheFullLoopLeftIt) {
  const struct {
    const char* line;
    Number take_mode;
    // 1 to 3 for the object the verb found, 4 when the walk ran past the last one.
    Number current_object;
    // MONEDA is the third object's name, so a full walk leaves it here even when the line names
    // another object, as coger mesa does with the verb off.
    const char* object_word;
  } kCases[] = {
      {"hola", 1, 4, "MONEDA"},         // no form: one past the last, the last's name
      {"coger nada", 1, 4, "MONEDA"},   // a take word, but no object's name
      {"coger mesa", 0, 4, "MONEDA"},   // the form of a switched-off verb goes on
      {"coger  mesa", 1, 4, "MONEDA"},  // one blank too many
      {"ex llave", 1, 1, "LLAVE"},      // the verb finds its object by both
      {"deja la moneda", 1, 3, "MONEDA"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    GameFixture g;
    g.Write("aventura.i", kEchoScript);
    g.world().Message(12, 5) = "LA";  // the article of moneda's class 4
    g.world().ActivationMode[kActCoger] = c.take_mode;
    g.keys().TypeLine(c.line);
    PlayGame(g.game());
    EXPECT_EQ(g.world().CurrentObject, c.current_object);
    EXPECT_EQ(g.world().ObjectWord, c.object_word);
  }
}

TEST(PlayGameTest, VersionInSmallLettersShowsTheBannerWithoutTheScript) {
  // Play does not look at the name or the expected output, so both stay empty here.
  const std::string out = Play({"", kEchoScript, {"version"}, NoSetup, ""});
  EXPECT_NE(out.find("<MSJ9>version\nCandil "), std::string::npos) << out;
  EXPECT_NE(out.find("\nVersión del 10 de abril del 2000\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("GUION:VERSION"), std::string::npos) << out;
}

TEST(PlayGameTest, CountsEveryLineTyped) {
  GameFixture g;
  g.Write("aventura.i", Lines({"FINALIZAx"}));
  // A built-in verb, a line no verb takes and an empty line: each adds one.
  g.keys().TypeLine("i").TypeLine("hola").TypeLine("");
  PlayGame(g.game());
  EXPECT_EQ(g.world().ActionCounter, 3);
}

TEST(PlayGameTest, SaveGoesOnToTheScriptAndLoadShowsThePlace) {
  GameFixture g;
  g.Write("aventura.i", kEchoScript);
  // The save is made in location 1 and este leads to 2, so the load has to bring the game back to
  // 1. The expected text has no GUION:CARGAR: a load shows the place and leaves the script out.
  g.keys().TypeLine("grabar").TypeLine("este").TypeLine("cargar");
  PlayGame(g.game());
  EXPECT_EQ(g.world().CurrentLocation, 1);
  EXPECT_EQ(g.Output(),
            "GUION:\n<MSJ9>grabar\nGUION:GRABAR\n<MSJ9>este\nGUION:ESTE\n<MSJ9>cargar\n"
            "L1\n<MSJ6.1><MSJ12.2> llave<MSJ6.3><MSJ12.1> mesa<MSJ6.4>\n<MSJ9>");
}

TEST(PlayGameTest, AFailedSaveGoesToThePromptWithoutTheScript) {
  // The script's own "saved" text must not follow the error: a folder holds the name.
  GameFixture g;
  g.Write("aventura.i", kEchoScript);
  std::filesystem::create_directory(g.folder() / "partida.i");
  g.keys().TypeLine("grabar").TypeLine("este");
  PlayGame(g.game());
  EXPECT_EQ(g.Output(),
            "GUION:\n<MSJ9>grabar\nPath/File access error\n<MSJ9>este\nGUION:ESTE\n<MSJ9>");
}

TEST(PlayGameTest, ABadSavedGameLeavesTheGameAsItWas) {
  GameFixture g;
  g.Write("aventura.i", kEchoScript);
  g.Write("partida.i", "2\r\n1\r\n");
  g.keys().TypeLine("este").TypeLine("recuperar").TypeLine("mirar");
  PlayGame(g.game());
  // The game had moved to 2 before the load failed, and mirar confirms that it is still there. The
  // failed load, like a failed save, does not run the script.
  EXPECT_EQ(g.world().CurrentLocation, 2);
  EXPECT_EQ(g.Output(),
            "GUION:\n<MSJ9>este\nGUION:ESTE\n<MSJ9>recuperar\nInput past end of file\n"
            "<MSJ9>mirar\nL2\n<MSJ9>");
}

}  // namespace
}  // namespace candil
