#include "core/text.h"

#include <gtest/gtest.h>

namespace candil {
namespace {

TEST(TextTest, ComparesJoinedPiecesInPlace) {
  const struct {
    const char* text;
    std::initializer_list<std::string_view> pieces;
    const char* tail;
    bool joined;
  } kCases[] = {
      {"COGER LA LLAVE", {"COGER ", "LA", " "}, "llave", true},
      {"COGER LA LLAVE", {"COGER ", "LA", " "}, "LLAVE", true},
      {"COGER LA LLAVE", {"COGER ", "la", " "}, "llave", false},  // pieces as written
      {"COGER LLAVE", {"COGER "}, "llave", true},
      {"COGER LLAVES", {"COGER "}, "llave", false},
      {"COGER LLAVE", {"COGER"}, "llave", false},  // one character short
      {"COGER LA LLAVE", {"COGER ", "LA"}, "llave", false},
      // Only a..z change case: the tail's ñ (0xA4) does not become Ñ (0xA5).
      {"\xA5NDU", {}, "\xA4ndu", false},
      {"\xA4NDU", {"\xA4"}, "ndu", true},
      {"", {}, "", true},
      {"X", {"X"}, "", true},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(IsJoinedThenUpperCased(c.text, c.pieces, c.tail), c.joined) << c.text;
  }
}

TEST(TextTest, EndsWithTheTailUpperCased) {
  EXPECT_TRUE(EndsWithUpperCased("COGER LLAVE", "llave"));
  EXPECT_TRUE(EndsWithUpperCased("LLAVE", "Llave"));
  EXPECT_TRUE(EndsWithUpperCased("LLAVE", ""));
  EXPECT_FALSE(EndsWithUpperCased("LAVE", "llave"));
  EXPECT_FALSE(EndsWithUpperCased("COGER LLAVE", "llav"));
  EXPECT_FALSE(EndsWithUpperCased("COGER llave", "llave"));  // the text is compared as it is
}

}  // namespace
}  // namespace candil
