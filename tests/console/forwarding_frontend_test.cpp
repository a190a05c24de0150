/*
 * Passes the shared seam probe a factory that moves the inner frontend it receives into a new
 * ForwardingFrontend.
 */
#include "console/forwarding_frontend.h"

#include <gtest/gtest.h>

#include "support/seam_probe.h"

namespace candil {
namespace {

TEST(ForwardingFrontendTest, EverySeamCallReachesTheWrappedFrontend) {
  testing::ExpectEverySeamCallForwarded([](std::unique_ptr<Frontend> inner) {
    return std::make_unique<ForwardingFrontend>(std::move(inner));
  });
}

}  // namespace
}  // namespace candil
