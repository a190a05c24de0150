/*
 * Answers the editor's jumps, renames and symbol lists. Definition, References, PrepareRename and
 * Rename share one first step, ItemUnderCursor, which turns the params into a script item and the
 * target it stands for; GameTargets then finds the target's places and these become LSP ranges.
 * The two symbol requests need no cursor and walk the workspace's indexes instead. A place is a
 * file name with byte offsets until the last moment, when it is measured against that file's text.
 */
#include <algorithm>

#include "authoring/lsp_requests.h"
#include "console/cp437.h"
#include "core/own_messages.h"

namespace candil {

namespace {

// LSP's SymbolKind numbers.
constexpr int kSymbolFile = 1;
constexpr int kSymbolNamespace = 3;
constexpr int kSymbolFunction = 12;
constexpr int kSymbolVariable = 13;

// The index is pointed to, not owned, and `item` counts into its items, so the two are of use only
// together.
struct AtCursor {
  LspDocument document;
  const ScriptIndex* index = nullptr;
  std::size_t item = 0;
  Target target;
};

// The script item under the request's position and what it stands for; a document
// that is no script (base.i) stands for nothing.
std::optional<AtCursor> ItemUnderCursor(const LspSession& session, const Json& params,
                                        GameTargets& targets) {
  // Bad params throw from these two calls, even for base.i, so an empty result means only that the
  // position has no script item to act on.
  AtCursor at{DocumentOf(session, params), nullptr, 0, {}};
  const std::size_t offset = OffsetOf(session, at.document, params);
  if (at.document.is_base()) return std::nullopt;
  at.index = session.workspace.Script(at.document.name);
  if (at.index == nullptr) return std::nullopt;
  const std::optional<std::size_t> item = ItemAt(*at.index, offset);
  if (!item) return std::nullopt;
  at.item = *item;
  at.target = targets.TargetOf(at.document.name, *at.index, *item);
  return at;
}

// A place whose file cannot be read is left out, so the array can be shorter than `places`, or
// empty.
Json Locations(const LspSession& session, const std::vector<FilePlace>& places) {
  Json locations = Json::array();
  for (const FilePlace& place : places) {
    if (std::optional<Json> location = LocationJson(session, place)) {
      locations.push_back(*location);
    }
  }
  return locations;
}

// PrepareRename and Rename both ask this, so the offer and the edit agree on what can be renamed.
bool Renamable(TargetKind kind) { return kind == TargetKind::kLabel || kind == TargetKind::kMask; }

// A name the format can hold as one item: no separator, no quote, no line end, every
// character in code page 437, no blank at either end (the field rules drop them).
std::optional<Text> ValidName(const std::string& utf8, bool label) {
  // The empty name has to be refused first, since front() and back() need a character to look at.
  if (utf8.empty() || utf8.front() == ' ' || utf8.back() == ' ') return std::nullopt;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> c = DecodeUtf8(utf8, pos);
    if (!c || *c == ',' || *c == '"' || *c == '\r' || *c == '\n' || *c < 0x20) return std::nullopt;
    // A '?' back from the conversion marks a character the code page lacks. A real question mark
    // is below 0x80 and never gets here, so it stays allowed.
    if (*c >= 0x80 && UnicodeToCp437(*c) == '?') return std::nullopt;
    // Full stops mark the two ends of a label item, so only labels refuse them: "A.B" passes as a
    // mask and fails as a label.
    if (label && *c == '.') return std::nullopt;
  }
  return Utf8ToCp437(utf8);
}

}  // namespace

// Null means nothing stands under the cursor; a target without a readable definition gives an
// empty array.
Json Definition(const LspSession& session, const Json& params) {
  GameTargets targets(session.workspace);
  const std::optional<AtCursor> at = ItemUnderCursor(session, params, targets);
  if (!at) return nullptr;
  return Locations(session, targets.Definitions(at->document.name, at->target));
}

