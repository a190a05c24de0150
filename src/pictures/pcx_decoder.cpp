#include "pictures/pcx_decoder.h"

#include <algorithm>
#include <cstdint>

#include "core/errors.h"

namespace candil {
namespace {

constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteSize = 768;
constexpr int kHalfBytes = Screen::kPixels / 2;

// The old loader's 2000-byte read buffer. It refilled only once its position had
// passed the 2000th byte, whatever the last read had delivered; a short read at the
// end of the file leaves positions that hold nothing, and taking one of them was the
// "Illegal function call" of a character code of an empty text.
class ReadBuffer {
 public:
  static constexpr std::size_t kSize = 2000;

  ReadBuffer(std::string_view file, std::size_t start) : file_(file), next_fill_(start) {
    Refill();
  }

  uint8_t Take() {
    if (pos_ >= kSize) Refill();
    if (pos_ >= delivered_.size()) throw RunTimeError(ErrorCode::kIllegalFunctionCall);
    return static_cast<uint8_t>(delivered_[pos_++]);
  }

 private:
  void Refill() {
    std::size_t from = std::min(next_fill_, file_.size());
    delivered_ = file_.substr(from, kSize);
    next_fill_ = from + delivered_.size();
    pos_ = 0;
  }

  std::string_view file_;
  std::size_t next_fill_;
  std::string_view delivered_;
  std::size_t pos_ = 0;
};

}  // namespace

void DecodePcx(std::string_view bytes, Screen& screen, int halves) {
  const uint8_t version = bytes.size() > 1 ? static_cast<uint8_t>(bytes[1]) : 0;
  if (version == 5) {
    // The palette's position would lie before the first byte of the file.
    if (bytes.size() < kPaletteSize) throw RunTimeError(ErrorCode::kBadRecordNumber);
    const auto* palette =
        reinterpret_cast<const uint8_t*>(bytes.data() + bytes.size() - kPaletteSize);
    for (int i = 0; i < 256; ++i) {
      screen.SetPaletteEntry(i, palette[3 * i] / 4, palette[3 * i + 1] / 4, palette[3 * i + 2] / 4);
    }
  }

  ReadBuffer data(bytes, kHeaderSize);
  uint8_t* const pixels = screen.pixels().data();
  for (int half = 0; half < halves; ++half) {
    const int64_t base = int64_t{kHalfBytes} * half;
    // A run may spill past the end of its half; the next half starts again at its own
    // first byte and overwrites the spill (with one half, the spill stays on row 100).
    // Past the last half it would leave the screen: those bytes are not shown anyway.
    int p = 0;
    while (p < kHalfBytes) {
      const uint8_t b = data.Take();
      if (b > 192) {
        const uint8_t value = data.Take();
        const int run = b - 192;
        const int64_t from = base + p;
        const int64_t to = std::min<int64_t>(from + run, Screen::kPixels);
        if (from < to) std::fill(pixels + from, pixels + to, value);
        p += run;
      } else {
        if (base + p < Screen::kPixels) pixels[base + p] = b;
        ++p;
      }
    }
  }
  screen.Touch();
}

}  // namespace candil
