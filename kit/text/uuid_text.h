// The UUID text check shared by the JSON readers and the id generator.
//
//   if (!kit::isUuid(text)) throw kit::FormatError("id must be a UUID");
//   if (!kit::isVersionedUuid(header)) throw kit::ArgumentError("not a record id");
#pragma once

#include <string_view>

namespace kit {

// True for 8-4-4-4-12 hex digits in either case, any version or variant.
bool isUuid(std::string_view text);
// A UUID whose hex digits are all lower-case.
bool isLowerCaseUuid(std::string_view text);
// A UUID whose version digit is 1 to 8 and whose variant digit is 8, 9, a or b (either case): the form
// the backend's ids take.
bool isVersionedUuid(std::string_view text);

}  // namespace kit
