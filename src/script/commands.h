#pragma once
// The handlers of the script commands whose meaning lives outside the interpreter
// loop. The loop has already read into game.args the parameters that the command table
// (command_schema.cpp) gives slots to, as the comments here repeat; a handler reads the
// table's other items itself with ReadTextItem / ReadNumberItem, in the table's order,
// may call JumpToLabel, and reports what it did with Trace.

#include <string_view>

#include "script/game.h"

namespace candil {

// --- Text output -------------------------------------------------------------------
// E / E_ (ArgPrint read; PrintMode already set 0 / 1 by the loop).
void CommandPrint(Game& game);
void CommandAssignMask(Game& game);  // ASIGNA: reads its three items
void CommandUpperCase(Game& game);   // MAYUSCULA (ArgPrint read)
void CommandLowerCase(Game& game);   // MINUSCULA (ArgPrint read)

// --- Registers -----------------------------------------------------------------------
// VALOR.T: ArgRegister, ArgNumber (only for PILA.*), ArgSource read.
void CommandSetText(Game& game);
// VALOR.N: ArgRegister, ArgNumber (PILA.*, +PILA.*, -PILA.*), ArgValueText read.
void CommandSetNumber(Game& game);
// SI...: ArgRegister, ArgIndex (PILA.*), ArgValue, ArgLabel read. `op` is the item's
// third character ('=', '<', '>'); any other does nothing.
void CommandCondition(Game& game, char op);

// --- Activation ----------------------------------------------------------------------
// INACTIVA / ACTIVA / SUPERACTIVA with mode 0 / 1 / 2: reads the word itself.
void CommandActivation(Game& game, int mode);
// Whether the three know `word`: a built-in command's fixed name, or MSJ2.
bool IsActivationWord(std::string_view word);

// --- Input matching ------------------------------------------------------------------
void CommandAsk(Game& game);            // PREGUNTA: ArgText, ArgLabel
void CommandAskObject(Game& game);      // PREGUNTA.OB: ArgText, ArgColumn, ArgLabel..3
void CommandAskPrefix(Game& game);      // PREGUNTA.**: ArgText, ArgLabel
void CommandAskSuffix(Game& game);      // **.PREGUNTA: ArgText, ArgLabel
void CommandAskVocabulary(Game& game);  // PREGUNTAx: ArgNumber, ArgNumber2, ArgLabel
void CommandAskVerbPrefix(Game& game);  // PREGUNTAx.**: ArgNumber2, ArgLabel
void CommandAskNounSuffix(Game& game);  // **.PREGUNTAx: ArgNumber, ArgLabel
void CommandAskVerbWord(Game& game);    // xPREGUNTA+: ArgNumber, ArgText, ArgLabel
void CommandAskWordNoun(Game& game);    // xPREGUNTA-: ArgText, ArgNumber, ArgLabel
void CommandAskWordList(Game& game);    // lPREGUNTA: reads count, words, label itself
void CommandKeyMenu(Game& game);        // t-tPREGUNTA: ArgCount; reads the pairs itself

// --- Screen, keys, side files, external commands, pictures ------------------------------
void CommandTextMode(Game& game);      // MODOtexto
void CommandClearText(Game& game);     // LIMPIAtexto
void CommandChangeColour(Game& game);  // CambiaCOLOR.papel-texto: ArgCount, TextColour read
void CommandPause(Game& game);         // PAUSA
void CommandKeyJump(Game& game);       // tPREGUNTAt: ArgKey, ArgLabel, ArgOtherLabel
void CommandReadLine(Game& game);      // mPREGUNTA
void CommandRun(Game& game);           // CARGAx: ArgCommand
void CommandSideInput(Game& game);     // PREGUNTA.f
void CommandSideClose(Game& game);     // TERMINA.f
void CommandSideAppend(Game& game);    // E_.f
void CommandSideWrite(Game& game);     // E.f
// CARGAi+, CARGAi-, CARGAi-.PCX, CARGAi+.PCX: ArgPicture read.
void CommandPicture(Game& game, bool pcx, bool whole_screen);

}  // namespace candil
