// The workforce cost text table.
#include "src/modules/workforce_costs/texts/workforce_cost_strings.h"

#include "src/l10n/app_localizations.h"

namespace talvaris::workforce_costs {
// Looks up the module's texts by key and language in a table that the shared definition file
// generates from these two macros, which must therefore be defined before it is included.
#define TALVARIS_TEXT_TABLE workforceCostTextTable
#define TALVARIS_TEXT_TABLE_ROWS "src/modules/workforce_costs/texts/workforce_costs_texts.inc"
#include "src/core/text_table_definition.inc"

// The language is read once; the returned object does not follow a later change of locale.
WorkforceCostStrings WorkforceCostStrings::of(kit::ui::BuildContext& context) {
  return WorkforceCostStrings(std::string(AppLocalizations::of(context).localeName()));
}

std::string_view WorkforceCostStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(workforceCostTextTable(), key);
  if (entry == nullptr) throwMissingTextKey("Workforce costing localization", key);
  return entry->forLanguage(language_);
}

std::string_view WorkforceCostStrings::basisText(AmountBasis basis) const {
  // There is no default case, so a compiler can warn about an unhandled enumerator; leaving the
  // switch ends in the unspecified text.
  switch (basis) {
    case AmountBasis::net:
      return text("basisNet");
    case AmountBasis::gross:
      return text("basisGross");
    case AmountBasis::notApplicable:
      return text("basisNotApplicable");
    case AmountBasis::unspecified:
      break;
  }
  return text("basisUnspecified");
}

std::string workforceCostText(kit::ui::BuildContext& context, std::string_view key) {
  // Copied into a string of its own, as the strings object is a temporary.
  return std::string(WorkforceCostStrings::of(context).text(key));
}

}  // namespace talvaris::workforce_costs
