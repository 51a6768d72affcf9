// The due-date calendar sources.
#include "src/modules/calendar_sources/logic/due_calendar_source.h"

#include "kit/core/errors.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/calendar/model/calendar_capabilities.h"
#include "src/modules/calendar/model/calendar_module_definition.h"
#include "src/modules/devices/logic/device_capabilities.h"
#include "src/modules/maintenance/model/maintenance_capabilities.h"
#include "src/modules/service_requests/logic/service_requests_definitions.h"
#include "src/modules/service_requests/model/service_request_capabilities.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/scoped_module_load.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::calendar_sources {
namespace {

// Lists due dates in three stages: a permission check, the read, and the same permission check
// again. dueCalendarAllowed starts with tests on the captured scope, then awaits the rights and
// the module decisions, and requires the scope to be current after each await, because an answer
// may arrive after the scope has changed. A refusal before the read gives an empty list; one after
// it throws, so rows read under lost rights are not handed out.
kit::Future<bool> dueCalendarAllowed(CalendarReader reader, DueCalendarSourceConfig config,
                                     ScopeRecord scope) {
  reader.requireCurrent(scope);
  if (!scope.snapshot.fingerprint) co_return false;
  const std::optional<MembershipRole> role = scope.snapshot.fingerprint->membershipRole;
  if (!isOrganizationWorkspaceActor(role)) co_return false;
  const CapabilityRights rights = co_await reader.rights(scope);
  reader.requireCurrent(scope);
  if (!dueCalendarCanView(config, rights)) co_return false;
  // The cast gives both elements one pointer type, which the braced list needs.
  for (const ModuleKey* module : {&calendarModuleKey(), static_cast<const ModuleKey*>(&config.module)}) {
    const ModuleAccessDecision access = co_await reader.moduleAccess(*module);
    reader.requireCurrent(scope);
    if (!access.isAllowed()) co_return false;
  }
  co_return true;
}

}  // namespace

DueCalendarSourceConfig maintenanceDueSource() {
  return DueCalendarSourceConfig{
      .module = module_keys::maintenance(),
      .capabilities = {std::string(maintenance::kViewCapability), std::string(devices::kViewCapability)},
      .view = kMaintenanceDueView};
}

DueCalendarSourceConfig serviceRequestDueSource() {
  return DueCalendarSourceConfig{.module = service_requests::serviceRequestsModuleKey(),
                                 .capabilities = {std::string(service_requests::kViewCapability)},
                                 .view = kServiceRequestDueView};
}

bool dueCalendarCanView(const DueCalendarSourceConfig& config, const CapabilityRights& rights) {
  if (!rights.canPerform(calendar::kViewCapability)) return false;
  for (const std::string& capability : config.capabilities) {
    if (!rights.canPerform(capability)) return false;
  }
  return true;
}

kit::Future<std::vector<CalendarDayEntry>> DueCalendarSource::list(const CalendarWindow& window) {
  // Copied ahead of the first co_await, since window is a reference and neither it nor this source
  // has to outlive the suspended listing.
  const CalendarReader reader = reader_;
  const DueCalendarSourceConfig config = config_;
  const CalendarWindow range = window;
  if (!isValidCalendarDateRange(range.from, range.until))
    throw kit::FormatError("Invalid due calendar range");
  const bool permitted = co_await dueCalendarAllowed(reader, config, range.scope);
  if (!permitted) co_return std::vector<CalendarDayEntry>{};
  std::vector<CalendarDayEntry> entries;
  std::exception_ptr failure;
  try {
    entries = co_await readDueCalendarRows(reader.read(backendClientProvider), config.view, range,
                                           scopeOrganization(range.scope));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    const DueCalendarReadFailure kind = dueCalendarReadFailure(failure);
    // Failed row checks leave here as well as unanswered reads, both without the scope check that
    // follows for refusals.
    if (kind == DueCalendarReadFailure::notAnswered) std::rethrow_exception(failure);
    // A stale scope outranks whatever the backend said.
    reader.requireCurrent(range.scope);
    if (kind != DueCalendarReadFailure::viewMissing) std::rethrow_exception(failure);
    throw calendar::CalendarSourceNotInstalled();
  }
  // Rights, modules and scope may have changed while the read was under way. If devices.view was
  // withdrawn meanwhile, the maintenance rows are dropped and the listing fails.
  const bool stillPermitted = co_await dueCalendarAllowed(reader, config, range.scope);
  if (!stillPermitted) throw kit::StateError("Calendar source unavailable");
  co_return entries;
}

}  // namespace talvaris::calendar_sources
