/*
 * Answers the editor's hover and completion requests. Both turn the request into a document and a
 * byte offset, then find the script item there through the workspace's index. Hover resolves that
 * item to a target and describes it from the manual, the vocabulary, the world tables or the place
 * of its definition, falling back on the command's signature. Completion takes only the item's
 * role, which decides which lists of names are offered. base.i is no script: hover has a path of
 * its own for it, and completion offers nothing there.
 */
#include <set>

#include "authoring/lsp_manual.h"
#include "authoring/lsp_requests.h"
#include "core/own_messages.h"

namespace candil {

namespace {

// CompletionItemKind numbers.
constexpr int kCompletionText = 1;
constexpr int kCompletionVariable = 6;
constexpr int kCompletionProperty = 10;
constexpr int kCompletionKeyword = 14;
constexpr int kCompletionFile = 17;
constexpr int kCompletionReference = 18;

// Several roles share one word, since the reader needs to know what to write, not how the
// interpreter tells them apart. The switch has no default, so a compiler that warns about
// unhandled enumerators can point out a new role; without a case it would get an empty name.
std::string RoleName(ItemRole role) {
  switch (role) {
    case ItemRole::kWord:
    case ItemRole::kPrintForm:
    case ItemRole::kSideText:
      return Tr("text");
    case ItemRole::kLabel:
      return Tr("label");
    case ItemRole::kRegister:
      return Tr("register");
    case ItemRole::kRegisterIndex:
    case ItemRole::kPrintNumber:
      return "n";
    case ItemRole::kValue:
    case ItemRole::kValueText:
      return Tr("value");
    case ItemRole::kSourceText:
      return Tr("source");
    case ItemRole::kLocation:
      return Tr("location");
    case ItemRole::kNounRow:
      return Tr("noun row");
    case ItemRole::kVerbRow:
      return Tr("verb row");
    case ItemRole::kObjectColumn:
      return Tr("column");
    case ItemRole::kCount:
      return Tr("count");
    case ItemRole::kKeyCode:
      return Tr("key code");
    case ItemRole::kColour:
      return Tr("colour");
    case ItemRole::kScriptFile:
    case ItemRole::kSideFile:
      return Tr("file");
    case ItemRole::kCommandLine:
      return Tr("command line");
    case ItemRole::kGifPicture:
    case ItemRole::kPcxPicture:
      return Tr("picture");
    case ItemRole::kActivationWord:
      return Tr("built-in command");
    case ItemRole::kMaskName:
      return Tr("name");
    case ItemRole::kMaskElement:
      return Tr("number");
    case ItemRole::kMaskKind:
      return Tr("kind");
    case ItemRole::kRegisterToCase:
      return Tr("mask");
  }
  return {};
}

// The keyword as an author writes it: a condition by its three forms.
std::string KeywordText(const ScriptCommand& command) {
  if (!command.keyword_is_prefix) return EditorText(command.keyword);
  std::string forms;
  for (std::string_view form : kConditionForms) {
    // The bar goes only between forms, so the first has none before it.
    if (!forms.empty()) forms += " | ";
    forms += form;
  }
  return forms;
}

// "PREGUNTA texto etiqueta": the items in brackets are there only sometimes, those with
// dots once per the count before them.
std::string Signature(const ScriptCommand& command) {
  std::string line = KeywordText(command);
  for (const CommandParameter& parameter : command.parameters) {
    std::string name = RoleName(parameter.role);
    switch (parameter.presence) {
      case ItemPresence::kAlways:
        break;
      case ItemPresence::kPerListedWord:
      case ItemPresence::kPerKeyPair:
        name += "...";
        break;
      // Every other presence is conditional in some way and is shown in brackets, so a new kind of
      // presence falls here unless it gets a case.
      default:
        name = "[" + name + "]";
        break;
    }
    line += " " + name;
  }
  return line;
}

// The text inserted for a keyword, with numbered stops the editor tabs through. Two constant
// parameters, a text and a label, give "PREGUNTA, ${1:text}, ${2:label}". The role names stand
// inside the braces, so a translation of one must not hold a closing brace, which would end the
// stop early.
std::string Snippet(const ScriptCommand& command, std::string_view keyword) {
  std::string snippet(keyword);
  int place = 0;
  for (const CommandParameter& parameter : command.parameters) {
    // Optional and repeated items are left out, as the author may not need them. The number rises
    // only after this test, so the stops run 1, 2, 3 without gaps.
    if (parameter.presence != ItemPresence::kAlways) continue;
    snippet += ", ${" + std::to_string(++place) + ":" + RoleName(parameter.role) + "}";
  }
  return snippet;
}

// The signature is fenced as code so that markdown leaves its brackets and bars alone. When the
// manual has nothing on the keyword, the signature stands by itself.
std::string CommandHelp(const ScriptCommand& command, std::string_view keyword) {
  std::string help = "```\n" + Signature(command) + "\n```";
  const std::string manual = ManualOnCommand(keyword);
  if (!manual.empty()) help += "\n\n" + manual;
  return help;
}

// Lines count from 0 in the text and from 1 for the reader. A file that cannot be read gives "?",
// so the sentence around it can still be shown.
std::string LineOfPlace(GameWorkspace& workspace, const Text& file, std::size_t offset) {
  std::shared_ptr<const GameText> text = workspace.Read(file);
  return text ? std::to_string(text->LineOf(offset) + 1) : "?";
}

// The help for one target as markdown. An empty string means there is nothing to say, and Hover
// then tries the signature instead. `at` must be an item of `index`, and for a command target that
// item must have its command set.
std::string TargetHelp(const LspSession& session, GameTargets& targets, const Text& file,
                       const ScriptIndex& index, std::size_t at, const Target& target) {
  GameWorkspace& workspace = session.workspace;
  const BaseIndex* base = workspace.Base();
  // Null unless base.i was found and its world loaded, so the location and object cases need only
  // this one test.
  const WorldModel* world = base != nullptr && base->world_loaded ? &base->world : nullptr;
  switch (target.kind) {
    case TargetKind::kCommand: {
      const ScriptItem& item = index.items[at];
      // A condition's item can hold more than its keyword, so only the first three characters, the
      // form itself, are looked up in the manual.
      const std::string keyword =
          item.command->keyword_is_prefix ? item.value.substr(0, 3) : item.value;
      return CommandHelp(*item.command, keyword);
    }
    case TargetKind::kLabel: {
      // Labels are looked up in this script's index alone, so one that stands in another file is
      // reported as not in this one.
      auto it = index.labels.find(target.name);
      std::string help =
          it == index.labels.end()
              ? Fill(Tr("label .{}. is not in {}"), {EditorText(target.name), EditorText(file)})
              : Fill(Tr("label .{}., {} line {}"),
                     {EditorText(target.name), EditorText(file),
                      LineOfPlace(workspace, file, index.items[it->second].begin)});
      if (auto mask = targets.masks().find(target.name);
          mask != targets.masks().end() && mask->second.text) {
        help += "\n\n" + Tr("A text mask of this name gives the jump the label it holds.");
      }
      return help;
    }
    case TargetKind::kMask: {
      auto it = targets.masks().find(target.name);
      if (it == targets.masks().end()) return {};
      const MaskDefinition& mask = it->second;
      // The mask may be defined in another script than the one under the cursor. Its item number
      // counts in that script's items, so that script's index is needed to find the line.
      const ScriptIndex* mask_index = workspace.Script(mask.file);
      return Fill(
          Tr("mask {}: element {} of {}, defined in {} line {}"),
          {EditorText(target.name), EditorText(mask.element), mask.text ? "PILA.GT" : "PILA.G",
           EditorText(mask.file),
           mask_index ? LineOfPlace(workspace, mask.file, mask_index->items[mask.item].begin)
                      : "?"});
    }
    case TargetKind::kRegister:
      return ManualOnRegister(target.name);
    case TargetKind::kLocation:
      if (world != nullptr && world->LocationTable.Contains(target.number)) {
        return Fill(Tr("location {}: {}"), {std::to_string(target.number),
                                            EditorText(world->LocationTable.at(target.number))});
      }
      return {};
    case TargetKind::kObject:
      if (world != nullptr && world->ObjectNames.Contains(target.number)) {
        std::string help =
            Fill(Tr("object {}: {}"),
                 {std::to_string(target.number), EditorText(world->ObjectNames.at(target.number))});
        if (world->ObjectDescriptions.Contains(target.number)) {
          help += "\n\n" + EditorText(world->ObjectDescriptions.at(target.number));
        }
        return help;
      }
      return {};
    case TargetKind::kNounRow:
    case TargetKind::kVerbRow: {
      const bool noun = target.kind == TargetKind::kNounRow;
      if (base == nullptr) return {};
      for (const VocabularyEntry& entry : base->vocabulary) {
        // Noun and verb rows can have the same number, so both the kind and the number must match.
        // The first such entry gives the words.
        if (entry.noun != noun || entry.row != target.number) continue;
        std::string words;
        for (const ScriptItem& word : entry.words) {
          if (!words.empty()) words += ", ";
          words += EditorText(word.value);
        }
        return Fill(noun ? Tr("noun row {}: {}") : Tr("verb row {}: {}"),
                    {std::to_string(target.number), words});
      }
      return Fill(Tr("base.i has no row {} of the vocabulary"), {std::to_string(target.number)});
    }
    case TargetKind::kWord: {
      if (base == nullptr) return {};
      std::string help;
      // A word can stand in more than one row, as a noun and as a verb for instance, and each row
      // gets a paragraph of its own.
      for (const VocabularyEntry* entry : RowsHolding(*base, target.name)) {
        std::string words;
        for (const ScriptItem& word : entry->words) {
          if (!words.empty()) words += ", ";
          words += EditorText(word.value);
        }
        if (!help.empty()) help += "\n\n";
        help += Fill(entry->noun ? Tr("noun row {}: {}") : Tr("verb row {}: {}"),
                     {std::to_string(entry->row), words});
      }
      return help;
    }
    case TargetKind::kScriptFile:
    case TargetKind::kPicture:
      return workspace.Exists(target.name)
                 ? EditorText(target.name)
                 : Fill(Tr("{} is not in the game folder"), {EditorText(target.name)});
    case TargetKind::kNone:
      break;
  }
  return {};
}

// On base.i: what the manual says of the section whose keyword is under the cursor.
Json BaseHover(const LspSession& session, const LspDocument& document, std::size_t offset) {
  const BaseIndex* base = session.workspace.Base();
  if (base == nullptr) return nullptr;
  for (const BaseSection& section : base->sections) {
    const ScriptItem& field = base->fields[section.field];
    // The end counts as inside, so a cursor just after the last character still finds the field:
    // one from 10 to 18 answers for offsets 10 through 18.
    if (offset < field.begin || offset > field.end) continue;
    const std::string help = ManualOnSection(EditorText(section.keyword));
    if (help.empty()) return nullptr;
    return Json{{"contents", {{"kind", "markdown"}, {"value", help}}},
                {"range", RangeJson(session, *document.text, field.begin, field.end)}};
  }
  return nullptr;
}

}  // namespace

Json Hover(const LspSession& session, const Json& params) {
  const LspDocument document = DocumentOf(session, params);
  const std::size_t offset = OffsetOf(session, document, params);
  // Must come before the script lookup, since base.i is read through the base index instead.
  if (document.is_base()) return BaseHover(session, document, offset);
  const ScriptIndex* index = session.workspace.Script(document.name);
  if (index == nullptr) return nullptr;
  const std::optional<std::size_t> at = ItemAt(*index, offset);
  if (!at) return nullptr;
  GameTargets targets(session.workspace);
  const Target target = targets.TargetOf(document.name, *index, *at);
  std::string help = TargetHelp(session, targets, document.name, *index, *at, target);
  const ScriptItem& item = index->items[*at];
  // Reached for items with no target of their own and also for targets that gave no text, such as
  // a location the world does not have.
  if (help.empty() && item.parameter != nullptr && item.command != nullptr) {
    // Any other parameter: which of its command's items it is.
    help = "```\n" + Signature(*item.command) + "\n```\n\n" + RoleName(item.parameter->role);
  }
  // A null result is the protocol's way of saying there is no hover here.
  if (help.empty()) return nullptr;
  return Json{{"contents", {{"kind", "markdown"}, {"value", help}}},
              {"range", RangeJson(session, *document.text, item.begin, item.end)}};
}

Json Completion(const LspSession& session, const Json& params) {
  const LspDocument document = DocumentOf(session, params);
  const std::size_t offset = OffsetOf(session, document, params);
  Json items = Json::array();
  if (document.is_base()) return items;
  GameWorkspace& workspace = session.workspace;
  const ScriptIndex* index = workspace.Script(document.name);
  // The item being typed decides what fits there, when it is one of a command's.
  std::optional<ItemRole> role;
  if (index != nullptr && offset > 0) {
    if (std::optional<std::size_t> at = ItemAt(*index, offset)) {
      const ScriptItem& item = index->items[*at];
      // A keyword has no parameter and leaves the role unset, just as an empty place does.
      if (item.parameter != nullptr) role = item.parameter->role;
    }
  }
  auto wants = [&](std::initializer_list<ItemRole> roles) {
    // Without a role nothing rules a list out, so each list guarded by this test is offered. With
    // the role of a label, only the labels pass.
    if (!role) return true;
    for (ItemRole r : roles) {
      if (*role == r) return true;
    }
    return false;
  };
  auto add = [&](const std::string& label, int kind, const std::string& detail) {
    items.push_back({{"label", label}, {"kind", kind}, {"detail", detail}});
  };
  if (!role) {
    for (const ScriptCommand& command : ScriptCommands()) {
      // A condition becomes one entry for each of its forms, since the author types one of them
      // and not the joined text the signature shows.
      std::vector<std::string_view> keywords = {command.keyword};
      if (command.keyword_is_prefix)
        keywords.assign(kConditionForms.begin(), kConditionForms.end());
      for (std::string_view keyword : keywords) {
        Json item = {
            {"label", EditorText(keyword)},
            {"kind", kCompletionKeyword},
            {"detail", Signature(command)},
            {"documentation", {{"kind", "markdown"}, {"value", ManualOnCommand(keyword)}}}};
        if (session.snippets) {
          item["insertText"] = EditorText(Snippet(command, keyword));
          // In the protocol 2 marks the text as a snippet; as plain text the stops would be
          // inserted literally. A session without snippets gets neither field, and the editor
          // inserts the label.
          item["insertTextFormat"] = 2;
        }
        items.push_back(std::move(item));
      }
    }
  }
  if (index != nullptr && wants({ItemRole::kLabel})) {
    for (const auto& [name, at] : index->labels)
      add(EditorText(name), kCompletionReference, Tr("label"));
  }
  const std::initializer_list<ItemRole> register_roles = {
      ItemRole::kRegister, ItemRole::kPrintForm, ItemRole::kValueText, ItemRole::kSourceText,
      ItemRole::kRegisterToCase};
  if (wants(register_roles)) {
    for (const std::string& name : ManualRegisterNames())
      add(name, kCompletionVariable, Tr("register"));
    GameTargets targets(workspace);
    for (const auto& [name, mask] : targets.masks()) {
      add(EditorText(name), kCompletionProperty, Tr("mask"));
    }
  }
  // Tests the role itself rather than calling wants(), which would also let the whole vocabulary
  // in where no role is known.
  if (role && *role == ItemRole::kWord) {
    if (const BaseIndex* base = workspace.Base()) {
      // The set offers a word once even if several rows hold it, and puts the words in order.
      std::set<Text> words;
      for (const VocabularyEntry& entry : base->vocabulary) {
        for (const ScriptItem& word : entry.words) {
          if (!word.value.empty()) words.insert(word.value);
        }
      }
      for (const Text& word : words) add(EditorText(word), kCompletionText, Tr("vocabulary"));
    }
  }
  if (wants({ItemRole::kGifPicture, ItemRole::kPcxPicture})) {
    for (const Text& name : workspace.FilesEndingWith({".GIF", ".PCX"})) {
      add(EditorText(name), kCompletionFile, Tr("picture"));
    }
  }
  if (wants({ItemRole::kScriptFile})) {
    for (const Text& name : workspace.FilesEndingWith({".I"})) {
      const Text upper = UpperCase(name);
      // These three are not offered as script files. The comparison is made in upper case, so
      // "base.i" is left out too, while the label keeps the name's own spelling.
      if (upper != "BASE.I" && upper != "AVENTURA.I" && upper != "PARTIDA.I") {
        add(EditorText(name), kCompletionFile, Tr("script file"));
      }
    }
  }
  // Marked complete, so the editor may narrow the list itself as the author types on, without
  // asking again.
  return Json{{"isIncomplete", false}, {"items", std::move(items)}};
}

}  // namespace candil
