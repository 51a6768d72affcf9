// The project parts text table.
#include "src/modules/project_parts/texts/project_part_strings.h"

#include "src/l10n/app_localizations.h"

namespace talvaris::project_parts {
// Looks up a text by key in the module's table and returns the column of the chosen language. Both
// macros must be defined before the include below, which builds the table from them.
#define TALVARIS_TEXT_TABLE projectPartTextTable
#define TALVARIS_TEXT_TABLE_ROWS "src/modules/project_parts/texts/project_part_texts.inc"
#include "src/core/text_table_definition.inc"

ProjectPartStrings ProjectPartStrings::of(kit::ui::BuildContext& context) {
  return ProjectPartStrings(std::string(AppLocalizations::of(context).localeName()));
}

std::string_view ProjectPartStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(projectPartTextTable(), key);
  // An unknown key ends here with an exception, so the entry read below exists.
  if (entry == nullptr) throwMissingTextKey("Project parts localization", key);
  return entry->forLanguage(language_);
}

std::string partText(kit::ui::BuildContext& context, std::string_view key) {
  return std::string(ProjectPartStrings::of(context).text(key));
}

}  // namespace talvaris::project_parts
