#include "console/console_writer.h"

#include "core/field_reader.h"

namespace candil {

void ConsoleWriter::Print(const Text& text, Separator separator) {
  // An item that does not fit in the rest of the row starts on the next one, so
  // lists printed item by item break between items; from column 1 a long item
  // simply runs on.
  if (static_cast<int>(text.size()) > screen_.columns_left() && screen_.cursor_column() != 1) {
    screen_.NewLine();
  }
  screen_.Put(text);
  if (separator == Separator::kEnd) screen_.NewLine();
}

void ConsoleWriter::Print(Number number, Separator separator) {
  Print(NumberText(number) + " ", separator);
}

}  // namespace candil
