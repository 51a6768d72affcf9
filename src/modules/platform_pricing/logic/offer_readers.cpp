// The shared readers of price families and definitions.
#include "src/modules/platform_pricing/logic/offer_readers.h"

#include <cstdlib>

#include "kit/core/errors.h"
#include "kit/intl/number_format.h"
#include "kit/json/readers.h"
#include "kit/money/money.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"

namespace talvaris::platform_pricing {

// Reads offer families and their definitions for display: it picks the published, draft or
// withdrawn version of a family and turns a definition into a name, a description and a price
// text. The small typed readers at the top are the base for the version and text functions below.
// The version functions return copies or nothing, and the label and price functions fall back to a
// fixed text when a value is absent.
std::optional<std::string> textAt(const kit::Json& map, std::string_view key) {
  return textOf(map[key]);
}

std::optional<std::int64_t> integerAt(const kit::Json& map, std::string_view key) {
  return integerOf(map[key]);
}

// A missing value or one that is not a boolean counts as false, so the text "true" does not set
// the flag.
bool flagAt(const kit::Json& map, std::string_view key) {
  const kit::Json& value = map[key];
  return value.isBool() && value.asBool();
}

namespace {

std::optional<kit::Json> versionWithId(const kit::Json& family, const std::optional<std::string>& id) {
  // Needed because two empty optionals compare equal: without this line a missing id would match a
  // version that has no id.
  if (!id) return std::nullopt;
  for (const kit::Json& version : rowsOf(family["versions"])) {
    if (textAt(version, "id") == id) return version;
  }
  return std::nullopt;
}

}  // namespace

std::optional<kit::Json> publishedOfferVersion(const kit::Json& family) {
  if (!flagAt(family, "listed")) return std::nullopt;
  return versionWithId(family, textAt(family, "publishedVersionId"));
}

// The first version in the list is the candidate, so the order of the list matters. It is a draft
// unless its id is the published one; the listed flag plays no part, so an unlisted family can
// have a draft too.
std::optional<kit::Json> draftOfferVersion(const kit::Json& family) {
  const std::vector<kit::Json> versions = rowsOf(family["versions"]);
  if (versions.empty()) return std::nullopt;
  if (textAt(versions.front(), "id") == textAt(family, "publishedVersionId")) return std::nullopt;
  return versions.front();
}

// The counterpart of publishedOfferVersion: the same id lookup, but for a family that is not
// listed, so at most one of the two returns a version.
std::optional<kit::Json> withdrawnOfferVersion(const kit::Json& family) {
  if (flagAt(family, "listed")) return std::nullopt;
  return versionWithId(family, textAt(family, "publishedVersionId"));
}

std::optional<kit::Money> moneyAt(const kit::Json& map, std::string_view key, std::string_view currency) {
  return moneyOf(map[key], currency);
}

namespace {

// Tries the reader's language first, then English, and returns nothing when neither has an entry,
// which leaves the fallback to the caller.
std::optional<std::string> languageEntry(const kit::Json& definition, std::string_view key,
                                         const PricingTexts& texts) {
  const kit::Json entries = mapOf(definition[key]);
  if (std::optional<std::string> own = textAt(entries, texts.language())) return own;
  return textAt(entries, "en");
}

}  // namespace

std::string offerProductName(const kit::Json& definition, const PricingTexts& texts) {
  return languageEntry(definition, "names", texts).value_or(texts.text("offerNamedProductUnavailable"));
}

std::optional<std::string> offerDescription(const kit::Json& definition, const PricingTexts& texts) {
  return languageEntry(definition, "descriptions", texts);
}

// Uses the same names as offerProductName but calls an unnamed definition a draft.
std::string offerLabel(const kit::Json& definition, const PricingTexts& texts) {
  return languageEntry(definition, "names", texts).value_or(texts.text("draft"));
}

// The cases are tried in order, and free wins over any price or credit cost in the definition.
std::string offerPriceText(const kit::Json* definition, const PricingTexts& texts) {
  if (definition != nullptr && textAt(*definition, "chargeMode") == "free") return texts.text("priceFree");
  if (definition == nullptr) return texts.text("offerPriceNotPublished");
  const std::optional<std::string> billing = textAt(*definition, "billingModel");
  const kit::Json& cost = (*definition)["creditCost"];
  if (billing == "credits" && cost.isNumber()) {
    // A whole cost is formatted as an integer; otherwise up to six decimals are kept, so a cost of
    // 0.125 is not rounded to a whole number.
    const std::optional<std::int64_t> whole = kit::json::intIfWithin(cost);
    const std::string number =
        whole ? kit::intl::formatInteger(*whole, texts.language())
              : kit::intl::formatDecimal(cost.asDouble(), texts.language(), {.maxFractionDigits = 6});
    return number + " " + texts.text("creditUnits");
  }
  const std::vector<kit::Json> prices = rowsOf((*definition)["prices"]);
  // A credits definition without a numeric cost does not fall back to its price list; it ends at
  // the text for a price that is not set.
  if (billing != "credits" && !prices.empty()) {
    std::string joined;
    for (const kit::Json& price : prices) {
      // The separator goes in front of every price but the first, so two prices read like "10.00
      // EUR · 12.00 USD".
      if (!joined.empty()) joined += " · ";
      const OfferPrice listed = listedOfferPrice(price);
      joined +=
          kit::intl::formatAmount(listed.amount, texts.language(), kOfferNumberShown) + " " + listed.currency;
    }
    return joined;
  }
  return texts.text("toolPriceNotSet");
}

}  // namespace talvaris::platform_pricing
