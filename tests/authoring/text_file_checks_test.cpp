#include "authoring/text_file_checks.h"

#include <gtest/gtest.h>

#include <vector>

namespace candil {
namespace {

TEST(WordCutsTest, RowEndsInsideAWord) {
  struct Case {
    const char* text;
    int columns;
    std::vector<std::size_t> cuts;
  };
  const Case cases[] = {
      {"abcd efg", 4, {}},    // the row ends before the blank
      {"abc defgh", 4, {8}},  // "abc ", "defg", then "h" is cut off "defg"
      {"abcdef", 3, {3}},     // one long word, cut once per row
      {"abcdefghi", 3, {3, 6}},
      {"abcd\r\nefgh", 4, {}},  // a line break in the text starts a new row
      {"ab\nabcd", 4, {}},      // LF alone too, as the screen takes it
      {"abcd efgh", 4, {8}},    // the blank that wraps begins the next row
      {"", 40, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WordCuts(c.text, c.columns), c.cuts) << c.text;
  }
}

struct Finding {
  int line;
  bool error;
  std::string message;
};

std::vector<Finding> Check(const std::string& bytes) {
  std::vector<Finding> found;
  CheckTextFile("f.i", bytes, [&](const Text&, int line, bool error, const std::string& message) {
    found.push_back({line, error, message});
  });
  return found;
}

TEST(CheckTextFileTest, LineEndsAndEncoding) {
  struct Case {
    const char* name;
    std::string bytes;
    int line;  // 0: no finding
    bool error;
    const char* says;
  };
  const Case cases[] = {
      {"CR LF throughout", "A,1\r\nB\r\n", 0, false, ""},
      {"no line end at all", "A", 0, false, ""},
      {"LF alone", "A\r\nB\nC\n", 2, true, "(2 of them, the first here)"},
      {"LF alone on the first line", "A\nB\r\n", 1, true, "sed -i"},
      {"code page 437 accents", "\x82l est\xA0 aqu\xA1\r\n", 0, false, ""},
      {"UTF-8 accents", "A\r\nest\xC3\xA1\r\n", 2, false, "iconv -f utf-8 -t cp437"},
      // A lead byte without its continuation is no UTF-8: code page 437's box drawing.
      {"a lone lead byte", "\xC3 x\r\n", 0, false, ""},
      // Box drawing that happens to read as "á", beside accents that are no UTF-8.
      {"code page 437 with one UTF-8 pair", "\xC3\xA1\r\n\x82l est\xA0\r\n", 0, false, ""},
  };
  for (const Case& c : cases) {
    const std::vector<Finding> found = Check(c.bytes);
    if (c.line == 0) {
      EXPECT_TRUE(found.empty()) << c.name << ": " << found.front().message;
      continue;
    }
    ASSERT_EQ(found.size(), 1u) << c.name;
    EXPECT_EQ(found[0].line, c.line) << c.name;
    EXPECT_EQ(found[0].error, c.error) << c.name;
    EXPECT_NE(found[0].message.find(c.says), std::string::npos)
        << c.name << ": " << found[0].message;
  }
}

}  // namespace
}  // namespace candil
