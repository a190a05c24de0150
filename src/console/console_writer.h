#pragma once
// Printing texts and numbers at the cursor with the old PRINT rules: a number is its
// NumberText and one blank; an item that does not fit in the rest of the row starts on
// the next row (unless the cursor is in column 1).

#include "console/screen.h"
#include "core/text.h"

namespace candil {

enum class Separator { kNothing, kEnd };

class ConsoleWriter {
 public:
  explicit ConsoleWriter(Screen& screen) : screen_(screen) {}
  void Print(const Text& text, Separator separator = Separator::kNothing);
  void Print(Number number, Separator separator = Separator::kNothing);
  void EndLine() { screen_.NewLine(); }

 private:
  Screen& screen_;
};

}  // namespace candil
