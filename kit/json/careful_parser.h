// The careful JSON parser: byte by byte, it builds the same value as the fast parser and names the first
// fault of a refused text by its position. parseStrict hands it every text the fast parser refuses, so
// its rules decide what is accepted (numbers beyond the 64-bit range become reals, a byte order mark is
// skipped) and how a refusal reads.
#pragma once

#include <string_view>

#include "kit/json/json.h"

namespace kit::json::detail {

// kit::FormatError "<context>: invalid JSON at byte <n>: <reason>" on the first fault.
Json parseCarefully(std::string_view text, std::string_view context);

// "<context>: " or nothing for an empty context.
std::string contextPrefix(std::string_view context);

// Whether a number literal has more than 15 significant digits (leading and trailing zeros of its
// mantissa not counted), so that its double may not be the number written.
bool exceedsDoubleDigits(std::string_view literal);

}  // namespace kit::json::detail
