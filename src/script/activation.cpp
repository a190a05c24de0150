// INACTIVA, ACTIVA and SUPERACTIVA: the modes of the gated built-in commands.

#include <array>
#include <string>
#include <string_view>

#include "script/commands.h"
#include "script/registers.h"
#include "script/script_reader.h"

namespace candil {

namespace {

struct ActivationWord {
  const char* word;
  Activation entry;
};

// The fixed words of the old program, not the command words base.i gives the player.
// The look entry has none and stays 1 for the whole run.
constexpr std::array<ActivationWord, 9> kActivationWords = {{
    {"SALIDAS", kActSalidas},
    {"EXAMINAR", kActExaminar},
    {"COGER", kActCoger},
    {"DEJAR", kActDejar},
    {"NORTE", kActNorte},
    {"SUR", kActSur},
    {"ESTE", kActEste},
    {"OESTE", kActOeste},
    {"FIN", kActFin},
}};

// The word that marks the line as answered instead of switching a command.
constexpr std::string_view kAnsweredWord = "MSJ2";

const char* KeywordOf(int mode) {
  switch (mode) {
    case 0:
      return "INACTIVA";
    case 1:
      return "ACTIVA";
    default:
      return "SUPERACTIVA";
  }
}

}  // namespace

bool IsActivationWord(std::string_view word) {
  for (const ActivationWord& entry : kActivationWords) {
    if (word == entry.word) return true;
  }
  return word == kAnsweredWord;
}

void CommandActivation(Game& game, int mode) {
  Text word = ReadTextItem(game);
  auto trace = [&] { return std::string(KeywordOf(mode)) + " " + Quoted(word); };
  for (const ActivationWord& entry : kActivationWords) {
    if (word == entry.word) {
      game.world.ActivationMode[entry.entry] = static_cast<Number>(mode);
      TraceWith(game, [&] { return trace() + ": mode " + std::to_string(mode); });
      return;
    }
  }
  if (word == kAnsweredWord) {
    // Marks the line as answered, so that xFINALIZAx does not print MSJ2.
    game.world.TurnOutcome = 1;
    TraceWith(game, [&] { return trace() + ": TurnOutcome = 1"; });
    return;
  }
  TraceWith(game, [&] { return trace() + ": no such command"; });
}

}  // namespace candil
