// The due dates the calendar reads straight from two backend views, one request per window: the
// maintenance dates of devices (calendar_maintenance_dates_v1) and the due dates of service requests
// (calendar_service_request_dates_v1). Rows of the window's organization whose day lies in [from, until),
// by day and id, at most 500: one row more fails the whole read. Each row becomes one whole-day entry of
// its source, opened by its device (maintenance) or by itself (service requests).
//
//   auto entries = co_await readDueCalendarRows(client, kMaintenanceDueView, window, organizationId);
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/modules/calendar/model/calendar_dates.h"
#include "src/modules/calendar/model/calendar_day_entry.h"

namespace kit::backend {
class Client;
}

namespace talvaris::calendar_sources {

inline constexpr std::size_t kDueCalendarRowLimit = 500;

struct DueCalendarView {
  const char* sourceKey;     // the entries' source key
  const char* view;          // the backend view
  const char* columns;       // selected
  const char* targetColumn;  // the entry's target id
};

inline constexpr DueCalendarView kMaintenanceDueView{"maintenance", "calendar_maintenance_dates_v1",
                                                     "id,device_id,title,day,organization_id", "device_id"};
inline constexpr DueCalendarView kServiceRequestDueView{
    "service_requests", "calendar_service_request_dates_v1", "id,organization_id,title,day", "id"};

// The rows as entries, in order. kit::FormatError "Due calendar range too dense" for more than 500 rows,
// "Invalid due calendar value" for a blank id, title, day or target, "Invalid due calendar projection"
// for a row of another organization or a day that is not a plain "YYYY-MM-DD" calendar date. Backend
// failures pass unchanged.
std::vector<CalendarDayEntry> dueCalendarEntries(const kit::Json& rows, const DueCalendarView& view,
                                                 const OrganizationId& organizationId);
kit::Future<std::vector<CalendarDayEntry>> readDueCalendarRows(std::shared_ptr<kit::backend::Client> client,
                                                               DueCalendarView view, CalendarWindow window,
                                                               OrganizationId organizationId);

// How a read of due rows failed: not answered by the backend, a backend refusal saying the view is not
// there (PGRST205), or another backend refusal.
enum class DueCalendarReadFailure { notAnswered, viewMissing, refused };
DueCalendarReadFailure dueCalendarReadFailure(const std::exception_ptr& error);

}  // namespace talvaris::calendar_sources
