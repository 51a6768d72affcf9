// Offer and order rows of the commerce view with their amounts.
#include "src/modules/commerce/data/commerce_offer_rows.h"

#include "kit/money/decimal.h"
#include "src/modules/commerce/data/catalog_rows.h"

namespace talvaris::commerce {
namespace {

// Turns the reply's offers and orders into typed rows that carry amounts in the row's own
// currency. readCommerceOffers takes each entry of catalogRows through readCommerceOfferAmounts,
// and readCommerceOrders reads a single gross amount per row. The order of the keys below decides
// the order of the resulting parts.
constexpr const char* kPriceParts[] = {
    "basePrice", "additionalUsersPrice", "modulesPrice",  "facilitiesPrice", "integrationsRecurringPrice",
    "slaPrice",  "oneTimePrice",         "discountAmount"};

// Narrower than commerceNumber, which also reads numeric text: a "5" yields none here, so it can
// neither become a part nor mark a zero charge.
std::optional<kit::Decimal> jsonNumber(const kit::Json& value) {
  return value.isNumber() ? commerceNumber(value) : std::nullopt;
}

}  // namespace

CommerceOfferAmounts readCommerceOfferAmounts(const kit::Json& calculation) {
  if (!calculation.isObject()) return {};
  const kit::Json& currency = calculation["currency"];
  const std::optional<kit::Decimal> finalPrice = commerceNumber(calculation["finalPrice"]);
  const std::optional<kit::Decimal> oneTime = commerceNumber(calculation["oneTimePrice"]);
  // A finalPrice of "100.50" and a oneTimePrice of 20 give 120.5. Each price falls back to 0 by
  // itself, so one unreadable member does not discard the other.
  CommerceOfferAmounts amounts{
      .total =
          commerceAmount(finalPrice.value_or(kit::Decimal(0)) + oneTime.value_or(kit::Decimal(0)), currency)};
  for (const char* key : kPriceParts) {
    const std::optional<kit::Decimal> part = jsonNumber(calculation[key]);
    if (part && !part->isZero()) amounts.parts.push_back({key, commerceAmount(calculation[key], currency)});
  }
  const std::optional<kit::Decimal> charge = jsonNumber(calculation["amountMinor"]);
  amounts.zeroCharge = charge && charge->isZero();
  return amounts;
}

std::vector<CommerceOfferRow> readCommerceOffers(const kit::Json& offers) {
  std::vector<CommerceOfferRow> rows;
  for (kit::Json& entry : catalogRows(offers)) {
    // The amounts must be read first: the next step moves the entry into its row.
    CommerceOfferAmounts amounts = readCommerceOfferAmounts(entry["calculation"]);
    rows.push_back({std::move(entry), std::move(amounts)});
  }
  return rows;
}

std::vector<CommerceOrderRow> readCommerceOrders(const kit::Json& orders) {
  std::vector<CommerceOrderRow> rows;
  for (kit::Json& order : catalogRows(orders)) {
    std::optional<CommerceAmount> gross = commerceAmount(order["gross_total"], order["currency"]);
    rows.push_back({std::move(order), std::move(gross)});
  }
  return rows;
}

}  // namespace talvaris::commerce
