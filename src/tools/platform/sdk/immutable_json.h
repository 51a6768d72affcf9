// The guarded JSON copy applied to every map that crosses the tool contract, and its size measure.
//
//   kit::Json input = talvaris::immutableJsonObject(raw);   // throws kit::FormatError with the path
//   if (talvaris::encodedJsonBytes(input) > manifest.maxInputBytes()) ...
#pragma once

#include <cstdint>

#include "kit/json/json.h"

namespace talvaris {

// A copy (values are immutable, so it shares the tree); fails with kit::FormatError "Non-finite JSON number
// at $.a[3].b.". Keys are always texts in kit::Json.
kit::Json immutableJsonObject(const kit::Json& value);

// Bytes of the standard (not canonical) UTF-8 encoding of the guarded copy.
std::int64_t encodedJsonBytes(const kit::Json& value);

}  // namespace talvaris
