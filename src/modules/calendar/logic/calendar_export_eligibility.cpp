// The export eligibility of calendar entries.
#include "src/modules/calendar/logic/calendar_export_eligibility.h"

#include <algorithm>
#include <array>

namespace talvaris::calendar {

// Decides whether an entry may be exported by joining its own flag with a fixed list of sources, a
// check of its id and the window's scope and dates. Source keys are compared exactly, so case and
// spaces matter.
bool isExportableCalendarSource(std::string_view sourceKey) {
  static constexpr std::array<std::string_view, 5> exporting = {
      "projects", "workforce", "machine_service_work_orders", "maintenance", "service_requests"};
  return std::find(exporting.begin(), exporting.end(), sourceKey) != exporting.end();
}

bool isExportableCalendarEntryId(std::string_view entryId) {
  // The empty test is needed because all_of is true for an empty range. An id of 200 characters
  // passes and one of 201 does not.
  if (entryId.empty() || entryId.size() > 200) return false;
  return std::all_of(entryId.begin(), entryId.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == ':' || c == '/' || c == '-';
  });
}

bool calendarEntryExportable(const CalendarWindow& window, const CalendarDayEntry& entry) {
  return entry.exportable && isExportableCalendarSource(entry.sourceKey) &&
         isExportableCalendarEntryId(entry.entryId) &&
         scopeRecordHolds(window.scope, entry.organizationId.view()) && window.contains(entry.day);
}

}  // namespace talvaris::calendar
