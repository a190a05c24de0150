/*
 * Builds the lines that a self-playing game types, from the world's command words, vocabulary and
 * objects and from the tests in its scripts. PromptInputs makes the list that serves the whole
 * game, and collects the verbs that take an object's name; ObjectInputs joins those verbs to the
 * objects within reach in one state. LinesTestedBy gives the lines one command's tests look for,
 * as answers to a read inside a turn. All three collect through LineSet, which keeps the order of
 * first arrival.
 */
#include "authoring/explore_inputs.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace candil {

namespace {

// A vocabulary row's first word, without the blanks of its fixed width.
Text RowWord(const IndexedTable<VocabularyRow>& table, int row) {
  if (!table.Contains(row)) return Text();
  return Trim(table.at(row)[0]);
}

// Adds to a vector that the caller owns and that must outlive this object. While it is in use,
// lines have to enter through Add, or seen_ no longer matches the vector.
class LineSet {
 public:
  explicit LineSet(std::vector<Text>& lines) : lines_(lines) {
    // Lines already there count as seen, so LinesTestedBy can be called again on the same vector
    // without repeats.
    for (const Text& line : lines_) seen_.insert(line);
  }
  void Add(std::string_view line) {
    Text upper = UpperCase(Trim(line));
    if (upper.find(',') != Text::npos) return;  // a comma would split it into two items
    if (seen_.insert(upper).second) lines_.push_back(std::move(upper));
  }

 private:
  std::vector<Text>& lines_;
  std::set<Text> seen_;
};

void AddTestedLines(const WorldModel& world, const LineTests& tests, LineSet& out,
                    std::vector<Text>* object_verbs) {
  const std::string_view keyword = tests.keyword;
  auto noun = [&](std::size_t i) {
    return i < tests.noun_rows.size() ? RowWord(world.NounTable, tests.noun_rows[i]) : Text();
  };
  auto verb = [&](std::size_t i) {
    return i < tests.verb_rows.size() ? RowWord(world.VerbTable, tests.verb_rows[i]) : Text();
  };
  auto word = [&](std::size_t i) { return i < tests.words.size() ? Trim(tests.words[i]) : Text(); };
  // A row that is missing or out of range gives an empty word, and Add trims the blank left over:
  // a verb COGE without its noun becomes "COGE".
  if (keyword == "PREGUNTAx") {
    out.Add(verb(0) + " " + noun(0));
  } else if (keyword == "PREGUNTAx.**") {
    out.Add(verb(0));
  } else if (keyword == "**.PREGUNTAx") {
    out.Add(noun(0));
  } else if (keyword == "xPREGUNTA+") {
    out.Add(verb(0) + " " + word(0));
  } else if (keyword == "xPREGUNTA-") {
    out.Add(word(0) + " " + noun(0));
  } else if (keyword == "lPREGUNTA") {
    Text joined;
    for (const Text& w : tests.words) joined += (joined.empty() ? "" : " ") + Trim(w);
    out.Add(joined);
  } else if (keyword == "PREGUNTA.OB") {
    // With a vector to fill, only the verb is kept, for ObjectInputs to join with names state by
    // state. Without one the answer is needed now, so every object is spelled out.
    if (object_verbs != nullptr) {
      const Text verb = word(0) + " ";
      if (std::find(object_verbs->begin(), object_verbs->end(), verb) == object_verbs->end()) {
        object_verbs->push_back(verb);
      }
    } else {
      for (int64_t i = 1; i <= world.object_count; ++i) {
        out.Add(word(0) + " " + world.ObjectNames.at(i));
      }
    }
  } else {
    for (const Text& w : tests.words) out.Add(w);
  }
}

constexpr int kTakeGroup = 7;
constexpr int kDropGroup = 8;
constexpr int kExamineGroup = 13;

// A verb's first word with its blank; empty when the base gives none.
Text VerbWord(const WorldModel& world, int group) {
  Text verb = world.CommandWords[kCommandGroups[group].first];
  if (Trim(verb).empty()) return Text();
  if (verb.back() != ' ') verb += ' ';
  return verb;
}

}  // namespace

std::vector<Text> ObjectInputs(const WorldModel& world, const std::vector<Text>& object_verbs) {
  std::vector<Text> lines;
  if (!world.ObjectTable.exists()) return lines;
  LineSet out(lines);
  const Text take = VerbWord(world, kTakeGroup);
  const Text drop = VerbWord(world, kDropGroup);
  for (int64_t i = 1; i <= world.object_count; ++i) {
    // Column 1 of an object's row is its place; one special place number means carried.
    const Number place = world.ObjectTable.at(i)[1];
    const Text& name = world.ObjectNames.at(i);
    const bool here = place == world.CurrentLocation;
    const bool carried = place == world.CarriedPlace();
    if (here && !take.empty()) out.Add(take + name);
    if (carried && !drop.empty()) out.Add(drop + name);
    if (here || carried) {
      for (const Text& verb : object_verbs) out.Add(verb + name);
    }
  }
  return lines;
}

void LinesTestedBy(const WorldModel& world, const LineTests& tests, std::vector<Text>& lines) {
  LineSet out(lines);
  AddTestedLines(world, tests, out, nullptr);
}

PromptInputList PromptInputs(const WorldModel& world, const ScriptInventory& inventory) {
  PromptInputList list;
  LineSet out(list.lines);
  // The directions first: an exploration that moves early reaches places early.
  for (int group = 2; group <= 5; ++group) {
    // Explorer::NextTurn inserts each state's object lines at index 4 of this list, so these four
    // must stay first.
    const CommandGroup& g = kCommandGroups[group];
    out.Add(world.CommandWords[g.first]);
  }
  for (int group = 1; group < static_cast<int>(kCommandGroups.size()); ++group) {
    const CommandGroup& g = kCommandGroups[group];
    for (int i = g.first; i < g.first + g.count; ++i) {
      if (!Trim(world.CommandWords[i]).empty()) out.Add(world.CommandWords[i]);
    }
  }
  out.Add("VERSION");
  const Text examine = VerbWord(world, kExamineGroup);
  if (!examine.empty()) list.object_verbs.push_back(examine);
  // take, drop, examine with the noun rows that name no object: the sea, the sand. The
  // objects' own names come with each state (ObjectInputs).
  if (world.NounTable.exists()) {
    for (int64_t row = world.NounTable.first(); row <= world.NounTable.last(); ++row) {
      const Text noun = RowWord(world.NounTable, static_cast<int>(row));
      bool names_object = false;
      for (int64_t i = 1; i <= world.object_count && !names_object; ++i) {
        // A noun found anywhere inside an object's name counts as naming it: RED is left out when
        // there is an object PARED. An empty noun is found in any name, so blank rows drop out
        // once the world has an object.
        names_object = EndsWithUpperCased(world.ObjectNames.at(i), noun) ||
                       UpperCase(world.ObjectNames.at(i)).find(noun) != Text::npos;
      }
      if (names_object) continue;
      for (int group : {kTakeGroup, kDropGroup, kExamineGroup}) {
        const Text verb = VerbWord(world, group);
        if (!verb.empty()) out.Add(verb + noun);
      }
    }
  }
  for (const ScriptFileInventory& file : inventory.files) {
    for (const auto& [line, tests] : file.tests) {
      for (const LineTests& one : tests) AddTestedLines(world, one, out, &list.object_verbs);
    }
  }
  return list;
}

}  // namespace candil
