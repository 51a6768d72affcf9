// Typed prices as integer minor units and the confirmed price map the backend stores with price versions:
// an amount, net or gross, a tax rate in basis points and a tax treatment, rounded half up in integers.
//
//   std::int64_t minor = talvaris::commerce::priceMinor(" 12,50 ", "EUR");          // 1250
//   kit::Json price = talvaris::commerce::confirmedPrice(false, "100", "net", "23", "exclusive");
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kit/core/errors.h"
#include "kit/json/json.h"

namespace talvaris::commerce {

// A typed price refused: the OrganizationCommerceTexts key of its text (also the message) and the input it
// belongs to.
class PriceFieldError : public kit::FormatError {
 public:
  PriceFieldError(std::string key, std::string field)
      : kit::FormatError(key), key_(std::move(key)), field_(std::move(field)) {}
  const std::string& key() const { return key_; }
  const std::string& field() const { return field_; }

 private:
  std::string key_;
  std::string field_;
};

// The largest amount in minor units a price may have (net plus tax included).
inline constexpr std::int64_t kMaxPriceMinor = 99'999'999;

// The text (kit::Money::parseTyped: blanks around it ignored, ',' or '.' before the fraction) in minor
// units: up to eight whole digits and, for exponent 2, up to two decimals; with `signedAmount` a '-'
// directly before the digits negates ("-0" is 0). Without `exponent`, 0 for JPY and 2 for any other
// currency (the digits prices are stored in); another exponent is `priceCurrencyRequired` / "currencies",
// a malformed text `priceAmountInvalid` / `field`.
std::int64_t priceMinor(std::string_view text, std::string_view currency,
                        std::optional<int> exponent = std::nullopt, std::string_view field = "amount",
                        bool signedAmount = false);

// The confirmed price map in PLN with the tax facts "Input preview": currency, amountMinor (net + tax),
// netAmountMinor, taxAmountMinor, taxBehavior, taxFacts and taxCalculation {enteredMinor, basis,
// rateBasisPoints, rounding "half_up"}. `basis` is "net" or "gross", `taxBehavior` "inclusive",
// "exclusive" or "not_applicable" (which requires the rate 0). Zero is refused unless `allowZero`.
kit::Json confirmedPrice(bool allowZero, std::string_view amount, std::string_view basis,
                         std::string_view taxRate, std::string_view taxBehavior);
// The same for any currency and tax-facts text, checked in the same order.
kit::Json confirmedPriceIn(std::string_view currency, std::string_view taxFacts, bool allowZero,
                           std::string_view amount, std::string_view basis, std::string_view taxRate,
                           std::string_view taxBehavior);

}  // namespace talvaris::commerce
