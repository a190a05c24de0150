#pragma once
// What the checks of candil --check share: where a finding goes, and the lines of a file
// as an editor counts them, so that every finding names the line an author will open.

#include <algorithm>
#include <cstddef>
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

// A section of base.i: its keyword and the byte where the keyword field begins.
struct SectionPlace {
  Text keyword;
  std::size_t position;
};

}  // namespace candil
