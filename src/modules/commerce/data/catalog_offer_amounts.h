// The amounts of a prepared catalogue offer's calculation, read once for its preview: net and tax in the
// calculation's currency, the discount's gross, discount and final amounts in the currency the product card
// shows, all by the calculation's exponent.
//
//   CatalogOfferAmounts amounts = readCatalogOfferAmounts(reply["calculation"], "PLN");
#pragma once

#include <optional>
#include <string>

#include "kit/json/json.h"
#include "src/modules/commerce/data/commerce_amounts.h"

namespace talvaris::commerce {

struct CatalogOfferAmounts {
  std::optional<CommerceAmount> price;     // amountMinor, the heading's price
  std::optional<CommerceAmount> net;       // netAmountMinor
  std::optional<CommerceAmount> tax;       // taxAmountMinor
  std::optional<CommerceAmount> gross;     // grossAmountMinor, in the card's currency
  std::optional<CommerceAmount> discount;  // discountAmountMinor, in the card's currency
  std::optional<CommerceAmount> final;     // amountMinor, in the card's currency
  // `amountMinor` is the integer 0: the offer is accepted without a charge.
  bool zeroCharge = false;

  friend bool operator==(const CatalogOfferAmounts&, const CatalogOfferAmounts&) = default;
};
// The exponent is `currencyExponent` unless null, else `exponent`; none where an amount cannot be read.
CatalogOfferAmounts readCatalogOfferAmounts(const kit::Json& calculation, const std::string& cardCurrency);

}  // namespace talvaris::commerce