Json References(const LspSession& session, const Json& params) {
  GameTargets targets(session.workspace);
  const std::optional<AtCursor> at = ItemUnderCursor(session, params, targets);
  if (!at) return nullptr;
  bool declaration = true;
  // Each level is tested before it is read, because operator[] on a const Json must not be given a
  // missing key. Without a proper boolean the declaration stays in the answer.
  if (params.contains("context") && params["context"].is_object() &&
      params["context"].contains("includeDeclaration") &&
      params["context"]["includeDeclaration"].is_boolean()) {
    declaration = params["context"]["includeDeclaration"].get<bool>();
  }
  return Locations(session, targets.References(at->document.name, at->target, declaration));
}

Json PrepareRename(const LspSession& session, const Json& params) {
  GameTargets targets(session.workspace);
  const std::optional<AtCursor> at = ItemUnderCursor(session, params, targets);
  if (!at || !Renamable(at->target.kind)) return nullptr;
  const ScriptItem& item = at->index->items[at->item];
  // Rename cuts its places with the same NamePart, so the range offered here is cut as the edit
  // will be.
  const FilePlace part =
      GameTargets::NamePart({at->document.name, item.begin, item.end}, at->document.text->bytes());
  return Json{{"range", RangeJson(session, *at->document.text, part.begin, part.end)},
              {"placeholder", EditorText(at->target.name)}};
}

// Nothing is written here: the answer is a set of edits by document for the editor to apply.
// Unlike PrepareRename, which answers null, a target that cannot be renamed is an error.
Json Rename(const LspSession& session, const Json& params) {
  GameTargets targets(session.workspace);
  const std::optional<AtCursor> at = ItemUnderCursor(session, params, targets);
  if (!at || !Renamable(at->target.kind)) {
    throw LspError(LspError::kRequestFailed, Tr("only a label or a mask can be renamed"));
  }
  if (!params.contains("newName") || !params["newName"].is_string()) {
    throw LspError(LspError::kInvalidParams, Tr("the request gives no new name"));
  }
  const bool label = at->target.kind == TargetKind::kLabel;
  const std::optional<Text> name = ValidName(params["newName"].get<std::string>(), label);
  if (!name) {
    throw LspError(LspError::kInvalidParams,
                   Tr("a name holds no comma, quote, line end or full stop, no blank at its "
                      "ends, and only characters of code page 437"));
  }
  Json changes = Json::object();
  // The declaration is asked for along with the uses, since renaming only one side would part
  // them.
  for (const FilePlace& place : targets.References(at->document.name, at->target, true)) {
    std::shared_ptr<const GameText> text = session.workspace.Read(place.file);
    if (!text) continue;
    const FilePlace part = GameTargets::NamePart(place, text->bytes());
    // The first place in a file creates a null entry here, which becomes an array; later places in
    // that file append to it. All ranges count in the text as it was before any edit.
    Json& edits = changes[session.workspace.UriOf(place.file)];
    if (edits.is_null()) edits = Json::array();
    edits.push_back({{"range", RangeJson(session, *text, part.begin, part.end)},
                     {"newText", EditorText(*name)}});
  }
  return Json{{"changes", changes}};
}

