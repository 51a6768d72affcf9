// typedAmount: an amount, price or cost as a person types it into a field, read exactly.
//
//   talvaris::typedAmount(" 12,5 ");           // 12.5
//   talvaris::typedAmount("12345678901234.56"); // none: a JSON number cannot carry 16 digits exactly
#pragma once

#include <optional>
#include <string_view>

#include "kit/money/decimal.h"

namespace talvaris {

// kit::Decimal::parseTyped (blanks around ignored, ',' read as '.', a sign and an exponent allowed),
// and at most the 15 significant digits a JSON number carries exactly; none for anything else. Ranges
// (non-negative, ...) are the field's own rule.
std::optional<kit::Decimal> typedAmount(std::string_view text);

}  // namespace talvaris
