// Swapping the local zone for a test's scope.
#include "kit/time/testing/scoped_local_time_zone.h"

namespace kit::testing {

ScopedLocalTimeZone::ScopedLocalTimeZone(std::string_view ianaId) : previous_(TimeZone::local()) {
  TimeZone::setLocal(TimeZone::fromId(ianaId));
}

ScopedLocalTimeZone::~ScopedLocalTimeZone() {
  TimeZone::setLocal(previous_);
}

}  // namespace kit::testing
