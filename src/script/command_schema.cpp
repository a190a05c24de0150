/*
 * Matches a script item to its table entry and walks the items that follow it. FindScriptCommand
 * picks the first entry whose keyword fits. ReadParameters then asks a ParameterSource for each
 * parameter that is present, while a ReadSoFar carries the register, print form or count that
 * decides about later ones. The entry's run function works from the filled ScriptArgs slots, and
 * its handler fetches the slotless items itself. So a row's parameter order, its slots and what
 * its handler reads have to agree. CommandStep gathers the trace line beside all this.
 */
#include "script/command_schema.h"

#include <algorithm>
#include <cstddef>

#include "console/cp437.h"
#include "core/field_reader.h"
#include "script/commands.h"
#include "script/pass_commands.h"
#include "script/registers.h"
#include "script/script_reader.h"

namespace candil {

// The tracer is looked at once, here, and the answer holds for the whole step. Without one, line_
// stays empty and the other methods skip their formatting. The keyword is converted because script
// text is in CP437 while the trace line is UTF-8.
CommandStep::CommandStep(Game& game, std::string_view keyword)
    : game_(game), tracing_(game.tracer != nullptr) {
  if (tracing_) line_ = Cp437ToUtf8(keyword);
}

// Takes the next item from the game's reader straight into the caller's slot, so the read happens
// whether or not tracing is on. Only the copy for the trace line is conditional.
void CommandStep::Read(Text& slot) {
  ReadTextItem(game_, slot);
  if (tracing_) line_ += " " + Quoted(slot);
}

// The number is traced as it stands in the slot after reading, not as the script spelled it.
void CommandStep::Read(Number& slot) {
  slot = ReadNumberItem(game_);
  if (tracing_) line_ += " " + NumberForTrace(slot);
}

// An empty `what` prints the bare line, without the arrow. line_ itself is left unchanged, so a
// second call would repeat the same keyword and items with its own ending.
void CommandStep::Report(std::string_view what) {
  if (!tracing_) return;
  Trace(game_, what.empty() ? line_ : line_ + " -> " + std::string(what));
}

namespace {

// The print forms of E and E_ that take a number item after them.
constexpr std::array<std::string_view, 6> kNumberedPrintForms = {"LOCALIDAD", "PILA.T1", "PILA.T2",
                                                                 "PILA.T3",   "PILA.GT", "PILA.T4"};

// What the items read so far decide about the next ones.
struct ReadSoFar {
  // Holds a register or print form only; words, labels and values read in between do not replace
  // it.
  Text last_text;
  // Zero until a count item is read, so a repeated group with no count before it would run no
  // rounds.
  int64_t count = 0;
  // lPREGUNTA takes one to five words; with any other count it reads nothing more.
  bool count_is_word_list() const { return count >= 1 && count <= 5; }
};

// Decides from the items already read, or from the source's side files, whether the next item
// belongs to this command. The prefix tests look only at the start of the register name: "PILA.N1"
// is followed by an index and "BT" is not, while "+PILA.ACN" has one under kAfterPilaOrSignedPila
// but not under kAfterPilaRegister.
bool Present(const CommandParameter& parameter, const ReadSoFar& so_far,
             const ParameterSource& source) {
  const Text& before = so_far.last_text;
  switch (parameter.presence) {
    case ItemPresence::kAlways:
    // ReadParameters takes these two presences as groups before it would ask here; the count, not
    // this answer, sets how often they are read.
    case ItemPresence::kPerListedWord:
    case ItemPresence::kPerKeyPair:
      return true;
    case ItemPresence::kAfterPilaRegister:
      return before.starts_with("PILA.");
    case ItemPresence::kAfterPilaOrSignedPila:
      return before.starts_with("PILA.") || before.starts_with("+PILA.") ||
             before.starts_with("-PILA.");
    // Compares the whole name, unlike the prefix tests above: "PILA.T1" takes a number here, but
    // "PILA.N1" does not, although it also begins with "PILA.".
    case ItemPresence::kAfterNumberedPrintForm:
      return std::find(kNumberedPrintForms.begin(), kNumberedPrintForms.end(), before) !=
             kNumberedPrintForms.end();
    // The source is asked at the moment the item is reached, so the same command can take a file
    // name the first time and none later, once the file is open.
    case ItemPresence::kOnFirstSideInput:
      return !source.SideInputOpen();
    case ItemPresence::kOnFirstSideOutput:
      return !source.SideOutputOpen();
    case ItemPresence::kAfterWordList:
      return so_far.count_is_word_list();
  }
  // Reached only by a value outside the enumerators above. A presence added to the enum without a
  // case here would count as absent, and its item would be taken for the next parameter.
  return false;
}

// Reads exactly one item, and remembers it only if its role can decide about a later one.
void ReadOne(const CommandParameter& parameter, ParameterSource& source, ReadSoFar& so_far) {
  if (parameter.kind == ItemKind::kText) {
    // The reference lasts only until the source's next read, which is why last_text keeps a copy.
    const Text& item = source.ReadText(parameter);
    // Only these decide what follows them.
    if (parameter.role == ItemRole::kRegister || parameter.role == ItemRole::kPrintForm) {
      so_far.last_text = item;
    }
    return;
  }
  // Read even when the value is not kept, since the read is what moves the source on to the next
  // item.
  const Number value = source.ReadNumber(parameter);
  if (parameter.role == ItemRole::kCount) so_far.count = IndexOf(value);
}

}  // namespace

// The walk keeps its state in a local ReadSoFar, so nothing carries over from one command to the
// next. With kAll, lPREGUNTA and a count of 3 gives five items: the count, three words and the
// label. With a count of 6 it gives the count alone.
void ReadParameters(const ScriptCommand& command, ParameterSource& source, ParameterScope scope) {
  const std::span<const CommandParameter> parameters = command.parameters;
  ReadSoFar so_far;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const CommandParameter& parameter = parameters[i];
    // Ends the walk instead of skipping the item, because items come in script order and the
    // handler goes on from here. For E the loop reads the print form and stops before its number.
    // A slotted parameter placed after a slotless one would therefore never be filled by the loop.
    if (scope == ParameterScope::kReadByLoop && !parameter.read_by_loop()) return;
    if (parameter.presence == ItemPresence::kPerListedWord ||
        parameter.presence == ItemPresence::kPerKeyPair) {
      // A run of repeated items: read as a group, once per the count.
      std::size_t end = i;
      while (end < parameters.size() && parameters[end].presence == parameter.presence) ++end;
      // A word list outside 1 to 5 gets no rounds, matching the label after it, which is then
      // absent too. Key pairs have no such upper limit. A zero or negative count gives no rounds
      // for either.
      const bool listed = parameter.presence == ItemPresence::kPerListedWord;
      const int64_t rounds = listed && !so_far.count_is_word_list() ? 0 : so_far.count;
      for (int64_t round = 0; round < rounds; ++round) {
        // The group is read across before it repeats: a key menu with a count of 2 yields key,
        // label, key, label, not two keys and then two labels.
        for (std::size_t j = i; j < end; ++j) ReadOne(parameters[j], source, so_far);
      }
      // Leaves i on the last member of the group, so that the loop's own increment lands on the
      // first parameter after it.
      i = end - 1;
      continue;
    }
    // An absent parameter takes nothing from the source, so the item goes to the next one: after
    // "SI=" and "BT", a 3 is read as the value, not as an index.
    if (Present(parameter, so_far, source)) ReadOne(parameter, source, so_far);
  }
}

