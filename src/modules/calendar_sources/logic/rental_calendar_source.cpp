// The rentals' calendar source.
#include "src/modules/calendar_sources/logic/rental_calendar_source.h"

#include <optional>

#include "kit/core/errors.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/calendar/model/calendar_capabilities.h"
#include "src/modules/calendar/model/calendar_module_definition.h"
#include "src/modules/calendar_sources/data/rental_calendar_schedule.h"
#include "src/modules/calendar_sources/logic/rental_calendar_projection.h"
#include "src/modules/rentals/model/rentals_definition.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/scoped_module_load.h"

namespace talvaris::calendar_sources {
namespace {

// Both modules allowed, then "calendar.view" and "rentals.view"; the scope checked after every await.
kit::Future<bool> rentalCalendarAllowed(CalendarReader reader, ScopeRecord scope) {
  // The modules are asked in turn and the first refusal ends the check, so with the calendar
  // module closed neither the rentals module nor the rights are asked for.
  for (const ModuleKey* module : {&calendarModuleKey(), &rentals::rentalsModuleKey()}) {
    const ModuleAccessDecision access = co_await reader.moduleAccess(*module);
    reader.requireCurrent(scope);
    if (!access.isAllowed()) co_return false;
  }
  const CapabilityRights rights = co_await reader.rights(scope);
  reader.requireCurrent(scope);
  co_return rights.canPerform(calendar::kViewCapability) &&
      rights.canPerform(rentals::kRentalsViewCapability);
}

}  // namespace

kit::Future<std::vector<CalendarDayEntry>> RentalCalendarSource::list(const CalendarWindow& window) {
  // Once the first co_await suspends, neither `this` nor the caller's window is touched again: the
  // coroutine works on these two copies, so a temporary window may be gone by then.
  const CalendarReader reader = reader_;
  const CalendarWindow range = window;
  reader.requireCurrent(range.scope);
  // Without a fingerprint the answer is an empty list even for an invalid range, because this test
  // comes before the range check.
  if (!range.scope.snapshot.fingerprint) co_return std::vector<CalendarDayEntry>{};
  // Checked before the first await, so a refused window costs neither a rights lookup nor a
  // backend call.
  if (!isValidCalendarDateRange(range.from, range.until)) throw kit::FormatError("Invalid calendar range");
  const bool permitted = co_await rentalCalendarAllowed(reader, range.scope);
  if (!permitted) co_return std::vector<CalendarDayEntry>{};
  const OrganizationId organizationId = scopeOrganization(range.scope);
  const kit::Json reply = co_await fetchRentalCalendarSchedule(reader.read(backendClientProvider),
                                                               organizationId, range.from, range.until);
  reader.requireCurrent(range.scope);
  // Rights lost during the call count as a changed context.
  const bool stillPermitted = co_await rentalCalendarAllowed(reader, range.scope);
  // The same refusal that gave an empty list before the call is an error here, and the reply is
  // dropped without being projected. An empty list would look like a period without rentals.
  if (!stillPermitted) throw StaleActiveOrganizationContextException();
  co_return projectRentalCalendar(reply, range, organizationId);
}

}  // namespace talvaris::calendar_sources
