// The workforce loaders and guards.
#include "src/modules/workforce/logic/workforce_providers.h"

#include <algorithm>
#include <set>
#include <vector>

#include "kit/state/ref.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/workforce/model/workforce_capabilities.h"
#include "src/modules/workforce/model/workforce_failure.h"
#include "src/modules/workforce/model/workforce_module_definition.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/organizations/scoped_module_load.h"
#include "src/organizations/scoped_module_read.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::workforce {
namespace {

// Only refusals of the store call are reported: a refusal of the guard needs no new capability read.
ScopedModuleReadRules readRules(std::vector<std::string> capabilities) {
  // The code built by denial and the one tested by isDenial must stay the same text: a refusal of
  // the guard and a denial thrown by the repository then look alike to the caller, and only the
  // latter is passed to the reporter. The reporter is read from its provider when a denial is
  // reported, not when the rules are built.
  return {
      .module = techniciansModuleKey(),
      .rights = std::move(capabilities),
      .denial = [] { return std::make_exception_ptr(WorkforceFailure("workforce.access_denied")); },
      .isDenial =
          [](const std::exception_ptr& error) {
            // The match is on the code, so another WorkforceFailure such as
            // "workforce.unavailable" reaches the caller without a report.
            return isWorkforceFailure(error, "workforce.access_denied");
          },
      .reportDenial = [](const kit::Ref& ref,
                         const WorkforceScope& scope) { ref.read(workforceDenialReporterProvider)(scope); },
      .reportsRefusalBeforeCall = false};
}

// Takes ref and key by value because the load goes on after this call has returned. It fills in
// just the store call and the reply check; the shared loader runs them between its own guard and
// staleness tests.
kit::Future<WorkforcePageResult> loadPage(kit::Ref ref, WorkforcePageKey key) {
  ScopedModuleLoad<WorkforcePageResult, WorkforceRepository> load{.rules = readRules({kViewCapability}),
                                                                  .store = &workforceRepositoryProvider};
  // Runs after the module decision was awaited, so the lambda holds its own copy of the key.
  load.read = [key](WorkforceRepository& repository) {
    // The organization comes from the scope, as a page key has no organization of its own that
    // could differ from it.
    return repository.list(key.afterId, key.archived, scopeOrganization(key.scope));
  };
  load.check = [key](const WorkforcePageResult& page) {
    // One foreign worker refuses the whole page instead of being filtered out; an empty page
    // passes.
    for (const OrganizationWorker& worker : page.workers) {
      if (!scopeRecordHolds(key.scope, worker.organizationId))
        throw kit::FormatError("Workforce scope mismatch");
    }
  };
  return loadScopedModuleRead(ref, key.scope, std::move(load));
}

// Unlike a page key, this key names its own organization. It is therefore compared twice: with the
// scope before the call and with the reply after it.
kit::Future<OrganizationWorker> loadWorker(kit::Ref ref, WorkforceWorkerKey key) {
  ScopedModuleLoad<OrganizationWorker, WorkforceRepository> load{.rules = readRules({kViewCapability}),
                                                                 .store = &workforceRepositoryProvider};
  load.read = [key](WorkforceRepository& repository) {
    // Thrown ahead of repository.get, so an organization other than the scope's costs no store
    // call.
    if (!scopeRecordHolds(key.scope, key.organizationId)) throw WorkforceFailure("workforce.access_denied");
    return repository.get(key.organizationId, key.workerId);
  };
  load.check = [key](const OrganizationWorker& worker) {
    // Both ids must match: asking for worker 1 and getting worker 2 of the same organization is a
    // mismatch too.
    if (worker.organizationId != key.organizationId || worker.workerId != key.workerId)
      throw kit::FormatError("Workforce scope mismatch");
  };
  return loadScopedModuleRead(ref, key.scope, std::move(load));
}

}  // namespace

// The mounted test comes first, so the scope is not looked up through a ref that is no longer
// live.
void requireWorkforceScopeCurrent(const kit::Ref& ref, const WorkforceScope& scope) {
  if (!ref.mounted() || !scopeRecordIsCurrent(ref, scope)) throw StaleActiveOrganizationContextException();
}

