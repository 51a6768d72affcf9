// The personal commerce rules.
#include "src/modules/personal_commerce/logic/personal_commerce_rules.h"

#include <algorithm>

#include "kit/core/errors.h"
#include "kit/intl/money_format.h"
#include "kit/json/document.h"
#include "kit/json/readers.h"
#include "kit/money/decimal.h"
#include "kit/money/money.h"
#include "kit/text/trim.h"
#include "src/modules/personal_commerce/data/personal_commerce_readers.h"

namespace talvaris::personal_commerce {

namespace {

void requireText(const kit::Json& value, std::string_view what) {
  // An absent key fails as well, because null is not text.
  if (!value.isString()) personalReplyWrongKind(what);
}

// An id is text that is not blank: an offer without one could only be ordered as "".
void requireId(const kit::Json& value, std::string_view what) {
  // The kind is checked first, so the trim below only sees text. An id of spaces alone is then
  // refused.
  requireText(value, what);
  if (kit::text::trim(value.asString()).empty())
    throw kit::FormatError("personal commerce reply: " + std::string(what) + " must not be blank");
}

void optionalText(const kit::Json& value, std::string_view what) {
  if (!value.isNull() && !value.isString()) personalReplyWrongKind(what);
}

void requireNumber(const kit::Json& value, std::string_view what) {
  if (!value.isNumber()) personalReplyWrongKind(what);
}

void checkNames(const kit::Json& names, std::string_view what) {
  // No names at all is allowed, and so is a null name within the object. localizedName passes over
  // both.
  if (names.isNull()) return;
  if (!names.isObject()) personalReplyWrongKind(what);
  for (const kit::JsonMember& member : names.members()) optionalText(member.value, what);
}

void checkOffers(const PersonalCommerceSlots& slots, PersonalToolCommerceSection section,
                 const std::optional<std::string>& toolKey) {
  // Only the rows this section's filter lets through are checked, so a malformed credit pack does
  // not fail the offers section.
  const std::vector<kit::Json> offers =
      personalPurchaseOffers(slots.catalog["skus"], sectionOfferFilter(section, toolKey));
  // With nothing to list, `providerMode` is not required either.
  if (offers.empty()) return;
  requireText(slots.catalog["providerMode"], "providerMode");
  for (const kit::Json& row : offers) {
    requireId(row["skuVersionId"], "skuVersionId");
    const kit::Json definition = purchaseMap(row["definition"]);
    checkNames(definition["names"], "definition.names");
    requireText(definition["billingModel"], "definition.billingModel");
    // A period that is not an object is passed over. Its unit matters only when there is one to
    // read.
    if (definition["period"].isObject()) optionalText(definition["period"]["unit"], "definition.period.unit");
  }
}

}  // namespace

std::string_view sectionName(PersonalToolCommerceSection section) {
  switch (section) {
    case PersonalToolCommerceSection::offers:
      return "offers";
    case PersonalToolCommerceSection::credits:
      return "credits";
    case PersonalToolCommerceSection::orders:
      return "orders";
    case PersonalToolCommerceSection::wallet:
      return "wallet";
    case PersonalToolCommerceSection::history:
      return "history";
    case PersonalToolCommerceSection::subscriptions:
      return "subscriptions";
    case PersonalToolCommerceSection::ledger:
      return "ledger";
  }
  // Reached only by a value that is none of the enumerators above.
  return "offers";
}

PersonalOfferFilter sectionOfferFilter(PersonalToolCommerceSection section,
                                       const std::optional<std::string>& toolKey) {
  // The two flags are always opposite: credits gives creditPacks true and moneyOnly false, and
  // every other section the reverse.
  const bool credits = section == PersonalToolCommerceSection::credits;
  return {.toolKey = toolKey, .creditPacks = credits, .moneyOnly = !credits};
}

std::string_view sectionChipKey(PersonalToolCommerceSection section) {
  return section == PersonalToolCommerceSection::credits ? "topUpCredits" : sectionName(section);
}

void checkSectionReply(PersonalToolCommerceSection section, const PersonalCommerceSlots& slots,
                       const std::optional<std::string>& toolKey) {
  // Each case looks only at the slots its section uses, and the first wrong value ends the check
  // with an exception.
  switch (section) {
    case PersonalToolCommerceSection::offers:
      checkOffers(slots, section, toolKey);
      break;
    case PersonalToolCommerceSection::credits:
      checkOffers(slots, section, toolKey);
      break;
    case PersonalToolCommerceSection::orders:
      checkPersonalOrderRows(slots.orders);
      break;
    // Both sections check assets and ledger alike, so a ledger entry without a text reason also
    // fails the wallet section. An asset may lack its key.
    case PersonalToolCommerceSection::wallet:
    case PersonalToolCommerceSection::ledger:
      for (const kit::Json& asset : purchaseRows(slots.wallet["assets"]))
        optionalText(asset["assetKey"], "assetKey");
      for (const kit::Json& entry : purchaseRows(slots.wallet["ledger"]))
        requireText(entry["reason"], "ledger.reason");
      break;
    case PersonalToolCommerceSection::history:
      for (const kit::Json& entry : slots.history) {
        requireText(entry["toolKey"], "history.toolKey");
        requireText(entry["createdAt"], "history.createdAt");
      }
      // Only a literal true skips the figures. An empty quota object, the slot's default, fails on
      // "records".
      if (slots.quota["unavailable"] != kit::Json(true)) {
        for (const char* key : {"records", "maxRecords", "bytes", "maxBytes"})
          requireNumber(slots.quota[key], key);
      }
      break;
    case PersonalToolCommerceSection::subscriptions:
      for (const kit::Json& contract : slots.subscriptions) {
        checkNames(contract["names"], "contract.names");
        optionalText(contract["paidThrough"], "contract.paidThrough");
        // A contract without a provider state passes, but a state that is an object must carry a
        // text status.
        if (contract["providerState"].isObject())
          requireText(contract["providerState"]["status"], "providerState.status");
      }
      break;
  }
}

std::string personalMoney(const std::optional<PersonalAmount>& amount, std::string_view language) {
  if (!amount) return "—";
  // The code's own digits (ICU's) on screen, whatever the row's exponent.
  if (const std::optional<kit::Currency> shown = kit::intl::knownCurrency(amount->currency)) {
    // An amount the formatter refuses for a known currency is not lost: it falls through to the
    // plain form below.
    try {
      return kit::intl::formatAmount(amount->amount, *shown, language, kPersonalAmountShown);
    } catch (const kit::ArgumentError&) {
    }
  }
  // Both digit limits are set to the amount's places, so 12.5 with two places keeps its trailing
  // zero.
  return kit::intl::formatAmount(amount->amount, "",
                                 {.minFractionDigits = amount->places, .maxFractionDigits = amount->places}) +
         " " + amount->currency;
}

bool isPersonalDiscountCode(std::string_view code) {
  // Explicit ASCII ranges keep the rule independent of the locale and refuse accented letters.
  const auto alnum = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  };
  // The length is tested before the first character is read, so an empty code never reaches
  // code[0]. "AB" is too short, and "-AB" fails on its first character.
  if (code.size() < 3 || code.size() > 48 || !alnum(code[0])) return false;
  return std::all_of(code.begin() + 1, code.end(), [&](char c) { return alnum(c) || c == '_' || c == '-'; });
}

