// CostsStrings: every visible text of the costs module in Polish, English and German (Polish for "pl",
// German for "de", English for any other language), and the money display of cost amounts: the minor
// units with the currency's digits, ',' as the separator in Polish and German, no grouping, and the code
// after the number. A key missing from the table is a programming error: TextArgumentError "Costs
// localization".
//
//   talvaris::costs::CostsStrings::of(context).text("summaryEmpty");          // "No recorded active costs."
//   talvaris::costs::CostsStrings("pl").bigMoney(kit::BigInteger(123456), "PLN");   // "1234,56 PLN"
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kit/money/big_integer.h"
#include "src/core/text_table.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::costs {

class CostsStrings {
 public:
  explicit CostsStrings(std::string languageCode) : language_(std::move(languageCode)) {}
  // The language of the nearest localisation scope.
  static CostsStrings of(kit::ui::BuildContext& context);

  const std::string& language() const { return language_; }
  std::string_view text(std::string_view key) const;
  // The amount in minor units of `currency` (kit::FormatError "Invalid cost currency" for a malformed one).
  std::string bigMoney(const kit::BigInteger& amountMinor, std::string_view currency) const;
  std::string bigMoney(std::int64_t amountMinor, std::string_view currency) const {
    return bigMoney(kit::BigInteger(amountMinor), currency);
  }

 private:
  std::string language_;
};

// The rows, sorted by key (for the table's own tests).
std::span<const TextTableEntry> costsTextTable();

}  // namespace talvaris::costs
