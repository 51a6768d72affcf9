// The calendar sources' reader handle.
#include "src/modules/calendar_sources/logic/calendar_reader.h"

#include "src/identity/session_state_providers.h"
#include "src/modules/calendar/logic/calendar_scope.h"
#include "src/organizations/organization_member_capability_keys.h"

namespace talvaris::calendar_sources {

// Captures and compares the live scope through the held Ref. A caller keeps the record from
// scope(), the auth epoch and organization snapshot together, and passes it to requireCurrent
// again after each await, which throws once the record is no longer current.
ScopeRecord CalendarReader::scope() const {
  return ScopeRecord{.epoch = ref_.read(sessionAuthEpochProvider),
                     .snapshot = ref_.read(activeOrganizationContextSnapshotProvider)};
}

bool CalendarReader::isCurrent(const ScopeRecord& scope) const {
  return scopeRecordIsCurrent(ref_, scope);
}

void CalendarReader::requireCurrent(const ScopeRecord& scope) const {
  if (!isCurrent(scope)) throw StaleActiveOrganizationContextException();
}

// Dereferences the fingerprint, so a caller tests it first, as dueCalendarAllowed and
// projectCalendarAllowed do.
kit::Future<CapabilityRights> CalendarReader::rights(const ScopeRecord& scope) const {
  return readCurrentPersonRightsIn(ref_, *scope.snapshot.fingerprint);
}

kit::Future<ModuleAccessDecision> CalendarReader::moduleAccess(const ModuleKey& module) const {
  return ref_.read(currentModuleAccessProvider(module).future());
}

const kit::Provider<CalendarReader> talvarisCalendarReaderRefProvider =
    kit::Provider<CalendarReader>([](kit::Ref& ref) {
      return CalendarReader(ref);
    }).named("talvarisCalendarReaderRefProvider");

}  // namespace talvaris::calendar_sources
