#pragma once
// Where the lines of a file's bytes begin, and so the line of any byte in it. Two rules
// count lines. The old runtime's field rules break a line at CR alone (CR LF is one
// break, the LF being no break of its own), and the error places and --trace count
// so, as the old program did. An editor breaks a line at CR LF, CR or LF, and what an
// author is sent to (--check, the words list, the language server) counts so, for a
// file saved with LF alone still has its lines.

#include <cstddef>
#include <string_view>
#include <vector>

namespace candil {

enum class LineEnds {
  kCr,      // the field rules: only CR ends a line
  kEditor,  // CR LF, CR or LF
};

class LineStarts {
 public:
  LineStarts(std::string_view bytes, LineEnds ends);
  // The line (from 1) that holds the byte at `position`; a position past the end is on
  // the last line.
  int LineOf(std::size_t position) const;
  // Where `line` (from 1 to count()) begins.
  std::size_t StartOf(int line) const { return starts_[static_cast<std::size_t>(line - 1)]; }
  int count() const { return static_cast<int>(starts_.size()); }

 private:
  std::vector<std::size_t> starts_;
};

}  // namespace candil
