// What a call throws, as its caller's tests compare it.
//
//   EXPECT_EQ(talvaris::testing::errorOf([] { (void)Key(""); }), "key: must not be blank");
#pragma once

#include <exception>
#include <functional>
#include <string>

#include "src/core/kernel_argument_error.h"

namespace talvaris::testing {

// A KernelArgumentError as "<argument>: <message>", any other error as its message; "" when `run` throws
// nothing.
inline std::string errorOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const KernelArgumentError& e) {
    return e.argumentName() + ": " + e.message();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace talvaris::testing
