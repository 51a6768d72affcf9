// The calendar module's shared values.
#include "src/modules/calendar/calendar_scope.h"

#include "src/identity/session_state_providers.h"

namespace talvaris {

// Supplies the module key and the scope that ties calendar work to one session and organization:
// the provider builds it from the live auth epoch and snapshot, and the hash lets it serve as a
// key. Access defaults to false, and the return buffer starts with nothing pending.
const ModuleKey& calendarModuleKey() {
  static const ModuleKey key("calendar");
  return key;
}

std::size_t CalendarScopeHash::operator()(const CalendarScope& scope) const {
  // A snapshot may lack a fingerprint; an empty id then takes its place, so an absent value is not
  // dereferenced.
  const std::string organization =
      scope.snapshot.fingerprint ? scope.snapshot.fingerprint->organizationId.value() : std::string();
  return kit::hashValues(scope.authEpoch, scope.snapshot.epoch, organization);
}

const kit::Provider<CalendarScope> googleCalendarScopeProvider =
    kit::Provider<CalendarScope>([](kit::Ref& ref) {
      return CalendarScope{.authEpoch = ref.watch(sessionAuthEpochProvider),
                           .snapshot = ref.watch(activeOrganizationContextSnapshotProvider)};
    }).named("googleCalendarScopeProvider");

const kit::Provider<bool> googleCalendarAccessProvider =
    kit::Provider<bool>([](kit::Ref&) { return false; }).named("googleCalendarAccessProvider");

const kit::Provider<std::shared_ptr<GoogleCalendarReturnBuffer>> googleCalendarWorkspaceReturn =
    kit::Provider<std::shared_ptr<GoogleCalendarReturnBuffer>>([](kit::Ref&) {
      return std::make_shared<GoogleCalendarReturnBuffer>();
    }).named("googleCalendarWorkspaceReturn");

}  // namespace talvaris
