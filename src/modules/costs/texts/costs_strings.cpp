// The costs text table and money display.
#include "src/modules/costs/texts/costs_strings.h"

#include "src/l10n/app_localizations.h"
#include "src/modules/costs/model/cost_values.h"

namespace talvaris::costs {
#define TALVARIS_TEXT_TABLE costsTextTable
#define TALVARIS_TEXT_TABLE_ROWS "src/modules/costs/texts/costs_texts.inc"
#include "src/core/text_table_definition.inc"

CostsStrings CostsStrings::of(kit::ui::BuildContext& context) {
  return CostsStrings(std::string(AppLocalizations::of(context).localeName()));
}

std::string_view CostsStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(costsTextTable(), key);
  if (entry == nullptr) throwMissingTextKey("Costs localization", key);
  return entry->forLanguage(language_);
}

std::string CostsStrings::bigMoney(const kit::BigInteger& amountMinor, std::string_view currency) const {
  const int digits = costCurrencyDigits(currency);
  std::string magnitude = amountMinor.abs().toString();
  std::string number;
  if (digits == 0) {
    number = magnitude;
  } else {
    if (magnitude.size() <= static_cast<std::size_t>(digits))
      magnitude.insert(0, static_cast<std::size_t>(digits) + 1 - magnitude.size(), '0');
    const std::size_t point = magnitude.size() - static_cast<std::size_t>(digits);
    const char separator = language_ == "pl" || language_ == "de" ? ',' : '.';
    number = magnitude.substr(0, point) + separator + magnitude.substr(point);
  }
  return (amountMinor.isNegative() ? "-" : "") + number + " " + std::string(currency);
}

}  // namespace talvaris::costs
