// The system clock.
#include "kit/time/clock.h"

#include <chrono>

namespace kit {

// Converts the clock's time since its epoch to a Duration before taking the count, because the
// clock's own tick differs between platforms.
DateTime SystemClock::now() const {
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return DateTime::fromMicrosecondsSinceEpoch(std::chrono::duration_cast<Duration>(sinceEpoch).count(), true);
}

}  // namespace kit
