// Locale-aware decimal and percent formatting (ICU), for a language tag.
//
//   kit::intl::formatDecimal(12345.5, "pl", {.minFractionDigits = 2, .maxFractionDigits = 2});
//   // "12 345,50" with U+00A0 as the group separator
//   kit::intl::formatPercent(0.255, "de", 1);  // "25,5 %" with U+00A0 before the sign
//
// Rounding is half away from zero. Grouping follows the locale, including its minimum: Polish leaves
// four-digit numbers ungrouped ("1234,5") and groups from five digits on. Formatters are cached per
// language and options (single-threaded, see formatter_cache.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kit {
class Decimal;
}  // namespace kit

namespace kit::intl {

struct DecimalOptions {
  int minFractionDigits = 0;
  int maxFractionDigits = 3;
  bool grouping = true;
  // Group every number of four digits or more, also where the locale waits for five (Polish "1 500").
  bool groupFromFourDigits = false;
};

// True for an optional '-', one or more ASCII digits, and optionally '.' with one or more digits:
// "1234.50", "-0.5", "7"; at most 100 characters. No exponent, no '+', no blanks, no locale separators.
bool isDecimalText(std::string_view text);

// Throws ArgumentError for a non-finite value, fraction digits outside 0 <= min <= max <= 15, or
// (for the text overload) text that is not decimal text.
std::string formatDecimal(double value, std::string_view language, const DecimalOptions& options = {});
std::string formatDecimal(std::string_view decimalText, std::string_view language,
                          const DecimalOptions& options = {});
std::string formatDecimal(const Decimal& value, std::string_view language,
                          const DecimalOptions& options = {});
// Every fraction digit of `value` (at least options.minFractionDigits; maxFractionDigits is not used).
std::string formatDecimalAllDigits(const Decimal& value, std::string_view language,
                                   const DecimalOptions& options = {});
std::string formatInteger(std::int64_t value, std::string_view language, bool grouping = true);

// A fraction as percent: 0.25 gives "25%" in English and Polish, "25 %" in German.
std::string formatPercent(double fraction, std::string_view language, int maxFractionDigits = 0);

}  // namespace kit::intl
