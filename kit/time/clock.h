// kit::Clock: the port through which code reads the wall clock, so tests can set the time
// (kit::testing::FakeClock).
//
//   kit::DateTime created = clock.now();  // UTC
#pragma once

#include "kit/time/date_time.h"

namespace kit {

class Clock {
 public:
  virtual ~Clock() = default;
  // The current instant, flagged UTC.
  virtual DateTime now() const = 0;
};

// The operating system's real-time clock.
class SystemClock final : public Clock {
 public:
  DateTime now() const override;
};

}  // namespace kit
