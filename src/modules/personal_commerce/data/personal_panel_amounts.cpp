// The personal commerce panel's amounts.
#include "src/modules/personal_commerce/data/personal_panel_amounts.h"

#include <algorithm>
#include <cstdint>

#include "kit/json/readers.h"

namespace talvaris::personal_commerce {
namespace {

// A value of another kind reads as "" instead of failing, so a row without a usable currency still
// goes through personalAmount: 100 with no currency comes out as 1 with two places.
std::string textOf(const kit::Json& value) {
  return value.isString() ? std::string(value.asString()) : std::string();
}

}  // namespace

std::vector<PersonalOfferPrice> readPersonalOfferPrices(const kit::Json& row) {
  std::vector<PersonalOfferPrice> prices;
  for (const kit::Json& price : purchaseRows(purchaseMap(row["definition"])["prices"])) {
    std::string currency = textOf(price["currency"]);
    // The amount is read while `currency` still holds its text, because the next line moves it
    // away. An unreadable amount stays as none and its price is still listed.
    std::optional<PersonalAmount> amount = personalAmount(price["amountMinor"], currency, price["exponent"]);
    prices.push_back({std::move(currency), std::move(amount)});
  }
  return prices;
}

PersonalPanelAmounts readPersonalPanelAmounts(const kit::Json& catalog, const std::vector<kit::Json>& orders,
                                              const PersonalOfferFilter& filter) {
  PersonalPanelAmounts amounts;
  for (kit::Json& row : personalPurchaseOffers(catalog["skus"], filter)) {
    // The prices must be read before the row is moved into the offer.
    std::vector<PersonalOfferPrice> prices = readPersonalOfferPrices(row);
    amounts.offers.push_back({std::move(row), std::move(prices)});
  }
  for (const kit::Json& order : orders) {
    // Each order is copied and gets a line even when its amount is none, so line i always belongs
    // to orders[i].
    amounts.orders.push_back(
        {order, personalAmount(order["amountMinor"], textOf(order["currency"]), order["currencyExponent"])});
  }
  return amounts;
}

PersonalPriceBreakdown readPersonalPriceBreakdown(const kit::Json& preview, std::string_view currency) {
  // One exponent serves all three amounts. Without one, personalAmount goes by the currency: 1999
  // in EUR is 19.99, 1500 in JPY is 1500.
  const kit::Json digits = purchaseMap(preview["price"])["exponent"];
  const kit::Json& gross =
      preview.contains("grossAmountMinor") ? preview["grossAmountMinor"] : preview["amountMinor"];
  // The default applies only to an absent key. A discount that is present but null reads as none,
  // not as 0.
  const kit::Json discount =
      preview.contains("discountAmountMinor") ? preview["discountAmountMinor"] : kit::Json(0);
  return PersonalPriceBreakdown{.beforeDiscount = personalAmount(gross, currency, digits),
                                .discount = personalAmount(discount, currency, digits),
                                .final = personalAmount(preview["amountMinor"], currency, digits)};
}

PersonalPriceBreakdown readPersonalOrderBreakdown(const kit::Json& order) {
  const kit::Json terms = purchaseMap(order["terms"]);
  // Terms that have the key win, whatever its value: terms of 3000 on an order of 4000 in PLN give
  // 30 as the final amount.
  if (terms.contains("amountMinor")) return readPersonalPriceBreakdown(terms, textOf(order["currency"]));
  // The builder adds the amount to the terms and leaves the order as it is. Digits still come from
  // the terms' `price`, not from the order's `currencyExponent`.
  kit::JsonObjectBuilder priced(terms);
  priced.set("amountMinor", order["amountMinor"]);
  return readPersonalPriceBreakdown(priced.build(), textOf(order["currency"]));
}

void checkPersonalOrderRows(const std::vector<kit::Json>& orders) {
  for (const kit::Json& order : orders) {
    if (!order["status"].isString()) personalReplyWrongKind("order.status");
    if (!order["currency"].isString()) personalReplyWrongKind("order.currency");
    // A fraction passes here, while the exponent below must be an integer or null.
    if (!order["amountMinor"].isNumber()) personalReplyWrongKind("order.amountMinor");
    if (!order["currencyExponent"].isNull() && !order["currencyExponent"].isInteger())
      personalReplyWrongKind("order.currencyExponent");
  }
}

bool personalPreviewMatches(const kit::Json& preview, const PersonalPreviewRequest& request) {
  if (preview["schemaVersion"] != kit::Json(1) ||
      preview["skuVersionId"] != kit::Json(request.skuVersionId.value()) ||
      preview["quantity"] != kit::Json(1) || preview["currency"] != kit::Json(request.currency) ||
      preview["providerMode"] != kit::Json(request.providerMode)) {
    return false;
  }
  const kit::Json& gross = preview["grossAmountMinor"];
  const kit::Json& discount = preview["discountAmountMinor"];
  const kit::Json& amount = preview["amountMinor"];
  // Text, negative numbers and numbers above kIntMax all give an empty optional.
  const auto g = kit::json::intIfWithin(gross, 0, kit::json::kIntMax);
  const auto d = kit::json::intIfWithin(discount, 0, kit::json::kIntMax);
  const auto a = kit::json::intIfWithin(amount, 0, kit::json::kIntMax);
  // The optionals are tested before they are read, and gross >= discount keeps the subtraction
  // from going below zero: 1000 - 200 must equal 800.
  if (!g || !d || !a || *g < *d || *a != *g - *d) return false;
  const kit::Json& hash = preview["calculationHash"];
  if (!hash.isString() || hash.asString().size() != 64 ||
      !std::all_of(hash.asString().begin(), hash.asString().end(),
                   [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); })) {
    return false;
  }
  // Presence alone counts without a code, so even an empty snapshot object is refused. With a code
  // the snapshot must be an object.
  const bool snapshot = preview.contains("discountSnapshot");
  return request.withCode ? preview["discountSnapshot"].isObject() : !snapshot;
}

}  // namespace talvaris::personal_commerce
