// Catalogue display lines: locale numbers and the backend's tax-fact forms.
#include "src/modules/commerce/logic/catalog_display.h"

#include "kit/core/errors.h"
#include "kit/intl/number_format.h"
#include "kit/money/decimal.h"
#include "kit/text/trim.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/commerce/data/commerce_amounts.h"
#include "src/modules/commerce/logic/commerce_formats.h"
#include "src/modules/commerce/texts/commerce_strings.h"
#include "src/modules/commerce/texts/organization_commerce_keyed_texts.h"
#include "src/platform/texts/module_display_names.h"

namespace talvaris::commerce {
namespace {

// Shows at most three decimals unless told otherwise; tax rates ask for two.
std::string localeNumber(const kit::Decimal& value, std::string_view language, int maxFractionDigits = 3) {
  return kit::intl::formatDecimal(value, language, {.maxFractionDigits = maxFractionDigits});
}

std::string limitValue(const kit::Json& limits, std::string_view key, std::string_view language,
                       const OrganizationCommerceTexts& strings) {
  const kit::Json* value = limits.find(key);
  // An absent limit and a null one mean different things: absent is unknown, null is unlimited.
  // The lookup by `find` keeps them apart. A value that gives no exact number is unknown too, so
  // bad data never shows as unlimited.
  if (value == nullptr) return std::string(strings.text("priceLimitUnknown"));
  if (value->isNull()) return std::string(strings.text("unlimited"));
  if (auto number = commerceExactNumber(*value)) return localeNumber(*number, language);
  return std::string(strings.text("priceLimitUnknown"));
}

// A plain range test on purpose of parsing: it doesn't depend on the C locale and accepts negative
// char values.
bool isAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// The number of "VAT <n>%" where n is digits, optionally '.', one or two digits and trailing zeros.
std::optional<std::string_view> vatRate(std::string_view fact) {
  constexpr std::string_view prefix = "VAT ";
  // Needs the prefix, at least one character and the '%'. The length is tested first, so the
  // substr below can't underflow. "VAT 23%" leaves "23".
  if (fact.size() < prefix.size() + 2 || fact.substr(0, prefix.size()) != prefix || fact.back() != '%') {
    return std::nullopt;
  }
  const std::string_view number = fact.substr(prefix.size(), fact.size() - prefix.size() - 1);
  std::size_t i = 0;
  while (i < number.size() && isAsciiDigit(number[i])) ++i;
  // There must be a digit before the point, so "VAT .5%" is not a rate.
  if (i == 0) return std::nullopt;
  if (i == number.size()) return number;
  if (number[i] != '.') return std::nullopt;
  const std::string_view fraction = number.substr(i + 1);
  std::size_t digits = 0;
  while (digits < fraction.size() && isAsciiDigit(fraction[digits])) ++digits;
  // After the point come digits only, and at least one: "VAT 23.%" is refused.
  if (digits != fraction.size() || digits == 0) return std::nullopt;
  // From the third decimal on only zeros pass: "8.500" is a rate, "8.125" is not. normalizeTaxFact
  // can therefore show two decimals without losing anything.
  for (std::size_t k = 2; k < digits; ++k) {
    if (fraction[k] != '0') return std::nullopt;
  }
  return number;
}

// An empty result means that the fact has no known form; catalogTaxLines then shows the original
// words.
std::optional<std::string> normalizeTaxFact(std::string_view fact, std::string_view language,
                                            const OrganizationCommerceTexts& strings) {
  if (fact == "VAT not applicable") return std::string(strings.text("priceVatNotApplicable"));
  const std::optional<std::string_view> rate = vatRate(fact);
  if (!rate) return std::nullopt;
  const std::optional<kit::Decimal> number = kit::Decimal::tryParse(*rate);
  if (!number) return std::nullopt;
  return std::string(strings.text("priceVat")) + " " + localeNumber(*number, language, 2) + "%";
}

bool hasLineBreak(std::string_view text) {
  return text.find_first_of("\n\r") != std::string_view::npos;
}

}  // namespace

// Tries the asked language, then English, then a general text. A name that is not text counts as
// missing, but an empty text is returned as it is.
std::string catalogName(const kit::Json& row, std::string_view language) {
  const kit::Json& names = row["names"];
  if (names[language].isString()) return std::string(names[language].asString());
  if (names["en"].isString()) return std::string(names["en"].asString());
  return std::string(OrganizationCommerceTexts(std::string(language)).text("noProducts"));
}

std::string catalogPriceHeading(std::string_view language, const kit::Json& definition,
                                const std::optional<CommerceAmount>& price, bool monthlyBasis) {
  const OrganizationCommerceTexts strings{std::string(language)};
  // Returns before the amount is used, so a free product's heading never depends on a price.
  if (definition["chargeMode"].isString() && definition["chargeMode"].asString() == "free") {
    return std::string(strings.text("priceFree"));
  }
  std::string heading = commerceMoney(language, price);
  heading += " · ";
  heading += strings.text("priceGross");
  heading += " · ";
  // The monthly basis takes the place of the billing cadence; the heading never shows both.
  heading += monthlyBasis ? std::string(strings.text("priceMonthlyBasis"))
                          : commerceBillingCadence(language, definition);
  return heading;
}

std::vector<CatalogLimitLine> catalogLimitLines(std::string_view language, const kit::Json& limits) {
  const OrganizationCommerceTexts strings{std::string(language)};
  std::vector<CatalogLimitLine> lines;
  const auto add = [&](std::string_view key, std::string_view label, std::optional<std::string_view> help) {
    CatalogLimitLine line{std::string(label) + ": " + limitValue(limits, key, language, strings),
                          std::nullopt};
    if (help) line.help = std::string(*help);
    lines.push_back(std::move(line));
  };
  // These first four lines are added even if the limit is absent, which then reads as unknown.
  add("maxUsers", strings.text("priceAccessAccounts"), strings.text("priceAccessAccountsHelp"));
  add("maxEmployees", strings.text("priceWorkerCards"), strings.text("priceWorkerCardsHelp"));
  add("maxCustomers", strings.text("maxCustomers"), std::nullopt);
  add("maxDevices", strings.text("maxDevices"), std::nullopt);
  // This limit and the next one get a line only if the key is there. A null value counts as there
  // and shows as unlimited.
  if (limits.contains("maxResources")) {
    add("maxResources", CommerceStrings::forLanguage(language).maxResources(), std::nullopt);
  }
  if (limits.contains("maxProjects"))
    add("maxProjects", strings.text("priceActiveProjectLimit"), std::nullopt);
  const std::optional<kit::Decimal> included = commerceExactNumber(limits["includedUsers"]);
  // Included accounts get a line only where they differ from the maximum: 5 included with a
  // maximum of 5 adds nothing, 5 with a maximum of 10 does. A maximum that gives no number also
  // differs, so the line is shown.
  if (included && commerceExactNumber(limits["maxUsers"]) != included) {
    lines.push_back(
        {std::string(strings.text("priceIncludedAccounts")) + ": " + localeNumber(*included, language),
         std::nullopt});
  }
  return lines;
}

std::vector<std::string> catalogTaxLines(std::string_view language, const kit::Json& taxFacts) {
  if (!taxFacts.isString()) return {};
  const std::string_view text = taxFacts.asString();
  // Trimming serves only this test for blank text; the parts below are cut from the text as it
  // came.
  if (kit::text::trim(text).empty()) return {};
  const OrganizationCommerceTexts strings{std::string(language)};
  // Falls back to the fact's own words, so an unknown form is still shown and not lost.
  const auto shown = [&](std::string_view fact) {
    std::optional<std::string> line = normalizeTaxFact(fact, language, strings);
    return line ? *line : std::string(fact);
  };
  constexpr std::string_view presetPrefix = "Preset: ";
  constexpr std::string_view usageSeparator = "; Usage level: ";
  // The first part takes as much as it can, as a greedy pattern would.
  const std::size_t separator = text.rfind(usageSeparator);
  // Splits only a one-line text in which both parts have content. In "Preset: ; Usage level: VAT
  // 23%" the separator starts at 8, right where the prefix ends, so the text stays whole and is
  // shown as a single fact.
  if (!hasLineBreak(text) && text.substr(0, presetPrefix.size()) == presetPrefix &&
      separator != std::string_view::npos && separator > presetPrefix.size() &&
      separator + usageSeparator.size() < text.size()) {
    const std::string_view preset = text.substr(presetPrefix.size(), separator - presetPrefix.size());
    const std::string_view usage = text.substr(separator + usageSeparator.size());
    const std::optional<std::string> presetLine = normalizeTaxFact(preset, language, strings);
    const std::optional<std::string> usageLine = normalizeTaxFact(usage, language, strings);
    // Two facts that read the same after translation, such as "VAT 23%" in both parts, become one
    // line without labels. Both must have a known form: two equal texts of another form still give
    // two labelled lines.
    if (presetLine && usageLine && *presetLine == *usageLine) return {*presetLine};
    return {std::string(strings.text("priceVatPreset")) + ": " + shown(preset),
            std::string(strings.text("priceVatUsage")) + ": " + shown(usage)};
  }
  // Text without the two-part form is handled as one fact.
  return {shown(text)};
}

std::vector<std::string> catalogModuleChipLabels(std::string_view language,
                                                 const std::vector<std::string>& moduleKeys) {
  // An unsupported language is replaced by English before the lookup.
  const auto localizations = lookupAppLocalizations(isSupportedAppLocalization(language) ? language : "en");
  std::vector<std::string> labels;
  labels.reserve(moduleKeys.size());
  for (const std::string& key : moduleKeys) {
    // Gives one label per key in the same order, so a caller can match the two lists by index;
    // repeated keys give repeated labels.
    labels.push_back(resolveModuleDisplayName(*localizations, displayNameKeyForModuleKey(key)));
  }
  return labels;
}

}  // namespace talvaris::commerce
