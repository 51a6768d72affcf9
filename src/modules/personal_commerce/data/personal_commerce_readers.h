// Tolerant readers of personal commerce replies (catalogue rows, definitions), the offers a section shows,
// which orders can be resumed, and the request id of a commerce write.
//
//   auto packs = talvaris::personal_commerce::personalPurchaseOffers(catalog["skus"], {.creditPacks = true});
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/money/decimal.h"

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

// An amount of a panel reply in its currency's main unit, with the fraction digits the reply gives it; the
// currency as the reply names it (a code ICU does not know too).
struct PersonalAmount {
  kit::Decimal amount;
  std::string currency;
  int places = 2;
};
// A reply's whole minor units (a JSON number) over ten to the power of its exponent (0..6; absent or
// another value: 0 for JPY, 2 otherwise), rounded half up to those digits; none for anything but an exact
// number.
std::optional<PersonalAmount> personalAmount(const kit::Json& amountMinor, std::string_view currency,
                                             const kit::Json& exponent);

// kit::FormatError "personal commerce reply: <what> has the wrong kind".
[[noreturn]] void personalReplyWrongKind(std::string_view what);

// True for "created", "pending", "failed" and "expired"; false for any other status and for none.
bool personalOrderCanResume(const kit::Json& status);

}  // namespace talvaris::personal_commerce
