// The values of the backend's price families as every pricing reader takes them: maps and rows that
// tolerate absence but not a wrong type, and a member's text or integer, none when absent or null.
//
//   for (const kit::Json& price : rowsOf(definition["prices"])) textOf(price["currency"]);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::platform_pricing {

// None reads as an empty object; an object as itself; anything else is a kit::FormatError.
kit::Json mapOf(const kit::Json& value);
// None reads as no rows; every element of an array through mapOf; anything else is a kit::FormatError.
std::vector<kit::Json> rowsOf(const kit::Json& value);
// None for null (an absent member); a text as itself; another type is a kit::FormatError.
std::optional<std::string> textOf(const kit::Json& value);
// None for null (an absent member); an integer as itself; another type is a kit::FormatError.
std::optional<std::int64_t> integerOf(const kit::Json& value);

}  // namespace talvaris::platform_pricing
