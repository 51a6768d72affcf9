// The shared readers of price families and definitions.
#include "src/modules/platform_pricing/logic/offer_readers.h"

#include <cstdlib>

#include "kit/core/errors.h"
#include "kit/intl/number_format.h"
#include "kit/money/money.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"

namespace talvaris::platform_pricing {

kit::Json mapOf(const kit::Json& value) {
  if (value.isNull()) return kit::Json::object();
  if (!value.isObject())
    throw kit::FormatError(std::string("an object was expected, not ") + kit::Json::kindName(value.kind()));
  return value;
}

std::vector<kit::Json> rowsOf(const kit::Json& value) {
  std::vector<kit::Json> rows;
  if (value.isNull()) return rows;
  if (!value.isArray())
    throw kit::FormatError(std::string("a list was expected, not ") + kit::Json::kindName(value.kind()));
  rows.reserve(value.size());
  for (const kit::Json& element : value.elements()) rows.push_back(mapOf(element));
  return rows;
}

std::optional<std::string> textAt(const kit::Json& map, std::string_view key) {
  const kit::Json& value = map[key];
  if (value.isNull()) return std::nullopt;
  return std::string(value.asString());
}

std::optional<std::int64_t> integerAt(const kit::Json& map, std::string_view key) {
  const kit::Json& value = map[key];
  if (value.isNull()) return std::nullopt;
  return value.asInt();
}

bool flagAt(const kit::Json& map, std::string_view key) {
  const kit::Json& value = map[key];
  return value.isBool() && value.asBool();
}

namespace {

std::optional<kit::Json> versionWithId(const kit::Json& family, const std::optional<std::string>& id) {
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

std::optional<kit::Json> draftOfferVersion(const kit::Json& family) {
  const std::vector<kit::Json> versions = rowsOf(family["versions"]);
  if (versions.empty()) return std::nullopt;
  if (textAt(versions.front(), "id") == textAt(family, "publishedVersionId")) return std::nullopt;
  return versions.front();
}

std::optional<kit::Json> withdrawnOfferVersion(const kit::Json& family) {
  if (flagAt(family, "listed")) return std::nullopt;
  return versionWithId(family, textAt(family, "publishedVersionId"));
}

kit::Currency offerCurrency(std::string_view code) {
  return kit::Currency::tryOf(code).value_or(kit::Currency::of("XXX", 2));
}

std::optional<kit::Money> moneyAt(const kit::Json& map, std::string_view key, std::string_view currency) {
  const std::optional<std::int64_t> minor = integerAt(map, key);
  if (!minor) return std::nullopt;
  return kit::Money::ofMinor(*minor, offerCurrency(currency));
}

namespace {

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

std::string offerLabel(const kit::Json& definition, const PricingTexts& texts) {
  return languageEntry(definition, "names", texts).value_or(texts.text("draft"));
}

std::string offerPriceText(const kit::Json* definition, const PricingTexts& texts) {
  if (definition != nullptr && textAt(*definition, "chargeMode") == "free") return texts.text("priceFree");
  if (definition == nullptr) return texts.text("offerPriceNotPublished");
  const std::optional<std::string> billing = textAt(*definition, "billingModel");
  const kit::Json& cost = (*definition)["creditCost"];
  if (billing == "credits" && cost.isNumber()) {
    const std::string number = cost.isInteger() ? kit::intl::formatInteger(cost.asInt(), texts.language())
                                                : kit::intl::formatDecimal(cost.asDouble(), texts.language(),
                                                                           {.maxFractionDigits = 6});
    return number + " " + texts.text("creditUnits");
  }
  const std::vector<kit::Json> prices = rowsOf((*definition)["prices"]);
  if (billing != "credits" && !prices.empty()) {
    std::string joined;
    for (const kit::Json& price : prices) {
      if (!joined.empty()) joined += " · ";
      const std::string_view currency = price.at("currency").asString();
      const kit::Money amount = kit::Money::ofMinor(price.at("amountMinor").asInt(), offerCurrency(currency));
      joined +=
          kit::intl::formatAmount(amount, texts.language(), kOfferNumberShown) + " " + std::string(currency);
    }
    return joined;
  }
  return texts.text("toolPriceNotSet");
}

}  // namespace talvaris::platform_pricing