std::optional<std::string> selectedOfferCurrency(const std::vector<std::string>& currencies,
                                                 const std::optional<std::string>& wanted,
                                                 const std::optional<std::string>& regionCurrency,
                                                 const std::optional<std::string>& defaultCurrency) {
  // An absent choice is simply not offered, so the steps below need no check of their own.
  const auto offered = [&](const std::optional<std::string>& c) {
    return c && std::find(currencies.begin(), currencies.end(), *c) != currencies.end();
  };
  // The order of these lines is the priority. With PLN and EUR offered, USD wanted and EUR for the
  // region, the result is EUR.
  if (offered(wanted)) return wanted;
  if (offered(regionCurrency)) return regionCurrency;
  if (offered(defaultCurrency)) return defaultCurrency;
  if (!currencies.empty()) return currencies.front();
  return std::nullopt;
}

std::string historyMegabytes(const kit::Json& bytes) {
  if (!bytes.isNumber()) return "—";
  try {
    const kit::Decimal value = kit::json::decimalValue(bytes, "bytes");
    // Halves round up and both decimals stay: 1572864 bytes give "1.50", and 5243 bytes, just over
    // 0.005, give "0.01".
    return value.dividedBy(kit::Decimal(1048576), 2, kit::RoundingMode::halfUp).fixedText(2);
  } catch (const kit::FormatError&) {
    return "—";
  }
}

bool historyQuotaFull(const kit::Json& quota) {
  // A figure that cannot be read makes its comparison false, so a quota marked unavailable does
  // not count as full. Each pair stands alone: missing bytes do not hide a full record count.
  const auto atLeast = [&](const char* value, const char* limit) {
    try {
      return kit::json::decimalValue(quota[value], value) >= kit::json::decimalValue(quota[limit], limit);
    } catch (const kit::FormatError&) {
      return false;
    }
  };
  // Reaching the limit is enough: 50 records of 50 is full.
  return atLeast("records", "maxRecords") || atLeast("bytes", "maxBytes");
}

std::string plainNumber(const kit::Json& value) {
  // Null, which an absent key also reads as, is shown as zero. A text value keeps its JSON quotes.
  if (value.isNull()) return "0";
  return kit::json::compact(value);
}

std::optional<std::string_view> orderHintKey(const kit::Json& status) {
  // The comparison is with whole JSON values, so a status that is not text matches nothing and
  // gives no hint.
  if (status == kit::Json("paid")) return "orderPaidFulfilled";
  if (status == kit::Json("pending")) return "orderPendingNote";
  if (status == kit::Json("failed") || status == kit::Json("expired")) return "orderSafeRetry";
  return std::nullopt;
}

std::string localizedName(const kit::Json& names, std::string_view language) {
  if (!names.isObject()) return "";
  // Only a missing or non-text name falls back to "en". An empty text for the language is returned
  // as it is.
  if (names[language].isString()) return std::string(names[language].asString());
  if (names["en"].isString()) return std::string(names["en"].asString());
  return "";
}

}  // namespace talvaris::personal_commerce
