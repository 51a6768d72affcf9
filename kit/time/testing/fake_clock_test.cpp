// Tests of the settable test clock.
#include "kit/time/testing/fake_clock.h"

#include <gtest/gtest.h>

namespace {

// Checks that the clock starts at its default time, keeps a local value it is set to as UTC, and
// moves by the advanced amount.
TEST(FakeClock, ShowsTheSetTimeInUtcAndMovesOnlyWhenAdvanced) {
  kit::testing::FakeClock clock;
  EXPECT_EQ(clock.now(), kit::DateTime::utc(2026, 1, 1));
  clock.set(kit::DateTime::utc(2026, 3, 1, 10).toLocal());
  EXPECT_TRUE(clock.now().isUtc());
  clock.advance(std::chrono::minutes(90));
  const kit::Clock& port = clock;
  EXPECT_EQ(port.now(), kit::DateTime::utc(2026, 3, 1, 11, 30));
}

}  // namespace
