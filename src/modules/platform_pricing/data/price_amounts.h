// The amounts of the backend's price families read at the reply, as kit::Money in their currency: a
// definition's listed prices, the amounts a price's editor opens, a currency correction as the policy
// stores it and the conversion preview. Logic and screens work on these values, not on amount members.
//
//   const OfferPrice listed = listedOfferPrice(price);      // kit::FormatError without currency or amount
//   CurrencyPreview preview = readCurrencyPreview(reply);  // the reply's own digits
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/json/json.h"
#include "kit/money/money.h"

namespace talvaris::platform_pricing {

// The currency of a code with kit::Currency's digits (JPY 0, KWD 3); a code that is not three capital
// letters is "XXX" with two digits, so that its amounts still show (with the code as the reply gives it).
kit::Currency offerCurrency(std::string_view code);
// Minor units in `currency` (offerCurrency), none for null; another type is a kit::FormatError.
std::optional<kit::Money> moneyOf(const kit::Json& minor, std::string_view currency);

// A price of a definition (or a reply's calculation): its currency as the reply gives it and its amount.
struct OfferPrice {
  std::string currency;
  kit::Money amount;
};
// A listed price, which must hold a text "currency" and an integer "amountMinor" (kit::FormatError).
OfferPrice listedOfferPrice(const kit::Json& price);
// The "currency" and, when there is one, the "amountMinor"; none unless both are there. A member of
// another type is a kit::FormatError.
std::optional<OfferPrice> offerPriceOf(const kit::Json& price);
// The price's "amountMinor" in its "currency" (none when absent); a member of another type is a
// kit::FormatError.
std::optional<kit::Money> priceAmountOf(const kit::Json& price);

// What a price's editor opens, each in the price's currency and none when absent: the amount entered
// (the tax calculation's "enteredMinor" when it has one, else "amountMinor"), the net and the tax.
struct PriceEntryAmounts {
  std::optional<kit::Money> entered{};
  std::optional<kit::Money> net{};
  std::optional<kit::Money> tax{};
};
PriceEntryAmounts priceEntryAmountsOf(const kit::Json& price, const kit::Json& taxCalculation,
                                      std::string_view currency);

// A currency's correction as the policy stores it (an absent part is 0): basis points of the percent and
// the fixed part as minor units of `currency`; kit::FormatError for a correction that is not a map or a
// part that is not an integer.
struct CurrencyCorrection {
  std::int64_t basisPoints = 0;
  kit::Money fixed{kit::Currency::of("XXX")};
};
CurrencyCorrection currencyCorrectionOf(const kit::Json& correction, const kit::Currency& currency);

struct CurrencyPreview {
  kit::Money amount{kit::Currency::of("XXX")};  // with the reply's own digits (its exponent)
  std::string currency;                         // as the reply gives it
  std::optional<std::string> rateDate;
  std::optional<std::string> rate;
};
// The preview reply: an integer `amountMinor` and a text `currency` are required (kit::FormatError
// otherwise); `exponent` 2 when missing. A currency that is not three capitals reads as offerCurrency's.
// Shown as kit::intl::formatAmount(amount, language, kOfferNumberShown) and the currency ("1,99 EUR",
// "300 JPY", "1,234 KWD").
CurrencyPreview readCurrencyPreview(const kit::Json& reply);

}  // namespace talvaris::platform_pricing
