// The small values of the costs module: the id and namespace tests, the cost categories, the currency
// digits of an amount, the typed amount's range and the wire dates. The amount reader is shared by every
// cost editor (the workforce rate and time-cost screens too):
//
//   talvaris::costs::costAmount("12,5", "PLN").minorInt64();   // 1250
//   kit::intl::formatAmount(kit::Money::ofMinor(12345, talvaris::costs::costCurrency("KWD")), "");   //
//   "12.345"
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/json/json.h"
#include "kit/money/money.h"
#include "kit/time/date.h"

namespace talvaris::costs {

// 8-4-4-4-12 hexadecimal, version 1..8, variant 8/9/a/b, either letter case: every cost, organization,
// target subject and source subject id.
bool isCostUuid(std::string_view text);
// A lower-case letter, then at most 79 of lower-case letters, digits, '_' and '.'.
bool isCostNamespace(std::string_view text);
// Three upper-case ASCII letters.
bool isCostCurrency(std::string_view text);

enum class CostCategory { material, labour };
inline constexpr std::array<CostCategory, 2> kCostCategories = {CostCategory::material, CostCategory::labour};
// "material", "labour": also the text key the screens show.
std::string_view wireValue(CostCategory category);
// The category of exactly that wire value; anything else: kit::FormatError "Invalid cost category".
CostCategory parseCostCategory(const kit::Json& value);

// The fraction digits of the currency: 0 for JPY, HUF, IDR, PKR, COP and the other whole-unit codes, 3 for
// BHD, JOD, KWD, LYD, OMR and TND, 4 for CLF and UYW, 2 for every other code. A code that is not three
// upper-case letters: kit::FormatError "Invalid cost currency".
int costCurrencyDigits(std::string_view currency);
// The currency with those digits; the same kit::FormatError for a code that is not three upper-case letters.
kit::Currency costCurrency(std::string_view currency);

// A typed amount (kit::Money::parseTyped: trimmed digits with at most one '.' or ',' followed by digits).
// The currency is checked first ("Invalid cost currency"); then "Invalid cost amount" for another form,
// "Invalid cost precision" for more fraction digits than the currency has, and "Invalid cost range"
// outside 1..999,999,999,999 minor units (all kit::FormatError).
inline constexpr std::int64_t kCostMaxMinor = 999'999'999'999;
kit::Money costAmount(std::string_view text, std::string_view currency);

// A "YYYY-MM-DD" text naming a real day; anything else (a number, 2023-02-29, a one-digit month):
// kit::FormatError "Invalid cost date".
kit::Date costDate(const kit::Json& value);
// The wire form: the year padded to four digits, month and day to two.
std::string costDateValue(const kit::Date& date);

}  // namespace talvaris::costs
