/*
 * Turns the checker's findings into places and edits in the editor's text, grouped by file. The
 * checker runs over the workspace's overlay, with the stored files passed beside it, and hands
 * each finding to a callback that places it and builds its fix. A second pass over the open
 * documents adds the characters the game's code page lacks. Each finding shares ownership of the
 * text its offsets were measured in, so they stay meaningful together.
 */
#include "authoring/lsp_diagnostics.h"

#include "authoring/game_check.h"
#include "console/cp437.h"
#include "core/own_messages.h"
#include "core/world_model.h"

namespace candil {

namespace {

// The file's text again with CR LF after every line, as the editor is to hold it.
std::string WithCrLf(const GameText& text) {
  std::string editor;
  for (int line = 0; line < text.line_count(); ++line) {
    const std::size_t start = text.LineStart(line), end = text.LineEnd(line);
    editor += EditorText(std::string_view(text.bytes()).substr(start, end - start));
    // The last line gets none: three lines are joined by two CR LF.
    if (line + 1 < text.line_count()) editor += "\r\n";
  }
  return editor;
}

bool IsUtf8(const std::string& bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (!DecodeUtf8(bytes, pos)) return false;
  }
  return true;
}

// The take, drop and examine words without their blank, which the checker names in its
// finding on COMANDOS: the fix puts the blank in, between quotes.
void PlaceCommandWordFix(const BaseIndex& base, const GameText& text, EditorFinding& finding) {
  for (int group : {7, 8, 13}) {
    const CommandGroup& g = kCommandGroups[group];
    for (int i = g.first; i < g.first + g.count; ++i) {
      if (static_cast<std::size_t>(i) >= base.command_words.size()) return;
      const ScriptItem& field = base.command_words[static_cast<std::size_t>(i)];
      if (field.value.empty() || field.value.back() == ' ') continue;
      // The finding does not say which word it means, so the word is found by its quoted form in
      // the message. This depends on the checker quoting it there.
      if (finding.message.find("\"" + EditorText(field.value) + "\"") == std::string::npos)
        continue;
      finding.begin = field.begin;
      finding.end = field.end;
      finding.fix_title = Fill(Tr("Write \"{} \" with its blank"), {EditorText(field.value)});
      finding.fix = {{field.begin, field.end, "\"" + EditorText(field.value) + " \""}};
      (void)text;
      return;
    }
  }
}

EditorFinding ForEditor(const Finding& finding, const std::shared_ptr<const GameText>& shared) {
  const GameText& text = *shared;
  EditorFinding result{finding.file, shared, 0, 0, finding.error, finding.message, {}, {}};
  const std::size_t size = text.bytes().size();
  // A range that is empty or runs past the text is replaced by the finding's whole line.
  if (finding.begin < finding.end && finding.end <= size) {
    result.begin = finding.begin;
    result.end = finding.end;
  } else {
    const int line = std::clamp(finding.line - 1, 0, text.line_count() - 1);
    result.begin = text.LineStart(line);
    result.end = text.LineEnd(line);
  }
  switch (finding.fix) {
    case FixKind::kNone:
      break;
    case FixKind::kReplace: {
      if (result.begin >= result.end) break;
      // The range takes in the quotes when it starts with one, so the new text must bring its own.
      const bool quoted = text.bytes()[result.begin] == '"';
      const std::string replacement = EditorText(finding.replacement);
      result.fix_title = Fill(Tr("Write {}"), {replacement});
      result.fix = {{result.begin, result.end, quoted ? "\"" + replacement + "\"" : replacement}};
      break;
    }
    case FixKind::kCrLfLineEnds:
      result.fix_title = Tr("End every line with CR LF");
      result.fix = {{0, size, WithCrLf(text)}};
      result.line_ends = true;
      break;
    case FixKind::kFromUtf8:
      if (IsUtf8(text.bytes())) {
        result.fix_title = Tr("Read the UTF-8 text as the characters it stands for");
        // The bytes go out as they are, without EditorText: C3 B1, shown as two code page 437
        // characters, becomes the one letter ñ.
        result.fix = {{0, size, text.bytes()}};
      }
      break;
  }
  return result;
}

}  // namespace

std::map<Text, std::vector<EditorFinding>> CheckForEditor(GameWorkspace& workspace) {
  std::map<Text, std::vector<EditorFinding>> findings;
  const GameFolder overlay = workspace.Overlay();
  const BaseIndex* base = nullptr;
  bool base_looked = false;
  // Each file read once for all its findings.
  std::map<Text, std::shared_ptr<const GameText>> texts;
  CheckGameFindings(
      overlay,
      [&](const Finding& finding) {
        std::shared_ptr<const GameText>& text = texts[finding.file];
        if (!text) text = workspace.Read(finding.file);
        // A file that cannot be read gets an empty text, so its finding is still reported.
        if (!text) text = std::make_shared<const GameText>(GameText::FromGameBytes({}));
        EditorFinding editor = ForEditor(finding, text);
        if (UpperCase(finding.file) == "BASE.I" && !finding.error &&
            finding.fix == FixKind::kNone) {
          // A flag of its own, since a null base may also mean it was looked for and not found.
          if (!base_looked) {
            base = workspace.Base();
            base_looked = true;
          }
          if (base != nullptr) PlaceCommandWordFix(*base, *text, editor);
        }
        findings[finding.file].push_back(std::move(editor));
      },
      &workspace.Stored());
  for (const auto& [uri, name] : workspace.open_documents()) {
    std::shared_ptr<const GameText> text = workspace.Read(name);
    if (!text) continue;
    for (std::size_t at : text->unencodable()) {
      findings[name].push_back(
          {name,
           text,
           at,
           at + 1,
           false,
           Tr("this character is not in code page 437: the game would read \"?\" here"),
           {},
           {}});
      // The count takes in the checker's findings for the file, so a file that already has 1000
      // gets one more here.
      if (findings[name].size() > 1000) break;
    }
  }
  return findings;
}

}  // namespace candil
