/*
 * Pins the scaling of window rectangles to exact integers: a table of DPI values applied to the
 * runner's own window request, then one rectangle with negative origins.
 */
#include "runner/shared/window_placement.h"

#include <gtest/gtest.h>

namespace talvaris::runner {
namespace {

TEST(WindowPlacement, ScalesTheMainWindowByTheMonitorDpi) {
  struct Row {
    unsigned dpi;
    WindowRect expected;
  };
  const Row rows[] = {
      {96, {.x = 10, .y = 10, .width = 1280, .height = 720}},
      {144, {.x = 15, .y = 15, .width = 1920, .height = 1080}},
      {120, {.x = 12, .y = 12, .width = 1600, .height = 900}},  // 12.5 truncated
      {192, {.x = 20, .y = 20, .width = 2560, .height = 1440}},
      {0, {.x = 10, .y = 10, .width = 1280, .height = 720}},
  };
  for (const Row& row : rows) {
    // Puts the DPI into a failure's output, since the rows share one assertion.
    SCOPED_TRACE(row.dpi);
    EXPECT_EQ(scaleToDpi(kMainWindowRequest, row.dpi), row.expected);
  }
}

// At 120 the factor is 1.25: -5 becomes -6.25 and then -6, and a width of 3 becomes 3.75 and then
// 3.
TEST(WindowPlacement, TruncatesTowardZero) {
  // Negative origins (a monitor left of the primary one) truncate toward zero, not down.
  EXPECT_EQ(scaleToDpi({.x = -5, .y = -1, .width = 3, .height = 1}, 120),
            (WindowRect{.x = -6, .y = -1, .width = 3, .height = 1}));
}

}  // namespace
}  // namespace talvaris::runner
