/*
 * Checks that CommandActivation reads one word from the script and stores the mode in the
 * ActivationMode entry of that word. Each test writes a small script, calls the handler and looks
 * at the array and at TurnOutcome, which MSJ2 alone among the tested words sets.
 */
#include <gtest/gtest.h>

#include <array>

#include "handler_fixture.h"
#include "script/commands.h"

namespace candil {
namespace {

// The mode is both the argument and the value expected in the changed entry. An entry of -1 equals
// no index from 0 to 9, so all ten must keep their filler.
struct ActivationCase {
  int mode;
  const char* word;
  int entry;  // the ActivationMode entry that changes; -1: none
};

class ActivationTest : public testing::HandlerTest,
                       public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivationTest, SetsTheModeOfTheNamedCommandOnly) {
  const ActivationCase& c = GetParam();
  Script({c.word, "SIGUE"});
  // The filler must differ from the modes in use, 0 to 2, or a wrong write could pass unseen.
  game().world.ActivationMode.fill(7);  // to see which entry changed
  CommandActivation(game(), c.mode);
  for (int e = 0; e < 10; ++e) {
    EXPECT_EQ(game().world.ActivationMode[e], e == c.entry ? c.mode : 7) << c.word << " " << e;
  }
  EXPECT_EQ(game().world.TurnOutcome, 0);
  EXPECT_EQ(NextItem(), "SIGUE");  // the word, and nothing more, was read
}

INSTANTIATE_TEST_SUITE_P(
    Words, ActivationTest,
    ::testing::Values(ActivationCase{0, "SALIDAS", kActSalidas},
                      ActivationCase{2, "EXAMINAR", kActExaminar},
                      ActivationCase{2, "COGER", kActCoger}, ActivationCase{0, "DEJAR", kActDejar},
                      ActivationCase{0, "NORTE", kActNorte}, ActivationCase{1, "SUR", kActSur},
                      ActivationCase{2, "ESTE", kActEste}, ActivationCase{0, "OESTE", kActOeste},
                      ActivationCase{0, "FIN", kActFin},
                      // The fixed words only, exactly: not the player's command words.
                      ActivationCase{0, "norte", -1}, ActivationCase{0, "\"NORTE \"", -1},
                      ActivationCase{0, "MIRAR", -1}, ActivationCase{0, "", -1}));

class ActivationWordTest : public testing::HandlerTest {};

TEST_F(ActivationWordTest, Msj2AnswersTheTurn) {
  for (int mode : {0, 1, 2}) {
    Script({"MSJ2"});
    // The pass before left 1 here, which would hide a mode that does not answer.
    game().world.TurnOutcome = 0;
    CommandActivation(game(), mode);
    EXPECT_EQ(game().world.TurnOutcome, 1) << mode;
    for (Number m : game().world.ActivationMode) EXPECT_EQ(m, 1);
  }
}

}  // namespace
}  // namespace candil
