/*
 * Breaks text into lines by filling each with words until the next would not fit, after splitting
 * at line ends by recursion.
 */
#include "console/word_wrap.h"

#include <utility>

namespace candil {

std::vector<Text> WrapWords(const Text& text, std::size_t width) {
  std::vector<Text> lines;
  if (const std::size_t end = text.find('\n'); end != Text::npos) {
    lines = WrapWords(text.substr(0, end), width);
    for (Text& line : WrapWords(text.substr(end + 1), width)) lines.push_back(std::move(line));
    return lines;
  }
  Text line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t space = text.find(' ', pos);
    Text word = text.substr(pos, space == Text::npos ? Text::npos : space - pos);
    pos = space == Text::npos ? text.size() : space + 1;
    // Each pass takes `width` bytes off, so `width` must be at least 1. At width 5, "abcdefgh"
    // gives "abcde" and leaves "fgh" to begin the next line.
    while (word.size() > width) {
      if (!line.empty()) lines.push_back(std::exchange(line, Text()));
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::exchange(line, Text()));
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  // An empty text still gives one empty line, which keeps the blank row between two line ends in a
  // row.
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

}  // namespace candil
