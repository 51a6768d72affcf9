// CostsStrings: every visible text of the costs module in Polish, English and German (Polish for "pl",
// German for "de", English for any other language), and the format of cost amounts beside them. A key
// missing from the table is a programming error: TextArgumentError "Costs localization".
//
//   talvaris::costs::CostsStrings::of(context).text("summaryEmpty");          // "No recorded active costs."
//   kit::intl::formatAmount(kit::BigInteger(123456), kit::Currency::of("PLN"), "pl", kCostAmountShown);
//   // "1234,56 PLN"
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kit/intl/money_format.h"
#include "kit/money/big_integer.h"
#include "src/core/text_table.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::costs {

// Cost amounts and totals as the lists show them, in the texts' language: "1234,56 PLN" in Polish and
// German, "1234.56 PLN" in English, ungrouped, '-' before a negative total.
inline constexpr kit::intl::AmountFormat kCostAmountShown{.currency = kit::intl::AmountCurrency::codeAfter,
                                                          .languageDecimal = true};

class CostsStrings {
 public:
  explicit CostsStrings(std::string languageCode) : language_(std::move(languageCode)) {}
  // The language of the nearest localisation scope.
  static CostsStrings of(kit::ui::BuildContext& context);

  const std::string& language() const { return language_; }
  std::string_view text(std::string_view key) const;
  // The amount in minor units of `currency` (kit::FormatError "Invalid cost currency" for a malformed one).

 private:
  std::string language_;
};

// The rows, sorted by key (for the table's own tests).
std::span<const TextTableEntry> costsTextTable();

}  // namespace talvaris::costs
