/*
 * Prints a report of the words a game knows, matched with the places in its scripts that test
 * them. ListWords loads the world, then walks the scripts with a visitor that fills two use lists,
 * one keyed by literal text and one by vocabulary row. Printing waits until the walk is over,
 * since a row's line needs its full list of uses. A row's key is a table letter and the row
 * number, and the visitor and ListVocabulary must build it alike, or used rows would show as
 * unused.
 */
#include "authoring/words_list.h"

#include <map>
#include <ostream>
#include <set>
#include <vector>

#include "authoring/script_walk.h"
#include "authoring/world_reading.h"
#include "console/cp437.h"
#include "core/errors.h"
#include "core/own_messages.h"

namespace candil {

namespace {

// With false, control bytes below 0x20 come out as glyphs, so a line end inside a game text cannot
// break a row of the report.
std::string Utf8(const Text& text) { return Cp437ToUtf8(text, false); }

// A vocabulary cell is stored in its fixed width, padded with blanks.
Text Trimmed(Text text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Place(const ItemPlace& place) {
  return Utf8(place.file) + ":" + std::to_string(place.line);
}

struct Uses {
  std::vector<std::string> places;  // "PREGUNTA aventura.i:12"
};

// Texts in the order the script first uses them, each with all its uses.
class UseList {
 public:
  // Only the first use of a key puts it in order_; later uses just add a place, so order_ holds no
  // key twice.
  void Add(const Text& key, std::string use) {
    auto [it, added] = uses_.try_emplace(key);
    if (added) order_.push_back(key);
    it->second.places.push_back(std::move(use));
  }
  const std::vector<Text>& order() const { return order_; }
  // Null for a key that was never added.
  const Uses* Find(const Text& key) const {
    auto it = uses_.find(key);
    return it == uses_.end() ? nullptr : &it->second;
  }

 private:
  std::map<Text, Uses> uses_;
  std::vector<Text> order_;
};

std::string Joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
  return out;
}

void ListCommandWords(const WorldModel& world, std::ostream& out) {
  // What each group of COMANDOS does, as the built-in verbs are known.
  const std::string group_names[] = {
      "",         Tr("exits"), Tr("north"),     Tr("south"), Tr("east"), Tr("west"), Tr("quit"),
      Tr("take"), Tr("drop"),  Tr("inventory"), Tr("save"),  Tr("load"), Tr("look"), Tr("examine")};
  out << Tr("Command words (COMANDOS; the player's line is upper-cased first):") << "\n";
  // Group 0 is skipped. group_names is indexed by the group number, so it must keep the order of
  // kCommandGroups and have a name for each of its groups.
  for (int group = 1; group < static_cast<int>(kCommandGroups.size()); ++group) {
    const CommandGroup& g = kCommandGroups[group];
    std::vector<std::string> words;
    // A group is a run of neighbouring cells: first 3 and count 2 would read cells 3 and 4. Empty
    // cells are left out.
    for (int i = g.first; i < g.first + g.count; ++i) {
      if (!world.CommandWords[i].empty())
        words.push_back("\"" + Utf8(world.CommandWords[i]) + "\"");
    }
    out << "  " << group_names[group] << ": " << (words.empty() ? Tr("(none)") : Joined(words))
        << "\n";
  }
  out << "  " << Tr("version: \"VERSION\" (always)") << "\n";
}

void ListVocabulary(const IndexedTable<VocabularyRow>& table, const std::string& heading,
                    const UseList& uses, char kind, std::ostream& out) {
  out << heading << "\n";
  // A missing table still gets its heading, with a note in place of rows, and first() and last()
  // are not asked.
  if (!table.exists()) {
    out << "  " << Tr("(base.i gives none)") << "\n";
    return;
  }
  for (int64_t row = table.first(); row <= table.last(); ++row) {
    std::vector<std::string> synonyms;
    for (const Text& cell : table.at(row)) {
      if (!Trimmed(cell).empty()) synonyms.push_back(Utf8(Trimmed(cell)));
    }
    std::string line = "  " + std::to_string(row) + ": " + Joined(synonyms);
    // For kind 'n' and row 12 the key is "n12", the same form that NumberItem stores.
    const Uses* used = uses.Find(Text(1, kind) + std::to_string(row));
    line += "    " +
            (used ? Fill(Tr("used by {}"), {Joined(used->places)}) : Tr("not used by the script"));
    out << line << "\n";
  }
}

}  // namespace

int ListWords(const GameFolder& folder, std::ostream& out) {
  WorldModel world;
  try {
    ReadWorldForTool(folder, world);
  } catch (const RunTimeError& e) {
    out << "candil --words: " << Utf8(e.what()) << "\n";
    return 1;
  }
  // The words and the vocabulary rows the script uses, with their places.
  class ScriptUses : public ScriptWalkVisitor {
   public:
    void TextItem(const ItemPlace& place, const Text& item) override {
      if (place.parameter.role != ItemRole::kWord) return;
      words.Add(item, Utf8(place.keyword) + " " + Place(place));
      if (!MatchesUpperCasedLine(place.keyword, item)) never_matching.insert(item);
    }
    // Both vocabulary tables share one list, and the leading letter keeps noun row 3 ("n3") apart
    // from verb row 3 ("v3"). The item is rounded to a whole row first.
    void NumberItem(const ItemPlace& place, Number item) override {
      const ItemRole role = place.parameter.role;
      if (role != ItemRole::kNounRow && role != ItemRole::kVerbRow) return;
      rows.Add(
          Text(1, role == ItemRole::kNounRow ? 'n' : 'v') + std::to_string(RoundHalfEven(item)),
          Utf8(place.keyword) + " " + Place(place));
    }
    UseList words, rows;
    std::set<Text> never_matching;  // compared as written, with a lower-case letter
  } visitor;
  WalkScriptFiles(folder, visitor);

  ListCommandWords(world, out);
  out << "\n";
  ListVocabulary(world.NounTable,
                 Tr("Vocabulary, first table (PREGUNTAx's first number, **.PREGUNTAx, "
                    "xPREGUNTA-):"),
                 visitor.rows, 'n', out);
  out << "\n";
  ListVocabulary(world.VerbTable,
                 Tr("Vocabulary, second table (PREGUNTAx's second number, PREGUNTAx.**, "
                    "xPREGUNTA+):"),
                 visitor.rows, 'v', out);
  out << "\n" << Tr("Texts the script tests:") << "\n";
  const UseList& words = visitor.words;
  if (words.order().empty()) out << "  " << Tr("(none)") << "\n";
  for (const Text& word : words.order()) {
    // Find cannot give null here: Add puts a text into order() only together with its entry in the
    // map.
    out << "  \"" << Utf8(word) << "\"    " << Joined(words.Find(word)->places);
    if (visitor.never_matching.count(word) > 0) {
      out << "    " << Tr("(never matches: the player's line is upper-cased)");
    }
    out << "\n";
  }
  // What the report says does not change the status: unused rows and texts that never match still
  // give 0.
  return 0;
}

}  // namespace candil
