// The finance and materials text tables in Polish, English and German (Polish for "pl", German for "de",
// English for any other language). A key missing from a table gives that table's fallback text: the
// finance table's "unknownReason" (the backend may send reason codes this version does not know), the
// materials table's "unavailable".
//
//   ProjectFinanceStrings::of(context).text("price_missing");
//   ProjectMaterialsStrings("de").text("unit_piece");   // "Stk."
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"
#include "src/shared/values/amount_basis.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::project_finance {

class ProjectFinanceStrings {
 public:
  explicit ProjectFinanceStrings(std::string languageCode) : language_(std::move(languageCode)) {}
  static ProjectFinanceStrings of(kit::ui::BuildContext& context);
  const std::string& language() const { return language_; }
  std::string_view text(std::string_view key) const;
  // text("basis_" + the basis's wire word).
  std::string_view basis(AmountBasis basis) const;

 private:
  std::string language_;
};

class ProjectMaterialsStrings {
 public:
  explicit ProjectMaterialsStrings(std::string languageCode) : language_(std::move(languageCode)) {}
  static ProjectMaterialsStrings of(kit::ui::BuildContext& context);
  const std::string& language() const { return language_; }
  std::string_view text(std::string_view key) const;
  // text("unit_" + unit key).
  std::string_view unit(std::string_view unitKey) const;

 private:
  std::string language_;
};

// The rows, sorted by key (for the tables' own tests).
std::span<const TextTableEntry> projectFinanceTextTable();
std::span<const TextTableEntry> projectMaterialsTextTable();

}  // namespace talvaris::project_finance
