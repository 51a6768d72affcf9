// Typed amounts.
#include "src/shared/values/typed_amount.h"

namespace talvaris {

std::optional<kit::Decimal> typedAmount(std::string_view text) {
  std::optional<kit::Decimal> amount = kit::Decimal::parseTyped(text);
  // Digits are counted, not characters: 1234567890123.45 has exactly 15 and passes.
  if (amount && amount->significantDigits() > 15) return std::nullopt;
  return amount;
}

}  // namespace talvaris
