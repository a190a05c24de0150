#pragma once
// The field rules by which every text file of a game is read: base.i, the script,
// partida.i and the side files. A field ends at a comma or a CR (LF alone is no line
// break for the old runtime: it is dropped inside a field); the next field starts
// exactly where the last one stopped.

#include <cstdint>

#include "core/files.h"
#include "core/text.h"

namespace candil {

class FieldReader {
 public:
  // True when no byte remains (Ctrl-Z was already cut off when the file was opened).
  static bool AtEnd(const InputBytes& in) { return in.AtEnd(); }
  // Each read at the end of the file is "Input past end of file".
  static Text ReadText(InputBytes& in);
  // The same into `into`, whose storage is used again (the script pass reads a text
  // item for every item of the script).
  static void ReadText(InputBytes& in, Text& into);
  static Number ReadNumber(InputBytes& in);
  // An integer field: the number rounded half to even; outside 16 bits is "Overflow".
  static int16_t ReadInteger(InputBytes& in);
};

// Text to number: the leading number of `text` (decimal, &H hexadecimal, &O octal,
// type marks), 0 when there is none. Formed in double precision.
// A "%" after a number with a fraction or outside 16 bits, and "&" after a fraction,
// are "Type mismatch". Hexadecimal and octal numbers of up to 16 bits are signed 16-bit
// values (&HFFFF is -1); longer ones are 32-bit values.
double NumberOf(std::string_view text);

// Number to text as the old runtime printed it: 7 significant digits, a leading blank
// for values that are not negative ("_10", "_.5", "-.5", "_1.677722E+07").
Text NumberText(Number value);
// The same for a 16-bit integer cell.
Text NumberText(int16_t value);

// A record of the RecordWriter: texts between double quotes, numbers as their
// NumberText without the leading blank, commas between items, CR LF at the end.
class RecordWriter {
 public:
  RecordWriter& Add(const Text& text);
  RecordWriter& Add(Number number);
  RecordWriter& AddInteger(int16_t number);
  // The finished record, CR LF included.
  std::string Finish() const { return record_ + "\r\n"; }

 private:
  void Separate();
  std::string record_;
  bool first_ = true;
};

}  // namespace candil
