#include "pictures/gif_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "console/screen.h"
#include "core/errors.h"
#include "support/error_code_of.h"

namespace candil {
namespace {

using testing::CodeOf;

// What the background fill leaves where the image draws nothing: any pixel that
// still shows it afterwards was not written.
constexpr uint8_t kPoison = 0xEE;

struct Code {
  int value;
  int bits;
};

// Packs codes least significant bit first, as GIF streams carry them.
std::string PackCodes(const std::vector<Code>& codes) {
  std::string out;
  uint32_t buffer = 0;
  int count = 0;
  for (const Code& c : codes) {
    buffer |= static_cast<uint32_t>(c.value) << count;
    count += c.bits;
    while (count >= 8) {
      out.push_back(static_cast<char>(buffer & 0xFF));
      buffer >>= 8;
      count -= 8;
    }
  }
  if (count > 0) out.push_back(static_cast<char>(buffer & 0xFF));
  return out;
}

std::string Word(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }

struct GifSpec {
  int left = 0, top = 0, width = 4, height = 2;
  bool interlaced = false;
  int min_code_size = 2;
  std::vector<uint8_t> colours;  // r, g, b triples; a global table when not empty
  std::string data;              // the packed code stream
  bool end_blocks = true;        // the size byte 0 after the data
  std::string before_image;      // extension blocks
};

std::string MakeGif(const GifSpec& spec) {
  std::string gif = "GIF87a" + Word(320) + Word(200);
  uint8_t flags = 0;
  if (!spec.colours.empty()) {
    int entries = static_cast<int>(spec.colours.size() / 3);
    int b = 0;
    while ((2 << b) < entries) ++b;
    flags = static_cast<uint8_t>(0x80 | b);
  }
  gif += static_cast<char>(flags);
  gif += static_cast<char>(kPoison);  // background colour index
  gif += '\0';
  if (!spec.colours.empty()) {
    std::string table(spec.colours.begin(), spec.colours.end());
    table.resize(static_cast<std::size_t>(2 << (flags & 7)) * 3, '\0');
    gif += table;
  }
  gif += spec.before_image;
  gif += ',' + Word(spec.left) + Word(spec.top) + Word(spec.width) + Word(spec.height);
  gif += static_cast<char>(spec.interlaced ? 0x40 : 0);
  gif += static_cast<char>(spec.min_code_size);
  for (std::size_t i = 0; i < spec.data.size(); i += 255) {
    std::string block = spec.data.substr(i, 255);
    gif += static_cast<char>(block.size());
    gif += block;
  }
  if (spec.end_blocks) gif += std::string("\0;", 2);
  return gif;
}

uint8_t Pixel(const Screen& screen, int x, int y) { return screen.pixels()[y * 320 + x]; }

// The row's first `n` pixels, for compact expectations.
std::vector<int> Row(const Screen& screen, int y, int n, int from = 0) {
  std::vector<int> row;
  for (int x = from; x < from + n; ++x) row.push_back(Pixel(screen, x, y));
  return row;
}

int CountNot(const Screen& screen, uint8_t value) {
  int n = 0;
  for (uint8_t p : screen.pixels()) n += p != value;
  return n;
}

// Minimum code size 2: ClearCode 4, EndCode 5, first free code 6, codes of 3 bits
// until the free code passes 7.
constexpr int kClear = 4, kEnd = 5;

TEST(GifDecoder, DecodesStringsAndWidensCodesAsTheTableGrows) {
  Screen screen;
  GifSpec spec;
  spec.left = 2;
  spec.top = 1;
  spec.width = 3;
  // 6 = "1 2" is added after the 2; adding 7 after the 6 widens codes to 4 bits.
  spec.data = PackCodes({{kClear, 3}, {1, 3}, {2, 3}, {6, 3}, {kEnd, 4}});
  DecodeGif(MakeGif(spec), screen, 199);

  EXPECT_EQ(screen.kind(), ScreenKind::kGraphics);
  EXPECT_EQ(Row(screen, 1, 6), (std::vector<int>{kPoison, kPoison, 1, 2, 1, kPoison}));
  EXPECT_EQ(Row(screen, 2, 6), (std::vector<int>{kPoison, kPoison, 2, kPoison, kPoison, kPoison}));
  EXPECT_EQ(CountNot(screen, kPoison), 4);
}

TEST(GifDecoder, StreamWithoutClearCodeStartsFromOldCodeAndFinCharZero) {
  Screen screen;
  GifSpec spec;
  // The first code already adds 6 = "0 1" (prefix OldCode 0), so 6 reads "0 1" and
  // not the "1 1" a decoder starting from ClearCode would give.
  spec.data = PackCodes({{1, 3}, {6, 3}, {kEnd, 4}});
  DecodeGif(MakeGif(spec), screen, 199);
  EXPECT_EQ(Row(screen, 0, 4), (std::vector<int>{1, 0, 1, kPoison}));
}

TEST(GifDecoder, CodeEqualToFreeCodeRepeatsFinChar) {
  Screen screen;
  GifSpec spec;
  spec.data = PackCodes({{kClear, 3}, {3, 3}, {6, 3}, {kEnd, 3}});
  DecodeGif(MakeGif(spec), screen, 199);
  EXPECT_EQ(Row(screen, 0, 4), (std::vector<int>{3, 3, 3, kPoison}));
}

TEST(GifDecoder, CodeAboveFreeCodeEndsThePictureQuietly) {
  Screen screen;
  GifSpec spec;
  // After ClearCode and one literal the free code is 6: 7 lies beyond it. The codes
  // after it are never read (nor is there an EndCode).
  spec.data = PackCodes({{kClear, 3}, {2, 3}, {7, 3}, {1, 3}});
  spec.end_blocks = false;
  EXPECT_NO_THROW(DecodeGif(MakeGif(spec), screen, 199));
  EXPECT_EQ(Row(screen, 0, 3), (std::vector<int>{2, kPoison, kPoison}));
}

// Code width while the next free code is `free_code`.
int WidthFor(int free_code) {
  int bits = 3;
  while (bits < 12 && free_code > (1 << bits) - 1) ++bits;
  return bits;
}

TEST(GifDecoder, FullTableStaysFrozenUntilClearCode) {
  Screen screen;
  GifSpec spec;
  spec.width = 320;
  spec.height = 200;
  std::vector<Code> codes = {{kClear, 3}, {0, 3}};
  int free_code = 6;
  // Each literal 0 adds an entry "0 0" until the table holds 4096 entries.
  while (free_code < 4096) {
    codes.push_back({0, WidthFor(free_code)});
    ++free_code;
  }
  // Full: codes stay 12 bits wide and 4095 keeps its string; 1 and 2 add nothing.
  codes.push_back({1, 12});
  codes.push_back({2, 12});
  codes.push_back({4095, 12});
  // ClearCode starts afresh at 3 bits: 6 is the free code again, meaning "3 3".
  codes.push_back({kClear, 12});
  codes.push_back({3, 3});
  codes.push_back({6, 3});
  codes.push_back({kEnd, 3});
  spec.data = PackCodes(codes);
  DecodeGif(MakeGif(spec), screen, 199);

  const auto& px = screen.pixels();
  const int zeros = 1 + (4096 - 6);
  for (int i = 0; i < zeros; ++i) ASSERT_EQ(px[i], 0) << "pixel " << i;
  std::vector<int> tail(px.begin() + zeros, px.begin() + zeros + 8);
  EXPECT_EQ(tail, (std::vector<int>{1, 2, 0, 0, 3, 3, 3, kPoison}));
}

TEST(GifDecoder, RowLimitIsTestedAfterAWholeCode) {
  Screen screen;
  GifSpec spec;
  spec.width = 4;
  spec.height = 10;
  // 7 = "2 3" ends row 0 and puts its 3 on row 1; then the limit stops the picture.
  spec.data = PackCodes({{kClear, 3}, {1, 3}, {2, 3}, {3, 3}, {7, 4}, {1, 4}, {kEnd, 4}});
  DecodeGif(MakeGif(spec), screen, 0);
  EXPECT_EQ(Row(screen, 0, 5), (std::vector<int>{1, 2, 3, 2, kPoison}));
  EXPECT_EQ(Row(screen, 1, 3), (std::vector<int>{3, kPoison, kPoison}));
  EXPECT_EQ(CountNot(screen, kPoison), 5);
}

TEST(GifDecoder, InterlacedPicturesRunFourPassesThenEnd) {
  Screen screen;
  GifSpec spec;
  spec.width = 1;
  spec.height = 5;
  spec.interlaced = true;
  spec.min_code_size = 3;  // ClearCode 8, 4-bit codes throughout
  // Rows in pass order 0, 4, 2, 1, 3. The stream then ends without EndCode and
  // without its size byte 0: reading one more code would be a fault.
  spec.data = PackCodes({{8, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}});
  spec.end_blocks = false;
  EXPECT_NO_THROW(DecodeGif(MakeGif(spec), screen, 199));
  std::vector<int> column;
  for (int y = 0; y < 6; ++y) column.push_back(Pixel(screen, 0, y));
  EXPECT_EQ(column, (std::vector<int>{1, 4, 3, 5, 2, kPoison}));
}

TEST(GifDecoder, InterlacedPictureStopsInItsFirstPassAtTheRowLimit) {
  Screen screen;
  GifSpec spec;
  spec.width = 1;
  spec.height = 20;
  spec.interlaced = true;
  spec.min_code_size = 3;
  // Rows 0 and 8; moving on to row 16 passes the limit 9.
  spec.data = PackCodes({{8, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {9, 4}});
  DecodeGif(MakeGif(spec), screen, 9);
  EXPECT_EQ(Pixel(screen, 0, 0), 1);
  EXPECT_EQ(Pixel(screen, 0, 8), 2);
  EXPECT_EQ(CountNot(screen, kPoison), 2);
}

TEST(GifDecoder, ColumnsFrom320AreCountedButNotDrawn) {
  Screen screen;
  GifSpec spec;
  spec.left = 318;
  spec.width = 4;
  spec.min_code_size = 3;
  // The seventh literal takes the free code to 16: the last two codes are 5 bits.
  spec.data =
      PackCodes({{8, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {1, 5}, {9, 5}});
  DecodeGif(MakeGif(spec), screen, 199);
  EXPECT_EQ(Row(screen, 0, 2, 318), (std::vector<int>{1, 2}));
  EXPECT_EQ(Row(screen, 1, 2, 318), (std::vector<int>{5, 6}));
  // Nothing ran over onto the start of the next row.
  EXPECT_EQ(Row(screen, 1, 2), (std::vector<int>{kPoison, kPoison}));
  EXPECT_EQ(CountNot(screen, kPoison), 4);
}

TEST(GifDecoder, RowsBeyondTheScreenAreDropped) {
  Screen screen;
  GifSpec spec;
  spec.top = 199;
  spec.width = 3;
  spec.height = 3;
  // 6 = "1 2" ends row 199 and its 2 would land on row 200.
  spec.data = PackCodes({{kClear, 3}, {1, 3}, {2, 3}, {6, 3}, {kEnd, 4}});
  DecodeGif(MakeGif(spec), screen, 199);
  EXPECT_EQ(Row(screen, 199, 3), (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(CountNot(screen, kPoison), 3);
}

TEST(GifDecoder, PaletteEntriesAreDividedByFourAndTheRestKept) {
  Screen screen;
  GifSpec spec;
  spec.colours = {255, 3, 128, 4, 8, 252};  // 2 entries: a table of 2 colours
  spec.data = PackCodes({{kClear, 3}, {1, 3}, {kEnd, 3}});
  DecodeGif(MakeGif(spec), screen, 199);
  const auto& palette = screen.palette();
  EXPECT_EQ(std::vector<int>(palette.begin(), palette.begin() + 6),
            (std::vector<int>{63, 0, 32, 1, 2, 63}));
  const auto& start = VgaStartPalette();
  EXPECT_TRUE(std::equal(palette.begin() + 6, palette.end(), start.begin() + 6));
}

TEST(GifDecoder, PictureWithoutColourTableKeepsTheShownPalette) {
  Screen screen;
  screen.ShowGraphicsScreen();
  screen.SetPaletteEntry(1, 10, 20, 30);
  GifSpec spec;
  spec.data = PackCodes({{kClear, 3}, {1, 3}, {kEnd, 3}});
  DecodeGif(MakeGif(spec), screen, 199);
  EXPECT_EQ(screen.palette()[3], 10);
  EXPECT_EQ(screen.palette()[5], 30);
}

TEST(GifDecoder, ExtensionsBeforeTheImageAreSkipped) {
  Screen screen;
  GifSpec spec;
  spec.before_image = std::string("!\xF9\x04\x01\x02\x03\x04\x02,,\0", 11);
  spec.data = PackCodes({{kClear, 3}, {2, 3}, {kEnd, 3}});
  DecodeGif(MakeGif(spec), screen, 199);
  EXPECT_EQ(Pixel(screen, 0, 0), 2);
}

struct Refusal {
  const char* name;
  std::string file;
  const char* message;
};

std::string Patched(std::string gif, std::size_t at, char value) {
  gif[at] = value;
  return gif;
}

TEST(GifDecoder, RefusesWhatItDoesNotHandleBeforeTouchingTheScreen) {
  GifSpec spec;
  spec.data = PackCodes({{kClear, 3}, {1, 3}, {kEnd, 3}});
  const std::string good = MakeGif(spec);
  const std::size_t image_flags = 6 + 7 + 9;  // the image descriptor's flags byte
  const std::vector<Refusal> refusals = {
      {"empty file", "", "No es GIF87."},
      {"GIF89a", Patched(good, 4, '9'), "No es GIF87."},
      {"descriptor's last byte", Patched(good, 12, 1), "Bad screen descriptor."},
      {"trailer first", Patched(good, 13, ';'), "Unknown extension type."},
      {"local colour table", Patched(good, image_flags, '\x80'), "Can't handle local colormaps."},
  };
  for (const Refusal& r : refusals) {
    Screen screen;
    screen.Put("X");
    try {
      DecodeGif(r.file, screen, 199);
      ADD_FAILURE() << r.name << ": not refused";
    } catch (const PictureRefused& refused) {
      EXPECT_STREQ(refused.what(), r.message) << r.name;
    }
    EXPECT_EQ(screen.kind(), ScreenKind::kText) << r.name;
    EXPECT_EQ(screen.RowText(1), "X") << r.name;
  }
}

TEST(GifDecoder, RunningOutOfCodeBytesIsIllegalFunctionCall) {
  GifSpec spec;
  spec.width = 320;
  spec.data = PackCodes({{kClear, 3}, {1, 3}, {2, 3}, {3, 3}});
  const std::string complete = MakeGif(spec);
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"size byte 0 before EndCode", complete},
      {"file cut inside the data", complete.substr(0, complete.size() - 3)},
      {"file cut before the data", complete.substr(0, 6 + 7 + 10)},
  };
  for (const auto& [name, file] : cases) {
    Screen screen;
    EXPECT_EQ(CodeOf([&] { DecodeGif(file, screen, 199); }), ErrorCode::kIllegalFunctionCall)
        << name;
  }
}

TEST(GifDecoder, TablesTheStreamWouldOverrunAreSubscriptOutOfRange) {
  GifSpec too_wide;
  too_wide.min_code_size = 12;
  too_wide.data = PackCodes({{4096, 13}, {1, 13}, {4097, 13}});

  // 6 = "1 1" and 7 (prefix 6); after ClearCode the stale 7 is taken and the next
  // literal makes 6's prefix 7: the chain 6 -> 7 -> 6 never ends.
  GifSpec looping;
  looping.data = PackCodes(
      {{kClear, 3}, {1, 3}, {6, 3}, {1, 3}, {kClear, 4}, {7, 3}, {1, 3}, {6, 3}, {kEnd, 3}});

  for (const GifSpec* spec : {&too_wide, &looping}) {
    Screen screen;
    EXPECT_EQ(CodeOf([&] { DecodeGif(MakeGif(*spec), screen, 199); }),
              ErrorCode::kSubscriptOutOfRange);
  }
}

// The loader's algorithm written out plainly, one pixel at a time, as the reference
// for the decoder's faster string copies. Returns false where it would stop the
// program with "Subscript out of range"; "Illegal function call" is ruled out by the
// generated streams, which always end in EndCode.
bool ReferenceDecode(const GifSpec& spec, const std::vector<int>& codes, int last_row,
                     std::vector<uint8_t>& pixels) {
  const int clear = 1 << spec.min_code_size, end = clear + 1, first_free = clear + 2;
  int64_t x = spec.left, y = spec.top, step = 8;
  const int64_t right = spec.left + spec.width, bottom = spec.top + spec.height;
  int pass = 0;
  bool limit = false, complete = false;
  auto plot = [&](int v) {
    if (complete) return;
    if (x < 320 && y < 200) pixels[y * 320 + x] = static_cast<uint8_t>(v);
    if (++x != right) return;
    if (!spec.interlaced) {
      ++y;
    } else if ((y += step) >= bottom) {
      ++pass;
      if (pass == 1) y = spec.top + 4, step = 8;
      if (pass == 2) y = spec.top + 2, step = 4;
      if (pass == 3) y = spec.top + 1, step = 2;
      if (pass == 4) complete = true;
    }
    x = spec.left;
    limit = y > last_row;
  };
  std::vector<int> prefix(4096, 0), suffix(4096, 0), stack;
  int free_code = first_free, old_code = 0, fin = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    int c = codes[i];
    if (c == end) return true;
    if (c == clear) {
      free_code = first_free;
      old_code = fin = codes[++i];
      plot(fin);
    } else {
      if (c > free_code) return true;
      stack.clear();
      int cur = c;
      if (c == free_code) cur = old_code, stack.push_back(fin);
      while (cur >= first_free) {
        if (stack.size() > 4096) return false;
        stack.push_back(suffix[cur]);
        cur = prefix[cur];
      }
      fin = cur;
      plot(fin);
      for (auto it = stack.rbegin(); it != stack.rend(); ++it) plot(*it);
      if (free_code < 4096) prefix[free_code] = old_code, suffix[free_code++] = fin;
      old_code = c;
    }
    if (limit || complete) return true;
  }
  return true;
}

// Streams a careful encoder would never write: codes picked at random up to the free
// code, ClearCodes anywhere, now and then a ClearCode followed by a code that is no
// literal (from which the decoder walks the old tables), many of them reaching full
// tables. Decoded by both, they must agree on every pixel.
TEST(GifDecoder, AgreesWithThePlainAlgorithmOnRandomStreams) {
  std::mt19937 random(20240501);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 300; ++round) {
    GifSpec spec;
    spec.min_code_size = 1 + below(8);
    spec.width = 1 + below(round % 3 == 0 ? 400 : 40);
    spec.height = 1 + below(220);
    spec.left = below(4) == 0 ? below(330) : 0;
    spec.top = below(4) == 0 ? below(210) : 0;
    spec.interlaced = below(2) == 0;
    const int last_row = below(2) == 0 ? 199 : below(200);

    const int clear = 1 << spec.min_code_size, first_free = clear + 2;
    std::vector<Code> packed;
    std::vector<int> codes;
    int free_code = first_free, bits = spec.min_code_size + 1;
    auto emit = [&](int c) {
      packed.push_back({c, bits});
      codes.push_back(c);
    };
    auto emit_clear = [&](int next) {
      emit(clear);
      free_code = first_free;
      bits = spec.min_code_size + 1;
      emit(next & ((1 << bits) - 1));
    };
    emit_clear(below(clear));
    const int length = 1 + below(round % 4 == 0 ? 6000 : 600);
    for (int i = 0; i < length; ++i) {
      const int pick = below(1000);
      if (pick < 3) {
        emit_clear(below(1 << bits));  // any code, literal or not
      } else if (pick < 6) {
        emit_clear(below(clear));
      } else {
        int c = pick < 500 ? below(clear) : first_free + below(free_code - first_free + 1);
        if (c == clear || c == clear + 1) c = 0;
        // With a minimum code size of 1 the first free code does not fit the first
        // code width.
        emit(std::min({c, free_code, (1 << bits) - 1}));
        if (free_code < 4096 && ++free_code > (1 << bits) - 1 && bits < 12) ++bits;
      }
    }
    emit(clear + 1);
    spec.data = PackCodes(packed);

    std::vector<uint8_t> expected(64000, kPoison);
    const bool fits = ReferenceDecode(spec, codes, last_row, expected);
    Screen screen;
    try {
      DecodeGif(MakeGif(spec), screen, last_row);
      ASSERT_TRUE(fits) << "round " << round << ": no Subscript out of range";
    } catch (const RunTimeError& e) {
      ASSERT_FALSE(fits) << "round " << round << ": " << e.what();
      continue;
    }
    auto [at, _] = std::mismatch(expected.begin(), expected.end(), screen.pixels().begin());
    ASSERT_TRUE(at == expected.end())
        << "round " << round << ": pixel " << (at - expected.begin()) << " is "
        << int(screen.pixels()[at - expected.begin()]) << ", expected " << int(*at) << " (m "
        << spec.min_code_size << ", " << spec.width << "x" << spec.height << " at " << spec.left
        << "," << spec.top << (spec.interlaced ? " interlaced" : "") << ", last row " << last_row
        << ")";
  }
}

// A table filled to its last entry with strings of many lengths, then every kind of code
// once more: a write one entry past the end lands in the next table of the same object,
// which no sanitizer sees, and shows here as a literal or a string drawn wrong.
TEST(GifDecoder, CodesAfterTheTableIsFullDrawWhatTheyDrewBefore) {
  GifSpec spec;
  spec.width = 320;
  spec.height = 200;
  std::mt19937 random(4096);
  std::vector<Code> packed = {{kClear, 3}, {1, 3}};
  std::vector<int> codes = {kClear, 1};
  int free_code = 6;
  auto emit = [&](int c) {
    packed.push_back({c, WidthFor(free_code)});
    codes.push_back(c);
  };
  while (free_code < 4096) {
    // Mostly literals and short strings, now and then the code being made: chains of
    // every length up to a few dozen, the whole within the screen's pixels.
    const int pick = static_cast<int>(random() % 8);
    if (pick < 4) {
      emit(pick);
    } else if (pick < 7 && free_code > 6) {
      emit(free_code - 1 - static_cast<int>(random() % std::min(64, free_code - 6)));
    } else {
      emit(free_code);
    }
    ++free_code;
  }
  const std::size_t filled = codes.size();
  for (int c : {0, 1, 2, 3, 6, 7, 1000, 4094, 4095, 3, 0}) emit(c);
  emit(kEnd);
  spec.data = PackCodes(packed);

  std::vector<uint8_t> expected(64000, kPoison);
  ASSERT_TRUE(ReferenceDecode(spec, codes, 199, expected));
  // The picture is not cut short by the screen's end before the codes after the full table.
  std::vector<uint8_t> before(64000, kPoison);
  ASSERT_TRUE(
      ReferenceDecode(spec, std::vector<int>(codes.begin(), codes.begin() + filled), 199, before));
  const auto drawn_before =
      static_cast<std::size_t>(std::find(before.begin(), before.end(), kPoison) - before.begin());
  ASSERT_LT(drawn_before + 300, expected.size());

  Screen screen;
  DecodeGif(MakeGif(spec), screen, 199);
  auto [at, _] = std::mismatch(expected.begin(), expected.end(), screen.pixels().begin());
  EXPECT_TRUE(at == expected.end()) << "pixel " << (at - expected.begin()) << " of " << drawn_before
                                    << " before the table was full";
  // The literals after the full table, each one pixel of its own value.
  const auto* px = screen.pixels().data() + drawn_before;
  EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}), (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace candil
