#include "core/field_reader.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/errors.h"

namespace candil {

namespace {

constexpr unsigned char kCR = 0x0D;
constexpr unsigned char kLF = 0x0A;
constexpr unsigned char kNul = 0x00;

void SkipBlanks(InputBytes& in) {
  while (!in.AtEnd() && in.Peek() == ' ') in.Take();
}

// A CR ends a line together with the LF that directly follows it.
void TakeCrLf(InputBytes& in) {
  in.Take();
  if (!in.AtEnd() && in.Peek() == kLF) in.Take();
}

// After the blanks that close a quoted text or a number: a comma is taken, a CR with
// its LF, and any other byte is left to start the next field.
void TakeSeparatorAfterBlanks(InputBytes& in) {
  SkipBlanks(in);
  if (in.AtEnd()) return;
  if (in.Peek() == ',') {
    in.Take();
  } else if (in.Peek() == kCR) {
    TakeCrLf(in);
  }
}

void FailPastEnd() { throw RunTimeError(ErrorCode::kInputPastEndOfFile); }

Text CutToMaxLength(Text text) {
  if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
  return text;
}

// The bytes from the reading position to the end.
std::string_view Rest(const InputBytes& in) {
  const std::string& bytes = *in.bytes();
  return std::string_view(bytes).substr(in.position());
}

// A script is read field by field every pass and base.i holds 10 MB of fields at the
// format's limits: the fields without the rare bytes (LF, NUL) are taken as one span
// of the bytes, the others byte by byte.
bool IsRareInField(char c) { return c == static_cast<char>(kLF) || c == static_cast<char>(kNul); }

// An unquoted field's value from its bytes: without the blanks and tabs before it and
// the blanks after it, and, when it begins with a quote after all, only what stands
// between that quote and the next.
std::string_view TrimmedUnquoted(std::string_view raw) {
  const std::size_t start = raw.find_first_not_of(" \t");
  if (start == std::string_view::npos) return std::string_view();
  std::string_view value = raw.substr(start, raw.find_last_not_of(' ') - start + 1);
  if (value[0] == '"') {
    const std::size_t close = value.find('"', 1);
    value = value.substr(1, close == std::string_view::npos ? value.npos : close - 1);
  }
  return value;
}

enum class FieldKind { kText, kNumber };

// A field read byte by byte, for the fields that hold an LF or a NUL. A comma ends it, and
// so does a CR with the LF after it, but not a CR right after an LF: a lone LF is no line
// break for the old runtime. A text loses that LF and that CR, which is why an LF-only
// file reads as one long field. A number keeps them, which its conversion passes over, so
// that digits on LF-separated lines join into one number; a blank ends it. NUL bytes are
// dropped, and in a text they are not there at all, not even between an LF and its CR.
std::string ReadFieldByBytes(InputBytes& in, FieldKind kind) {
  const bool text = kind == FieldKind::kText;
  std::string raw;
  bool after_lf = false;
  while (!in.AtEnd()) {
    const unsigned char c = in.Peek();
    if (c == ',') {
      in.Take();
      break;
    }
    if (!text && c == ' ') {
      TakeSeparatorAfterBlanks(in);
      break;
    }
    if (c == kCR && !after_lf) {
      TakeCrLf(in);
      break;
    }
    in.Take();
    if (c == kNul) {
      if (!text) after_lf = false;
      continue;
    }
    after_lf = c == kLF;
    if (text && (c == kLF || c == kCR)) continue;
    raw.push_back(static_cast<char>(c));
  }
  return raw;
}

// The quoted field, when it holds no NUL: a view of its bytes.
std::optional<std::string_view> ReadPlainQuotedText(InputBytes& in) {
  const std::string_view rest = Rest(in);
  const std::size_t close = rest.find('"', 1);
  const std::string_view inside =
      rest.substr(1, close == std::string_view::npos ? rest.npos : close - 1);
  if (inside.find(static_cast<char>(kNul)) != std::string_view::npos) return std::nullopt;
  in.Seek(in.position() + 1 + inside.size() + (close == std::string_view::npos ? 0 : 1));
  TakeSeparatorAfterBlanks(in);
  return inside;
}

Text ReadQuotedText(InputBytes& in) {
  in.Take();  // the opening quote
  Text value;
  while (!in.AtEnd()) {
    unsigned char c = in.Take();
    if (c == '"') break;
    if (c != kNul) value.push_back(static_cast<char>(c));
  }
  TakeSeparatorAfterBlanks(in);
  return CutToMaxLength(std::move(value));
}

// The unquoted field as the rules below read it, when it holds no LF or NUL: a view of
// its bytes.
std::optional<std::string_view> ReadPlainUnquotedText(InputBytes& in) {
  // What each byte is to an unquoted field: most bytes nothing, a comma or CR its end,
  // LF and NUL the bytes the slow reading deals with.
  enum : uint8_t { kPlain, kEnd, kRare };
  static constexpr std::array<uint8_t, 256> kByteKinds = [] {
    std::array<uint8_t, 256> kinds{};
    kinds[','] = kEnd;
    kinds[kCR] = kEnd;
    kinds[kLF] = kRare;
    kinds[kNul] = kRare;
    return kinds;
  }();
  const std::string_view rest = Rest(in);
  std::size_t end = 0;
  while (end < rest.size() && kByteKinds[static_cast<unsigned char>(rest[end])] == kPlain) ++end;
  if (end < rest.size() && kByteKinds[static_cast<unsigned char>(rest[end])] == kRare) {
    return std::nullopt;
  }
  std::size_t taken = end;
  if (end < rest.size()) {
    taken += 1;
    if (rest[end] == static_cast<char>(kCR) && taken < rest.size() &&
        rest[taken] == static_cast<char>(kLF)) {
      taken += 1;
    }
  }
  in.Seek(in.position() + taken);
  return TrimmedUnquoted(rest.substr(0, end));
}

Text ReadUnquotedText(InputBytes& in) {
  return CutToMaxLength(Text(TrimmedUnquoted(ReadFieldByBytes(in, FieldKind::kText))));
}

// The bytes of a number field, before they are turned into a number.
std::string ReadNumberBytes(InputBytes& in) {
  SkipBlanks(in);
  if (in.AtEnd()) FailPastEnd();
  {
    const std::string_view rest = Rest(in);
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != ',' && rest[end] != ' ' &&
           rest[end] != static_cast<char>(kCR) && !IsRareInField(rest[end])) {
      ++end;
    }
    if (end == rest.size() || !IsRareInField(rest[end])) {
      in.Seek(in.position() + end);
      if (end < rest.size()) {
        if (rest[end] == ',') {
          in.Take();
        } else if (rest[end] == ' ') {
          TakeSeparatorAfterBlanks(in);
        } else {
          TakeCrLf(in);
        }
      }
      return std::string(rest.substr(0, end));
    }
  }
  return ReadFieldByBytes(in, FieldKind::kNumber);
}

bool IsBlankInNumber(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The type mark directly after a number: "!" and "#" take any number, "%" an
// integer of 16 bits, "&" an integer of 32 bits.
void CheckTypeMark(std::string_view text, std::size_t at, double value) {
  if (at >= text.size()) return;
  char mark = text[at];
  bool whole = value == std::trunc(value);
  if (mark == '%' && (!whole || value < -32768.0 || value > 32767.0)) {
    throw RunTimeError(ErrorCode::kTypeMismatch);
  }
  if (mark == '&' && (!whole || value < -2147483648.0 || value > 2147483647.0)) {
    throw RunTimeError(ErrorCode::kTypeMismatch);
  }
}

double RadixNumber(std::string_view text, std::size_t i, int radix) {
  uint64_t value = 0;
  bool too_wide = false;
  std::size_t end = i;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (IsBlankInNumber(c)) continue;
    int digit;
    if (IsDigit(c)) {
      digit = c - '0';
    } else if (radix == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (radix == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      break;
    }
    if (digit >= radix) break;
    value = value * static_cast<uint64_t>(radix) + static_cast<uint64_t>(digit);
    if (value > 0xFFFFFFFFu) {
      too_wide = true;
      value &= 0xFFFFFFFFu;  // keeps the arithmetic defined; the result is refused
    }
    end = i + 1;
  }
  if (too_wide) throw RunTimeError(ErrorCode::kOverflow);
  // Up to 16 bits the number is an INTEGER, so &HFFFF is -1; beyond, a LONG.
  double result = value <= 0xFFFFu ? static_cast<double>(static_cast<int16_t>(value))
                                   : static_cast<double>(static_cast<int32_t>(value));
  CheckTypeMark(text, end, result);
  return result;
}

// The value of 0.DIGITS times ten to `power`, correctly rounded; false when it lies
// beyond a double's range. Some C++ libraries (the WebAssembly one among them) have no
// floating-point from_chars: strtod is the fallback, given an integer mantissa so that
// no locale's decimal point can change the reading.
bool DecimalValue(const std::string& digits, int64_t power, double* value) {
#if defined(__cpp_lib_to_chars)
  const std::string scientific = "0." + digits + "e" + std::to_string(power);
  const auto result =
      std::from_chars(scientific.data(), scientific.data() + scientific.size(), *value);
  return result.ec != std::errc::result_out_of_range;
#else
  const std::string scientific =
      digits + "e" + std::to_string(power - static_cast<int64_t>(digits.size()));
  errno = 0;
  *value = std::strtod(scientific.c_str(), nullptr);
  return errno != ERANGE;
#endif
}

}  // namespace

void FieldReader::ReadText(InputBytes& in, Text& into) {
  SkipBlanks(in);
  if (in.AtEnd()) FailPastEnd();
  const bool quoted = in.Peek() == '"';
  if (const std::optional<std::string_view> plain =
          quoted ? ReadPlainQuotedText(in) : ReadPlainUnquotedText(in)) {
    into.assign(plain->substr(0, kMaxTextLength));
    return;
  }
  into = quoted ? ReadQuotedText(in) : ReadUnquotedText(in);
}

Text FieldReader::ReadText(InputBytes& in) {
  Text text;
  ReadText(in, text);
  return text;
}

Number FieldReader::ReadNumber(InputBytes& in) { return ToSingle(NumberOf(ReadNumberBytes(in))); }

int16_t FieldReader::ReadInteger(InputBytes& in) {
  return ToInteger16(NumberOf(ReadNumberBytes(in)));
}

double NumberOf(std::string_view text) {
  std::size_t i = 0;
  // A CR is passed over inside a number but not before it.
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
  if (i >= text.size() || text[i] == '\r') return 0;

  if (text[i] == '&') {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == 'H' || text[j] == 'h')) return RadixNumber(text, j + 1, 16);
    if (j < text.size() && (text[j] == 'O' || text[j] == 'o')) return RadixNumber(text, j + 1, 8);
    if (j < text.size() && IsDigit(text[j])) return RadixNumber(text, j, 8);
    return 0;
  }

  auto skip_blanks = [&] {
    while (i < text.size() && IsBlankInNumber(text[i])) ++i;
  };
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') {
    negative = text[i] == '-';
    ++i;
  }
  // The mantissa's digits from the first that is not 0; `power` counts the places
  // after the point until the exponent and the digit count are added below.
  std::string digits;
  int64_t power = 0;
  bool any_digit = false;
  std::size_t end = i;  // just past the last byte that belongs to the number
  for (skip_blanks(); i < text.size() && IsDigit(text[i]); skip_blanks()) {
    if (!digits.empty() || text[i] != '0') digits.push_back(text[i]);
    any_digit = true;
    end = ++i;
  }
  if (i < text.size() && text[i] == '.') {
    end = ++i;
    for (skip_blanks(); i < text.size() && IsDigit(text[i]); skip_blanks()) {
      if (!digits.empty() || text[i] != '0') {
        digits.push_back(text[i]);
      }
      --power;
      any_digit = true;
      end = ++i;
    }
  }
  if (!any_digit) return 0;
  // From here on the value is 0.digits * 10^power.
  power += static_cast<int64_t>(digits.size());

  i = end;
  skip_blanks();
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    end = ++i;
    skip_blanks();
    bool exponent_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      exponent_negative = text[i] == '-';
      end = ++i;
    }
    int64_t exponent = 0;
    for (skip_blanks(); i < text.size() && IsDigit(text[i]); skip_blanks()) {
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
      end = ++i;
    }
    power += exponent_negative ? -exponent : exponent;
  }

  double value = 0;
  if (!digits.empty()) {
    if (power > 400) throw RunTimeError(ErrorCode::kOverflow);
    if (power >= -400) {
      if (!DecimalValue(digits, power, &value)) {
        if (power > 0) throw RunTimeError(ErrorCode::kOverflow);
        value = 0;
      }
      if (std::isinf(value)) throw RunTimeError(ErrorCode::kOverflow);
    }
  }
  if (negative && value != 0) value = -value;
  CheckTypeMark(text, end, value);
  return value;
}

