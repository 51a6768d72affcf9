// CalendarStrings: the calendar's texts in the scope's language, by getter or by key (a card keeps the key
// of its error and shows it through `text`).
//
//   talvaris::CalendarStrings::of(context).text("zoneInvalid");   // "Wpisz pełną nazwę strefy, ..."
#pragma once

#include <span>

#include <string_view>

#include "src/l10n/area_strings.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::calendar {

class CalendarStrings : public AreaStrings {
 public:
  using AreaStrings::AreaStrings;
  static CalendarStrings of(kit::ui::BuildContext& context);

#define TALVARIS_TEXT(name, pl, en, de) std::string_view name() const;
#define TALVARIS_CASE(name, pl, en, de)
#include "src/modules/calendar/texts/calendar_texts.inc"
#undef TALVARIS_CASE
#undef TALVARIS_TEXT

  // The text of a key of the table; an unknown key is shown as it is.
  std::string_view text(std::string_view key) const;
};

// The rows of calendar_texts.inc, sorted by key (for the product's check of every table).
std::span<const TextTableEntry> calendarTextTable();

}  // namespace talvaris::calendar

namespace talvaris {
using calendar::CalendarStrings;
}  // namespace talvaris
