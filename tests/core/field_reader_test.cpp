/*
 * Pins down how bytes become fields and numbers, and how numbers become text again. FieldReader
 * takes one field at a time from an InputBytes and moves its position on, so the kind of each read
 * decides where the next one begins. NumberOf turns text into a double, NumberText formats a value
 * with a sign column, and RecordWriter joins values into a line that FieldReader can take apart.
 * Most tests are tables of input and expected result, with SCOPED_TRACE naming the row that
 * failed.
 */
#include "core/field_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "support/error_code_of.h"

namespace candil {
namespace {

using namespace std::string_literals;

// The bytes are copied into shared storage, so the InputBytes does not depend on the argument
// living on.
InputBytes Bytes(const std::string& bytes) {
  return InputBytes(std::make_shared<const std::string>(bytes), "test");
}

using testing::CodeOf;

// Reads fields of the kinds in `kinds` (T text, N number, I integer); numbers are
// shown as their NumberText so that one list holds both.
std::vector<std::string> ReadFields(InputBytes& in, const std::string& kinds) {
  // The reads share `in`, so the order of the letters matters: "NT" on "12 hola" gives " 12" and
  // then "hola", because a blank ends a number but not a text.
  std::vector<std::string> got;
  for (char kind : kinds) {
    if (kind == 'T') got.push_back(FieldReader::ReadText(in));
    if (kind == 'N') got.push_back(NumberText(FieldReader::ReadNumber(in)));
    if (kind == 'I') got.push_back(NumberText(FieldReader::ReadInteger(in)));
  }
  return got;
}

// `bytes` is a std::string so that a case can hold NUL bytes, which a plain C string would end at.
// `at_end_after` tells whether the reads used up the whole input, including the separators behind
// the last field.
struct FieldCase {
  const char* what;
  std::string bytes;
  std::string kinds;
  std::vector<std::string> expected;
  bool at_end_after;
};

// Only CR or CR LF ends a line here; an LF alone vanishes, so "5\n7" is the single number 57.
// Blanks before a comma or a line end belong to the field before them: in "12   ,  34" they go
// with the comma, or the second read would find an empty field and give 0. Halves go to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
TEST(FieldReaderTest, ReadsFieldsByTheOldRules) {
  const FieldCase cases[] = {
      {"last line without a break", "uno\r\ndos", "TT", {"uno", "dos"}, true},
      {"extra empty line is one more field", "uno\r\n\r\n", "TT", {"uno", ""}, true},
      {"unquoted blanks are trimmed", "  word  \r\n", "T", {"word"}, true},
      {"quoted blanks are kept", "\"  word  \"\r\n", "T", {"  word  "}, true},
      {"quoted field spans lines", "\"a\r\nb,c\"\r\nd", "TT", {"a\r\nb,c", "d"}, true},
      {"comma splits a line", "uno,dos\r\n", "TT", {"uno", "dos"}, true},
      {"one field leaves the rest", "uno,dos\r\n", "T", {"uno"}, false},
      {"blank ends a number field", "12 hola\r\n", "NT", {" 12", "hola"}, true},
      {"two numbers on a line", "12 34\r\n", "NN", {" 12", " 34"}, true},
      {"blanks before a comma", "12   ,  34\r\n", "NN", {" 12", " 34"}, true},
      {"blanks before a line end", "12  \r\n34", "NN", {" 12", " 34"}, true},
      {"LF-only lines join a number", "5\n7", "N", {" 57"}, true},
      {"LF-only lines join a text", "uno\ndos\r\ntres", "TT", {"unodos", "tres"}, true},
      {"CR after an LF is dropped", "uno\n\rdos\r\n", "T", {"unodos"}, true},
      {"LF CR inside a number", "1\n\r2\r\n", "N", {" 12"}, true},
      {"Ctrl-Z ends the file", "uno\r\n\x1A"s + "dos\r\n", "T", {"uno"}, true},
      {"NUL bytes are dropped", "u\0no,\"d\0os\""s, "TT", {"uno", "dos"}, true},
      {"empty line as a number is 0", "\r\n5", "NN", {" 0", " 5"}, true},
      {"non-numeric number is 0", "hola\r\n", "N", {" 0"}, true},
      {"quote is an ordinary byte in a number", "\"5\",6", "NN", {" 0", " 6"}, true},
      {"trailing tab stays, leading tab goes", "\tword\t \r\n", "T", {"word\t"}, true},
      {"tab before a quote", "\t\"ab\"cd\r\n", "T", {"ab"}, true},
      {"blanks and comma after a quote", "\"ab\"  ,cd", "TT", {"ab", "cd"}, true},
      {"text after a quote starts a field", "\"ab\"xy\r\n", "TT", {"ab", "xy"}, true},
      {"unclosed quote runs to the end", "\"ab\r\ncd", "T", {"ab\r\ncd"}, true},
      {"integer field rounds half to even", "2.5,3.5,-2.5", "III", {" 2", " 4", "-2"}, true},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.what);
    InputBytes in = Bytes(c.bytes);
    EXPECT_EQ(ReadFields(in, c.kinds), c.expected);
    EXPECT_EQ(FieldReader::AtEnd(in), c.at_end_after);
  }
}

// Blanks alone count as the end, so "   " has no field at all. An empty line does hold one: with
// "\r\n" the first read gives an empty text and only the second fails.
TEST(FieldReaderTest, ReadingAtTheEndFails) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "T"}, {"", "N"}, {"   ", "T"}, {"uno", "TT"}, {"\r\n", "TT"}, {"1,2", "NNN"},
  };
  for (const auto& [bytes, kinds] : cases) {
    SCOPED_TRACE(bytes + " " + kinds);
    InputBytes in = Bytes(bytes);
    // `kinds` is a structured binding, which C++17 does not let a lambda capture by itself, hence
    // the init-capture.
    EXPECT_EQ(CodeOf([&, kinds = kinds] { ReadFields(in, kinds); }),
              ErrorCode::kInputPastEndOfFile);
  }
}

