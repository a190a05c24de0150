/*
 * Serves an author's console on a running game: it reports what changed in the world between two
 * moments, and it carries out commands that write into the world directly. FactsOf gathers the
 * tables, ChangesBetween compares two such sets cell by cell, and DescribeChanges turns the result
 * into lines to show. GoToPlace, SetRegisterOrMask and MoveObject each parse typed words, check
 * them, and only then assign. They return nullopt when done, or else a message for the author,
 * which is always decided before anything is assigned.
 */
#include "progress/author_console.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "console/cp437.h"
#include "core/own_messages.h"
#include "script/registers.h"

namespace candil {

namespace {

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// A number as an author types it, whole ("7", "-2", "0.5"); nullopt for anything else.
std::optional<double> NumberTyped(const std::string& word) {
  // Without this test an empty word would pass as 0, since strtod stops at once and that is also
  // the word's end.
  if (word.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  // The number must use up the whole word, so "7x" is refused. "inf", "nan" and an overflowing
  // "1e999" do parse to the end, and isfinite turns those away.
  if (end != word.c_str() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The text after the first `skip` words of `text`, blanks around it removed.
std::string AfterWords(const std::string& text, std::size_t skip) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < skip; ++i) {
    // One pass steps over the blanks and then over one word. For "BT  hola  mundo" and skip 1,
    // `at` ends at 2, and the trimmed rest keeps its two inner blanks. With too few words `at`
    // stays at the size, where substr gives an empty text; npos would make it throw.
    at = text.find_first_not_of(' ', at);
    at = at == std::string::npos ? text.size() : text.find(' ', at);
    if (at == std::string::npos) at = text.size();
  }
  return Trim(text.substr(at));
}

std::string Shown(Number value) { return NumberForTrace(value); }

// The first filled mask row that names element `element` of a general table.
Text MaskNaming(const WorldFacts& facts, int64_t element, bool text) {
  // Rows count from 0 here, and both the mask count and the table's size bound the walk. When
  // several masks name one element, the lowest row wins; with none the text is empty.
  for (int64_t row = 0; row < facts.mask_count && row < static_cast<int64_t>(facts.masks.size());
       ++row) {
    const MaskRow& mask = facts.masks[static_cast<std::size_t>(row)];
    if (IsTextMask(mask) == text && MaskElement(mask) == element) return mask.name;
  }
  return Text();
}

// The registers of single numbers that take an index: the cell each names.
Number* NumberCell(Game& game, const std::string& name, int64_t index) {
  // The columns do not follow the registers' numbers: N3 is column 0, and N1 is column 1, the
  // object's place that MoveObject also writes.
  if (name == "PILA.N1") return &ObjectCell(game, index, 1);
  if (name == "PILA.N2") return &ObjectCell(game, index, 2);
  if (name == "PILA.N3") return &ObjectCell(game, index, 0);
  if (std::optional<Direction> direction = ExitRegisterDirection(name)) {
    return &ExitCell(game, *direction, index);
  }
  return nullptr;
}

// SetRegisterOrMask dereferences NumberCell's result untested, so a name accepted here must either
// have a cell there or be stored separately, as PILA.G and PILA.M are.
bool IsIndexedNumberRegister(const std::string& name) {
  return name == "PILA.G" || name == "PILA.M" || name == "PILA.N1" || name == "PILA.N2" ||
         name == "PILA.N3" || ExitRegisterDirection(name).has_value();
}

}  // namespace

WorldFacts FactsOf(const WorldModel& world) {
  WorldFacts facts;
  facts.location = world.CurrentLocation;
  facts.objects = world.ObjectTable.entries();
  facts.object_names = world.ObjectNames.entries();
  for (int d = 0; d < 4; ++d)
    facts.exits[static_cast<std::size_t>(d)] = world.ExitTables[d].entries();
  facts.general_ints = world.GeneralIntTable.entries();
  facts.general_texts = world.GeneralTextTable.entries();
  facts.masks = world.MaskTable.entries();
  facts.mask_count = world.MaskCount;
  return facts;
}

StateChanges ChangesBetween(const WorldFacts& before, const WorldFacts& after) {
  StateChanges changes;
  changes.location_from = before.location;
  changes.location_to = after.location;
  // Equal values are dropped here, so callers can hand over cells without comparing them first.
  const auto number = [&](const char* name, int64_t index, Number from, Number to, Text mask) {
    if (from == to) return;
    RegisterChange change;
    change.name = name;
    change.index = index;
    change.number_from = from;
    change.number_to = to;
    change.mask = std::move(mask);
    changes.registers.push_back(std::move(change));
  };
  for (std::size_t i = 0; i < before.general_ints.size() && i < after.general_ints.size(); ++i) {
    // Tested before the call as well, because its arguments are evaluated first and would search
    // the masks for every unchanged cell.
    if (before.general_ints[i] == after.general_ints[i]) continue;
    const auto element = static_cast<int64_t>(i) + 1;
    // The mask is looked up in the later facts, so one defined between the two moments already
    // names its cell.
    number("PILA.G", element, before.general_ints[i], after.general_ints[i],
           MaskNaming(after, element, false));
  }
  for (std::size_t i = 0; i < before.general_texts.size() && i < after.general_texts.size(); ++i) {
    if (before.general_texts[i] == after.general_texts[i]) continue;
    RegisterChange change;
    change.name = "PILA.GT";
    change.index = static_cast<int64_t>(i) + 1;
    change.text = true;
    change.text_from = before.general_texts[i];
    change.text_to = after.general_texts[i];
    change.mask = MaskNaming(after, change.index, true);
    changes.registers.push_back(std::move(change));
  }
  for (std::size_t i = 0; i < before.objects.size() && i < after.objects.size(); ++i) {
    const ObjectRow& was = before.objects[i];
    const ObjectRow& is = after.objects[i];
    const auto object = static_cast<int64_t>(i) + 1;
    // Columns 0 and 2 are reported as registers; column 1 becomes an ObjectMove instead, so a
    // changed place is listed once, with the object's name.
    number("PILA.N3", object, was[0], is[0], Text());
    number("PILA.N2", object, was[2], is[2], Text());
    if (was[1] == is[1]) continue;
    const Text name = i < after.object_names.size() ? after.object_names[i] : Text();
    changes.objects.push_back(ObjectMove{object, name, was[1], is[1]});
  }
  // The order must match that of ExitTables, since FactsOf copies them by the same index.
  static const char* const kExitNames[4] = {"PILA.SN", "PILA.SS", "PILA.SE", "PILA.SO"};
  for (std::size_t d = 0; d < 4; ++d) {
    const auto& was = before.exits[d];
    const auto& is = after.exits[d];
    for (std::size_t i = 0; i < was.size() && i < is.size(); ++i) {
      number(kExitNames[d], static_cast<int64_t>(i) + 1, was[i], is[i], Text());
    }
  }
  // Only rows added since are reported: counts of 3 and then 5 give indexes 3 and 4, shown as rows
  // 4 and 5. An equal or lower count gives none.
  for (int64_t row = before.mask_count; row < after.mask_count; ++row) {
    if (row < 0 || row >= static_cast<int64_t>(after.masks.size())) break;
    const MaskRow& mask = after.masks[static_cast<std::size_t>(row)];
    changes.masks.push_back(MaskDefined{row + 1, mask.name, mask.element, IsTextMask(mask)});
  }
  return changes;
}

std::vector<std::string> DescribeChanges(const StateChanges& changes) {
  std::vector<std::string> lines;
  if (changes.location_from != changes.location_to) {
    lines.push_back(
        Fill(Tr("place: {} -> {}"), {Shown(changes.location_from), Shown(changes.location_to)}));
  }
  for (const RegisterChange& change : changes.registers) {
    std::string cell = change.name + " " + std::to_string(change.index);
    if (!change.mask.empty()) cell += " (" + Cp437ToUtf8(change.mask, false) + ")";
    const std::string from = change.text ? Quoted(change.text_from) : Shown(change.number_from);
    const std::string to = change.text ? Quoted(change.text_to) : Shown(change.number_to);
    lines.push_back(cell + ": " + from + " -> " + to);
  }
  for (const MaskDefined& mask : changes.masks) {
    lines.push_back(Fill(Tr("mask {}: {} is {} {}"),
                         {std::to_string(mask.row), Cp437ToUtf8(mask.name, false),
                          mask.text ? "PILA.GT" : "PILA.G", Cp437ToUtf8(mask.element, false)}));
  }
  for (const ObjectMove& move : changes.objects) {
    lines.push_back(Fill(Tr("object {} ({}): place {} -> {}"),
                         {std::to_string(move.object), Cp437ToUtf8(move.name, false),
                          Shown(move.from), Shown(move.to)}));
  }
  // The result therefore has at least one line.
  if (lines.empty()) lines.push_back(Tr("The last turn changed nothing that the console follows."));
  return lines;
}

std::optional<std::string> GoToPlace(Game& game, const std::string& words) {
  const std::optional<double> place = NumberTyped(Trim(words));
  WorldModel& world = game.world;
  // The range is checked on the double, before the cast to Number. "3.5", an empty text and "3 4"
  // are all refused.
  if (!place || *place != std::floor(*place) || *place < 1 || *place > world.location_count) {
    return Fill(Tr("/ir takes a place from 1 to {}."), {std::to_string(world.location_count)});
  }
  world.CurrentLocation = static_cast<Number>(*place);
  return std::nullopt;
}

// Tries registers first and masks last, so a register's name hides a mask spelled the same.
// Register names match in either case.
std::optional<std::string> SetRegisterOrMask(Game& game, const std::string& typed) {
  const std::vector<std::string> words = Words(typed);
  const std::string usage = Tr("/poner takes REGISTER INDEX VALUE, or MASK VALUE.");
  if (words.size() < 2) return usage;
  const std::string name = UpperCase(words[0]);
  const std::optional<double> index = NumberTyped(words[1]);
  // The value must be the last word: "PILA.ACN 5 6" has three words where two are expected, and
  // gets the usage text.
  const auto value_at = [&](std::size_t at) {
    return at < words.size() && words.size() == at + 1 ? NumberTyped(words[at]) : std::nullopt;
  };
  if (name == "PILA.ACN") {
    const std::optional<double> value = value_at(1);
    if (!value) return usage;
    game.world.ActionCounter = static_cast<Number>(*value);
    return std::nullopt;
  }
  // Takes no index, so a number after the name belongs to the text: "BT 5 luces" stores "5 luces".
  if (name == "BT") {
    *TextRegister(game, name, 0, TextAccess::kWrite) = AfterWords(typed, 1);
    return std::nullopt;
  }
  if (IsIndexedNumberRegister(name)) {
    const std::optional<double> value = value_at(2);
    if (!index || !value) return usage;
    const auto item = static_cast<Number>(*index);
    // These two have store functions of their own that receive the value still as a double; the
    // other registers are cast to Number and assigned through their cell.
    if (name == "PILA.G") {
      StoreGeneralInt(game, IndexOf(item), *value);
    } else if (name == "PILA.M") {
      StoreMemoryByte(game, item, *value);
    } else {
      *NumberCell(game, name, IndexOf(item)) = static_cast<Number>(*value);
    }
    return std::nullopt;
  }
  // A numeric second word does not prove an index, as it may be a mask's value. When TextRegister
  // yields no cell, the search goes on to the masks.
  if (name != "PREGUNTA" && index) {
    if (Text* cell = TextRegister(game, name, static_cast<Number>(*index), TextAccess::kWrite)) {
      *cell = AfterWords(typed, 2);
      return std::nullopt;
    }
  }
  // A mask, by its name as the script wrote it.
  for (int64_t row = 1; row <= game.world.MaskCount && row <= MaskRowCount(game); ++row) {
    const MaskRow& mask = MaskAt(game, row);
    // Compared with the word as typed, not with the upper-case name, so case matters for masks.
    if (mask.name != words[0]) continue;
    // A text mask takes everything after its name, blanks included, while a number mask takes
    // exactly one word.
    if (IsTextMask(mask)) {
      GeneralTextCell(game, MaskElement(mask)) = AfterWords(typed, 1);
      return std::nullopt;
    }
    const std::optional<double> value = value_at(1);
    if (!value) return usage;
    StoreGeneralInt(game, MaskElement(mask), *value);
    return std::nullopt;
  }
  return Fill(Tr("/poner: {} is no register and no mask of this game."),
              {Cp437ToUtf8(words[0], false)});
}

std::optional<std::string> MoveObject(Game& game, const std::string& typed) {
  WorldModel& world = game.world;
  const std::vector<std::string> words = Words(typed);
  const std::string usage =
      Fill(Tr("/mover takes an object (its number or its name) and a place from 1 to {}."),
           {std::to_string(world.location_count + 2)});
  if (words.size() < 2) return usage;
  const std::optional<double> place = NumberTyped(words.back());
  // Accepts two places more than GoToPlace does, the same limit the usage text gives.
  if (!place || *place != std::floor(*place) || *place < 1 || *place > world.location_count + 2) {
    return usage;
  }
  // The name may have blanks of its own: everything before the place.
  const std::string named = Trim(typed.substr(0, typed.rfind(words.back())));
  // Cutting at the last occurrence of the place keeps names whole: "llave roja 12" leaves "llave
  // roja", and "12 12" leaves object 12. Zero means not found, as objects count from 1.
  int64_t object = 0;
  // A name that reads as a number is taken only as an object's number; out of range, it is not
  // tried as a name.
  if (const std::optional<double> number = NumberTyped(named)) {
    if (*number == std::floor(*number) && *number >= 1 && *number <= world.object_count) {
      object = static_cast<int64_t>(*number);
    }
  } else {
    // The first object whose name matches, regardless of case, ends the loop.
    for (int64_t i = 1; i <= world.object_count && object == 0; ++i) {
      if (UpperCase(world.ObjectNames.at(i)) == UpperCase(named)) object = i;
    }
  }
  if (object == 0)
    return Fill(Tr("/mover: this game has no object {}."), {Cp437ToUtf8(named, false)});
  ObjectCell(game, object, 1) = static_cast<Number>(*place);
  return std::nullopt;
}

}  // namespace candil
