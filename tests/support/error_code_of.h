#pragma once
// The run-time error an action stops with, for tables of error cases.

#include <gtest/gtest.h>

#include <functional>

#include "core/errors.h"

namespace candil::testing {

// The error's code; a failure of the calling test when the action stops with none.
inline ErrorCode CodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunTimeError& e) {
    return e.code();
  }
  ADD_FAILURE() << "no error";
  return ErrorCode::kIllegalFunctionCall;
}

}  // namespace candil::testing
