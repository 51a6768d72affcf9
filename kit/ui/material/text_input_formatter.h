// The standard input formatters (the hook and TextInputFormatter itself are kit/ui's, in text_input.h).
//
//   TextFieldOptions{.inputFormatters = {formatters::digitsOnly(), formatters::lengthLimit(6)}}
//   formatters::decimal(',', 2)      // "12,50"; a "." typed is taken as ","
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/text_input.h"

namespace kit::ui::material {

namespace formatters {
// Keeps only the ASCII digits 0-9.
TextInputFormatter digitsOnly();
// A decimal number: digits, at most one `separator` (the other of "," and "." is taken as it), at most
// `maxDecimals` digits after it, and a leading '-' when `allowNegative`. An edit that breaks the form is
// refused (the old value stays).
TextInputFormatter decimal(char separator, std::optional<int> maxDecimals = std::nullopt,
                           bool allowNegative = false);
// Upper case (Unicode, so "ł" becomes "Ł").
TextInputFormatter upperCase();
// At most `maxLength` UTF-16 code units; a longer edit is cut (a paste keeps its start).
TextInputFormatter lengthLimit(int maxLength);
// Keeps only the code points for which `allowed` holds.
TextInputFormatter allow(std::function<bool(char32_t)> allowed);
}  // namespace formatters

}  // namespace kit::ui::material
