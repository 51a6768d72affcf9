// The projects text tables.
#include "src/modules/projects/texts/projects_strings.h"

#include <string>

#include "src/core/text_table.h"
#include "src/l10n/app_localizations.h"

namespace talvaris::projects {
namespace {

// Looks up interface texts by key, in one table for each area of the projects module. The tables
// are built at compile time from row files, and the checks beside them stop the build when the
// rows are out of order. A lookup finds the row through entryOf, which throws for an unknown key,
// and pick() then chooses the text for the language that the strings object was made with. Status
// and purpose texts take the same path with a key made from the enum's wire value.
constexpr TextTableEntry kProjectsTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/projects/texts/projects_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kProjectsTexts), "projects_texts.inc stays sorted by key");
// Adding or removing a row means changing this number too, so a row lost by accident stops the
// build.
static_assert(std::size(kProjectsTexts) == 121);

constexpr TextTableEntry kCategoryTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/projects/texts/project_category_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kCategoryTexts), "project_category_texts.inc stays sorted by key");

constexpr TextTableEntry kShareTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/projects/texts/project_share_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kShareTexts), "project_share_texts.inc stays sorted by key");

constexpr TextTableEntry kSpecialtyTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/projects/texts/project_specialty_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kSpecialtyTexts), "project_specialty_texts.inc stays sorted by key");

// The reference points into a table with static storage, so it stays valid for the whole run. All
// four areas report a missing key under the same "projects localization" name.
const TextTableEntry& entryOf(std::span<const TextTableEntry> table, std::string_view key) {
  const TextTableEntry* entry = findTextEntry(table, key);
  if (entry == nullptr) throwMissingTextKey("projects localization", key);
  return *entry;
}

}  // namespace

ProjectsStrings ProjectsStrings::of(kit::ui::BuildContext& context) {
  return ProjectsStrings(AppLocalizations::of(context));
}

std::string_view ProjectsStrings::text(std::string_view key) const {
  return pick(entryOf(kProjectsTexts, key));
}

// For onHold the wire value is "on_hold", so the key is "status_on_hold". A new status therefore
// needs its own row, or this throws when the status is first shown.
std::string_view ProjectsStrings::status(ProjectStatus status) const {
  return text("status_" + std::string(wireValue(status)));
}

std::string_view ProjectsStrings::purpose(ProjectPurpose purpose) const {
  return text("purpose_" + std::string(wireValue(purpose)));
}

ProjectCategoryStrings ProjectCategoryStrings::of(kit::ui::BuildContext& context) {
  return ProjectCategoryStrings(AppLocalizations::of(context));
}

std::string_view ProjectCategoryStrings::text(std::string_view key) const {
  return pick(entryOf(kCategoryTexts, key));
}

ProjectSpecialtyStrings ProjectSpecialtyStrings::of(kit::ui::BuildContext& context) {
  return ProjectSpecialtyStrings(AppLocalizations::of(context));
}

std::string_view ProjectSpecialtyStrings::text(std::string_view key) const {
  return pick(entryOf(kSpecialtyTexts, key));
}

ProjectShareStrings ProjectShareStrings::of(kit::ui::BuildContext& context) {
  return ProjectShareStrings(AppLocalizations::of(context));
}

std::string_view ProjectShareStrings::text(std::string_view key) const {
  return pick(entryOf(kShareTexts, key));
}

// The span views the static table without copying it, so callers may keep it.
std::span<const TextTableEntry> projectsTextTable() {
  return kProjectsTexts;
}

std::span<const TextTableEntry> projectCategoryTextTable() {
  return kCategoryTexts;
}

std::span<const TextTableEntry> projectShareTextTable() {
  return kShareTexts;
}

std::span<const TextTableEntry> projectSpecialtyTextTable() {
  return kSpecialtyTexts;
}

}  // namespace talvaris::projects
