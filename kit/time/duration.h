// kit::Duration: spans of time at microsecond precision, the resolution of kit::DateTime.
//
//   kit::Duration timeout = std::chrono::seconds(30);
#pragma once

#include <chrono>

namespace kit {

using Duration = std::chrono::microseconds;

}  // namespace kit
