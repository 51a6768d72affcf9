// The hash every capability request carries: SHA-256 of the RFC 8785 canonical form of its input.
//
//   std::string hash = talvaris::toolInputHash(input);   // 64 lower-case hex digits
#pragma once

#include <string>
#include <string_view>

#include "kit/json/json.h"

namespace talvaris {

// Throws what canonicalize throws (JsonCanonicalizationException).
std::string toolInputHash(const kit::Json& value);
// The hash of the value a JSON text holds, read by kit::json::parseStrict's rules without building its
// tree. Throws kit::FormatError for text that is no JSON, else what canonicalize throws.
std::string toolInputHashOfText(std::string_view jsonText, std::string_view context);

}  // namespace talvaris
