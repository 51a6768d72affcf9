// WorkforceCostStrings: every visible text of the workforce cost integration in Polish, English and German
// (Polish for "pl", German for "de", English for any other language), also the cost states and the write
// error keys by their own names; and the text of an amount basis. A key missing from the table is a
// programming error: TextArgumentError "Workforce costing localization".
//
//   talvaris::workforce_costs::workforceCostText(context, "rate_missing");   // "No rate at approval"
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"
#include "src/shared/values/amount_basis.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::workforce_costs {

class WorkforceCostStrings {
 public:
  explicit WorkforceCostStrings(std::string languageCode) : language_(std::move(languageCode)) {}
  static WorkforceCostStrings of(kit::ui::BuildContext& context);

  const std::string& language() const { return language_; }
  std::string_view text(std::string_view key) const;
  // "Netto", "Brutto", "Nie dotyczy", "Podstawa nieokreślona" (in Polish).
  std::string_view basisText(AmountBasis basis) const;

 private:
  std::string language_;
};

std::string workforceCostText(kit::ui::BuildContext& context, std::string_view key);

// The rows, sorted by key (for the table's own tests).
std::span<const TextTableEntry> workforceCostTextTable();

}  // namespace talvaris::workforce_costs
