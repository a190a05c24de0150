#pragma once
// Names for the cases of a value-parameterised suite, for ctest: the case's index, then
// what its operator<< says of it with every byte that is no ASCII letter or digit as
// "_" (gtest takes nothing else in a name).

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace candil::testing {

template <typename T>
std::string CaseName(const ::testing::TestParamInfo<T>& info) {
  std::ostringstream said;
  said << info.param;
  std::string name = std::to_string(info.index) + "_";
  for (const char c : said.str()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name += plain ? c : '_';
  }
  return name;
}

}  // namespace candil::testing
