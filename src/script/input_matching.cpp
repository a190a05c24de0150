// The commands that test the player's line or a waiting key: PREGUNTA, PREGUNTA.**,
// **.PREGUNTA, PREGUNTAx, PREGUNTAx.**, **.PREGUNTAx, xPREGUNTA+, xPREGUNTA-,
// lPREGUNTA and t-tPREGUNTA. Comparisons are exact byte comparisons against the
// upper-cased line; the slots they read and write are shared with later commands.

#include <array>
#include <optional>
#include <string>

#include "console/player_input.h"
#include "core/errors.h"
#include "script/commands.h"
#include "script/registers.h"
#include "script/script_reader.h"

namespace candil {

namespace {

// The line split at its first blank: b is its 1-based position, 0 when there is none.
struct SplitLine {
  explicit SplitLine(const Text& upper_line) : line(upper_line) {
    std::size_t blank = line.find(' ');
    b = blank == Text::npos ? 0 : blank + 1;
  }
  Text head() const { return line.substr(0, b); }
  Text tail() const { return line.substr(b); }
  // `length` characters from 1-based `position`: empty past the end, shorter near it.
  Text Chunk(std::size_t position, std::size_t length) const {
    if (position > line.size()) return Text();
    return line.substr(position - 1, length);
  }
  bool StartsWith(const Text& prefix) const {
    return line.size() >= prefix.size() && line.compare(0, prefix.size(), prefix) == 0;
  }

