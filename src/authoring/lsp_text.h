#pragma once
// A game file as the language server holds it: the bytes the game reads (code page 437,
// CR LF) and the positions an editor names in it. An editor counts lines by CR LF, CR or
// LF alike and columns in UTF-16 units (or UTF-8 bytes when both sides agree on it);
// every code page 437 character is one byte here and one UTF-16 unit there, so columns
// differ only in UTF-8 and on the lines where a buffer held what code page 437 lacks.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/line_starts.h"
#include "core/text.h"

namespace candil {

enum class PositionEncoding { kUtf16, kUtf8 };

// 0-based, as the protocol counts.
struct LspPosition {
  int64_t line = 0;
  int64_t character = 0;
  bool operator==(const LspPosition&) const = default;
};

struct LspRange {
  LspPosition start, end;
};

class GameText {
 public:
  // A file as the game stores it.
  static GameText FromGameBytes(std::string bytes);
  // An editor's buffer (UTF-8): its line ends become CR LF, its characters code page 437;
  // a character code page 437 lacks becomes "?" and is listed in unencodable().
  static GameText FromEditorText(std::string_view utf8);

  const std::string& bytes() const { return *bytes_; }
  const std::shared_ptr<const std::string>& shared_bytes() const { return bytes_; }

  int line_count() const { return lines_.count(); }
  int LineOf(std::size_t offset) const { return lines_.LineOf(offset) - 1; }  // 0-based
  std::size_t LineStart(int line) const { return lines_.StartOf(line + 1); }
  // Where the line's text ends, before its line end.
  std::size_t LineEnd(int line) const;

  LspPosition PositionOf(std::size_t offset, PositionEncoding encoding) const;
  LspRange RangeOf(std::size_t begin, std::size_t end, PositionEncoding encoding) const;
  // The byte an editor's position names; a character past the line's end is its end (as
  // the protocol asks). Nullopt for a line that is not there, a negative number, or a
  // position inside a character (between the halves of a surrogate pair).
  std::optional<std::size_t> OffsetOf(LspPosition position, PositionEncoding encoding) const;

  // Byte offsets of the characters that had no code page 437 byte.
  const std::vector<std::size_t>& unencodable() const { return unencodable_; }

 private:
  GameText() = default;
  // The editor's units of the byte at `offset`.
  int UnitsOf(std::size_t offset, PositionEncoding encoding) const;

  std::shared_ptr<const std::string> bytes_;
  LineStarts lines_{std::string_view(), LineEnds::kEditor};
  std::vector<std::size_t> unencodable_;
  // The characters of a buffer that stood for other units than their byte does (a
  // character beyond the BMP, one code page 437 lacks), in the order of their bytes: where
  // each is, its units in UTF-16 and UTF-8, and the UTF-16 units the ones before it added
  // (so that a column is found without counting them again, however many a line holds).
  struct Wide {
    std::size_t offset;
    uint8_t utf16, utf8;
    int64_t extra_utf16_before;
  };
  std::vector<Wide> wide_;
  // The UTF-16 units the wide characters before `offset` add beyond one each.
  int64_t ExtraUtf16Before(std::size_t offset) const;
  // Forward walks along one long line are made once: where the last walk stopped.
  struct Walk {
    int line = -1;
    PositionEncoding encoding = PositionEncoding::kUtf16;
    std::size_t offset = 0;
    int64_t character = 0;
  };
  mutable Walk walk_;
};

// The editor's UTF-8 text of a game text (for titles, hovers and messages).
std::string EditorText(std::string_view cp437);

}  // namespace candil
