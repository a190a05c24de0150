/*
 * Byte-wise text helpers and checked number conversions shared by the core. Case changes and
 * trimming touch only ASCII letters and blanks, so other code page 437 bytes pass through
 * unchanged. ToInteger16 rounds through RoundHalfEven before checking the range, while ToSingle
 * checks against its own limit; both throw kOverflow instead of casting a value that does not fit.
 */
#include "core/text.h"

#include <cmath>

#include "core/errors.h"

namespace candil {

namespace {

char UpperCased(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

Text UpperCase(std::string_view text) {
  Text out(text);
  for (char& c : out) c = UpperCased(c);
  return out;
}

bool EndsWithUpperCased(std::string_view text, std::string_view tail) {
  if (tail.size() > text.size()) return false;
  // From the end: names differ there first more often than not.
  const std::size_t offset = text.size() - tail.size();
  for (std::size_t i = tail.size(); i-- > 0;) {
    // Only `tail` is folded: "xAB" ends with "ab", "xab" does not.
    if (text[offset + i] != UpperCased(tail[i])) return false;
  }
  return true;
}

bool IsJoinedThenUpperCased(std::string_view text, std::initializer_list<std::string_view> pieces,
                            std::string_view tail) {
  std::size_t size = tail.size();
  for (std::string_view piece : pieces) size += piece.size();
  // With equal total sizes, `at` stays within `text`, and the tail is exactly what the pieces
  // leave over: "N " and "go" match only "N GO".
  if (size != text.size()) return false;
  std::size_t at = 0;
  for (std::string_view piece : pieces) {
    if (text.compare(at, piece.size(), piece) != 0) return false;
    at += piece.size();
  }
  return EndsWithUpperCased(text, tail);
}

Text LowerCase(std::string_view text) {
  Text out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

Text TrimLeft(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  return start == std::string_view::npos ? Text() : Text(text.substr(start));
}

Text TrimRight(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? Text() : Text(text.substr(0, end + 1));
}

Text Trim(std::string_view text) { return TrimRight(TrimLeft(text)); }

Text FixedWidth(std::string_view text, std::size_t width) {
  Text out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

int64_t RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  // Both limits lie inside the int64_t range, so the cast below is defined; infinities stop here
  // too.
  if (value > 9.0e18) return INT64_MAX;
  if (value < -9.0e18) return INT64_MIN;
  double r = std::nearbyint(value);  // the default rounding mode: ties to even
  return static_cast<int64_t>(r);
}

int16_t ToInteger16(double value) {
  int64_t r = RoundHalfEven(value);
  // Checked after rounding: 32767.5 becomes 32768 and overflows, while -32768.5 becomes -32768 and
  // fits.
  if (r < -32768 || r > 32767) throw RunTimeError(ErrorCode::kOverflow);
  return static_cast<int16_t>(r);
}

Number ToSingle(double value) {
  // Halfway between FLT_MAX and the next power of two rounds to infinity.
  constexpr double kFirstTooLarge = 0x1.ffffffp127;
  if (std::isnan(value)) return 0;
  // Covers both signs and the infinities.
  if (std::fabs(value) >= kFirstTooLarge) throw RunTimeError(ErrorCode::kOverflow);
  return static_cast<Number>(value);
}

}  // namespace candil
