// The member's Google Calendar status per calendar scope: read from the connection for the scope's
// organization while the scope is the live one and the role is owner or member, else the failure
// "GOOGLE_CALENDAR_ACCESS_DENIED" without a call. A change of access reads it again.
//
//   const auto& status = ref.watch(talvaris::calendar::googleCalendarStatusProvider(scope));
#pragma once

#include "kit/state/async_provider.h"
#include "src/modules/calendar/data/google_calendar_connection.h"
#include "src/modules/calendar/model/calendar_dates.h"

namespace talvaris::calendar {

extern const kit::FutureProvider<GoogleCalendarStatus>::Family<ScopeRecord, ScopeRecordHash>
    googleCalendarStatusProvider;

// The status allows an export: read without error and not reloading, available and connected.
bool googleCalendarStatusAllowsExport(const kit::AsyncValue<GoogleCalendarStatus>& status);

}  // namespace talvaris::calendar
