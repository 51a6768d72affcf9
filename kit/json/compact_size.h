// The length of a value's compact JSON text, counted without writing the text (for size limits).
//
//   if (kit::json::compactSizeReplacingInvalidUtf8(input) > limit) ...
#pragma once

#include <cstddef>

#include "kit/json/json.h"

namespace kit::json {

// The length of compactReplacingInvalidUtf8(value) (kit/json/document.h).
std::size_t compactSizeReplacingInvalidUtf8(const Json& value);

}  // namespace kit::json
