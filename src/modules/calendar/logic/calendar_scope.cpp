// The calendar scope and the Google Calendar access rule.
#include "src/modules/calendar/logic/calendar_scope.h"

#include "src/identity/session_state_providers.h"
#include "src/modules/calendar/model/calendar_capabilities.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/scope_record.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::calendar {

// Publishes the live calendar scope, the yes-or-no answer on Google Calendar access, and the
// shared holder of a pending authorisation return. The access answer watches the scope, so an
// organization or session change works it out again.
const kit::Provider<ScopeRecord> googleCalendarScopeProvider = kit::Provider<ScopeRecord>([](kit::Ref& ref) {
                                                                 return watchScopeRecord(ref);
                                                               }).named("googleCalendarScopeProvider");

const kit::Provider<bool> googleCalendarAccessProvider =
    kit::Provider<bool>([](kit::Ref& ref) {
      (void)ref.watch(googleCalendarScopeProvider);
      (void)ref.watch(currentOrganizationMemberCapabilityKeysProvider);
      // The two watches above drop their values: they are there only so that a change of scope or
      // capability keys recomputes the answer.
      const kit::AsyncValue<ModuleAccessDecision>& access =
          ref.watch(currentModuleAccessProvider(calendarModuleKey()));
      if (access.isLoading() || access.hasError()) return false;
      const ModuleAccessDecision* decision = access.valueOrNull();
      // A module that is allowed but read-only ends here with false, before the person's
      // capability is looked at.
      if (decision == nullptr || !decision->isAllowed() || decision->readOnly()) return false;
      return ref.watch(currentPersonCanPerformProvider(calendar::kViewCapability));
    }).named("googleCalendarAccessProvider");

const kit::Provider<std::shared_ptr<GoogleCalendarReturnBuffer>> googleCalendarWorkspaceReturn =
    kit::Provider<std::shared_ptr<GoogleCalendarReturnBuffer>>([](kit::Ref&) {
      // This builder watches nothing, so no dependency can rebuild it and replace a buffer that
      // still holds a return.
      return std::make_shared<GoogleCalendarReturnBuffer>();
    }).named("googleCalendarWorkspaceReturn");

}  // namespace talvaris::calendar
