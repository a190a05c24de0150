#pragma once
// Texts are code page 437 byte strings; numbers are single-precision values.
// The shared text operations change only the ASCII letters: "ñ" and accented letters
// keep their case, as the old runtime's UCASE$/LCASE$ did.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace candil {

using Text = std::string;  // bytes in code page 437
using Number = float;

constexpr std::size_t kMaxTextLength = 32767;

Text UpperCase(std::string_view text);
Text LowerCase(std::string_view text);

// Whether `text` ends with `tail` upper-cased, compared in place.
bool EndsWithUpperCased(std::string_view text, std::string_view tail);
// Whether `text` equals the `pieces` one after another and then `tail` upper-cased,
// compared in place: the turn tries thousands of such forms, and joining each into a
// text of its own cost more than all the rest of the turn.
bool IsJoinedThenUpperCased(std::string_view text, std::initializer_list<std::string_view> pieces,
                            std::string_view tail);
Text TrimLeft(std::string_view text);   // blanks (0x20) only
Text TrimRight(std::string_view text);  // blanks (0x20) only
Text Trim(std::string_view text);

// A fixed-width cell: cut to `width` bytes or padded with blanks.
Text FixedWidth(std::string_view text, std::size_t width);

// Nearest integer, an exact half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Wide enough for any float, so callers can range-check without overflow.
int64_t RoundHalfEven(double value);

// The same, into a 16-bit integer cell: outside -32768..32767 is "Overflow".
int16_t ToInteger16(double value);

// The nearest single-precision value; beyond the single-precision range is "Overflow"
// (a plain cast would be undefined there).
Number ToSingle(double value);

// True when `value` is exactly the single-precision number nearest to `decimal`
// (how the special item values -0.1 .. -0.4 and the message selectors are compared).
inline bool IsExactly(Number value, float decimal) { return value == decimal; }

}  // namespace candil
