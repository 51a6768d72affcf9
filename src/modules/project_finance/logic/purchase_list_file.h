// The purchase list of a project as the bytes of a CSV file that spreadsheets open in Polish, English and
// German settings: a UTF-8 byte-order mark, ";" between cells (in every language), CR LF after every row,
// every cell quoted with inner quotes doubled, and an apostrophe before a cell a spreadsheet would read as
// a formula. The quantity to buy is the shortage, with "," as the decimal separator in Polish and German.
//
//   std::string bytes = encodeProjectPurchaseList(headings, "pl", materials,
//                                                 [&](std::string_view unit) { return strings.unit(unit); });
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/modules/project_finance/model/project_material.h"

namespace talvaris::project_finance {

using PurchaseUnitLabel = std::function<std::string(std::string_view unitKey)>;

// Headings: name, specification, quantity to purchase, unit, needed by, notes; any other count is
// kit::ArgumentError "Six export headings required".
std::string encodeProjectPurchaseList(const std::vector<std::string>& headings, std::string_view languageCode,
                                      const std::vector<ProjectMaterial>& materials,
                                      const PurchaseUnitLabel& unitLabel);

// The six headings of the language's materials texts.
std::vector<std::string> purchaseListHeadings(std::string_view languageCode);

}  // namespace talvaris::project_finance
