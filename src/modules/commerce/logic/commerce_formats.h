// The commerce screens' three display formats over raw reply values: an amount in the currency's main
// unit, a date, and the billing cadence of a price. They never fail: what they cannot show is "—".
//
//   talvaris::commerce::commerceMoney("pl", order["gross_total"], order["currency"]);   // "12,50 zł"
//   talvaris::commerce::commerceBillingCadence("pl", price);                            // "co 3 mies."
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/json/json.h"

namespace kit {
class Decimal;
}

namespace talvaris::commerce {

// A reply's number exactly as written (integers exactly, reals by their shortest round-trip digits, numeric
// text); none for anything else.
std::optional<kit::Decimal> commerceNumber(const kit::Json& value);

inline constexpr std::string_view kNoValue = "—";

// A JSON number (its shortest round-trip digits) or numeric text, in `currency`'s main unit (12.5 is
// twelve and a half), in the language's currency format; "—" without a finite number or a currency.
std::string commerceMoney(std::string_view language, const kit::Json& amount, const kit::Json& currency);
// The same for an exact amount.
std::string commerceMoney(std::string_view language, const kit::Decimal& amount, const kit::Json& currency);
// An ISO-8601 time (or day) as its local calendar day, abbreviated ("1 mar 2026"); "—" otherwise.
std::string commerceDate(std::string_view language, const kit::Json& value);
// "one_time" billing, else the `period` {unit month|year, count >= 1 integer}: "za miesiąc", "co 3 mies.";
// any other period reads as not specified.
std::string commerceBillingCadence(std::string_view language, const kit::Json& price);

}  // namespace talvaris::commerce
