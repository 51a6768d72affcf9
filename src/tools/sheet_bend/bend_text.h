// The bend planner's number format and its three-language text table.
//
//   bendNumber("pl", 66.3982297);     // "66,4"
//   bendText("legTooShort", "en");    // "The leg is too short for the selected radius and angle."
#pragma once

#include "src/core/text_table.h"

#include <span>

#include <string>
#include <string_view>

namespace talvaris::sheet_bend {

// `x` with `digits` decimals, trailing zeros (and a bare point) dropped; a decimal comma unless the
// language of `locale` is "en".
std::string bendNumber(std::string_view locale, double x, int digits = 2);

// The text of `key`: Polish for "pl", German for "de", English otherwise; an unknown key gives the
// "exportError" text.
std::string bendText(std::string_view key, std::string_view locale);

// Whether `key` is a row of the table.
bool isBendTextKey(std::string_view key);

// The language part of a locale ("pl" of "pl_PL" or "pl-PL").
std::string_view bendLanguage(std::string_view locale);

// The rows of sheet_bend_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> sheetBendTextTable();

}  // namespace talvaris::sheet_bend
