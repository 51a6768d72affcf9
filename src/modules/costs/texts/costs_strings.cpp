// The costs text table.
#include "src/modules/costs/texts/costs_strings.h"

#include "src/l10n/app_localizations.h"

namespace talvaris::costs {
// Both macros are read by the included definition, so they have to be set before it.
#define TALVARIS_TEXT_TABLE costsTextTable
#define TALVARIS_TEXT_TABLE_ROWS "src/modules/costs/texts/costs_texts.inc"
#include "src/core/text_table_definition.inc"

CostsStrings CostsStrings::of(kit::ui::BuildContext& context) {
  return CostsStrings(std::string(AppLocalizations::of(context).localeName()));
}

std::string_view CostsStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(costsTextTable(), key);
  // The line below dereferences entry, so this call must not return. "Costs localization" names
  // the table in the error.
  if (entry == nullptr) throwMissingTextKey("Costs localization", key);
  return entry->forLanguage(language_);
}

}  // namespace talvaris::costs
