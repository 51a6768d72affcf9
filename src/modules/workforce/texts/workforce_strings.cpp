// The workforce text tables.
#include "src/modules/workforce/texts/workforce_strings.h"

#include "src/core/text_table.h"
#include "src/l10n/app_localizations.h"
#include "src/l10n/localization_scope.h"
#include "src/organizations/people/texts/organization_people_strings.h"

namespace talvaris::workforce {
namespace {

// Resolves workforce texts from two compile-time tables whose rows come from include files. A
// language tag is reduced to a column number when a strings object is made; each lookup then finds
// the row by key and reads that column. The object holds nothing but the column, so it is cheap to
// create for each use.
constexpr TextTableEntry kJourneyTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/workforce/texts/worker_journey_texts.inc"
#include "src/core/text_table_rows.inc"
};
// A row added out of order stops the build here instead of disturbing lookups at run time.
static_assert(isSortedByKey(kJourneyTexts), "worker_journey_texts.inc stays sorted by key");

constexpr TextTableEntry kOperationsTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/workforce/texts/workforce_operations_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kOperationsTexts), "workforce_operations_texts.inc stays sorted by key");

// A scope without a language gives an empty tag, which ends in the English column.
int columnOf(kit::ui::BuildContext& context) {
  return workforceTextColumn(scopeLanguageCode(context).value_or(""));
}

// The reverse of workforceTextColumn; the two must change together.
const char* languageOfColumn(int column) {
  return column == 0 ? "pl" : column == 2 ? "de" : "en";
}

}  // namespace

int workforceTextColumn(std::string_view languageTag) {
  const std::string language = canonicalLanguageCode(languageTag);
  if (language == "pl") return 0;
  if (language == "de") return 2;
  return 1;
}

WorkerJourneyStrings WorkerJourneyStrings::of(kit::ui::BuildContext& context) {
  return WorkerJourneyStrings(columnOf(context));
}

std::string_view WorkerJourneyStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kJourneyTexts, key);
  if (entry == nullptr) throwMissingTextKey("workforce localization", key);
  return entry->inColumn(column_);
}

std::string WorkerJourneyStrings::invitationStatus(std::string_view state) const {
  // An unknown state such as "draft" becomes "pending" before the label is looked up.
  const std::string_view known =
      state == "accepted" || state == "revoked" || state == "expired" ? state : "pending";
  // The label comes from the people texts, loaded for this object's column so that both halves
  // share a language: column 2 gives "de" and "Einladung (Abgelaufen)" for "expired".
  const OrganizationPeopleStrings people(*lookupAppLocalizations(languageOfColumn(column_)));
  return fillPlaceholder(text("invitationStatus"), "status", people.invitationStatusLabel(known));
}

std::string WorkerJourneyStrings::employment(const std::optional<std::string>& form) const {
  if (!form) return std::string(text("other"));
  if (const TextTableEntry* entry = findTextEntry(kJourneyTexts, *form))
    return std::string(entry->inColumn(column_));
  return *form;
}

WorkforceOperationsStrings WorkforceOperationsStrings::of(kit::ui::BuildContext& context) {
  return WorkforceOperationsStrings(columnOf(context));
}

std::string_view WorkforceOperationsStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kOperationsTexts, key);
  // The result is dereferenced at once, so the table must keep its "unavailable" row. The English
  // text is taken whatever the column.
  if (entry == nullptr) return findTextEntry(kOperationsTexts, "unavailable")->en;
  const std::string_view chosen = entry->inColumn(column_);
  // An empty translation also falls back to English; the journey table returns its cell as it is.
  return chosen.empty() ? entry->en : chosen;
}

std::span<const TextTableEntry> workerJourneyTextTable() {
  return kJourneyTexts;
}

std::span<const TextTableEntry> workforceOperationsTextTable() {
  return kOperationsTexts;
}

}  // namespace talvaris::workforce
