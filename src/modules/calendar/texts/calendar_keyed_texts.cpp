// The CalendarTexts rows and lookups.
#include "src/modules/calendar/texts/calendar_keyed_texts.h"

namespace talvaris {

namespace {

constexpr TextTableEntry kCalendarTextsRows[] = {
#define TALVARIS_TEXT_ROWS "src/modules/calendar/texts/calendar_keyed_texts.inc"
#include "src/core/text_table_rows.inc"
};
static_assert(isSortedByKey(kCalendarTextsRows), "calendar_keyed_texts.inc stays sorted by key");

const KeyedStrings::Table kCalendarTextsTable{.rows = kCalendarTextsRows, .name = "CalendarTexts"};

}  // namespace

CalendarTexts::CalendarTexts(std::string languageCode)
    : KeyedStrings(std::move(languageCode), kCalendarTextsTable) {}

CalendarTexts CalendarTexts::of(kit::ui::BuildContext& context) {
  return CalendarTexts(languageOf(context));
}

CalendarTexts CalendarTexts::ofScope(kit::ui::BuildContext& context) {
  return CalendarTexts(scopeLanguageOf(context, "CalendarTexts::ofScope"));
}

bool CalendarTexts::hasKey(std::string_view key) {
  return CalendarTexts("en").contains(key);
}

std::span<const TextTableEntry> calendarKeyedTextTable() {
  return kCalendarTextsRows;
}

}  // namespace talvaris
