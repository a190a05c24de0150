/*
 * Converts between code page 437 bytes and Unicode, with UTF-8 as the outer form. A table indexed
 * by byte serves one direction; its sorted inverse, built on first use with extra entries for
 * controls and look-alike letters, serves the other. Whole texts go through the single-character
 * functions, and on the way to code page 437 whatever is malformed or has no counterpart becomes a
 * question mark. Apart from that, UseUtf8Characters changes the locale of the whole process.
 */
#include "console/cp437.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cstring>
#include <utility>
#include <vector>

namespace candil {
namespace {

// The glyphs the VGA ROM font shows for every byte; 0x01..0x1F are the
// smileys, suits and arrows that DOS programs printed as pictures.
constexpr std::array<char32_t, 256> kCp437 = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

using ReverseTable = std::vector<std::pair<char32_t, uint8_t>>;

// Pairs are (code point, byte), and several code points may share a byte: both the glyph of byte 9
// and a typed Tab lead back to 9.
ReverseTable BuildReverseTable() {
  ReverseTable table;
  for (int byte = 0; byte < 256; ++byte) {
    table.emplace_back(kCp437[byte], static_cast<uint8_t>(byte));
  }
  // Text typed or pasted as control characters keeps its byte: a Tab stays 9.
  for (char32_t control = 0x01; control < 0x20; ++control) {
    table.emplace_back(control, static_cast<uint8_t>(control));
  }
  table.emplace_back(0x7F, 0x7F);
  // The same ROM glyphs under the Greek code points keyboards produce.
  table.emplace_back(0x03B2, 0xE1);  // beta, drawn like sharp s
  table.emplace_back(0x03BC, 0xE6);  // mu, drawn like the micro sign
  table.emplace_back(0x2126, 0xEA);  // ohm sign, drawn like omega
  // UnicodeToCp437 uses a binary search, so the sort must come after the last entry is added.
  std::sort(table.begin(), table.end());
  return table;
}

const ReverseTable& Reverse() {
  static const ReverseTable table = BuildReverseTable();
  return table;
}

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) { return kCp437[byte]; }

uint8_t UnicodeToCp437(char32_t code_point) {
  const ReverseTable& table = Reverse();
  // Byte 0 is the lowest partner a code point can have, so the search cannot skip its entry: é,
  // 0xE9, gives 0x82, while the euro sign, 0x20AC, lands on a later entry and becomes '?'.
  auto it = std::lower_bound(table.begin(), table.end(), std::make_pair(code_point, uint8_t{0}));
  if (it == table.end() || it->first != code_point) return '?';
  return it->second;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Surrogates and values past 0x10FFFF have no UTF-8 form; the replacement character goes out
  // instead, as three bytes.
  if (cp >= 0x110000 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // For é, 0xE9, the top bits give 0xC0 | 3 = 0xC3 and the low six give 0x80 | 0x29 = 0xA9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

int Utf8SequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII, and leads above 0xF4 would pass
  // 0x10FFFF, so both end at 0.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whatever the result, pos moves on by at least one byte, which is what lets the loop in
// Utf8ToCp437 end.
std::optional<char32_t> DecodeUtf8(std::string_view utf8, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<uint8_t>(utf8[i]); };
  const uint8_t lead = byte(pos);
  const int length = Utf8SequenceLength(lead);
  if (length == 0) {
    ++pos;
    return std::nullopt;
  }
  if (length == 1) {
    ++pos;
    return lead;
  }
  // The mask keeps the lead's own bits of the code point: 0x1F for two bytes, 0x0F for three, 0x07
  // for four.
  char32_t cp = lead & (0xFF >> (length + 1));
  std::size_t i = pos + 1;
  for (; i < pos + length; ++i) {
    // Running out of text counts as broken too. For 0xE2 followed by 'A', pos stops on the 'A'.
    if (i >= utf8.size() || !IsContinuation(byte(i))) {
      // A broken sequence costs only the bytes it really spans, so the next
      // character is still read.
      pos = i;
      return std::nullopt;
    }
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  pos = i;
  constexpr char32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
  // The lead alone cannot rule these out: 0xE0 0x80 0xAF decodes to 0x2F, below the 0x800 where
  // three bytes begin. pos is already past the sequence, so Utf8ToCp437 writes one '?' for it.
  if (cp < kShortest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return std::nullopt;
  }
  return cp;
}

std::string Cp437ToUtf8(std::string_view text, bool keep_controls) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    // Tested before the zero case: with keep_controls a zero byte stays zero, and only without it
    // becomes a blank.
    if (byte < 0x20 && keep_controls) {
      out += c;
    } else if (byte == 0) {
      out += ' ';  // the ROM font's glyph 0 is empty
    } else {
      AppendUtf8(out, kCp437[byte]);
    }
  }
  return out;
}

Text Utf8ToCp437(std::string_view utf8) {
  Text out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::optional<char32_t> cp = DecodeUtf8(utf8, pos);
    out += static_cast<char>(cp ? UnicodeToCp437(*cp) : '?');
  }
  return out;
}

std::string UseUtf8Characters() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  // Copied because the next setlocale may overwrite the string that current points to.
  std::string before = current != nullptr ? current : "C";
  std::setlocale(LC_CTYPE, "");
  // nl_langinfo answers for the locale in force, so this check must follow the call above.
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  return before;
}

}  // namespace candil
