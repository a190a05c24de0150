#pragma once
// --trace FILE: the interpreter's own trace lines, one per command, written as they come
// (flushed, so a trace survives a crash of whatever runs the game).

#include <fstream>
#include <string>

#include "script/game.h"

namespace candil {

class FileTracer : public Tracer {
 public:
  // Empties or creates `path`; ok() tells whether it could be opened.
  explicit FileTracer(const std::string& path) : out_(path, std::ios::trunc) {}
  bool ok() const { return out_.good(); }
  void Line(const std::string& utf8_line) override { out_ << utf8_line << '\n' << std::flush; }

 private:
  std::ofstream out_;
};

}  // namespace candil
