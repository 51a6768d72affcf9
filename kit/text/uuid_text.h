// The UUID text check shared by the JSON readers and the id generator.
//
//   if (!kit::isUuid(text)) throw kit::FormatError("id must be a UUID");
#pragma once

#include <string_view>

namespace kit {

// True for 8-4-4-4-12 hex digits in either case, any version or variant.
bool isUuid(std::string_view text);

}  // namespace kit
