// The calendar's contract with the modules that contribute to it: calendar dates and windows, the entry
// record, the week contribution (a header line and the content of every day card) and the entry actions.
//
//   const talvaris::CalendarWindow window{from, talvaris::calendarShiftDays(from, 7), scope};
//   if (!talvaris::isValidCalendarDateRange(window.from, window.until)) return;
//   for (const auto& c : ref.watch(talvaris::calendarWeekContributionsProvider))
//   header.push_back(c.headerBuilder(context, window));
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/state/provider.h"
#include "kit/time/date_time.h"
#include "src/modules/calendar/calendar_scope.h"

namespace kit::ui {
class BuildContext;
class Widget;
}  // namespace kit::ui

namespace talvaris {

// The days from 1970-01-01 to the date of `date`'s own fields (UTC or local, as it is read).
std::int64_t calendarDateOrdinal(const kit::DateTime& date);
// Midnight with no seconds or fractions, in the value's own reading.
bool isCalendarDate(const kit::DateTime& date);
// Both calendar dates, `from` before `until`, at most 31 days apart.
bool isValidCalendarDateRange(const kit::DateTime& from, const kit::DateTime& until);
// Local midnight of the date's fields shifted by whole days (never by 24-hour steps).
kit::DateTime calendarShiftDays(const kit::DateTime& date, int days);
// The snapshot and the auth epoch are still the live ones.
bool calendarScopeIsCurrent(const kit::Ref& ref, const CalendarScope& scope);

// The dates a calendar view shows, [from, until), and the scope it was built in.
struct CalendarWindow {
  kit::DateTime from;
  kit::DateTime until;
  CalendarScope scope;

  friend bool operator==(const CalendarWindow&, const CalendarWindow&) = default;
};

struct CalendarWindowHash {
  std::size_t operator()(const CalendarWindow& window) const;
};

// One entry on one day.
struct CalendarDayEntry {
  std::string sourceKey;
  std::string entryId;
  std::string organizationId;
  std::string title;
  std::string detail;
  std::string presentationKey;
  std::string targetId;
  kit::DateTime day;
  // Export actions are offered only when set.
  bool exportable = false;

  friend bool operator==(const CalendarDayEntry&, const CalendarDayEntry&) = default;
};

using CalendarWidget = std::shared_ptr<const kit::ui::Widget>;

// An addition to the header and to every day card of the calendar.
struct CalendarWeekContribution {
  std::string key;
  std::function<CalendarWidget(kit::ui::BuildContext&, const CalendarWindow&)> headerBuilder{};
  // Replaces `child` (the calendar's own content of that day).
  std::function<CalendarWidget(kit::ui::BuildContext&, const CalendarWindow&, const kit::DateTime& day,
                               CalendarWidget child)>
      dayBuilder{};
};

// One action of an entry (export to an outside calendar, ...); nothing when it does not apply.
using CalendarEntryActionBuilder =
    std::function<CalendarWidget(kit::ui::BuildContext&, const CalendarWindow&, const CalendarDayEntry&)>;

// Throws kit::StateError "Invalid calendar week contributions" for a blank or repeated key.
void requireUniqueCalendarWeekContributions(const std::vector<CalendarWeekContribution>& contributions);

// Empty until the composition root binds them.
extern const kit::Provider<std::vector<CalendarWeekContribution>> calendarWeekContributionsProvider;
extern const kit::Provider<std::vector<CalendarEntryActionBuilder>> calendarEntryActionBuildersProvider;

}  // namespace talvaris
