// The final price of an organization's commercial terms as the owner's snapshot holds it, read once: a
// number written exactly as a kit::Decimal, any other value as the reply wrote it.
//
//   std::optional<TermsPrice> price = termsFinalPrice(snapshot);   // none: the terms name no price
//   termsPriceOf(kit::Json(1500.5)).exact;                          // 1500.5
#pragma once

#include <optional>
#include <string>

#include "kit/json/json.h"
#include "kit/money/decimal.h"

namespace talvaris::platform_admin {

struct TermsPrice {
  std::optional<kit::Decimal> exact{};  // a number whose literal is exact
  std::string written{};                // otherwise: a text as it is, anything else as its compact JSON
};
TermsPrice termsPriceOf(const kit::Json& value);
// The snapshot's "finalPrice"; none when it is null or absent.
std::optional<TermsPrice> termsFinalPrice(const kit::Json& snapshot);

}  // namespace talvaris::platform_admin
