// Display lines of the loosely typed commerce catalogue (maps and lists of the commerce reply), shared by
// every commerce screen so that one value reads the same everywhere: names, price headings over the amount
// the data layer read (data/commerce_amounts.h), limit lines, VAT lines and module chip labels.
//
//   for (const kit::Json& product : catalogRows(catalogMap(snapshot["catalog"])["products"]))
//     heading = catalogPriceHeading("pl", definition, catalogPriceAmount(price, kit::Json("PLN")));
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "src/modules/commerce/data/catalog_rows.h"
#include "src/modules/commerce/logic/commerce_formats.h"

namespace talvaris::commerce {

// `names[language]`, else `names["en"]`, else the `noProducts` text.
std::string catalogName(const kit::Json& row, std::string_view language);
// "Bezpłatny" for the charge mode "free"; else money · gross · cadence (or the monthly basis).
std::string catalogPriceHeading(std::string_view language, const kit::Json& definition,
                                const std::optional<CommerceAmount>& price, bool monthlyBasis = false);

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
