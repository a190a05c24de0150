#pragma once
// What the checks of candil --check share: where a finding goes and what it holds. Every
// finding names a line as an editor counts it (core/line_starts.h, LineEnds::kEditor),
// the line an author will open.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "core/line_starts.h"
#include "core/text.h"

namespace candil {

// file, line (0: the file as a whole), error (else a warning), message (UTF-8).
using ReportFinding =
    std::function<void(const Text& file, int line, bool error, const std::string& message)>;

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
