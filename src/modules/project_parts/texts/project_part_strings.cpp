// The project parts text table.
#include "src/modules/project_parts/texts/project_part_strings.h"

#include "src/l10n/app_localizations.h"

namespace talvaris::project_parts {
namespace {

constexpr TextTableEntry kProjectPartTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/project_parts/texts/project_part_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kProjectPartTexts), "project_part_texts.inc stays sorted by key");

}  // namespace

std::span<const TextTableEntry> projectPartTextTable() {
  return kProjectPartTexts;
}

ProjectPartStrings ProjectPartStrings::of(kit::ui::BuildContext& context) {
  return ProjectPartStrings(std::string(AppLocalizations::of(context).localeName()));
}

std::string_view ProjectPartStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kProjectPartTexts, key);
  if (entry == nullptr) throwMissingTextKey("Project parts localization", key);
  return entry->forLanguage(language_);
}

std::string partText(kit::ui::BuildContext& context, std::string_view key) {
  return std::string(ProjectPartStrings::of(context).text(key));
}

}  // namespace talvaris::project_parts
