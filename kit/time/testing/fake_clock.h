// kit::testing::FakeClock: a clock that shows the time a test sets and moves only when told.
//
//   kit::testing::FakeClock clock(kit::parseIso8601("2026-03-01T10:00:00Z"));
//   clock.advance(std::chrono::minutes(5));
#pragma once

#include "kit/time/clock.h"

namespace kit::testing {

class FakeClock final : public Clock {
 public:
  // Starts at 2026-01-01T00:00:00Z unless given a time.
  FakeClock();
  explicit FakeClock(DateTime start);

  DateTime now() const override { return now_; }
  void set(DateTime time) { now_ = time.toUtc(); }
  void advance(Duration by) { now_ += by; }

 private:
  DateTime now_;
};

}  // namespace kit::testing
