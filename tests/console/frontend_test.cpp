/*
 * Feeds WriteNotice messages with different line breaks and compares everything it writes to the
 * stream.
 */
#include "console/frontend.h"

#include <gtest/gtest.h>

#include <sstream>

namespace candil {
namespace {

TEST(WriteNoticeTest, EveryLineIsMarkedAsCandils) {
  const struct {
    std::string message;
    std::string written;
  } kCases[] = {
      {"Partida guardada.", "candil: Partida guardada.\n"},
      {"primera\nsegunda", "candil: primera\ncandil: segunda\n"},
      {"con fin\n", "candil: con fin\n"},
      {"hueco\n\ndespués", "candil: hueco\ncandil: \ncandil: después\n"},
  };
  // A final newline adds no extra marked line, but an empty line inside the message gets its own
  // mark.
  for (const auto& c : kCases) {
    std::ostringstream out;
    WriteNotice(out, c.message);
    EXPECT_EQ(out.str(), c.written) << c.message;
  }
}

}  // namespace
}  // namespace candil
