// The terms' final price reader.
#include "src/modules/platform_admin/data/terms_price.h"

#include "kit/json/document.h"
#include "kit/json/readers.h"

namespace talvaris::platform_admin {

// Reads a price so that exactly one of the two fields is meant: a decimal if the number's digits
// are exact, else the value as written.
TermsPrice termsPriceOf(const kit::Json& value) {
  if (value.isNumber() && value.hasExactDigits()) return {.exact = kit::json::decimalValue(value, "number")};
  return {.written = value.isString() ? std::string(value.asString()) : kit::json::compact(value)};
}

std::optional<TermsPrice> termsFinalPrice(const kit::Json& snapshot) {
  const kit::Json& price = snapshot["finalPrice"];
  // Without this check a missing price would be shown as the text "null".
  if (price.isNull()) return std::nullopt;
  return termsPriceOf(price);
}

}  // namespace talvaris::platform_admin
