#pragma once
// A tracer that keeps the lines the game traces, for tests of what --trace shows.

#include <string>
#include <vector>

#include "script/game.h"

namespace candil::testing {

class TraceRecorder : public Tracer {
 public:
  void Line(const std::string& utf8_line) override { lines.push_back(utf8_line); }
  // How many lines hold `part`.
  int Count(const std::string& part) const {
    int count = 0;
    for (const std::string& line : lines) count += line.find(part) != std::string::npos;
    return count;
  }
  std::vector<std::string> lines;
};

}  // namespace candil::testing
