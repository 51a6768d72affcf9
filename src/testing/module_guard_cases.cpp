/*
 * Builds the table of people a module's read guard lets in or refuses, forming each key from the
 * module's name, and checks that a read throws kit::StateError with an exact message.
 */
#include "src/testing/module_guard_cases.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"

namespace talvaris::testing {

std::vector<ReadGuardCase> readGuardCases(const std::string& module, const std::string& denied) {
  return {
      {"an owner without keys", "owner", {}, true, ""},
      {"a member with " + module + ".view", "member", {module + ".view"}, true, ""},
      {"a member with " + module + ".manage only", "member", {module + ".manage"}, true, denied},
      {"an owner with the module off", "owner", {}, false, denied},
      {"a customer-portal membership", "customer", {module + ".view"}, true, denied},
  };
}

void expectUnboundPort(const std::function<void()>& read, const char* message) {
  try {
    read();
    ADD_FAILURE() << "no error";
  } catch (const kit::StateError& error) {
    // Compares characters, not pointers. An exception of another type is not caught here and
    // leaves the function.
    EXPECT_STREQ(error.what(), message);
  }
}

}  // namespace talvaris::testing
