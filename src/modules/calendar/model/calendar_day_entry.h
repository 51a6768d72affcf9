// CalendarDayEntry: one dated entry a calendar source gives for one day; the source's presentation reads
// `presentationKey` and its opener `targetId`.
//
//   CalendarDayEntry entry{.sourceKey = "projects", .entryId = "d-1", .organizationId = org, .day = day};
#pragma once

#include <string>

#include "kit/time/date_time.h"

namespace talvaris::calendar {

struct CalendarDayEntry {
  std::string sourceKey;
  std::string entryId;  // non-empty and unique within one source's answer for one window
  std::string organizationId;
  std::string title;
  std::string detail;
  std::string presentationKey;
  std::string targetId;
  kit::DateTime day;
  // Export actions are offered only when set (whole-day dates).
  bool exportable = false;

  friend bool operator==(const CalendarDayEntry&, const CalendarDayEntry&) = default;
};

}  // namespace talvaris::calendar

namespace talvaris {
using calendar::CalendarDayEntry;
}  // namespace talvaris
