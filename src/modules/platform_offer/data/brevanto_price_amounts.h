// The amounts of a desktop product price variant as the authoring reply holds them, read at the reply in
// hundredths: 19900 is 199.00.
//
//   kit::Decimal listed = brevantoPriceAmount(definition["prices"][0]);        // kit::FormatError: no
//   integer std::optional<kit::Decimal> typed = brevantoEnteredAmount(taxCalculation); // none: not an
//   integer
#pragma once

#include <optional>

#include "kit/json/json.h"
#include "kit/money/decimal.h"

namespace talvaris::platform_offer {

// A price's "amountMinor"; kit::FormatError when it is absent or not an integer.
kit::Decimal brevantoPriceAmount(const kit::Json& price);
// A tax calculation's "enteredMinor" when it is an integer.
std::optional<kit::Decimal> brevantoEnteredAmount(const kit::Json& taxCalculation);

}  // namespace talvaris::platform_offer
