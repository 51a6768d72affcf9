// Tolerant readers of personal commerce replies (catalogue rows, definitions), the offers a section shows,
// which orders can be resumed, and the request id of a commerce write.
//
//   auto packs = talvaris::personal_commerce::personalPurchaseOffers(catalog["skus"], {.creditPacks = true});
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"

namespace talvaris::personal_commerce {

// The value when it is an object; an empty object otherwise.
kit::Json purchaseMap(const kit::Json& value);
// The object elements of a list, in order (others skipped); none for anything but a list.
std::vector<kit::Json> purchaseRows(const kit::Json& value);

struct PersonalOfferFilter {
  std::optional<std::string> toolKey{};
  // Credit packs of every tool (toolKey and moneyOnly are not consulted).
  bool creditPacks = false;
  // Units paid with money: no billing model "credits".
  bool moneyOnly = false;
};
// The catalogue's `skus` rows that pass the filter, in order.
std::vector<kit::Json> personalPurchaseOffers(const kit::Json& skus, const PersonalOfferFilter& filter = {});

// True for "created", "pending", "failed" and "expired"; false for any other status and for none.
bool personalOrderCanResume(const kit::Json& status);

}  // namespace talvaris::personal_commerce