Json DocumentSymbols(const LspSession& session, const Json& params) {
  const LspDocument document = DocumentOf(session, params);
  Json symbols = Json::array();
  const GameText& text = *document.text;
  auto add = [&](const Text& name, int kind, std::size_t begin, std::size_t end,
                 std::size_t name_begin, std::size_t name_end) {
    symbols.push_back({{"name", EditorText(name)},
                       {"kind", kind},
                       {"range", RangeJson(session, text, begin, end)},
                       {"selectionRange", RangeJson(session, text, name_begin, name_end)}});
  };
  if (document.is_base()) {
    if (const BaseIndex* base = session.workspace.Base()) {
      for (const BaseSection& section : base->sections) {
        const ScriptItem& field = base->fields[section.field];
        // Line ends after the section are left out of its range: with begin 10, end 20 and
        // "\r\n\r\n" in bytes 16 to 19, the end becomes 16.
        std::size_t end = section.end;
        while (end > section.begin &&
               (text.bytes()[end - 1] == '\r' || text.bytes()[end - 1] == '\n'))
          --end;
        // LSP wants the selection range inside the full range, so the end never falls before the
        // field's: a trimmed end of 16 with a field ending at 18 gives 18.
        add(section.keyword, kSymbolNamespace, section.begin, std::max(end, field.end), field.begin,
            field.end);
      }
    }
    return symbols;
  }
  const ScriptIndex* index = session.workspace.Script(document.name);
  if (index == nullptr) return symbols;
  for (std::size_t i = 0; i < index->items.size(); ++i) {
    const ScriptItem& item = index->items[i];
    // This test comes first, so an item that reads ".FIN." counts as a label whatever parameter it
    // is. Its three or more characters leave at least one for the name.
    if (item.is_label_item()) {
      const Text name = item.value.substr(1, item.value.size() - 2);
      auto it = index->labels.find(name);
      // The map holds the first item of each name, so a repeated label is listed once, at the
      // place a jump would find by name.
      if (it != index->labels.end() && it->second == i) {
        add(item.value, kSymbolFunction, item.begin, item.end, item.begin, item.end);
      }
    } else if (item.parameter != nullptr && item.parameter->role == ItemRole::kMaskName) {
      add(item.value, kSymbolVariable, item.begin, item.end, item.begin, item.end);
    } else if (item.parameter != nullptr && item.parameter->role == ItemRole::kScriptFile) {
      add(item.value, kSymbolFile, item.begin, item.end, item.begin, item.end);
    }
  }
  return symbols;
}

Json WorkspaceSymbols(const LspSession& session, const Json& params) {
  // The query is brought to the names' own code page and to upper case once. A missing or
  // non-string query stays empty and lets every name through.
  const Text query = params.is_object() && params.contains("query") && params["query"].is_string()
                         ? UpperCase(Utf8ToCp437(params["query"].get<std::string>()))
                         : Text();
  Json symbols = Json::array();
  auto add = [&](const Text& name, int kind, const FilePlace& place) {
    if (!query.empty() && UpperCase(name).find(query) == Text::npos) return;
    // The limit counts matches, not names looked at. Labels are added first, then masks, then
    // sections, so a broad query can fill up before the later kinds.
    if (symbols.size() >= 1000) return;
    if (std::optional<Json> location = LocationJson(session, place)) {
      symbols.push_back({{"name", EditorText(name)}, {"kind", kind}, {"location", *location}});
    }
  };
  GameTargets targets(session.workspace);
  for (const Text& file : targets.script_files()) {
    const ScriptIndex* index = session.workspace.Script(file);
    if (index == nullptr) continue;
    for (const auto& [name, item] : index->labels) {
      // The map's keys lack their full stops; putting them back makes the name read as in the
      // script, and lets a query of ".FIN" match.
      add("." + name + ".", kSymbolFunction,
          {file, index->items[item].begin, index->items[item].end});
    }
  }
  for (const auto& [name, mask] : targets.masks()) {
    // `mask.item` counts into the items of the file that holds the mask, so that file's index is
    // needed to place it.
    const ScriptIndex* index = session.workspace.Script(mask.file);
    if (index == nullptr) continue;
    add(name, kSymbolVariable,
        {mask.file, index->items[mask.item].begin, index->items[mask.item].end});
  }
  if (const BaseIndex* base = session.workspace.Base()) {
    for (const BaseSection& section : base->sections) {
      const ScriptItem& field = base->fields[section.field];
      // Only the section's field is given as the place, not the whole section as in
      // DocumentSymbols.
      add(section.keyword, kSymbolNamespace, {"base.i", field.begin, field.end});
    }
  }
  return symbols;
}

}  // namespace candil