// --- The table ---------------------------------------------------------------------------

namespace {

using A = ScriptArgs;
using K = ItemKind;
using R = ItemRole;
using P = ItemPresence;

// Fills only the text slot and leaves the number slot null. With no slot given, read_by_loop() is
// false and the item is left to the handler. The slots are pointers to members, so the table names
// a place in ScriptArgs without being tied to one game.
constexpr CommandParameter TextParam(R role, Text A::*slot = nullptr, P presence = P::kAlways) {
  return {K::kText, role, presence, slot, nullptr};
}
constexpr CommandParameter NumberParam(R role, Number A::*slot = nullptr, P presence = P::kAlways) {
  return {K::kNumber, role, presence, nullptr, slot};
}

// Commands whose handlers live elsewhere: the loop has read their parameters, and the
// handlers report themselves to --trace.
template <void (*kHandler)(Game&)>
CommandOutcome Then(Game& game, CommandStep&) {
  // The handler returns nothing, so every command wrapped this way lets the chain of tests go on.
  kHandler(game);
  return std::nullopt;
}

// E ends its line (and a listing its last one) by PrintMode 0, E_ stays on it with 1.
template <int kPrintMode>
CommandOutcome Print(Game& game, CommandStep&) {
  // Set before the call, because CommandPrint receives only the game and has to find the mode
  // there.
  game.world.PrintMode = kPrintMode;
  CommandPrint(game);
  return std::nullopt;
}

CommandOutcome Condition(Game& game, CommandStep&) {
  // The item is still the one that named the condition: its third character decides.
  const Text& item = game.reader.CurrentItem;
  // "SI=" passes '=' and anything after the third character is ignored. A bare "SI" also matches
  // the prefix; it passes a null character, which is none of the three operators.
  CommandCondition(game, item.size() >= 3 ? item[2] : '\0');
  return std::nullopt;
}

template <int kMode>
CommandOutcome Activation(Game& game, CommandStep&) {
  CommandActivation(game, kMode);
  return std::nullopt;
}

// The flags follow the keyword: "CARGAi+.PCX" is <true, true>, and "CARGAi-" is <false, false>.
template <bool kPcx, bool kWholeScreen>
CommandOutcome Picture(Game& game, CommandStep&) {
  CommandPicture(game, kPcx, kWholeScreen);
  return std::nullopt;
}

constexpr CommandParameter kWordLabel[] = {TextParam(R::kWord, &A::ArgText),
                                           TextParam(R::kLabel, &A::ArgLabel)};
constexpr CommandParameter kAskObject[] = {
    TextParam(R::kWord, &A::ArgText), NumberParam(R::kObjectColumn, &A::ArgColumn),
    TextParam(R::kLabel, &A::ArgLabel), TextParam(R::kLabel, &A::ArgLabel2),
    TextParam(R::kLabel, &A::ArgLabel3)};
constexpr CommandParameter kPrint[] = {
    TextParam(R::kPrintForm, &A::ArgPrint),
    NumberParam(R::kPrintNumber, nullptr, P::kAfterNumberedPrintForm)};
// When the register takes no index, ArgIndex is not written by this read, so its content means
// something only for "PILA." registers.
constexpr CommandParameter kCondition[] = {
    TextParam(R::kRegister, &A::ArgRegister),
    NumberParam(R::kRegisterIndex, &A::ArgIndex, P::kAfterPilaRegister),
    NumberParam(R::kValue, &A::ArgValue), TextParam(R::kLabel, &A::ArgLabel)};
constexpr CommandParameter kSetText[] = {
    TextParam(R::kRegister, &A::ArgRegister),
    NumberParam(R::kRegisterIndex, &A::ArgNumber, P::kAfterPilaRegister),
    TextParam(R::kSourceText, &A::ArgSource)};
// A mask's operator form, such as "+" and a mask name, takes no index unless the name itself
// begins with "PILA.".
constexpr CommandParameter kSetNumber[] = {
    TextParam(R::kRegister, &A::ArgRegister),
    NumberParam(R::kRegisterIndex, &A::ArgNumber, P::kAfterPilaOrSignedPila),
    TextParam(R::kValueText, &A::ArgValueText)};
constexpr CommandParameter kLocationLabel[] = {NumberParam(R::kLocation, &A::ArgNumber),
                                               TextParam(R::kLabel, &A::ArgLabel)};
constexpr CommandParameter kLabel[] = {TextParam(R::kLabel, &A::ArgLabel)};
constexpr CommandParameter kInclude[] = {TextParam(R::kScriptFile)};
constexpr CommandParameter kLocation[] = {NumberParam(R::kLocation, &A::ArgNumber)};
constexpr CommandParameter kCommandLine[] = {TextParam(R::kCommandLine, &A::ArgCommand)};
constexpr CommandParameter kLocationRange[] = {NumberParam(R::kLocation, &A::ArgFrom),
                                               NumberParam(R::kLocation, &A::ArgTo),
                                               TextParam(R::kLabel, &A::ArgLabel)};
// The noun row comes first and goes to ArgNumber, the verb row to ArgNumber2. The prefix and
// suffix forms below keep these places.
constexpr CommandParameter kAskVocabulary[] = {NumberParam(R::kNounRow, &A::ArgNumber),
                                               NumberParam(R::kVerbRow, &A::ArgNumber2),
                                               TextParam(R::kLabel, &A::ArgLabel)};
constexpr CommandParameter kAskVerbPrefix[] = {NumberParam(R::kVerbRow, &A::ArgNumber2),
                                               TextParam(R::kLabel, &A::ArgLabel)};
constexpr CommandParameter kAskNounSuffix[] = {NumberParam(R::kNounRow, &A::ArgNumber),
                                               TextParam(R::kLabel, &A::ArgLabel)};
// Here the verb row goes to ArgNumber, not ArgNumber2 as in the forms above, and the handler looks
// for it there.
constexpr CommandParameter kAskVerbWord[] = {NumberParam(R::kVerbRow, &A::ArgNumber),
                                             TextParam(R::kWord, &A::ArgText),
                                             TextParam(R::kLabel, &A::ArgLabel)};
constexpr CommandParameter kAskWordNoun[] = {TextParam(R::kWord, &A::ArgText),
                                             NumberParam(R::kNounRow, &A::ArgNumber),
                                             TextParam(R::kLabel, &A::ArgLabel)};
constexpr CommandParameter kKeyJump[] = {NumberParam(R::kKeyCode, &A::ArgKey),
                                         TextParam(R::kLabel, &A::ArgLabel),
                                         TextParam(R::kLabel, &A::ArgOtherLabel)};
constexpr CommandParameter kActivation[] = {TextParam(R::kActivationWord)};
// The words go to ArgText and ArgWord2.. in the handler, which reads them.
constexpr CommandParameter kWordList[] = {NumberParam(R::kCount),
                                          TextParam(R::kWord, nullptr, P::kPerListedWord),
                                          TextParam(R::kLabel, nullptr, P::kAfterWordList)};
// The key is taken before the pairs are read; a match jumps before the rest of them.
constexpr CommandParameter kKeyMenu[] = {NumberParam(R::kCount, &A::ArgCount),
                                         NumberParam(R::kKeyCode, nullptr, P::kPerKeyPair),
                                         TextParam(R::kLabel, nullptr, P::kPerKeyPair)};
// The paper colour stays in its slot; the text colour is kept for the whole run.
constexpr CommandParameter kColours[] = {NumberParam(R::kColour, &A::ArgCount),
                                         NumberParam(R::kColour)};
constexpr CommandParameter kMask[] = {TextParam(R::kMaskName), TextParam(R::kMaskElement),
                                      TextParam(R::kMaskKind)};
constexpr CommandParameter kSideInput[] = {TextParam(R::kSideFile, nullptr, P::kOnFirstSideInput)};
// Neither item has a slot, so the loop reads nothing for E_.f and E.f. Once a side output is open,
// the text is the only item.
constexpr CommandParameter kSideOutput[] = {TextParam(R::kSideFile, nullptr, P::kOnFirstSideOutput),
                                            TextParam(R::kSideText)};
constexpr CommandParameter kGif[] = {TextParam(R::kGifPicture, &A::ArgPicture)};
constexpr CommandParameter kPcx[] = {TextParam(R::kPcxPicture, &A::ArgPicture)};
constexpr CommandParameter kCase[] = {TextParam(R::kRegisterToCase, &A::ArgPrint)};

// Searched from the top, and the first fit wins. Keywords other than "SI" must match whole, so "E"
// does not catch "E_" and "CARGA" does not catch "CARGAx". An entry placed below "SI" whose
// keyword began with those letters would never be reached. Empty braces mean that the command
// takes no items.
constexpr ScriptCommand kCommands[] = {
    {"PREGUNTA", false, kWordLabel, Then<CommandAsk>},
    {"PREGUNTA.OB", false, kAskObject, Then<CommandAskObject>},
    {"E", false, kPrint, Print<0>},
    {"SI", true, kCondition, Condition},
    {"VALOR.T", false, kSetText, Then<CommandSetText>},
    {"VALOR.N", false, kSetNumber, Then<CommandSetNumber>},
    {"LOCALIDAD", false, kLocationLabel, CommandJumpIfHere},
    {"FINALIZA", false, {}, CommandEndToFullEntry},
    {"FINALIZAx", false, {}, CommandEndToPromptEntry},
    {"xFINALIZAx", false, {}, CommandEndByOutcome},
    {"TERMINA", false, {}, CommandEndProgram},
    {"SALTA", false, kLabel, CommandJump},
    {"CARGA", false, kInclude, CommandInclude},
    {"LOCALIDADx", false, kLocation, CommandMoveTo},
    {"PAUSA", false, {}, Then<CommandPause>},
    {"CARGAx", false, kCommandLine, Then<CommandRun>},
    {"LOCALIDADz", false, kLocationRange, CommandJumpIfInRange},
    {"PREGUNTAx", false, kAskVocabulary, Then<CommandAskVocabulary>},
    {"PREGUNTA.**", false, kWordLabel, Then<CommandAskPrefix>},
    {"**.PREGUNTA", false, kWordLabel, Then<CommandAskSuffix>},
    {"PREGUNTAx.**", false, kAskVerbPrefix, Then<CommandAskVerbPrefix>},
    {"**.PREGUNTAx", false, kAskNounSuffix, Then<CommandAskNounSuffix>},
    {"xPREGUNTA+", false, kAskVerbWord, Then<CommandAskVerbWord>},
    {"xPREGUNTA-", false, kAskWordNoun, Then<CommandAskWordNoun>},
    {"MODOtexto", false, {}, Then<CommandTextMode>},
    {"E_", false, kPrint, Print<1>},
    {"tPREGUNTAt", false, kKeyJump, Then<CommandKeyJump>},
    {"LIMPIAtexto", false, {}, Then<CommandClearText>},
    {"INACTIVA", false, kActivation, Activation<0>},
    {"ACTIVA", false, kActivation, Activation<1>},
    {"SUPERACTIVA", false, kActivation, Activation<2>},
    {"lPREGUNTA", false, kWordList, Then<CommandAskWordList>},
    {"t-tPREGUNTA", false, kKeyMenu, Then<CommandKeyMenu>},
    {"CambiaCOLOR.papel-texto", false, kColours, CommandSetColours},
    {"FINALIZAm", false, {}, CommandReturn},
    {"ASIGNA", false, kMask, Then<CommandAssignMask>},
    {"mPREGUNTA", false, {}, Then<CommandReadLine>},
    {"mFINALIZA", false, {}, CommandNewPass},
    {"PREGUNTA.f", false, kSideInput, Then<CommandSideInput>},
    {"TERMINA.f", false, {}, Then<CommandSideClose>},
    {"E_.f", false, kSideOutput, Then<CommandSideAppend>},
    {"E.f", false, kSideOutput, Then<CommandSideWrite>},
    {"CARGAi+", false, kGif, Picture<false, true>},
    {"CARGAi-", false, kGif, Picture<false, false>},
    {"CARGAi-.PCX", false, kPcx, Picture<true, false>},
    {"CARGAi+.PCX", false, kPcx, Picture<true, true>},
    {"MAYUSCULA", false, kCase, Then<CommandUpperCase>},
    {"MINUSCULA", false, kCase, Then<CommandLowerCase>},
};

}  // namespace

std::span<const ScriptCommand> ScriptCommands() { return kCommands; }

// Tries the entries in table order, and the case of letters counts: "CARGAx" is known, "CARGAX" is
// not. The pointer returned refers to the static table and stays valid for the whole run. An empty
// item matches nothing and gives nullptr.
const ScriptCommand* FindScriptCommand(const Text& item) {
  for (const ScriptCommand& command : ScriptCommands()) {
    if (command.keyword_is_prefix ? item.starts_with(command.keyword) : item == command.keyword) {
      return &command;
    }
  }
  return nullptr;
}

}  // namespace candil
