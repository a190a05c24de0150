#include "pictures/gif_decoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "core/errors.h"

namespace candil {
namespace {

constexpr int kTableSize = 4096;
constexpr int kMaxCodeSize = 12;

// Reads the file's header and blocks. Past the end every byte is 0, as the old loader
// read a truncated file; an empty file therefore fails the signature test.
class ByteCursor {
 public:
  explicit ByteCursor(std::string_view bytes) : bytes_(bytes) {}

  uint8_t Byte() {
    if (pos_ >= bytes_.size()) return 0;
    return static_cast<uint8_t>(bytes_[pos_++]);
  }
  int Word() {
    int low = Byte();
    return low | (Byte() << 8);
  }
  void Skip(std::size_t count) { pos_ = std::min(bytes_.size(), pos_ + count); }
  // Appends `count` bytes to `out`, zeros for those past the end.
  void Append(std::size_t count, std::vector<uint8_t>& out) {
    std::size_t available = std::min(count, bytes_.size() - pos_);
    out.insert(out.end(), bytes_.begin() + pos_, bytes_.begin() + pos_ + available);
    out.insert(out.end(), count - available, 0);
    pos_ += available;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

// The code stream: the image's data sub-blocks joined. The old loader took them one
// byte at a time as codes needed them; joining them first changes nothing it could
// see, because the first size byte 0 (or the end of the file, which reads as one) ends
// the stream either way, and a code that needs a byte beyond it is the same fault.
class CodeStream {
 public:
  explicit CodeStream(ByteCursor& cursor) {
    for (;;) {
      uint8_t size = cursor.Byte();
      if (size == 0) break;
      cursor.Append(size, bytes_);
    }
    total_bits_ = static_cast<uint64_t>(bytes_.size()) * 8;
    // Room for the three-byte gather below at the last code.
    bytes_.insert(bytes_.end(), 4, 0);
  }

  // Least significant bit first. A code whose bits are not all there asks for a byte
  // behind a size byte 0: the old loader had nothing to take and stopped there.
  int Next(int code_size, int mask) {
    if (bit_pos_ + static_cast<uint64_t>(code_size) > total_bits_) {
      throw RunTimeError(ErrorCode::kIllegalFunctionCall);
    }
    const uint8_t* p = bytes_.data() + (bit_pos_ >> 3);
    uint32_t gathered = p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
    int code = static_cast<int>(gathered >> (bit_pos_ & 7)) & mask;
    bit_pos_ += static_cast<uint64_t>(code_size);
    return code;
  }

 private:
  std::vector<uint8_t> bytes_;
  uint64_t total_bits_ = 0;
  uint64_t bit_pos_ = 0;
};

// Where the next pixel goes: the image's own rectangle walked row by row (or in the
// four interlaced passes), clipped to the screen. Columns from 320 on are counted but
// not drawn; rows beyond 199 are dropped.
class Pen {
 public:
  Pen(uint8_t* pixels, int left, int top, int width, int height, bool interlaced, int last_row)
      : pixels_(pixels),
        left_(left),
        top_(top),
        right_(left + width),
        bottom_(top + height),
        interlaced_(interlaced),
        last_row_(last_row),
        x_(left),
        y_(top) {
    AimAtRow();
  }

  // Puts a code's string, in order. Stops at once when the last interlaced pass has
  // ended: the picture is complete and the rest of that string belongs nowhere.
  void Put(const uint8_t* string, std::size_t count) {
    // Most strings land inside the shown part of a row without ending it.
    if (count < open_run_) {
      std::memcpy(row_ + x_, string, count);
      x_ += static_cast<int64_t>(count);
      open_run_ -= count;
      return;
    }
    while (count > 0) {
      // A row ends only when x reaches right exactly; a rectangle of width 0 never
      // reaches it, and its pixels run on along the row.
      std::size_t room = x_ < right_ ? static_cast<std::size_t>(right_ - x_)
                                     : std::numeric_limits<std::size_t>::max();
      std::size_t run = std::min(count, room);
      if (row_ != nullptr && x_ < Screen::kWidth) {
        std::size_t shown = std::min<int64_t>(static_cast<int64_t>(run), Screen::kWidth - x_);
        std::memcpy(row_ + x_, string, shown);
      }
      x_ += static_cast<int64_t>(run);
      string += run;
      count -= run;
      if (x_ == right_) {
        NextRow();
        if (complete_) return;
      }
    }
    AimAtRow();
  }

  bool row_limit_passed() const { return row_limit_passed_; }
  bool complete() const { return complete_; }

 private:
  void NextRow() {
    if (!interlaced_) {
      ++y_;
    } else {
      y_ += step_;
      if (y_ >= bottom_) {
        ++pass_;
        switch (pass_) {
          case 1:
            y_ = top_ + 4;
            step_ = 8;
            break;
          case 2:
            y_ = top_ + 2;
            step_ = 4;
            break;
          case 3:
            y_ = top_ + 1;
            step_ = 2;
            break;
          default:
            complete_ = true;
            break;
        }
      }
    }
    x_ = left_;
    row_limit_passed_ = y_ > last_row_;
    AimAtRow();
  }

  void AimAtRow() {
    row_ = y_ >= 0 && y_ < Screen::kHeight ? pixels_ + y_ * Screen::kWidth : nullptr;
    // Pixels that can be put before the row ends or leaves the screen.
    const int64_t end = std::min<int64_t>(right_, Screen::kWidth);
    open_run_ = row_ != nullptr && x_ < end ? static_cast<std::size_t>(end - x_) : 0;
  }

  uint8_t* pixels_;
  uint8_t* row_ = nullptr;
  std::size_t open_run_ = 0;
  int64_t left_, top_, right_, bottom_;
  bool interlaced_;
  int64_t last_row_;
  int64_t x_, y_;
  int64_t step_ = 8;
  int pass_ = 0;
  bool row_limit_passed_ = false;
  bool complete_ = false;
};

// The LZW tables, for the time of one call. Suffixes and strings keep only the byte
// that is drawn: a pixel value above 255 (a literal of a minimum code size above 8, or
// a code taken after ClearCode) shows as its low byte.
//
// Two views of one table. `prefix`/`suffix` are the old loader's own, walked one pixel
// per step from the string's end. That walk is a chain of dependent loads; the
// grouped view holds each string's last bytes in groups of up to eight, so a string
// is copied eight bytes per step. The grouped view is a snapshot of each string when
// its code was made, which is the same string as long as no chain can reach an entry
// left from before a ClearCode - true unless the code after a ClearCode is itself no
// literal. From such a code on, decoding walks the old tables, which are always kept.
struct LzwTables {
  std::array<uint16_t, kTableSize> prefix{};
  std::array<uint8_t, kTableSize> suffix{};

  // The last ((length - 1) % 8) + 1 bytes of the code's string, in order.
  alignas(8) std::array<std::array<uint8_t, 8>, kTableSize> tail{};
  // The code whose string is everything before the tail (its length a multiple of 8).
  std::array<uint16_t, kTableSize> head{};
  std::array<uint16_t, kTableSize> length{};

  // A string of at most 4095 bytes, with room for the last group's eight-byte copy and
  // the repeated first byte of a code equal to FreeCode.
  alignas(8) std::array<uint8_t, kTableSize + 16> string;
  // A chain through stale entries can loop; it meets the end of the stack instead.
  std::array<uint8_t, kTableSize + 2> stack;

  // Writes the grouped string of `code` to string[0..length).
  std::size_t WriteString(int code) {
    const std::size_t count = length[code];
    std::size_t pos = count - (((count - 1) & 7) + 1);
    std::memcpy(string.data() + pos, tail[code].data(), 8);
    int group = head[code];
    while (pos > 0) {
      pos -= 8;
      std::memcpy(string.data() + pos, tail[group].data(), 8);
      group = head[group];
    }
    return count;
  }

  // The grouped entry for `code`: the string of `old_code` and then `last`.
  void AddGrouped(int code, int old_code, uint8_t last) {
    const uint16_t old_length = length[old_code];
    if ((old_length & 7) != 0) {
      tail[code] = tail[old_code];
      tail[code][old_length & 7] = last;
      head[code] = head[old_code];
    } else {
      tail[code] = {};
      tail[code][0] = last;
      head[code] = static_cast<uint16_t>(old_code);
    }
    length[code] = static_cast<uint16_t>(old_length + 1);
  }
};

void Decode(CodeStream& stream, Pen& pen, int min_code_size, LzwTables& t) {
  const int clear_code = 1 << min_code_size;
  const int end_code = clear_code + 1;
  const int first_free = clear_code + 2;
  const int init_code_size = min_code_size + 1;
  const int init_mask = (1 << init_code_size) - 1;

  for (int literal = 0; literal < clear_code; ++literal) {
    t.tail[literal][0] = static_cast<uint8_t>(literal);
    t.length[literal] = 1;
  }

  int free_code = first_free;
  int code_size = init_code_size;
  int mask = init_mask;
  // A stream that does not open with ClearCode starts from these.
  int old_code = 0;
  int fin_char = 0;
  bool grouped = true;

  uint8_t* const stack_end = t.stack.data() + t.stack.size();
  uint8_t* const stack_full = t.stack.data() + 1;  // one place kept for FinChar

  for (;;) {
    int code = stream.Next(code_size, mask);
    if (code == end_code) return;
    if (code == clear_code) {
      free_code = first_free;
      code_size = init_code_size;
      mask = init_mask;
      code = stream.Next(code_size, mask);
      old_code = fin_char = code;
      if (code >= clear_code) grouped = false;
      uint8_t pixel = static_cast<uint8_t>(code);
      pen.Put(&pixel, 1);
    } else {
      if (code > free_code) return;
      if (grouped) {
        std::size_t count;
        if (code == free_code) {
          count = t.WriteString(old_code);
          t.string[count++] = t.string[0];
        } else {
          count = t.WriteString(code);
        }
        fin_char = t.string[0];
        pen.Put(t.string.data(), count);
      } else {
        uint8_t* sp = stack_end;
        int cur = code;
        if (code == free_code) {
          cur = old_code;
          *--sp = static_cast<uint8_t>(fin_char);
        }
        while (cur >= first_free) {
          if (sp == stack_full) throw RunTimeError(ErrorCode::kSubscriptOutOfRange);
          *--sp = t.suffix[cur];
          cur = t.prefix[cur];
        }
        fin_char = cur;
        *--sp = static_cast<uint8_t>(fin_char);
        pen.Put(sp, static_cast<std::size_t>(stack_end - sp));
      }
      // Once full, the table stays as it is until the next ClearCode.
      if (free_code < kTableSize) {
        t.prefix[free_code] = static_cast<uint16_t>(old_code);
        t.suffix[free_code] = static_cast<uint8_t>(fin_char);
        if (grouped) t.AddGrouped(free_code, old_code, static_cast<uint8_t>(fin_char));
        ++free_code;
        if (free_code > mask && code_size < kMaxCodeSize) {
          ++code_size;
          mask = 2 * mask + 1;
        }
      }
      old_code = code;
    }
    // Tested after a whole code: the rest of the last string lands on the new row.
    if (pen.row_limit_passed() || pen.complete()) return;
  }
}

}  // namespace

void DecodeGif(std::string_view bytes, Screen& screen, int last_row) {
  ByteCursor in(bytes);

  static constexpr char kSignature[] = "GIF87a";
  bool signature_ok = true;
  for (int i = 0; i < 6; ++i) {
    if (in.Byte() != static_cast<uint8_t>(kSignature[i])) signature_ok = false;
  }
  if (!signature_ok) throw PictureRefused("No es GIF87.");

  in.Word();  // screen width and height: not used
  in.Word();
  const uint8_t screen_flags = in.Byte();
  const uint8_t background = in.Byte();
  if (in.Byte() != 0) throw PictureRefused("Bad screen descriptor.");

  const bool has_colour_table = (screen_flags & 0x80) != 0;
  const int colour_count = 2 << (screen_flags & 0x07);
  std::array<uint8_t, 768> colour_table{};
  if (has_colour_table) {
    for (int i = 0; i < colour_count * 3; ++i) colour_table[i] = in.Byte();
  }

  for (;;) {
    uint8_t introducer = in.Byte();
    if (introducer == ',') break;
    if (introducer != '!') throw PictureRefused("Unknown extension type.");
    in.Byte();  // the extension's label: every kind is skipped alike
    for (;;) {
      uint8_t size = in.Byte();
      if (size == 0) break;
      in.Skip(size);
    }
  }

  const int left = in.Word();
  const int top = in.Word();
  const int width = in.Word();
  const int height = in.Word();
  const uint8_t image_flags = in.Byte();
  if ((image_flags & 0x80) != 0) throw PictureRefused("Can't handle local colormaps.");
  const bool interlaced = (image_flags & 0x40) != 0;

  const int min_code_size = in.Byte();
  // Codes are at most 12 bits and the tables 4096 entries: a larger minimum code size
  // would index past them.
  if (min_code_size > kMaxCodeSize - 1) throw RunTimeError(ErrorCode::kSubscriptOutOfRange);
  CodeStream stream(in);

  screen.ShowGraphicsScreen();
  if (has_colour_table) {
    for (int i = 0; i < colour_count; ++i) {
      screen.SetPaletteEntry(i, colour_table[3 * i] / 4, colour_table[3 * i + 1] / 4,
                             colour_table[3 * i + 2] / 4);
    }
  }
  auto& pixels = screen.pixels();
  pixels.fill(background);

  Pen pen(pixels.data(), left, top, width, height, interlaced, last_row);
  LzwTables tables;
  Decode(stream, pen, min_code_size, tables);
  screen.Touch();
}

}  // namespace candil
