#pragma once
// --check's findings for the files as the editor has them: each with its place in the
// editor's text and the fix where the checker gives one. The line ends and the encoding
// are judged on the files as stored, which is what the game reads: an editor shows a
// file opened as DOS text with LF alone in its buffer.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "authoring/lsp_protocol.h"

namespace candil {

struct EditorEdit {
  std::size_t begin = 0, end = 0;  // the bytes of the file's text replaced
  std::string new_text;            // as the editor's text (UTF-8)
};

struct EditorFinding {
  Text file;
  std::shared_ptr<const GameText> text;  // the file's text the places are in
  std::size_t begin = 0, end = 0;        // in the file's text
  bool error = false;
  std::string message;
  std::string fix_title;  // empty: no fix
  std::vector<EditorEdit> fix;
  // The fix is the file's line ends, which an editor that keeps its own (VS Code)
  // changes by a command of its own rather than by the text.
  bool line_ends = false;
};

// The findings of the whole game, by the game name of their file.
std::map<Text, std::vector<EditorFinding>> CheckForEditor(GameWorkspace& workspace);

}  // namespace candil
