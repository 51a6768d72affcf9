// Display lines of the loosely typed commerce catalogue (maps and lists of the commerce reply), shared by
// every commerce screen so that one value reads the same everywhere: safe row readers, names, money in
// minor units, price headings, limit lines, VAT lines and module chip labels.
//
//   for (const kit::Json& product : catalogRows(catalogMap(snapshot["catalog"])["products"]))
//     heading = catalogPriceHeading("pl", catalogMap(product["definition"]), price, "PLN");
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "src/modules/commerce/logic/commerce_formats.h"

namespace talvaris::commerce {

// A list (or null: empty) of maps, each through catalogMap. Another kind is a kit::FormatError.
std::vector<kit::Json> catalogRows(const kit::Json& value);
// A map (or null: an empty map). Another kind is a kit::FormatError.
kit::Json catalogMap(const kit::Json& value);

// `names[language]`, else `names["en"]`, else the `noProducts` text.
std::string catalogName(const kit::Json& row, std::string_view language);
// Minor units divided by 10 to the exponent (the row's, else the currency's digits), read as
// commerceAmount; none for an amount that is no number or a missing currency.
std::optional<CommerceAmount> catalogAmount(const kit::Json& amountMinor, const kit::Json& currency,
                                            const kit::Json& exponent = kit::Json());
// "Bezpłatny" for the charge mode "free"; else money · gross · cadence (or the monthly basis).
std::string catalogPriceHeading(std::string_view language, const kit::Json& definition,
                                const kit::Json& price, const kit::Json& currency, bool monthlyBasis = false);

struct CatalogLimitLine {
  std::string text;                 // "Konta z dostępem: 5"
  std::optional<std::string> help;  // shown below it in the small style

  friend bool operator==(const CatalogLimitLine&, const CatalogLimitLine&) = default;
};
// Accounts, employee records, customers, devices, then resources and projects when their keys are present,
// then the accounts included in the price when they differ from maxUsers.
std::vector<CatalogLimitLine> catalogLimitLines(std::string_view language, const kit::Json& limits);
// Zero, one or two lines of the backend's VAT facts ("VAT 23%", "Preset: ...; Usage level: ...").
std::vector<std::string> catalogTaxLines(std::string_view language, const kit::Json& taxFacts);
// The display names of module keys, in the given order.
std::vector<std::string> catalogModuleChipLabels(std::string_view language,
                                                 const std::vector<std::string>& moduleKeys);

}  // namespace talvaris::commerce
