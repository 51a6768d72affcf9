// A whole number as a person types it into a count field: blanks around it ignored, then ASCII digits
// only (no sign, point, grouping or exponent); the signed reader takes one leading "+" or "-" too.
//
//   kit::text::typedWholeNumber(" 14 ");         // 14; "-3", "1.5" and "abc" give none
//   kit::text::typedSignedWholeNumber(" -3 ");   // -3; "- 3", "+", "--3" give none
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kit::text {

// None for any other text and for more than `maxDigits` digits (at most 18, so the value fits an int64).
std::optional<std::int64_t> typedWholeNumber(std::string_view typed, std::size_t maxDigits = 9);
// The same after an optional sign (the digits alone count against `maxDigits`).
std::optional<std::int64_t> typedSignedWholeNumber(std::string_view typed, std::size_t maxDigits = 9);

}  // namespace kit::text
