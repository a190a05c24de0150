/*
 * Checks the conversions between CP437 bytes, Unicode code points and UTF-8, in both directions,
 * and the byte form of keys. The flag on Cp437ToUtf8 decides whether control bytes pass through,
 * which is the default, or come out as glyphs. Input that has no CP437 byte turns into question
 * marks instead of stopping the conversion.
 */
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"

namespace candil {
namespace {

TEST(Cp437Test, EveryByteRoundTrips) {
  // Byte 0 is left out because its glyph form is a plain space, which cannot lead back to 0.
  for (int byte = 1; byte < 256; ++byte) {
    const char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(byte));
    EXPECT_EQ(UnicodeToCp437(cp), byte) << "byte " << byte;
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(one, /*keep_controls=*/false)), one) << "byte " << byte;
  }
}

TEST(Cp437Test, KnownGlyphs) {
  const std::vector<std::pair<uint8_t, std::string>> cases = {
      {0x01, "☺"}, {0x03, "♥"}, {0x1F, "▼"}, {0x7F, "⌂"},      {0x81, "ü"},
      {0xA0, "á"}, {0xA4, "ñ"}, {0xA5, "Ñ"}, {0xA8, "¿"},      {0xAD, "¡"},
      {0xC9, "╔"}, {0xDB, "█"}, {0xE1, "ß"}, {0xFF, "\u00A0"}, {'A', "A"},
  };
  for (const auto& [byte, utf8] : cases) {
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(byte)), false), utf8) << int{byte};
    EXPECT_EQ(Utf8ToCp437(utf8), std::string(1, static_cast<char>(byte))) << utf8;
  }
}

TEST(Cp437Test, ControlsStayControlsUnlessGlyphsAreAsked) {
  const std::string text = "a\r\n\tb";
  EXPECT_EQ(Cp437ToUtf8(text), text);
  EXPECT_EQ(Cp437ToUtf8(text, false), "a♪◙○b");
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0'), false), " ");
}

TEST(Cp437Test, BadOrUnmappableUtf8BecomesQuestionMarks) {
  // The literal "\xE2\x94" "a" is split because a hex escape takes every hex digit that follows,
  // so the "a" would join \x94.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\xFF", "?"},
      {"\xC0\xAF", "??"},  // an overlong slash: two bad bytes
      {"\xE2\x94"
       "a",
       "?a"},                     // cut short: the next character survives
      {"\xED\xA0\x80", "?"},      // a surrogate
      {"\xF4\x90\x80\x80", "?"},  // above U+10FFFF
      {"€", "?"},                 // no CP437 glyph
      {"Á", "?"},
      {"año", "a\xA4o"},
      {"\xCE\xB2", "\xE1"},  // Greek beta shares the sharp s glyph
  };
  for (const auto& [utf8, cp437] : cases) EXPECT_EQ(Utf8ToCp437(utf8), cp437);
}

TEST(KeyTest, AsTextIsOneOrTwoBytes) {
  EXPECT_EQ(Key::Char('a').AsText(), "a");
  EXPECT_EQ(Key::Char(0xA4).AsText(), "\xA4");
  // The length 2 is needed because the leading zero byte would otherwise end the string before the
  // ';'.
  EXPECT_EQ(Key::Extended(keys::kF1).AsText(), std::string("\0;", 2));
}

}  // namespace
}  // namespace candil
