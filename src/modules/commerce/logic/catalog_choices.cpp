// The catalogue's rules over product rows and choices.
#include "src/modules/commerce/logic/catalog_choices.h"

#include <algorithm>
#include <cctype>

#include "kit/core/errors.h"
#include "kit/json/readers.h"
#include "kit/money/decimal.h"
#include "kit/text/trim.h"
#include "src/modules/commerce/logic/catalog_display.h"
#include "src/modules/commerce/logic/commerce_formats.h"
#include "src/modules/commerce/logic/commerce_request_ids.h"

namespace talvaris::commerce {
namespace {

// Items that are not text are skipped without an error, so a malformed list gives a shorter
// result. Order and repeats are kept.
std::vector<std::string> textsOf(const kit::Json& value) {
  std::vector<std::string> texts;
  for (const kit::Json& item : value.elements()) {
    if (item.isString()) texts.emplace_back(item.asString());
  }
  return texts;
}

// Compares whole texts with their case; an item of another type never matches.
bool containsText(const kit::Json& list, const std::string& wanted) {
  for (const kit::Json& item : list.elements()) {
    if (item.isString() && item.asString() == wanted) return true;
  }
  return false;
}

// The region subtag of one tag: the first two-letter or three-digit subtag after the language.
std::string regionOf(std::string_view tag) {
  std::size_t start = 0;
  bool first = true;
  // `start` may equal the tag's size after a trailing separator, as in "pl-". The part is then
  // empty and the loop ends below, so `<=` never reads past the end.
  while (start <= tag.size()) {
    std::size_t end = tag.find_first_of("-_.@", start);
    if (end == std::string_view::npos) end = tag.size();
    const std::string_view part = tag.substr(start, end - start);
    // `first` keeps the language itself from being taken as a country: "pl" alone gives nothing.
    // In "sr-Latn-ZR" the language is skipped, "Latn" is too long, and "ZR" is taken. The casts
    // matter because isalpha is undefined for negative char values.
    if (!first && (part.size() == 2 && std::isalpha(static_cast<unsigned char>(part[0])) &&
                   std::isalpha(static_cast<unsigned char>(part[1])))) {
      std::string region(part);
      for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return region;
    }
    first = false;
    // What follows '.' or '@' is an encoding or a modifier, as in "pl_PL.UTF-8", and must not be
    // searched for a country.
    if (end >= tag.size() || tag[end] == '.' || tag[end] == '@') break;
    start = end + 1;
  }
  return {};
}

// Matches upper case only, which regionOf guarantees. A code outside the table, and the empty
// string, come back unchanged.
std::string replacedRegion(std::string region) {
  static constexpr std::pair<std::string_view, std::string_view> kReplaced[] = {
      {"BU", "MM"}, {"DD", "DE"}, {"FX", "FR"}, {"TP", "TL"}, {"YD", "YE"}, {"ZR", "CD"}};
  for (const auto& [old, current] : kReplaced) {
    if (region == old) return std::string(current);
  }
  return region;
}

}  // namespace

std::string catalogRegion(std::string_view tag, std::string_view fallbackTag) {
  std::string region = regionOf(tag);
  if (region.empty()) region = regionOf(fallbackTag);
  // Replacing comes after the fallback, so a deprecated code is mapped whichever tag it came from.
  return replacedRegion(std::move(region));
}

std::string catalogCurrency(const kit::Json& product, const std::optional<std::string>& stored,
                            const std::string& region) {
  // The stored choice is returned without a look at the product's prices, so catalogPriceFor may
  // find no row for it.
  if (stored) return *stored;
  std::vector<std::string> candidates;
  // Collects the currencies in row order, since the first one is the last resort below. Rows
  // without a text currency are left out.
  for (const kit::Json& price : catalogRows(catalogMap(product["definition"])["prices"])) {
    if (price["currency"].isString()) candidates.emplace_back(price["currency"].asString());
  }
  // Accepts a currency only if it is text and one of the product's prices uses it; the type is
  // tested before the text is read.
  const auto priced = [&candidates](const kit::Json& currency) {
    return currency.isString() &&
           std::find(candidates.begin(), candidates.end(), currency.asString()) != candidates.end();
  };
  const kit::Json group = catalogMap(product["group"]);
  const kit::Json& regional = catalogMap(group["regionCurrencies"])[region];
  // With an empty region the map's entry does not count, whatever it holds. Example: region PL
  // maps to PLN and the default is USD; prices in EUR and USD give USD, prices in EUR and GBP give
  // EUR.
  if (!region.empty() && priced(regional)) return std::string(regional.asString());
  if (priced(group["defaultCurrency"])) return std::string(group["defaultCurrency"].asString());
  return candidates.empty() ? std::string() : candidates.front();
}

// If two rows share the currency, the first one wins.
kit::Json catalogPriceFor(const kit::Json& definition, const std::string& currency) {
  for (kit::Json& price : catalogRows(definition["prices"])) {
    if (price["currency"].isString() && price["currency"].asString() == currency) return price;
  }
  return kit::Json();
}

// Only the exact text "free" counts, so a product without a charge mode is treated as paid.
bool catalogProductIsFree(const kit::Json& product) {
  return catalogMap(product["definition"])["chargeMode"] == kit::Json("free");
}

// Decides in catalogQuoteInputs whether the owner's chosen period or the product's own is sent. A
// product without this policy keeps its own.
bool catalogFollowsPlanPeriod(const kit::Json& product) {
  return catalogMap(product["definition"])["periodPolicy"] == kit::Json("inherit_active_plan");
}

bool catalogIsIndependentAddon(const kit::Json& catalog, const kit::Json& product) {
  const kit::Json& kind = catalogMap(product["definition"])["kind"];
  // A catalogue without the flag has no independent add-ons, and neither a free product nor a
  // preset variant is ever one.
  return catalog["independentAddonBilling"] == kit::Json(true) && !catalogProductIsFree(product) &&
         (kind == kit::Json("module") || kind == kit::Json("bundle"));
}

std::vector<std::string> catalogMissingDependencies(const kit::Json& catalog, const kit::Json& product) {
  std::vector<std::string> missing;
  for (const std::string& key : textsOf(product["requiredModules"])) {
    // Either place is enough: a module the product brings itself needs no licence. A key listed
    // twice in `requiredModules` and found in neither is reported twice.
    if (!containsText(product["moduleKeys"], key) && !containsText(catalog["licensedModuleKeys"], key))
      missing.push_back(key);
  }
  return missing;
}

std::vector<kit::Json> catalogVisibleRows(const kit::Json& catalog, const CatalogRowFilter& filter) {
  std::vector<kit::Json> rows;
  for (kit::Json& row : catalogRows(catalog["products"])) {
    const kit::Json definition = catalogMap(row["definition"]);
    // The filters add up: a row must pass each one that is set. This one needs both the kind and
    // the visibility, so a public module is dropped too.
    if (filter.publicOnly && (definition["kind"] != kit::Json("preset_variant") ||
                              definition["visibility"] != kit::Json("public")))
      continue;
    if (filter.focusModuleKey && !containsText(row["moduleKeys"], *filter.focusModuleKey)) continue;
    // The price id switches this filter on; a preset id alone filters nothing. A missing id reads
    // as "", so a price id given without a preset id matches only rows that have no preset id
    // either.
    if (filter.priceVersionId &&
        (kit::json::textIfText(&row["priceVersionId"]).value_or("") != filter.priceVersionId->value() ||
         kit::json::textIfText(&row["presetVersionId"]).value_or("") !=
             (filter.presetVersionId ? filter.presetVersionId->value() : std::string())))
      continue;
    // The move comes last because the filters above still read the row.
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<CatalogGroup> catalogGroups(const std::vector<kit::Json>& rows) {
  std::vector<CatalogGroup> groups;
  for (const kit::Json& row : rows) {
    const std::string kind = kit::json::textIfText(&catalogMap(row["definition"])["kind"]).value_or("");
    // The "kind:" prefix marks groups made by kind: a module without a preset goes to
    // "kind:module".
    const std::string key =
        row["presetVersionId"].isString() ? std::string(row["presetVersionId"].asString()) : "kind:" + kind;
    // Searches the list itself instead of a sorted map, so the groups stay in the order in which
    // their first rows appear.
    auto found =
        std::find_if(groups.begin(), groups.end(), [&key](const CatalogGroup& g) { return g.key == key; });
    if (found == groups.end()) {
      // Title and kind are set once, from the row that opens the group; later rows with another
      // name or kind don't change them.
      CatalogGroup group{.key = key, .kind = kind};
      if (row["presetName"].isString()) group.title = std::string(row["presetName"].asString());
      groups.push_back(std::move(group));
      // push_back may move the whole vector and invalidate `found`, so it is set again from the
      // new end.
      found = std::prev(groups.end());
    }
    found->rows.push_back(row);
  }
  return groups;
}

CatalogQuoteInputs catalogQuoteInputs(const kit::Json& catalog, const kit::Json& product,
                                      const std::string& currency, const std::string& typedCode,
                                      const std::optional<std::string>& chosenPeriod) {
  std::optional<PriceVersionId> price =
      PriceVersionId::from(kit::json::textIfText(&product["priceVersionId"]).value_or(""));
  // Checked before the rest is built, so no inputs and no key ever exist without a price version.
  if (!price) throw kit::StateError("product.priceVersionId must not be blank");
  CatalogQuoteInputs inputs{.priceVersionId = std::move(*price), .currency = currency};
  // For a free product the typed code is ignored and stays empty, which the key below writes as
  // null.
  if (!catalogProductIsFree(product)) inputs.discountCode = std::string(kit::text::trim(typedCode));
  const kit::Json definition = catalogMap(product["definition"]);
  // `chosenPeriod` counts only for products that follow the plan's period; for the others it is
  // ignored and the unit in their definition is used. Both ways end in "month" when there is
  // nothing to take.
  if (catalogFollowsPlanPeriod(product)) {
    inputs.periodUnit = chosenPeriod.value_or("month");
  } else {
    const kit::Json& unit = catalogMap(definition["period"])["unit"];
    inputs.periodUnit = unit.isString() ? std::string(unit.asString()) : "month";
  }
  const auto orNull = [](const std::string& text) { return text.empty() ? kit::Json() : kit::Json(text); };
  // Same parts in the same order give the same key, so a repeated preview of unchanged choices
  // keeps it. Three parts come from the catalogue, so a new snapshot, renewal revision or access
  // version changes the key even if the owner changes nothing. The trimmed code is used, so spaces
  // around it make no difference.
  inputs.intentKey =
      quoteIntentKey({kit::Json(inputs.priceVersionId.value()), kit::Json(currency),
                      catalog["currentSnapshotId"], catalog["renewalRevision"], catalog["addonAccessVersion"],
                      kit::Json(inputs.periodUnit), orNull(inputs.discountCode)});
  return inputs;
}

std::string prorationPercent(const kit::Json& ratio) {
  // The type is tested first, so a text such as "0.5" shows as no value even though it looks like
  // a number.
  const std::optional<kit::Decimal> number = ratio.isNumber() ? commerceNumber(ratio) : std::nullopt;
  if (!number) return std::string(kNoValue);
  // The multiplication is done on kit::Decimal and not on a binary float, so 0.3333 becomes
  // exactly 33.33 before the third decimal is filled in.
  return (*number * kit::Decimal(100)).fixedText(3) + "%";
}

}  // namespace talvaris::commerce
