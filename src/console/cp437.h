#pragma once
// Code page 437 <-> Unicode.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

namespace candil {

// The Unicode code point of a CP437 byte (0x00..0x1F shown as their graphic glyphs
// where a screen shows them; for text files only 0x20..0xFF matter).
char32_t Cp437ToUnicode(uint8_t byte);
// The CP437 byte for a code point, or '?' when it has none.
uint8_t UnicodeToCp437(char32_t code_point);

// Whole texts. Control bytes below 0x20 become their glyphs unless keep_controls.
std::string Cp437ToUtf8(std::string_view text, bool keep_controls = true);
// Invalid UTF-8 and unmappable characters become "?".
Text Utf8ToCp437(std::string_view utf8);

// UTF-8 pieces for front ends that read or write one character at a time.
void AppendUtf8(std::string& out, char32_t code_point);
// Bytes of the sequence a lead byte starts: 1..4, or 0 for a byte that cannot lead.
int Utf8SequenceLength(uint8_t lead);
// The code point at `pos`, which moves past it; nullopt for an invalid sequence
// (`pos` then moves past the bytes it spoiled). `pos` must be inside `utf8`.
std::optional<char32_t> DecodeUtf8(std::string_view utf8, std::size_t& pos);

// Sets LC_CTYPE to the player's locale, or to C.UTF-8 where that is not UTF-8, for the
// libraries that read and write characters through it (curses, libedit, Xlib). Only
// LC_CTYPE: a locale's decimal comma must not reach the game's number texts. Returns
// the LC_CTYPE that was set before.
std::string UseUtf8Characters();

}  // namespace candil
