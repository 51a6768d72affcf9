// GoogleCalendarStrings: the Google Calendar extension's texts in the scope's language.
//
//   talvaris::calendar::GoogleCalendarStrings::of(context).connected();   // "Konto połączone"
#pragma once

#include <span>

#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::calendar {

class GoogleCalendarStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static GoogleCalendarStrings of(kit::ui::BuildContext& context);

#define TALVARIS_TEXT(name, pl, en, de) std::string_view name() const;
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/calendar/texts/google_calendar_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

  // The text of a key of the table; an unknown key is shown as it is.
  std::string_view text(std::string_view key) const;
};

// The rows of google_calendar_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> googleCalendarTextTable();

}  // namespace talvaris::calendar
