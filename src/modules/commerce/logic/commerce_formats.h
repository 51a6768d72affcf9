// The commerce screens' readers of a reply's amount and their three display formats: an amount, a date,
// and the billing cadence of a price. They never fail: what they cannot show is "—".
//
//   talvaris::commerce::commerceMoney("pl", commerceAmount(order["gross_total"], order["currency"]));
//   // "12,50 zł"
//   talvaris::commerce::commerceBillingCadence("pl", price);                            // "co 3 mies."
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/intl/money_format.h"
#include "kit/json/json.h"
#include "kit/money/money.h"

namespace talvaris::commerce {

// A reply's number exactly as written (integers exactly, reals by their shortest round-trip digits, numeric
// text); none for anything else.
std::optional<kit::Decimal> commerceNumber(const kit::Json& value);

inline constexpr std::string_view kNoValue = "—";

// A reply's currency: a code ICU knows with ICU's digits, else three capitals with kit's table; none for
// anything else.
std::optional<kit::Currency> commerceCurrency(const kit::Json& currency);
// A reply's amount exactly as written, in its currency's main unit (12.5 is twelve and a half); rounded
// to the currency's digits only where shown.
struct CommerceAmount {
  kit::Decimal amount;
  kit::Currency currency;
};
// A JSON number (its shortest round-trip digits) or numeric text in `currency`; none without a finite
// number or a currency.
std::optional<CommerceAmount> commerceAmount(const kit::Json& amount, const kit::Json& currency);
// The same for an exact amount.
std::optional<CommerceAmount> commerceAmount(const kit::Decimal& amount, const kit::Json& currency);

// An amount on a commerce screen: the language's currency pattern with its symbol ("12,50 zł").
inline constexpr kit::intl::AmountFormat kCommerceAmountShown{.currency = kit::intl::AmountCurrency::symbol};
// The amount under kCommerceAmountShown; "—" for none.
std::string commerceMoney(std::string_view language, const std::optional<CommerceAmount>& amount);
// An ISO-8601 time (or day) as its local calendar day, abbreviated ("1 mar 2026"); "—" otherwise.
std::string commerceDate(std::string_view language, const kit::Json& value);
// "one_time" billing, else the `period` {unit month|year, count >= 1 integer}: "za miesiąc", "co 3 mies.";
// any other period reads as not specified.
std::string commerceBillingCadence(std::string_view language, const kit::Json& price);

}  // namespace talvaris::commerce