// Both texts are good numbers for NumberOf, which works in double; the limit comes from the
// field's type. 40000 is above 32767, and 1E39 is above the largest float, about 3.4E38.
TEST(FieldReaderTest, NumberFieldsOutsideTheirRange) {
  InputBytes integer = Bytes("40000");
  EXPECT_EQ(CodeOf([&] { FieldReader::ReadInteger(integer); }), ErrorCode::kOverflow);
  InputBytes single = Bytes("1E39");
  EXPECT_EQ(CodeOf([&] { FieldReader::ReadNumber(single); }), ErrorCode::kOverflow);
}

TEST(FieldReaderTest, LongFieldIsCutAtTheTextLimit) {
  InputBytes in = Bytes(std::string(40000, 'x') + ",y");
  EXPECT_EQ(FieldReader::ReadText(in).size(), kMaxTextLength);
  // The characters beyond the limit are consumed with the field and its comma. Were they left in
  // the input, this read would return more of the x's.
  EXPECT_EQ(FieldReader::ReadText(in), "y");
}

// Blanks and line breaks between digits are skipped, so "1 2" is 12, and reading stops at the
// first byte that cannot belong to the number. Hexadecimal values that fit 16 bits are taken as
// signed: &H8000 is 32768 - 65536 = -32768. Leading zeros do not widen them, so &H0000FFFF is -1,
// while &H10000 needs more bits and gives 65536.
TEST(NumberOfTest, Values) {
  const std::pair<std::string, double> cases[] = {
      {"12", 12},
      {"  -3.5", -3.5},
      {"+7", 7},
      {"\n\t5", 5},
      {"1 2", 12},
      {"- 5", -5},
      {"5\r\n7", 57},
      {".5", 0.5},
      {"1E3", 1000},
      {"1.5D2", 150},
      {"2e-2", 0.02},
      {"1 e 2", 100},
      {"1E", 1},
      {"0.00123", 0.00123},
      {"1002", 1002},
      {"12abc", 12},
      {"12 ESTE", 12},
      {"abc", 0},
      {"", 0},
      {".", 0},
      {"-", 0},
      {"\r5", 0},
      {"0E999999", 0},
      {"1E-999", 0},
      {"&HFF", 255},
      {"&hffff", -1},
      {"&H7FFF", 32767},
      {"&H8000", -32768},
      {"&H0000FFFF", -1},
      {"&H10000", 65536},
      {"&HFFFFFFFF", -1},
      {"&H80000000", -2147483648.0},
      {"&O17", 15},
      {"&17", 15},
      {"&o177777", -1},
      {"&H", 0},
      {"&8", 0},
      {"&X1", 0},
      {"1.5!", 1.5},
      {"1.5#", 1.5},
      {"12%", 12},
      {"-32768%", -32768},
      {"70000&", 70000},
      {"12 %", 12},  // a mark must follow the number directly
      {"&HFFFF%", -1},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_DOUBLE_EQ(NumberOf(text), expected);
  }
  // -0.0 compares equal to 0.0, so the table could not notice a negative zero; the sign bit has to
  // be looked at.
  EXPECT_FALSE(std::signbit(NumberOf("-0")));
}

