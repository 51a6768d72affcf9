// CalendarSourceStrings: the texts the product's calendar sources add to the calendar, in Polish, English
// and German (Polish for "pl", German for "de", English for any other language): the labels of the due-date
// sources and the workforce assignment statuses. A key missing from the table is a programming error
// (TextArgumentError "Calendar sources localization"); a status the table lacks has no label.
//
//   CalendarSourceStrings::of(context).workforceStatus("completed");   // "Zakończono" in Polish
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "src/core/text_table.h"

namespace kit::ui {
class BuildContext;
}  // namespace kit::ui

namespace talvaris::calendar_sources {

class CalendarSourceStrings {
 public:
  explicit CalendarSourceStrings(std::string languageCode) : language_(std::move(languageCode)) {}
  static CalendarSourceStrings of(kit::ui::BuildContext& context);

  std::string_view text(std::string_view key) const;
  std::optional<std::string_view> workforceStatus(std::string_view status) const;

 private:
  std::string language_;
};

// The rows, sorted by key (for the table's own tests).
std::span<const TextTableEntry> calendarSourceTextTable();

}  // namespace talvaris::calendar_sources
