#include "kit/core/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "kit/core/overloaded.h"

namespace {

TEST(Errors, KindsShareTheBaseAndKeepTheMessage) {
  try {
    throw kit::FormatError("row 3: name is required");
  } catch (const kit::Error& e) {
    EXPECT_STREQ(e.what(), "row 3: name is required");
  }
  EXPECT_THROW(throw kit::TimeoutError(), kit::Error);
  EXPECT_STREQ(kit::CancelledError().what(), "operation cancelled");
}

TEST(Errors, DescribesAnyException) {
  EXPECT_EQ(kit::describeException(std::make_exception_ptr(kit::StateError("closed"))), "closed");
  EXPECT_EQ(kit::describeException(std::make_exception_ptr(42)), "unknown exception");
  EXPECT_EQ(kit::describeException(nullptr), "no error");
}

struct Loading {};
struct Loaded {
  int rows;
};

TEST(Match, PicksTheHandlerOfTheHeldAlternative) {
  std::variant<Loading, Loaded> state = Loaded{7};
  auto text = kit::match(
      state, [](const Loading&) { return std::string("loading"); },
      [](const Loaded& l) { return "rows " + std::to_string(l.rows); });
  EXPECT_EQ(text, "rows 7");
  EXPECT_TRUE(kit::holds<Loaded>(state));
}

}  // namespace