// A mark is a demand on the value, not a request to round: "1.5%" fails instead of giving 2.
// "&H10000%" is 65536 and does not fit 16 bits. Without a mark the limits are 32 bits for
// hexadecimal and the range of a double for decimals, which 9E308 exceeds.
TEST(NumberOfTest, MarksThatDoNotFitAndOverflow) {
  const std::pair<std::string, ErrorCode> cases[] = {
      {"1.5%", ErrorCode::kTypeMismatch},    {"40000%", ErrorCode::kTypeMismatch},
      {"-32769%", ErrorCode::kTypeMismatch}, {"1.5&", ErrorCode::kTypeMismatch},
      {"3E9&", ErrorCode::kTypeMismatch},    {"&H10000%", ErrorCode::kTypeMismatch},
      {"&H123456789", ErrorCode::kOverflow}, {"1E400", ErrorCode::kOverflow},
      {"9E308", ErrorCode::kOverflow},
  };
  for (const auto& [text, code] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(CodeOf([text = text] { NumberOf(text); }), code);
  }
}

// At most seven significant digits are shown, and a value that is not negative gets a blank where
// the minus would stand. The fixed form is used while those digits fit: 0.0000001 needs seven
// places and stays fixed, 0.00000015 would need eight and becomes 1.5E-07. Rounding comes before
// the form is chosen, so a carry such as 1.9999999 to 2 leaves no trailing zeros.
TEST(NumberTextTest, SevenDigitsFixedAndScientific) {
  const std::pair<float, const char*> cases[] = {
      {10, " 10"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {16381, " 16381"},
      {16777216, " 1.677722E+07"},
      {10000000, " 1E+07"},
      {0.00001f, " .00001"},
      {0.00000001f, " 1E-08"},
      {0, " 0"},
      {-0.0f, " 0"},
      {100, " 100"},
      {-16381, "-16381"},
      {123.456f, " 123.456"},
      {0.1f, " .1"},
      {1.0f / 3, " .3333333"},
      {2.0f / 3, " .6666667"},
      {3.14159265f, " 3.141593"},
      // The exponent boundaries: 7 integer digits, 7 places after the point.
      {1234567, " 1234567"},
      {9999999, " 9999999"},
      {12345678, " 1.234568E+07"},
      {0.0000001f, " .0000001"},
      {0.00000015f, " 1.5E-07"},
      {0.1234567f, " .1234567"},
      {0.01234567f, " 1.234567E-02"},
      {1e10f, " 1E+10"},
      {-1e10f, "-1E+10"},
      {3.4028235e38f, " 3.402823E+38"},
      {1.17549435e-38f, " 1.175494E-38"},
      // Rounding that carries, through every nine into a new leading digit.
      {1234567.5f, " 1234568"},
      {std::nextafter(2.0f, 0.0f), " 2"},
      {-std::nextafter(2.0f, 0.0f), "-2"},
      {std::nextafter(4.0f, 0.0f), " 4"},
      {std::nextafter(1.0f, 0.0f), " .9999999"},
      {9999999.5f, " 1E+07"},
      {std::nextafter(1e8f, 0.0f), " 9.999999E+07"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(NumberText(value), text);
  }
}

TEST(NumberTextTest, Integers) {
  EXPECT_EQ(NumberText(int16_t{0}), " 0");
  // -32768 has no positive counterpart in 16 bits, so the digits cannot come from negating the
  // value in its own type.
  EXPECT_EQ(NumberText(int16_t{-32768}), "-32768");
  EXPECT_EQ(NumberText(int16_t{32767}), " 32767");
}

// Numbers lose the leading blank that NumberText gives them, so 3 is written "3". A quote inside a
// text is written unchanged, neither doubled nor dropped, and a record without fields is still a
// line break.
TEST(RecordWriterTest, QuotesTextsAndTrimsNumbers) {
  EXPECT_EQ(RecordWriter()
                .Add(Text("a\"b"))
                .Add(-1.5f)
                .Add(3.0f)
                .Add(1e7f)
                .AddInteger(-7)
                .AddInteger(12)
                .Finish(),
            "\"a\"b\",-1.5,3,1E+07,-7,12\r\n");
  EXPECT_EQ(RecordWriter().Finish(), "\r\n");
}

// The outer blanks and the comma survive only because the text is quoted. 0.25 and -3 are exact in
// binary and short in decimal, so plain equality is right here.
TEST(RecordWriterTest, ReadsBackThroughTheFieldRules) {
  InputBytes in = Bytes(RecordWriter().Add(Text(" hola, mundo ")).Add(0.25f).Finish() +
                        RecordWriter().Add(-3.0f).Finish());
  EXPECT_EQ(FieldReader::ReadText(in), " hola, mundo ");
  EXPECT_EQ(FieldReader::ReadNumber(in), 0.25f);
  EXPECT_EQ(FieldReader::ReadNumber(in), -3.0f);
  EXPECT_TRUE(FieldReader::AtEnd(in));
}

}  // namespace
}  // namespace candil