// --- NumberText --------------------------------------------------------------------

namespace {

// The digits of a value kept to 7 significant ones: value = digits * 10^power.
struct KeptDigits {
  std::string digits;  // no trailing zeros; "0" for zero
  int power = 0;
};

KeptDigits SevenDigits(double magnitude) {
  if (magnitude == 0) return {"0", 0};
  // The old runtime rounded from its 16-digit decimal expansion, not from the
  // binary value: a digit string ...4999999999 rounds down, ...5000000000 up.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15e", magnitude);
  // buffer: d.ddddddddddddddde[+-]XX
  std::string sixteen;
  sixteen.push_back(buffer[0]);
  sixteen.append(buffer + 2, 15);
  int exponent = std::atoi(buffer + 18);
  int64_t kept = std::stoll(sixteen.substr(0, 7));
  if (sixteen[7] >= '5') ++kept;
  int power = exponent - 6;
  if (kept == 10000000) {
    kept = 1000000;
    ++power;
  }
  while (kept % 10 == 0) {
    kept /= 10;
    ++power;
  }
  return {std::to_string(kept), power};
}

Text FormatNumber(double value) {
  if (std::isnan(value)) return " NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : " Inf";
  bool negative = value < 0;
  KeptDigits kept = SevenDigits(std::fabs(value));
  const std::string& d = kept.digits;
  int n = static_cast<int>(d.size());
  int e = kept.power;
  Text out = negative ? "-" : " ";
  if (e > 7 || e < -7 || e + n > 7) {
    out.push_back(d[0]);
    if (n > 1) {
      out.push_back('.');
      out.append(d, 1);
    }
    int exponent = e + n - 1;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    out += buffer;
    return out;
  }
  int p = e + n;  // the number of integer digits
  if (p <= 0) {
    out.push_back('.');
    out.append(static_cast<std::size_t>(-p), '0');
    out += d;
  } else if (n <= p) {
    out += d;
    out.append(static_cast<std::size_t>(p - n), '0');
  } else {
    out.append(d, 0, static_cast<std::size_t>(p));
    out.push_back('.');
    out.append(d, static_cast<std::size_t>(p));
  }
  return out;
}

}  // namespace

Text NumberText(Number value) { return FormatNumber(static_cast<double>(value)); }

Text NumberText(int16_t value) { return FormatNumber(static_cast<double>(value)); }

// --- RecordWriter ------------------------------------------------------------------

void RecordWriter::Separate() {
  if (!first_) record_.push_back(',');
  first_ = false;
}

RecordWriter& RecordWriter::Add(const Text& text) {
  Separate();
  // A quote inside the text goes out as it is: the old runtime did not double it.
  record_ += '"';
  record_ += text;
  record_ += '"';
  return *this;
}

RecordWriter& RecordWriter::Add(Number number) {
  Separate();
  Text text = NumberText(number);
  record_.append(text[0] == ' ' ? text.substr(1) : text);
  return *this;
}

RecordWriter& RecordWriter::AddInteger(int16_t number) {
  Separate();
  Text text = NumberText(number);
  record_.append(text[0] == ' ' ? text.substr(1) : text);
  return *this;
}

}  // namespace candil
