// The amounts the personal commerce panel shows, read once from its replies: each offer's prices by
// currency, each order's amount, and a priced preview's breakdown (before the discount, the discount, the
// final amount) and an order's. The panel's screens show these and never read an amount from a reply
// themselves.
//
//   PersonalPanelAmounts amounts = readPersonalPanelAmounts(catalog, orders, {.moneyOnly = true});
//   personalMoney(amounts.orders.front().amount, "pl");
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "src/modules/personal_commerce/data/personal_commerce_readers.h"
#include "src/tools/platform/personal_backend/personal_commerce_ids.h"

namespace talvaris::personal_commerce {

// One price of an offer: its currency as the reply names it ("" for none) and its amount.
struct PersonalOfferPrice {
  std::string currency;
  std::optional<PersonalAmount> amount;
};
// A catalogue row with the prices of its definition, in the reply's order.
struct PersonalOffer {
  kit::Json row;
  std::vector<PersonalOfferPrice> prices;
};
// The prices of a catalogue row (`definition.prices`, objects only).
std::vector<PersonalOfferPrice> readPersonalOfferPrices(const kit::Json& row);

struct PersonalOrderLine {
  kit::Json row;
  std::optional<PersonalAmount> amount;  // amountMinor in `currency` by `currencyExponent`
};

// What one load of the panel shows: the catalogue's offers that pass the filter, and the orders.
struct PersonalPanelAmounts {
  std::vector<PersonalOffer> offers;
  std::vector<PersonalOrderLine> orders;
};
PersonalPanelAmounts readPersonalPanelAmounts(const kit::Json& catalog, const std::vector<kit::Json>& orders,
                                              const PersonalOfferFilter& filter);

// A priced preview in the currency asked for, by `price.exponent`: `grossAmountMinor` (else `amountMinor`)
// before the discount, `discountAmountMinor` (else 0), and `amountMinor` to pay.
struct PersonalPriceBreakdown {
  std::optional<PersonalAmount> beforeDiscount;
  std::optional<PersonalAmount> discount;
  std::optional<PersonalAmount> final;
};
PersonalPriceBreakdown readPersonalPriceBreakdown(const kit::Json& preview, std::string_view currency);
// An order's frozen `terms` read so, in the order's `currency`, the order's own `amountMinor` standing in
// where the terms name none.
PersonalPriceBreakdown readPersonalOrderBreakdown(const kit::Json& order);

// The orders section's rows: kit::FormatError (personalReplyWrongKind) naming the first of `status`,
// `currency` (text), `amountMinor` (a number) or `currencyExponent` (an integer or none) of another kind.
void checkPersonalOrderRows(const std::vector<kit::Json>& orders);

// What a preview must match: the request it answers.
struct PersonalPreviewRequest {
  PersonalSkuVersionId skuVersionId;
  std::string currency;
  std::string providerMode;
  bool withCode = false;
};
// The preview answers the request (schema 1, one unit, the sku, currency and mode asked, a discount
// snapshot just when a code was sent), its integer amounts hold amountMinor = gross - discount, none
// negative, and its calculationHash is 64 lower-case hex digits.
bool personalPreviewMatches(const kit::Json& preview, const PersonalPreviewRequest& request);

}  // namespace talvaris::personal_commerce
