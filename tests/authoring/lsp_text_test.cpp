#include "authoring/lsp_text.h"

#include <gtest/gtest.h>

namespace candil {
namespace {

constexpr auto kUtf16 = PositionEncoding::kUtf16;
constexpr auto kUtf8 = PositionEncoding::kUtf8;

TEST(GameTextTest, EditorTextBecomesCodePage437WithCrLf) {
  // "ñ" is one byte in code page 437, "→" has none; LF, CR LF and CR all end a line.
  const GameText text = GameText::FromEditorText(
      "a\xC3\xB1"
      "b\nc\r\nd\re\xE2\x86\x92");
  EXPECT_EQ(text.bytes(),
            "a\xA4"
            "b\r\nc\r\nd\r\ne?");
  EXPECT_EQ(text.line_count(), 4);
  ASSERT_EQ(text.unencodable().size(), 1u);
  EXPECT_EQ(text.unencodable()[0], text.bytes().size() - 1);
}

TEST(GameTextTest, PositionsInEitherEncoding) {
  // An emoji is two UTF-16 units and four UTF-8 bytes, but one byte ("?") in the game.
  const GameText text = GameText::FromEditorText("\xC3\xA1x\n\xF0\x9F\x98\x80y");
  struct Case {
    std::size_t offset;
    PositionEncoding encoding;
    LspPosition position;
  };
  const Case cases[] = {
      {0, kUtf16, {0, 0}}, {1, kUtf16, {0, 1}}, {1, kUtf8, {0, 2}}, {2, kUtf8, {0, 3}},
      {4, kUtf16, {1, 0}}, {5, kUtf16, {1, 2}}, {5, kUtf8, {1, 4}}, {6, kUtf16, {1, 3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text.PositionOf(c.offset, c.encoding), c.position) << c.offset;
    EXPECT_EQ(text.OffsetOf(c.position, c.encoding), c.offset) << c.offset;
  }
}

TEST(GameTextTest, StoredBytesCountByTheirCharacters) {
  // 0x82 is "é": one UTF-16 unit, two UTF-8 bytes. LF alone still ends an editor's line.
  const GameText text = GameText::FromGameBytes("\x82z\nw");
  EXPECT_EQ(text.PositionOf(1, kUtf8), (LspPosition{0, 2}));
  EXPECT_EQ(text.PositionOf(1, kUtf16), (LspPosition{0, 1}));
  EXPECT_EQ(text.PositionOf(3, kUtf16), (LspPosition{1, 0}));
}

TEST(GameTextTest, PositionsThatAreNotInTheText) {
  const GameText text = GameText::FromEditorText("ab\n\xF0\x9F\x98\x80");
  EXPECT_EQ(text.OffsetOf({0, 99}, kUtf16), 2u);  // past the end of a line: its end
  EXPECT_FALSE(text.OffsetOf({2, 0}, kUtf16));    // no such line
  EXPECT_FALSE(text.OffsetOf({-1, 0}, kUtf16));
  EXPECT_FALSE(text.OffsetOf({0, -1}, kUtf16));
  EXPECT_FALSE(text.OffsetOf({1, 1}, kUtf16));  // between the halves of a surrogate pair
  EXPECT_FALSE(text.OffsetOf({1, 2}, kUtf8));   // inside a UTF-8 sequence
}

}  // namespace
}  // namespace candil
