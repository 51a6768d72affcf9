// The CalendarStrings texts.
#include "src/modules/calendar/texts/calendar_strings.h"

#include <cstddef>

namespace talvaris::calendar {

namespace {

// Expands calendar_texts.inc three times, into a table of rows, an enum of row positions and the
// getters. A getter finds its row by enum position, while `text` searches the same table by key;
// both then pick the language.
constexpr TextTableEntry kCalendarTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/calendar/texts/calendar_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
static_assert(isSortedByKey(kCalendarTexts), "calendar_texts.inc stays sorted by name");

enum class CalendarText : std::size_t {
#define TALVARIS_TEXT(name, pl, en, de) name,
// Case rows must count here as they do in the table, or every later position would point at the
// wrong row.
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/calendar/texts/calendar_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

constexpr const TextTableEntry& calendarRow(CalendarText row) {
  return kCalendarTexts[static_cast<std::size_t>(row)];
}

}  // namespace

#define TALVARIS_TEXT(name, pl, en, de)            \
  std::string_view CalendarStrings::name() const { \
    return pick(calendarRow(CalendarText::name));  \
  }
// Case rows get no getter, matching the header; they are reached by key through `text`.
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/calendar/texts/calendar_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

std::string_view CalendarStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kCalendarTexts, key);
  // For an unknown key the result views the caller's own characters, so it lives only as long as
  // they do.
  return entry ? pick(*entry) : key;
}

CalendarStrings CalendarStrings::of(kit::ui::BuildContext& context) {
  return CalendarStrings(AppLocalizations::of(context));
}

std::span<const TextTableEntry> calendarTextTable() {
  return kCalendarTexts;
}

}  // namespace talvaris::calendar
