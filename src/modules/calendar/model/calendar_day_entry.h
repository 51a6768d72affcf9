// CalendarDayEntry: one dated entry a calendar source gives for one day; the source's presentation reads
// `presentationKey` and its opener `targetId`. The texts are shared: a source that repeats one (the
// organization, a record's title on each of its days) copies a count, not the text.
//
//   CalendarDayEntry entry{.sourceKey = "projects", .entryId = "d-1", .organizationId = org, .day = day};
#pragma once

#include <string>

#include "kit/text/shared_text.h"

#include "kit/time/date_time.h"

namespace talvaris::calendar {

struct CalendarDayEntry {
  kit::SharedText sourceKey;
  kit::SharedText entryId;  // non-empty and unique within one source's answer for one window
  kit::SharedText organizationId;
  kit::SharedText title;
  kit::SharedText detail;
  kit::SharedText presentationKey;
  kit::SharedText targetId;
  kit::DateTime day;
  // Export actions are offered only when set (whole-day dates).
  bool exportable = false;

  friend bool operator==(const CalendarDayEntry&, const CalendarDayEntry&) = default;
};

}  // namespace talvaris::calendar

namespace talvaris {
using calendar::CalendarDayEntry;
}  // namespace talvaris
