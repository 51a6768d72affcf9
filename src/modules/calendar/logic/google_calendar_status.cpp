// The Google Calendar status per scope.
#include "src/modules/calendar/logic/google_calendar_status.h"

#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/organizations/organization_member_capability_catalog.h"

namespace talvaris::calendar {

// Reads the member's Google Calendar status for one scope and decides whether that status permits
// an export. A request outside the live scope or from another role becomes a failed future, so
// watchers meet a refusal in the same form as a failed read.
const kit::FutureProvider<GoogleCalendarStatus>::Family<ScopeRecord, ScopeRecordHash>
    googleCalendarStatusProvider =
        kit::FutureProvider<GoogleCalendarStatus>::family<ScopeRecord, ScopeRecordHash>(
            [](kit::Ref& ref, const ScopeRecord& scope) -> kit::Future<GoogleCalendarStatus> {
              const OrganizationId* organizationId = scope.organization();
              // The null test comes first because the status call below dereferences
              // organizationId.
              if (!organizationId || !isOrganizationWorkspaceActor(scope.role()) ||
                  !(ref.watch(googleCalendarScopeProvider) == scope)) {
                return kit::Future<GoogleCalendarStatus>::failed(
                    std::make_exception_ptr(GoogleCalendarFailure("GOOGLE_CALENDAR_ACCESS_DENIED")));
              }
              (void)ref.watch(googleCalendarAccessProvider);
              // Watching the connection means that replacing it also reads the status again.
              return ref.watch(googleCalendarConnectionProvider)->status(*organizationId);
            })
            .named("googleCalendarStatusProvider")
            .autoDispose();

bool googleCalendarStatusAllowsExport(const kit::AsyncValue<GoogleCalendarStatus>& status) {
  // A status still being read permits nothing, so the value is looked at only once loading has
  // ended without error.
  if (status.isLoading() || status.hasError()) return false;
  const GoogleCalendarStatus* value = status.valueOrNull();
  return value != nullptr && value->available && value->connected;
}

}  // namespace talvaris::calendar
