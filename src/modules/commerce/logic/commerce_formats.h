// The commerce screens' three display formats: an amount read by the data layer's readers
// (data/commerce_amounts.h), a date, and the billing cadence of a price. They never fail: what they cannot
// show is "—".
//
//   talvaris::commerce::commerceMoney("pl", order.grossTotal);                          // "12,50 zł"
//   talvaris::commerce::commerceBillingCadence("pl", price);                            // "co 3 mies."
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/intl/money_format.h"
#include "kit/json/json.h"
#include "kit/money/money.h"
#include "src/modules/commerce/data/commerce_amounts.h"

namespace talvaris::commerce {

inline constexpr std::string_view kNoValue = "—";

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
