// kit::testing::ScopedLocalTimeZone: makes an IANA zone the local zone for the scope of a test.
//
//   kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
#pragma once

#include <string_view>

#include "kit/time/time_zone.h"

namespace kit::testing {

class ScopedLocalTimeZone {
 public:
  explicit ScopedLocalTimeZone(std::string_view ianaId);
  ~ScopedLocalTimeZone();
  ScopedLocalTimeZone(const ScopedLocalTimeZone&) = delete;
  ScopedLocalTimeZone& operator=(const ScopedLocalTimeZone&) = delete;

 private:
  TimeZone previous_;
};

}  // namespace kit::testing
