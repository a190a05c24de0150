// Placeholders until the text output, register, condition, activation and matching
// commands land. DELETE this file when implementing them.
#include "script/commands.h"

namespace candil {
void CommandPrint(Game&) {}
void CommandAssignMask(Game&) {}
void CommandUpperCase(Game&) {}
void CommandLowerCase(Game&) {}
void CommandSetText(Game&) {}
void CommandSetNumber(Game&) {}
void CommandCondition(Game&, char) {}
void CommandActivation(Game&, int) {}
void CommandAsk(Game&) {}
void CommandAskObject(Game&) {}
void CommandAskPrefix(Game&) {}
void CommandAskSuffix(Game&) {}
void CommandAskVocabulary(Game&) {}
void CommandAskVerbPrefix(Game&) {}
void CommandAskNounSuffix(Game&) {}
void CommandAskVerbWord(Game&) {}
void CommandAskWordNoun(Game&) {}
void CommandAskWordList(Game&) {}
void CommandKeyMenu(Game&) {}
}  // namespace candil