  const Text& line;
  std::size_t b;
};

using Synonyms = std::array<Text, 4>;

// A vocabulary row's synonyms: trailing blanks removed, upper-cased. A row outside the
// table, or a table base.i never created, matches nothing (the old program read
// whatever memory the row pointed at).
std::optional<Synonyms> RowSynonyms(const IndexedTable<VocabularyRow>& table, Number row_item) {
  int64_t row = IndexOf(row_item);
  if (!table.Contains(row)) return std::nullopt;
  Synonyms synonyms;
  const VocabularyRow& entries = table.at(row);
  for (std::size_t c = 0; c < synonyms.size(); ++c) {
    synonyms[c] = UpperCase(TrimRight(entries[c]));
  }
  return synonyms;
}

// The noun chunk of PREGUNTAx: from b + 1, or further on when the chunk holds a blank,
// so that a word of two to four letters (an article) may stand before the noun. The
// last try, from b + 6, is taken as it comes.
Text NounChunk(const SplitLine& split, std::size_t length) {
  for (std::size_t skip : {1u, 4u, 5u}) {
    Text chunk = split.Chunk(split.b + skip, length);
    if (chunk.find(' ') == Text::npos) return chunk;
  }
  return split.Chunk(split.b + 6, length);
}

// On a match: TurnOutcome 1, then the jump. `hit` names what matched, for the trace.
template <typename Describe>
void Decide(Game& game, bool matched, Describe&& describe, const Text& hit = Text()) {
  if (!matched) {
    TraceWith(game, [&] { return describe() + ": no match"; });
    return;
  }
  game.world.TurnOutcome = 1;
  TraceWith(game, [&] {
    return describe() + (hit.empty() ? "" : " (" + Quoted(hit) + ")") + ": match, jump to " +
           Quoted(game.args.ArgLabel);
  });
  game.args.ArgLabel = JumpToLabel(game, game.args.ArgLabel).label;
}

}  // namespace

void CommandAsk(Game& game) {
  const Text& text = game.args.ArgText;
  Decide(game, game.input.line == text, [&] { return "PREGUNTA " + Quoted(text); });
}

void CommandAskPrefix(Game& game) {
  SplitLine split(game.input.line);
  const Text& text = game.args.ArgText;
  Decide(game, text + split.tail() == split.line, [&] { return "PREGUNTA.** " + Quoted(text); });
}

void CommandAskSuffix(Game& game) {
  SplitLine split(game.input.line);
  const Text& text = game.args.ArgText;
  Decide(game, split.head() + text == split.line, [&] { return "**.PREGUNTA " + Quoted(text); });
}

void CommandAskVocabulary(Game& game) {
  SplitLine split(game.input.line);
  std::optional<Synonyms> nouns = RowSynonyms(game.world.NounTable, game.args.ArgNumber);
  std::optional<Synonyms> verbs = RowSynonyms(game.world.VerbTable, game.args.ArgNumber2);
  std::optional<Text> hit;
  if (split.b > 0 && nouns && verbs) {
    for (std::size_t c = 0; c < verbs->size() && !hit; ++c) {
      const Text& verb = (*verbs)[c];
      if (!split.StartsWith(verb)) continue;
      for (const Text& noun : *nouns) {
        if (NounChunk(split, noun.size()) == noun) {
          hit = verb + " " + noun;
          break;
        }
      }
    }
  }
  Decide(
      game, hit.has_value(),
      [&] {
        return "PREGUNTAx " + NumberForTrace(game.args.ArgNumber) + " " +
               NumberForTrace(game.args.ArgNumber2);
      },
      hit.value_or(Text()));
}

void CommandAskVerbPrefix(Game& game) {
  SplitLine split(game.input.line);
  std::optional<Synonyms> verbs = RowSynonyms(game.world.VerbTable, game.args.ArgNumber2);
  std::optional<Text> hit;
  if (verbs) {
    for (const Text& verb : *verbs) {
      if (split.StartsWith(verb)) {
        hit = verb;
        break;
      }
    }
  }
  Decide(
      game, hit.has_value(), [&] { return "PREGUNTAx.** " + NumberForTrace(game.args.ArgNumber2); },
      hit.value_or(Text()));
}

void CommandAskNounSuffix(Game& game) {
  SplitLine split(game.input.line);
  // The head is left in ArgText whatever the outcome: MSJ8 then prints the verb typed.
  game.args.ArgText = split.head();
  std::optional<Synonyms> nouns = RowSynonyms(game.world.NounTable, game.args.ArgNumber);
  std::optional<Text> hit;
  if (nouns) {
    for (const Text& noun : *nouns) {
      if (split.Chunk(split.b + 1, noun.size()) == noun) {
        hit = noun;
        break;
      }
    }
  }
  Decide(
      game, hit.has_value(), [&] { return "**.PREGUNTAx " + NumberForTrace(game.args.ArgNumber); },
      hit.value_or(Text()));
}

void CommandAskVerbWord(Game& game) {
  SplitLine split(game.input.line);
  Text word = UpperCase(game.args.ArgText);
  std::optional<Synonyms> verbs = RowSynonyms(game.world.VerbTable, game.args.ArgNumber);
  std::optional<Text> hit;
  if (verbs && split.Chunk(split.b + 1, word.size()) == word) {
    for (const Text& verb : *verbs) {
      if (split.StartsWith(verb)) {
        hit = verb;
        break;
      }
    }
  }
  Decide(
      game, hit.has_value(),
      [&] { return "xPREGUNTA+ " + NumberForTrace(game.args.ArgNumber) + " " + Quoted(word); },
      hit.value_or(Text()));
}

void CommandAskWordNoun(Game& game) {
  SplitLine split(game.input.line);
  Text word = UpperCase(game.args.ArgText);
  std::optional<Synonyms> nouns = RowSynonyms(game.world.NounTable, game.args.ArgNumber);
  std::optional<Text> hit;
  // The whole first word, not a prefix as for xPREGUNTA+.
  if (split.b > 0 && nouns && split.line.compare(0, split.b - 1, word) == 0) {
    for (const Text& noun : *nouns) {
      if (split.Chunk(split.b + 1, noun.size()) == noun) {
        hit = noun;
        break;
      }
    }
  }
  Decide(
      game, hit.has_value(),
      [&] { return "xPREGUNTA- " + Quoted(word) + " " + NumberForTrace(game.args.ArgNumber); },
      hit.value_or(Text()));
}

void CommandAskWordList(Game& game) {
  ScriptArgs& args = game.args;
  args.ArgNumber = ReadNumberItem(game);
  const int64_t count = IndexOf(args.ArgNumber);
  auto describe = [&] { return "lPREGUNTA " + NumberForTrace(args.ArgNumber); };
  if (count < 1 || count > 5) {
    // Nothing more is read: the items that follow are ordinary script items. The slots
    // still hold older commands' words and label; they are not tested.
    TraceWith(game, [&] { return describe() + ": no words read, no match"; });
    return;
  }
  args.ArgText = ReadTextItem(game);
  for (int64_t w = 2; w <= count; ++w) {
    args.ArgWord[static_cast<std::size_t>(w - 2)] = ReadTextItem(game);
  }
  args.ArgLabel = ReadTextItem(game);
  auto word_at = [&](int64_t w) -> const Text& {
    return w == 1 ? args.ArgText : args.ArgWord[static_cast<std::size_t>(w - 2)];
  };

  const Text& line = game.input.line;
  // Substrings, not whole words, each searched from where the previous one begins; an
  // empty word is found wherever the search stands, but nothing is found in an empty
  // line.
  bool found = !line.empty();
  std::size_t from = 0;
  for (int64_t w = 1; w <= count && found; ++w) {
    std::size_t at = line.find(word_at(w), from);
    found = at != Text::npos;
    from = at;
  }
  Decide(game, found, [&] {
    std::string text = describe();
    for (int64_t w = 1; w <= count; ++w) text += " " + Quoted(word_at(w));
    return text;
  });
}

void CommandKeyMenu(Game& game) {
  ScriptArgs& args = game.args;
  // The key is taken before the pairs are read, and is gone whatever follows.
  const Text key = ReadKeyNow(game.screen, game.frontend);
  const int64_t pairs = IndexOf(args.ArgCount);
  auto describe = [&] {
    std::string text = "t-tPREGUNTA " + NumberForTrace(args.ArgCount) + ", key ";
    if (key.empty()) return text + "none";
    if (key.size() > 1) return text + "extended " + std::to_string(static_cast<uint8_t>(key[1]));
    return text + std::to_string(static_cast<uint8_t>(key[0]));
  };
  for (int64_t p = 1; p <= pairs; ++p) {
    args.ArgKey = ReadNumberItem(game);
    args.ArgLabel = ReadTextItem(game);
    const int64_t code = IndexOf(args.ArgKey);
    if (code < 0 || code > 255) throw RunTimeError(ErrorCode::kIllegalFunctionCall);
    // An extended key is two bytes and never equals one character.
    if (key.size() == 1 && static_cast<uint8_t>(key[0]) == code) {
      // No TurnOutcome: a key is no answer to the player's line.
      TraceWith(game, [&] { return describe() + ": match, jump to " + Quoted(args.ArgLabel); });
      game.args.ArgLabel = JumpToLabel(game, game.args.ArgLabel).label;
      return;
    }
  }
  TraceWith(game, [&] { return describe() + ": no match"; });
}

}  // namespace candil
