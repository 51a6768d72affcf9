// The amounts of the commerce view's offers and orders, read once from the reply into typed rows beside the
// row itself (whose other members the screens read as they are).
//
//   for (const CommerceOrderRow& order : readCommerceOrders(snapshot["orders"]))
//     commerceMoney("pl", order.grossTotal);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/modules/commerce/data/commerce_amounts.h"

namespace talvaris::commerce {

// One priced part of an offer's calculation, by the key it has in the reply ("basePrice").
struct CommercePricePart {
  std::string key;
  std::optional<CommerceAmount> amount;

  friend bool operator==(const CommercePricePart&, const CommercePricePart&) = default;
};

// An offer calculation's amounts in its `currency`.
struct CommerceOfferAmounts {
  // finalPrice + oneTimePrice, each 0 when it is no number.
  std::optional<CommerceAmount> total;
  // basePrice, additionalUsersPrice, modulesPrice, facilitiesPrice, integrationsRecurringPrice, slaPrice,
  // oneTimePrice and discountAmount in that order, those that are JSON numbers other than zero.
  std::vector<CommercePricePart> parts;
  // `amountMinor` is a JSON number equal to zero: the offer is accepted without a charge.
  bool zeroCharge = false;

  friend bool operator==(const CommerceOfferAmounts&, const CommerceOfferAmounts&) = default;
};
// The amounts of a calculation; a calculation that is not an object has none.
CommerceOfferAmounts readCommerceOfferAmounts(const kit::Json& calculation);

struct CommerceOfferRow {
  kit::Json entry;  // {offer, calculation, modules, checkoutBlock, pricingIncomplete}
  CommerceOfferAmounts amounts;
};
// The reply's `offers` through catalogRows (kit::FormatError for a list of another kind).
std::vector<CommerceOfferRow> readCommerceOffers(const kit::Json& offers);

struct CommerceOrderRow {
  kit::Json row;
  std::optional<CommerceAmount> grossTotal;  // `gross_total` in the row's `currency`
};
// The reply's `orders` through catalogRows (kit::FormatError for a list of another kind).
std::vector<CommerceOrderRow> readCommerceOrders(const kit::Json& orders);

}  // namespace talvaris::commerce
