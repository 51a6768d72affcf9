// The hash every capability request carries: SHA-256 of the RFC 8785 canonical form of its input.
//
//   std::string hash = talvaris::toolInputHash(input);   // 64 lower-case hex digits
#pragma once

#include <string>

#include "kit/json/json.h"

namespace talvaris {

// Throws what canonicalize throws (JsonCanonicalizationException).
std::string toolInputHash(const kit::Json& value);

}  // namespace talvaris
