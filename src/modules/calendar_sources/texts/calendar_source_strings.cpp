// The calendar sources' text table.
#include "src/modules/calendar_sources/texts/calendar_source_strings.h"

#include "src/l10n/app_localizations.h"

namespace talvaris::calendar_sources {
// Both macros are the input of the definition included below and must be set before it: the
// table's function name and the file with its rows.
#define TALVARIS_TEXT_TABLE calendarSourceTextTable
#define TALVARIS_TEXT_TABLE_ROWS "src/modules/calendar_sources/texts/calendar_sources_texts.inc"
#include "src/core/text_table_definition.inc"

// The language is fixed when the object is made; after a change of locale a new one has to be
// taken from the context.
CalendarSourceStrings CalendarSourceStrings::of(kit::ui::BuildContext& context) {
  return CalendarSourceStrings(std::string(AppLocalizations::of(context).localeName()));
}

std::string_view CalendarSourceStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(calendarSourceTextTable(), key);
  // Throws, so the entry is not null in the next line.
  if (entry == nullptr) throwMissingTextKey("Calendar sources localization", key);
  return entry->forLanguage(language_);
}

std::optional<std::string_view> CalendarSourceStrings::workforceStatus(std::string_view status) const {
  // The status "completed" is looked up as "workforceStatus_completed". Unlike text(), a missing
  // row gives no value instead of an exception, since the status comes from data and not from the
  // code.
  const std::string key = "workforceStatus_" + std::string(status);
  const TextTableEntry* entry = findTextEntry(calendarSourceTextTable(), key);
  if (entry == nullptr) return std::nullopt;
  return entry->forLanguage(language_);
}

}  // namespace talvaris::calendar_sources
