// The catalogue's rules over one product row and the owner's choices: which rows show and how they group,
// the currency a card shows, independent add-ons, missing dependencies, and what a preview sends.
//
//   const std::string currency = catalogCurrency(product, stored, catalogRegion("pl-PL", ""));
//   const CatalogQuoteInputs inputs = catalogQuoteInputs(catalog, product, currency, typedCode,
//   periodChoice);
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "src/commerce/commerce_ids.h"

namespace talvaris::commerce {

// The country code of a locale tag ("pl-PL", "pl_PL"), upper case, deprecated codes replaced (BU by MM,
// DD by DE, FX by FR, TP by TL, YD by YE, ZR by CD); empty without one. `fallbackTag`'s when `tag` has none.
std::string catalogRegion(std::string_view tag, std::string_view fallbackTag);

// The stored choice; else the region's currency of the product's group, else the group's default, when
// the product prices it; else its first price's currency ("" without prices).
std::string catalogCurrency(const kit::Json& product, const std::optional<std::string>& stored,
                            const std::string& region);
// The one price row of the currency; a null value when there is none.
kit::Json catalogPriceFor(const kit::Json& definition, const std::string& currency);

bool catalogProductIsFree(const kit::Json& product);
bool catalogFollowsPlanPeriod(const kit::Json& product);
// Module or bundle, not free, and the catalogue bills add-ons independently.
bool catalogIsIndependentAddon(const kit::Json& catalog, const kit::Json& product);
// `requiredModules` neither included nor licensed, in their order.
std::vector<std::string> catalogMissingDependencies(const kit::Json& catalog, const kit::Json& product);

struct CatalogRowFilter {
  std::optional<std::string> focusModuleKey;
  bool publicOnly = false;  // the build-system page or a public offer
  std::optional<PriceVersionId> priceVersionId;
  std::optional<PresetVersionId> presetVersionId;
};
std::vector<kit::Json> catalogVisibleRows(const kit::Json& catalog, const CatalogRowFilter& filter);

struct CatalogGroup {
  std::string key;                   // the preset version id, else "kind:" and the kind
  std::optional<std::string> title;  // the first row's preset name; none: the kind's text
  std::string kind;                  // the first row's kind
  std::vector<kit::Json> rows;
};
// By preset version, else by kind; groups in the order of their first row.
std::vector<CatalogGroup> catalogGroups(const std::vector<kit::Json>& rows);

// What a preview sends for one product.
struct CatalogQuoteInputs {
  PriceVersionId priceVersionId;
  std::string currency;
  std::string discountCode;  // trimmed; empty for a free product
  std::string periodUnit;    // "month" or "year"
  std::string intentKey;     // the quote's request-id key
};
// A product without a price version id is a kit::StateError.
CatalogQuoteInputs catalogQuoteInputs(const kit::Json& catalog, const kit::Json& product,
                                      const std::string& currency, const std::string& typedCode,
                                      const std::optional<std::string>& chosenPeriod);

// `ratio` times 100 with exactly three decimals and "%", from the number's digits ("0.3333" gives
// "33.330%"); "—" for what is not a number.
std::string prorationPercent(const kit::Json& ratio);

}  // namespace talvaris::commerce
