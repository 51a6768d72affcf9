// The personal commerce readers.
#include "src/modules/personal_commerce/data/personal_commerce_readers.h"

#include <algorithm>

#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "src/commerce/price_exponent.h"
#include "src/core/request_ids.h"
#include "src/tools/platform/sdk/tool_capability_delivery.h"

namespace talvaris::personal_commerce {

// Turns loosely shaped JSON replies into values the panel can use, dropping or replacing what has
// the wrong kind instead of failing. The offer filter reads its rows through purchaseRows and each
// definition through purchaseMap, so it can compare fields without checking kinds itself. Amounts
// and order statuses are read separately, and personalReplyWrongKind is the one function here that
// throws to its caller.
kit::Json purchaseMap(const kit::Json& value) {
  return value.isObject() ? value : kit::Json::object();
}

std::vector<kit::Json> purchaseRows(const kit::Json& value) {
  std::vector<kit::Json> rows;
  if (!value.isArray()) return rows;
  for (const kit::Json& element : value.elements()) {
    if (element.isObject()) rows.push_back(element);
  }
  return rows;
}

std::vector<kit::Json> personalPurchaseOffers(const kit::Json& skus, const PersonalOfferFilter& filter) {
  std::vector<kit::Json> offers;
  // purchaseRows returns copies, so moving a row into the result leaves skus untouched.
  for (kit::Json& row : purchaseRows(skus)) {
    // A missing definition becomes an empty object, whose kind matches neither branch, so the row
    // is dropped.
    const kit::Json definition = purchaseMap(row["definition"]);
    if (filter.creditPacks) {
      if (definition["kind"] == kit::Json("credit_pack")) offers.push_back(std::move(row));
      continue;
    }
    if (definition["kind"] != kit::Json("capability_units")) continue;
    if (filter.toolKey && row["toolKey"] != kit::Json(*filter.toolKey)) continue;
    if (filter.moneyOnly && definition["billingModel"] == kit::Json("credits")) continue;
    offers.push_back(std::move(row));
  }
  return offers;
}

std::optional<PersonalAmount> personalAmount(const kit::Json& amountMinor, std::string_view currency,
                                             const kit::Json& exponent) {
  const int places =
      static_cast<int>(kit::json::intIfWithin(exponent, 0, 6).value_or(priceExponent(currency)));
  if (!amountMinor.isNumber()) return std::nullopt;
  kit::Decimal minor;
  try {
    minor = kit::json::decimalValue(amountMinor, "amountMinor");
  } catch (const kit::FormatError&) {
    return std::nullopt;
  }
  kit::Decimal scale(1);
  for (int i = 0; i < places; ++i) scale *= kit::Decimal(10);
  // The division keeps as many extra digits as the minor value itself has, so it is exact and
  // rounding happens once. With 1250 and two places the result is 12.5; a minor value of 1250.5
  // would give 12.505 and then 12.51.
  const kit::Decimal amount =
      minor.dividedBy(scale, places + std::max(minor.scale(), 0), kit::RoundingMode::halfUp)
          .rounded(places, kit::RoundingMode::halfUp);
  return PersonalAmount{amount, std::string(currency), places};
}

void personalReplyWrongKind(std::string_view what) {
  throw kit::FormatError("personal commerce reply: " + std::string(what) + " has the wrong kind");
}

bool personalOrderCanResume(const kit::Json& status) {
  if (!status.isString()) return false;
  const std::string_view s = status.asString();
  return s == "created" || s == "pending" || s == "failed" || s == "expired";
}

}  // namespace talvaris::personal_commerce
