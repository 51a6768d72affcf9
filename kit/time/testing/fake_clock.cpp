// The settable test clock.
#include "kit/time/testing/fake_clock.h"

namespace kit::testing {

FakeClock::FakeClock() : FakeClock(DateTime::utc(2026, 1, 1)) {}

FakeClock::FakeClock(DateTime start) : now_(start.toUtc()) {}

}  // namespace kit::testing
