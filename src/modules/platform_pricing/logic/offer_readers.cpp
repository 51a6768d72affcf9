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

std::string majorText(std::int64_t minor, std::string_view currency) {
  return majorTextWithDigits(minor, kit::isCurrencyCodeText(currency) ? kit::currencyDigits(currency) : 2);
}

std::string majorTextWithDigits(std::int64_t minor, int digits) {
  const bool negative = minor < 0;
  // Unsigned, so the smallest int64 has a magnitude too.
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(minor) : static_cast<std::uint64_t>(minor);
  std::string digitsText = std::to_string(magnitude);
  if (digits > 0) {
    if (digitsText.size() <= static_cast<std::size_t>(digits)) {
      digitsText.insert(0, static_cast<std::size_t>(digits) + 1 - digitsText.size(), '0');
    }
    digitsText.insert(digitsText.size() - static_cast<std::size_t>(digits), ".");
  }
  return negative ? "-" + digitsText : digitsText;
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

std::string offerMoneyText(std::int64_t minor, std::string_view currency, std::string_view language) {
  return offerMoneyText(minor, currency, language,
                        kit::isCurrencyCodeText(currency) ? kit::currencyDigits(currency) : 2);
}

std::string offerMoneyText(std::int64_t minor, std::string_view currency, std::string_view language,
                           int digits) {
  return kit::intl::formatDecimal(majorTextWithDigits(minor, digits), language,
                                  {.minFractionDigits = digits, .maxFractionDigits = digits}) +
         " " + std::string(currency);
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
      joined +=
          offerMoneyText(price.at("amountMinor").asInt(), price.at("currency").asString(), texts.language());
    }
    return joined;
  }
  return texts.text("toolPriceNotSet");
}

}  // namespace talvaris::platform_pricing
