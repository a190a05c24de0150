#pragma once
// Lines typed at a terminal in plain mode, edited with the usual keys and history by a
// line-editing library (libedit), so that what reaches the game is the line as the
// person sees it, never the escape codes of the arrow keys. Only for a stdin that is a
// terminal: fed from a file or a pipe, plain mode reads its bytes as they are.

#include <optional>
#include <string>

namespace candil {

// Shows `prompt_utf8` at the start of the line and reads the line typed after it, UTF-8,
// without its line end; nullopt at the end of the input (Ctrl+D on an empty line).
// With `remember`, a line that is not empty goes into the history that Up and Down
// walk (the game's lines, not the keys typed as lines).
std::optional<std::string> ReadTypedLine(const std::string& prompt_utf8, bool remember);

}  // namespace candil
