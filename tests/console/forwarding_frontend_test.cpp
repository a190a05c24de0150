#include "console/forwarding_frontend.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/seam_probe.h"

namespace candil {
namespace {

// The names of the pure virtual calls that console/frontend.h declares in its seam's
// classes, read from the header itself: C++ cannot list a class's virtuals, and a list
// kept by hand beside the table would be forgotten with it.
std::set<std::string> DeclaredSeamCalls() {
  std::ifstream in(std::string(CANDIL_SOURCE_DIR) + "/src/console/frontend.h");
  std::stringstream text;
  text << in.rdbuf();
  std::string header = text.str();
  // Comments may name calls; only declarations count.
  header = std::regex_replace(header, std::regex("//[^\n]*"), "");
  std::set<std::string> calls;
  const std::regex pure(R"(virtual\s[^;{}]*?\b(\w+)\s*\([^;{}]*\)\s*(const\s*)?=\s*0\s*;)");
  for (auto it = std::sregex_iterator(header.begin(), header.end(), pure);
       it != std::sregex_iterator(); ++it) {
    calls.insert((*it)[1]);
  }
  return calls;
}

TEST(ForwardingFrontendTest, TheTableHasEveryCallOfTheSeam) {
  const std::set<std::string> declared = DeclaredSeamCalls();
  ASSERT_GE(declared.size(), 20u) << "the header was not read";
  std::set<std::string> tabled;
  for (const testing::SeamCall& call : testing::SeamCalls()) tabled.insert(call.name);
  EXPECT_EQ(tabled, declared);
}

TEST(ForwardingFrontendTest, EverySeamCallReachesTheWrappedFrontend) {
  testing::ExpectEverySeamCallForwarded([](std::unique_ptr<Frontend> inner) {
    return std::make_unique<ForwardingFrontend>(std::move(inner));
  });
}

}  // namespace
}  // namespace candil
