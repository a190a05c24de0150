/*
 * Turns the index of a game file into the list of numbers an editor colours it by. SemanticTokens
 * picks the path: base.i goes field by field, judged by the section starts and the look of each
 * value, while a script goes item by item through ScriptTokenType, which asks the item's parameter
 * before it looks at the value. Both paths fill one list of Tokens in byte offsets. Encode then
 * turns these into positions in the session's encoding, each relative to the piece before, so the
 * list has to be in file order.
 */
#include <array>

#include "authoring/lsp_requests.h"
#include "core/field_reader.h"

namespace candil {

namespace {

// In the legend's order. "picture" and "file" are the format's own: an editor that does
// not know them shows them as it shows strings (the extension says so).
enum TokenType {
  kKeyword,
  kOperator,
  kLabel,
  kVariable,
  kProperty,
  kString,
  kNumber,
  kComment,
  kNamespace,
  kEnumMember,
  kPicture,
  kFile,
};
// Indexed by TokenType: an entry added or moved in one must be added or moved in the other, or
// items are shown under a wrong type.
constexpr std::array<const char*, 12> kTypeNames = {
    "keyword", "operator", "label",     "variable",   "property", "string",
    "number",  "comment",  "namespace", "enumMember", "picture",  "file"};
// A bit mask, not an index: bit 0 is the legend's first modifier.
constexpr int kDeclaration = 1;

struct Token {
  std::size_t begin, end;
  int type;
  int modifiers = 0;
};

// Judged by the first character alone, after at most one sign: "-5", ".5" and "&H1F" pass, a lone
// "-" does not.
bool LooksLikeNumber(const Text& value) {
  if (value.empty()) return false;
  const char c =
      value[0] == '-' || value[0] == '+' ? (value.size() > 1 ? value[1] : ' ') : value[0];
  return (c >= '0' && c <= '9') || c == '.' || c == '&';
}

// 0xAD is "¡" in code page 437, so the mark is "¡/".
bool IsComment(const Text& value) { return value.starts_with("\xAD/"); }

// Writes `modifiers` only for a declaration, so the caller must pass it in as 0.
int ScriptTokenType(const GameTargets& targets, const ScriptIndex& index, std::size_t at,
                    int& modifiers) {
  const ScriptItem& item = index.items[at];
  if (item.names_command()) return item.command->keyword_is_prefix ? kOperator : kKeyword;
  if (item.is_label_item()) {
    // The name is the value without its first and last character. The index keeps one item for a
    // name, so another label item of the same name gets no declaration mark.
    auto it = index.labels.find(item.value.substr(1, item.value.size() - 2));
    if (it != index.labels.end() && it->second == at) modifiers = kDeclaration;
    return kLabel;
  }
  if (item.parameter == nullptr) return kComment;  // passed over by the interpreter
  switch (item.parameter->role) {
    case ItemRole::kLabel:
      return kLabel;
    case ItemRole::kMaskName:
      modifiers = kDeclaration;
      return kProperty;
    case ItemRole::kScriptFile:
    case ItemRole::kSideFile:
      return kFile;
    case ItemRole::kGifPicture:
    case ItemRole::kPcxPicture:
      return kPicture;
    case ItemRole::kActivationWord:
    case ItemRole::kMaskKind:
      return kEnumMember;
    case ItemRole::kWord:
    case ItemRole::kCommandLine:
    case ItemRole::kSideText:
      return kString;
    default:
      break;
  }
  if (item.parameter->kind == ItemKind::kNumber) return kNumber;
  // What the value refers to is asked before its look, so a mask's name that starts with a digit
  // is still a property.
  const Target target = targets.TargetOf({}, index, at);
  if (target.kind == TargetKind::kMask) return kProperty;
  if (target.kind == TargetKind::kRegister) return kVariable;
  if (item.parameter->role == ItemRole::kPrintForm &&
      (item.value == "OBJETOS" || item.value == "LOCALIDAD")) {
    return kEnumMember;
  }
  return LooksLikeNumber(item.value) ? kNumber : kString;
}

// Relative to the token before, one line at a time: an item in quotes may hold a line end.
Json Encode(const LspSession& session, const GameText& text, const std::vector<Token>& tokens) {
  std::vector<int64_t> data;
  data.reserve(tokens.size() * 5);
  int64_t last_line = 0, last_start = 0;
  for (const Token& token : tokens) {
    std::size_t begin = token.begin;
    while (begin < token.end) {
      const int line = text.LineOf(begin);
      const std::size_t end = std::min(token.end, text.LineEnd(line));
      // A blank line inside quotes gives no piece; last_line stays, so the next distance spans it.
      if (end > begin) {
        const LspPosition start = text.PositionOf(begin, session.encoding);
        const LspPosition stop = text.PositionOf(end, session.encoding);
        data.push_back(start.line - last_line);
        data.push_back(start.line == last_line ? start.character - last_start : start.character);
        data.push_back(stop.character - start.character);
        data.push_back(token.type);
        data.push_back(token.modifiers);
        last_line = start.line;
        last_start = start.character;
      }
      if (line + 1 >= text.line_count()) break;
      // For an item that ended on this line, the next line's start is at or past its end, which
      // stops the loop.
      begin = std::max(end, text.LineStart(line + 1));
    }
  }
  return Json{{"data", std::move(data)}};
}

}  // namespace

Json SemanticTokensLegend() {
  return {{"tokenTypes", kTypeNames}, {"tokenModifiers", {"declaration"}}};
}

Json SemanticTokens(const LspSession& session, const Json& params) {
  const LspDocument document = DocumentOf(session, params);
  std::vector<Token> tokens;
  if (document.is_base()) {
    const BaseIndex* base = session.workspace.Base();
    if (base != nullptr) {
      std::size_t next_section = 0;
      for (std::size_t i = 0; i < base->fields.size(); ++i) {
        const ScriptItem& field = base->fields[i];
        int type = LooksLikeNumber(field.value) ? kNumber : kString;
        // section_fields rises, so one cursor serves the whole pass. A section start wins over the
        // look of its value.
        if (next_section < base->section_fields.size() && base->section_fields[next_section] == i) {
          type = kNamespace;
          ++next_section;
        } else if (IsComment(field.value)) {
          type = kComment;
        }
        tokens.push_back({field.begin, field.end, type});
      }
    }
  } else {
    GameTargets targets(session.workspace);
    const ScriptIndex* index = session.workspace.Script(document.name);
    if (index != nullptr) {
      for (std::size_t i = 0; i < index->items.size(); ++i) {
        int modifiers = 0;
        const int type = ScriptTokenType(targets, *index, i, modifiers);
        tokens.push_back({index->items[i].begin, index->items[i].end, type, modifiers});
      }
    }
  }
  return Encode(session, *document.text, tokens);
}

}  // namespace candil
