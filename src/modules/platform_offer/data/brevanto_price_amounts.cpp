// The price variant's amount readers.
#include "src/modules/platform_offer/data/brevanto_price_amounts.h"

#include "kit/json/readers.h"

namespace talvaris::platform_offer {
namespace {

// Turns integer hundredths from the price JSON into two-place decimals; the listed amount is
// required, while an entered amount that is not an integer yields no value, so 12050 reads as
// 120.50.
constexpr int kHundredths = 2;

}  // namespace

kit::Decimal brevantoPriceAmount(const kit::Json& price) {
  return kit::Decimal::fromUnits(kit::json::requiredInt(price, "amountMinor", "product price"), kHundredths);
}

std::optional<kit::Decimal> brevantoEnteredAmount(const kit::Json& taxCalculation) {
  const std::optional<std::int64_t> entered = kit::json::intIfWithin(taxCalculation["enteredMinor"]);
  if (!entered) return std::nullopt;
  return kit::Decimal::fromUnits(*entered, kHundredths);
}

}  // namespace talvaris::platform_offer
