// The GoogleCalendarStrings texts.
#include "src/modules/calendar/texts/google_calendar_strings.h"

#include <cstddef>

namespace talvaris::calendar {

namespace {

// Generates the Google Calendar texts from google_calendar_texts.inc: one expansion fills the
// table, one numbers its rows and one defines the getters. Getters index the table directly and
// key lookups search it, so a row added to the include reaches both without edits here.
constexpr TextTableEntry kGoogleGoogleCalendarTexts[] = {
#define TALVARIS_TEXT(name, pl, en, de) {#name, pl, en, de},
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/calendar/texts/google_calendar_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};
// Checked at compile time, so a row put in out of order stops the build.
static_assert(isSortedByKey(kGoogleGoogleCalendarTexts), "google_calendar_texts.inc stays sorted by name");

enum class GoogleCalendarText : std::size_t {
#define TALVARIS_TEXT(name, pl, en, de) name,
// Table and enum treat case rows alike, which keeps each enumerator's value equal to its row's
// index.
#define TALVARIS_CASE TALVARIS_TEXT
#include "src/modules/calendar/texts/google_calendar_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT
};

constexpr const TextTableEntry& googleCalendarRow(GoogleCalendarText row) {
  return kGoogleGoogleCalendarTexts[static_cast<std::size_t>(row)];
}

}  // namespace

#define TALVARIS_TEXT(name, pl, en, de)                       \
  std::string_view GoogleCalendarStrings::name() const {      \
    return pick(googleCalendarRow(GoogleCalendarText::name)); \
  }
// Expands to nothing, so case rows stay without a getter but can still be found by key.
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/calendar/texts/google_calendar_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

std::string_view GoogleCalendarStrings::text(std::string_view key) const {
  const TextTableEntry* entry = findTextEntry(kGoogleGoogleCalendarTexts, key);
  // An unknown key comes back unchanged as a view, so the caller's string must outlive the result.
  return entry ? pick(*entry) : key;
}

GoogleCalendarStrings GoogleCalendarStrings::of(kit::ui::BuildContext& context) {
  return GoogleCalendarStrings(AppLocalizations::of(context));
}

std::span<const TextTableEntry> googleCalendarTextTable() {
  return kGoogleGoogleCalendarTexts;
}

}  // namespace talvaris::calendar
