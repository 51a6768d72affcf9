// CalendarDayEntry: one dated entry a calendar source gives for one day; the source's presentation reads
// `presentationKey` and its opener `targetId`. The texts are shared (kit::SharedText), the organization a
// TypedSharedId: a source that repeats one (the organization, a record's title on each of its days) or
// takes it from its reply copies a count, not the text.
//
//   CalendarDayEntry entry{.sourceKey = "projects", .entryId = "d-1", .organizationId = organization};
#pragma once

#include <string>

#include "kit/json/shared_text.h"
#include "kit/time/date_time.h"
#include "src/core/ids.h"

namespace talvaris::calendar {

struct CalendarDayEntry {
  kit::SharedText sourceKey;
  kit::SharedText entryId;  // non-empty and unique within one source's answer for one window
  OrganizationSharedId organizationId;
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
