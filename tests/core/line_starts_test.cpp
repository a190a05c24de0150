#include "core/line_starts.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace candil {
namespace {

// The line of every byte, and one past the end, by both rules: the field rules see a
// line end in CR alone, an editor also in a lone LF, and CR LF is one end for both.
TEST(LineStartsTest, EachRuleNamesTheLineOfEveryByte) {
  const struct {
    const char* name;
    std::string_view bytes;
    std::vector<int> cr_lines, editor_lines;  // byte by byte, then one past the end
  } kCases[] = {
      {"empty", "", {1}, {1}},
      {"CR LF", "a\r\nb", {1, 1, 2, 2, 2}, {1, 1, 1, 2, 2}},
      {"lone CR", "a\rb\r", {1, 1, 2, 2, 3}, {1, 1, 2, 2, 3}},
      {"lone LF", "a\nb\n", {1, 1, 1, 1, 1}, {1, 1, 2, 2, 3}},
      {"LF CR", "\n\r", {1, 1, 2}, {1, 2, 3}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const LineStarts by_cr(c.bytes, LineEnds::kCr), by_editor(c.bytes, LineEnds::kEditor);
    for (std::size_t at = 0; at <= c.bytes.size(); ++at) {
      EXPECT_EQ(by_cr.LineOf(at), c.cr_lines[at]) << "byte " << at;
      EXPECT_EQ(by_editor.LineOf(at), c.editor_lines[at]) << "byte " << at;
    }
    EXPECT_EQ(by_cr.count(), c.cr_lines.back());
    EXPECT_EQ(by_editor.count(), c.editor_lines.back());
  }
}

TEST(LineStartsTest, ALineBeginsAfterItsEnd) {
  const LineStarts lines("uno\r\ndos\nx", LineEnds::kEditor);
  EXPECT_EQ(lines.StartOf(1), 0u);
  EXPECT_EQ(lines.StartOf(2), 5u);
  EXPECT_EQ(lines.StartOf(3), 9u);
  EXPECT_EQ(lines.LineOf(1000), 3);  // past the end: the last line
}

}  // namespace
}  // namespace candil
