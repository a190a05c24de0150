/*
 * Keeps a text as code page 437 bytes and converts between byte offsets and the line and character
 * positions an editor uses. Text from the editor is encoded on the way in, and wide_ records the
 * characters whose length there differs from what their byte suggests, so that positions still
 * agree with the editor's. PositionOf and OffsetOf share walk_, the last place reached, to go on
 * along a line instead of counting from its start; they write it although const, so one object
 * must not be used from two threads at once.
 */
#include "authoring/lsp_text.h"

#include <algorithm>

#include "console/cp437.h"

namespace candil {

namespace {

int Utf8Length(char32_t code_point) {
  return code_point < 0x80 ? 1 : code_point < 0x800 ? 2 : code_point < 0x10000 ? 3 : 4;
}

}  // namespace

GameText GameText::FromGameBytes(std::string bytes) {
  GameText text;
  text.bytes_ = std::make_shared<const std::string>(std::move(bytes));
  text.lines_ = LineStarts(*text.bytes_, LineEnds::kEditor);
  return text;
}

GameText GameText::FromEditorText(std::string_view utf8) {
  GameText text;
  std::string bytes;
  bytes.reserve(utf8.size() + utf8.size() / 16);
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char c = utf8[pos];
    if (c == '\r' || c == '\n') {
      // CR LF, a lone CR and a lone LF each become one CR LF, so line numbers stay the editor's.
      pos += c == '\r' && pos + 1 < utf8.size() && utf8[pos + 1] == '\n' ? 2 : 1;
      bytes += "\r\n";
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x80) {
      bytes.push_back(c);
      ++pos;
      continue;
    }
    const std::size_t from = pos;
    // Decoding moves pos past the character; the distance from `from` is its length in UTF-8.
    const std::optional<char32_t> code_point = DecodeUtf8(utf8, pos);
    uint8_t byte = code_point ? UnicodeToCp437(*code_point) : '?';
    // The glyphs of the control bytes are no characters of a text file ("→" would be
    // Ctrl-Z, the end of the file): an editor reads those bytes as the controls.
    const bool lacking = byte < 0x80;
    if (lacking) byte = '?';
    // Taken before the byte is appended, so the size is the offset the byte will have; wide_ below
    // relies on the same.
    if (lacking) text.unencodable_.push_back(bytes.size());
    const int utf16 = code_point && *code_point >= 0x10000 ? 2 : 1;
    const auto utf8_units = static_cast<int>(pos - from);
    // What the editor counts for this character, when it differs from what the byte
    // counts once the editor reads it back as code page 437.
    const int byte_utf8 = Utf8Length(Cp437ToUnicode(byte));
    if (utf16 != 1 || utf8_units != byte_utf8) {
      // Running total of UTF-16 units beyond one per byte. With two characters outside the basic
      // plane, the first stores 0 and the second 0 + 2 - 1 = 1.
      const int64_t before =
          text.wide_.empty() ? 0
                             : text.wide_.back().extra_utf16_before + text.wide_.back().utf16 - 1;
      text.wide_.push_back(
          {bytes.size(), static_cast<uint8_t>(utf16), static_cast<uint8_t>(utf8_units), before});
    }
    bytes.push_back(static_cast<char>(byte));
  }
  text.bytes_ = std::make_shared<const std::string>(std::move(bytes));
  text.lines_ = LineStarts(*text.bytes_, LineEnds::kEditor);
  return text;
}

// The end of the line's text, without its terminator. The comparisons with the start keep an empty
// line from reaching back into the previous one.
std::size_t GameText::LineEnd(int line) const {
  const std::string& bytes = *bytes_;
  std::size_t end = line + 1 < line_count() ? LineStart(line + 1) : bytes.size();
  if (end > LineStart(line) && bytes[end - 1] == '\n') --end;
  if (end > LineStart(line) && bytes[end - 1] == '\r') --end;
  return end;
}

// `offset` must lie inside the bytes. A recorded character takes precedence over what its byte
// would count.
int GameText::UnitsOf(std::size_t offset, PositionEncoding encoding) const {
  if (!wide_.empty()) {
    auto it = std::lower_bound(wide_.begin(), wide_.end(), offset,
                               [](const Wide& wide, std::size_t at) { return wide.offset < at; });
    if (it != wide_.end() && it->offset == offset) {
      return encoding == PositionEncoding::kUtf16 ? it->utf16 : it->utf8;
    }
  }
  if (encoding == PositionEncoding::kUtf16) return 1;
  const auto byte = static_cast<uint8_t>((*bytes_)[offset]);
  return byte < 0x80 ? 1 : Utf8Length(Cp437ToUnicode(byte));
}

LspPosition GameText::PositionOf(std::size_t offset, PositionEncoding encoding) const {
  offset = std::min(offset, bytes_->size());
  const int line = LineOf(offset);
  const std::size_t start = LineStart(line);
  // An offset within the line's terminator is moved back to the end of its text.
  offset = std::min(offset, std::max(start, LineEnd(line)));
  if (encoding == PositionEncoding::kUtf16) {
    // One unit per byte plus the extra ones on this line: 5 bytes in, with one two-unit character
    // among them, gives 5 + 1 = 6.
    const int64_t character =
        static_cast<int64_t>(offset - start) + ExtraUtf16Before(offset) - ExtraUtf16Before(start);
    return {line, character};
  }
  std::size_t at = start;
  int64_t character = 0;
  // Resuming works only forwards, on the same line and in the same encoding.
  if (walk_.line == line && walk_.encoding == encoding && walk_.offset <= offset) {
    at = walk_.offset;
    character = walk_.character;
  }
  for (; at < offset; ++at) character += UnitsOf(at, encoding);
  walk_ = {line, encoding, offset, character};
  return {line, character};
}

// Counts characters strictly before the offset; one that starts at it is left out. Past the last
// record, the total includes that record.
int64_t GameText::ExtraUtf16Before(std::size_t offset) const {
  auto it = std::lower_bound(wide_.begin(), wide_.end(), offset,
                             [](const Wide& wide, std::size_t at) { return wide.offset < at; });
  if (it == wide_.end()) {
    return wide_.empty() ? 0 : wide_.back().extra_utf16_before + wide_.back().utf16 - 1;
  }
  return it->extra_utf16_before;
}

LspRange GameText::RangeOf(std::size_t begin, std::size_t end, PositionEncoding encoding) const {
  const LspPosition start = PositionOf(begin, encoding);
  return {start, PositionOf(end, encoding)};
}

// A character beyond the line's end gives the line's end. A position inside a character gives
// nullopt, such as unit 1 of a two-unit one at the start of a line, as does a line that does not
// exist.
std::optional<std::size_t> GameText::OffsetOf(LspPosition position,
                                              PositionEncoding encoding) const {
  if (position.line < 0 || position.character < 0 || position.line >= line_count()) {
    return std::nullopt;
  }
  const int line = static_cast<int>(position.line);
  const std::size_t end = LineEnd(line);
  std::size_t at = LineStart(line);
  int64_t character = 0;
  if (walk_.line == line && walk_.encoding == encoding && walk_.character <= position.character) {
    at = walk_.offset;
    character = walk_.character;
  }
  while (at < end && character < position.character) {
    character += UnitsOf(at, encoding);
    ++at;
  }
  if (character > position.character) return std::nullopt;
  walk_ = {line, encoding, at, character};
  return at;
}

std::string EditorText(std::string_view cp437) { return Cp437ToUtf8(cp437, true); }

}  // namespace candil
