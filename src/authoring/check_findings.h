#pragma once
// What the checks of candil --check share: where a finding goes, and the lines of a file
// as an editor counts them, so that every finding names the line an author will open.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/text.h"

namespace candil {

// file, line (0: the file as a whole), error (else a warning), message (UTF-8).
using ReportFinding =
    std::function<void(const Text& file, int line, bool error, const std::string& message)>;

// Lines as an editor counts them (CR LF, CR or LF): a file saved with LF alone must still
// be reported at the lines its author sees.
class LineTable {
 public:
  explicit LineTable(const std::string& bytes) {
    starts_.push_back(0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      if (bytes[i] == '\r' || bytes[i] == '\n') starts_.push_back(i + 1);
    }
  }
  int LineOf(std::size_t position) const {
    auto it = std::upper_bound(starts_.begin(), starts_.end(), position);
    return static_cast<int>(it - starts_.begin());
  }
  std::size_t StartOf(int line) const { return starts_[static_cast<std::size_t>(line - 1)]; }
  int count() const { return static_cast<int>(starts_.size()); }

 private:
  std::vector<std::size_t> starts_;
};

// A finding with what an editor needs beside its line: the bytes it is about and, where
// the checker knows one, how to mend them.
enum class FixKind : uint8_t {
  kNone,
  kReplace,       // the item at [begin, end) says `replacement` instead
  kCrLfLineEnds,  // the file is to be saved with CR LF line ends
  kFromUtf8,      // the file's bytes are UTF-8 text, to be turned into code page 437
};

struct Finding {
  Text file;
  int line = 0;  // 0: the file as a whole
  bool error = false;
  std::string message;             // UTF-8
  std::size_t begin = 0, end = 0;  // bytes of the file as checked; equal: the whole line
  FixKind fix = FixKind::kNone;
  Text replacement;  // kReplace: what the item says instead (it keeps its quotes)
};

using FindingSink = std::function<void(const Finding&)>;

// A section of base.i: its keyword and the byte where the keyword field begins.
struct SectionPlace {
  Text keyword;
  std::size_t position;
};

}  // namespace candil
