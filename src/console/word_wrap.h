#pragma once
// Candil's own questions and notices are shown whole, on as many rows as they need:
// a question cut at the screen's edge could be answered unseen.

#include <cstddef>
#include <vector>

#include "core/text.h"

namespace candil {

// Words of `text` in lines of at most `width` bytes; a longer word is cut. A line end
// in `text` starts a new line.
std::vector<Text> WrapWords(const Text& text, std::size_t width);

}  // namespace candil