kit::Future<void> requireWorkforceRead(kit::Ref ref, WorkforceScope scope,
                                       std::vector<std::string> capabilities) {
  // Has to come before the next line, which moves ref away.
  watchScopedModuleContext(ref);
  return requireScopedModuleRead(std::move(ref), std::move(scope), readRules(std::move(capabilities)));
}

// The capability list is empty because a report depends on the failure and the scope, not on the
// rights that were asked for.
void reportWorkforceReadDenial(const kit::Ref& ref, const WorkforceScope& scope,
                               const std::exception_ptr& failure) {
  reportScopedModuleDenial(ref, scope, readRules({}), failure);
}

// Covers the same fields as the key's operator==, so equal keys hash alike.
std::size_t WorkforcePageKeyHash::operator()(const WorkforcePageKey& key) const {
  return kit::hashValues(key.afterId, key.archived, WorkforceScopeHash{}(key.scope));
}

// The organization is hashed beside the scope because the key may name one that is not the
// scope's.
std::size_t WorkforceWorkerKeyHash::operator()(const WorkforceWorkerKey& key) const {
  return kit::hashValues(key.organizationId, key.workerId, WorkforceScopeHash{}(key.scope));
}

std::size_t WorkforceWriteKeyHash::operator()(const WorkforceWriteKey& key) const {
  return kit::hashValues(key.archive, WorkforceScopeHash{}(key.scope));
}

// The throwing body makes a forgotten binding fail at the first read with a clear message, instead
// of handing out a null repository.
const kit::Provider<std::shared_ptr<WorkforceRepository>> workforceRepositoryProvider =
    kit::Provider<std::shared_ptr<WorkforceRepository>>([](kit::Ref&)
                                                            -> std::shared_ptr<WorkforceRepository> {
      throw kit::StateError("WorkforceRepository must be bound by composition");
    }).named("workforceRepositoryProvider");

// Each combination of cursor, archived flag and scope is an entry of its own, so a changed scope
// never reuses the page loaded for the old one.
const kit::FutureProvider<WorkforcePageResult>::Family<WorkforcePageKey, WorkforcePageKeyHash>
    workforcePagesProvider =
        kit::FutureProvider<WorkforcePageResult>::family<WorkforcePageKey, WorkforcePageKeyHash>(
            [](kit::Ref& ref, const WorkforcePageKey& key) { return loadPage(ref, key); })
            .named("workforcePagesProvider")
            .autoDispose();

const kit::FutureProvider<OrganizationWorker>::Family<WorkforceWorkerKey, WorkforceWorkerKeyHash>
    workforceWorkerProvider =
        kit::FutureProvider<OrganizationWorker>::family<WorkforceWorkerKey, WorkforceWorkerKeyHash>(
            [](kit::Ref& ref, const WorkforceWorkerKey& key) { return loadWorker(ref, key); })
            .named("workforceWorkerProvider")
            .autoDispose();

const kit::Provider<bool>::Family<WorkforceWriteKey, WorkforceWriteKeyHash> workforceCanWriteProvider =
    kit::Provider<bool>::family<WorkforceWriteKey, WorkforceWriteKeyHash>(
        [](kit::Ref& ref, const WorkforceWriteKey& key) {
          // Exactly one capability is asked for. A member with only "technicians.manage" gets true
          // for archive false and false for archive true.
          return watchScopedModuleWrite(ref, key.scope, techniciansModuleKey(),
                                        std::string(key.archive ? kArchiveCapability : kManageCapability));
        })
        .named("workforceCanWriteProvider")
        .autoDispose();

const kit::Provider<WorkforceDenialReporter> workforceDenialReporterProvider =
    kit::Provider<WorkforceDenialReporter>([](kit::Ref& ref) -> WorkforceDenialReporter {
      // The returned function keeps its own copy of ref, since it is called after this builder has
      // returned.
      return
          [ref](const WorkforceScope& scope) { reportOrganizationOperationAuthorizationDenied(ref, scope); };
    }).named("workforceDenialReporterProvider");

}  // namespace talvaris::workforce
