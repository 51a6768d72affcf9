// The calendar sources' text table.
#include "src/modules/calendar_sources/texts/calendar_source_strings.h"

#include "src/l10n/app_localizations.h"

namespace talvaris::calendar_sources {
namespace {

constexpr TextTableEntry kCalendarSourceTexts[] = {
#define TALVARIS_TEXT_ROWS "src/modules/calendar_sources/texts/calendar_sources_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kCalendarSourceTexts), "calendar_sources_texts.inc stays sorted by key");

}  // namespace

std::span<const TextTableEntry> calendarSourceTextTable() {
  return kCalendarSourceTexts;
}

CalendarSourceStrings CalendarSourceStrings::of(kit::ui::BuildContext& context) {
  return CalendarSourceStrings(std::string(AppLocalizations::of(context).localeName()));
}

std::string_view CalendarSourceStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kCalendarSourceTexts, key);
  if (entry == nullptr) throwMissingTextKey("Calendar sources localization", key);
  return entry->forLanguage(language_);
}

std::optional<std::string_view> CalendarSourceStrings::workforceStatus(std::string_view status) const {
  const std::string key = "workforceStatus_" + std::string(status);
  const TextTableEntry* entry = findTextEntry(kCalendarSourceTexts, key);
  if (entry == nullptr) return std::nullopt;
  return entry->forLanguage(language_);
}

}  // namespace talvaris::calendar_sources
