// The workforce operations loaders, the self-service right and the refresh.
#include "src/modules/workforce/logic/workforce_operations_providers.h"

#include "kit/state/ref.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/workforce/model/workforce_capabilities.h"
#include "src/modules/workforce/model/workforce_failure.h"
#include "src/modules/workforce/model/workforce_module_definition.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/scoped_module_load.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::workforce {
namespace {

// The guarded read: the gate, then the load on the store; a denial on either side is reported while the
// scope is current; whatever ends after the scope went stale is the stale exception.
template <class T, class Load>
kit::Future<T> guardedRead(kit::Ref ref, WorkforceScope scope, Load load) {
  // Kept outside the try so that the report and the rethrow run after the handler has ended. A
  // successful read leaves through co_return and never reaches them.
  std::exception_ptr failure;
  try {
    // The gate comes before the store is even looked up, so a refused reader causes no store call.
    // Either of the two capabilities is enough.
    kit::Future<void> gate = requireWorkforceRead(ref, scope, {kViewCapability, kSelfServiceCapability});
    co_await gate;
    // The acting organization may have changed while the gate was awaited. Without this test the
    // store would still be asked for the old one.
    requireWorkforceScopeCurrent(ref, scope);
    // The load receives only a reference to the store. This shared pointer lives in the
    // coroutine's frame and keeps the store alive until the awaited result is there.
    std::shared_ptr<WorkforceOperationsStore> store = ref.watch(workforceOperationsStoreProvider);
    kit::Future<T> pending = load(*store, scopeOrganization(scope));
    T result = co_await pending;
    // The same test after the second await: an answer that arrives for a scope no longer current
    // is dropped instead of being shown.
    requireWorkforceScopeCurrent(ref, scope);
    co_return result;
  } catch (...) {
    failure = std::current_exception();
  }
  // Each failure goes through here, not just denials; the call itself decides what is reported. A
  // store failure such as "workforce.unavailable" passes without a report.
  reportWorkforceReadDenial(ref, scope, failure);
  // Rethrows the original exception, so callers can still tell its code, as
  // workforceOperationErrorKey does.
  std::rethrow_exception(failure);
}

// Copies every filter of the key. The organization is passed separately because the key holds only
// the scope. Each list loader afterwards clears the one field its list ignores.
WorkforceOperationsQuery queryOf(const WorkforceOperationsKey& key, const OrganizationId& organizationId) {
  return WorkforceOperationsQuery{.organizationId = organizationId,
                                  .afterId = key.afterId,
                                  .from = key.from,
                                  .until = key.until,
                                  .workerId = key.workerId,
                                  .target = key.target,
                                  .status = key.status,
                                  .includeArchived = key.archived};
}

}  // namespace

std::size_t WorkerRoleCardKeyHash::operator()(const WorkerRoleCardKey& key) const {
  // Both members that equality compares go into the hash, so cards of the same worker under
  // different scopes get their own entries.
  return kit::hashValues(WorkforceScopeHash{}(key.scope), key.workerId.value());
}

std::size_t WorkforceOperationsKeyHash::operator()(const WorkforceOperationsKey& key) const {
  // The target is reduced to organization, namespace and subject. Its label stays out because two
  // targets that differ only in label compare equal, and equal keys must have equal hashes or the
  // family would not find the existing page.
  const std::string target =
      key.target ? key.target->organizationId.value() + "/" + key.target->ns + "/" + key.target->subjectId
                 : "";
  // An absent optional feeds a fallback value, so each field keeps its position. If two different
  // keys share a hash, operator== still keeps them apart.
  return kit::hashValues(key.afterId.value_or(""), key.archived, key.from.value_or(""),
                         WorkforceScopeHash{}(key.scope), key.status.value_or(""), target,
                         key.until.value_or(""), key.workerId ? key.workerId->value() : std::string());
}

const kit::Provider<std::shared_ptr<WorkforceOperationsStore>> workforceOperationsStoreProvider =
    kit::Provider<std::shared_ptr<WorkforceOperationsStore>>(
        [](kit::Ref&) -> std::shared_ptr<WorkforceOperationsStore> {
          // Throws instead of handing out a null pointer, which lets guardedRead dereference the
          // store without a check.
          throw kit::StateError("WorkforceOperationsStore must be bound by product composition");
        })
        .named("workforceOperationsStoreProvider");

const kit::FutureProvider<WorkerRoleCard>::Family<WorkerRoleCardKey, WorkerRoleCardKeyHash>
    workerRoleCardProvider =
        kit::FutureProvider<WorkerRoleCard>::family<WorkerRoleCardKey, WorkerRoleCardKeyHash>(
            [](kit::Ref& ref, const WorkerRoleCardKey& key) {
              // The worker id is copied into the lambda because the load runs only after the gate
              // was awaited, when the reference to the key may no longer be valid.
              return guardedRead<WorkerRoleCard>(
                  ref, key.scope,
                  [workerId = key.workerId](WorkforceOperationsStore& store,
                                            const OrganizationId& organizationId) {
                    return store.roleCard(organizationId, workerId);
                  });
            })
            .named("workerRoleCardProvider")
            .autoDispose();

const kit::FutureProvider<std::optional<WorkerRoleCard>>::Family<WorkforceScope, WorkforceScopeHash>
    workforceSelfCardProvider =
        kit::FutureProvider<std::optional<WorkerRoleCard>>::family<WorkforceScope, WorkforceScopeHash>(
            [](kit::Ref& ref, const WorkforceScope& scope) {
              // No capture is needed, as the organization arrives as an argument. An empty card is
              // a successful result here and does not go through the failure path.
              return guardedRead<std::optional<WorkerRoleCard>>(
                  ref, scope, [](WorkforceOperationsStore& store, const OrganizationId& organizationId) {
                    return store.self(organizationId);
                  });
            })
            .named("workforceSelfCardProvider")
            .autoDispose();

const kit::FutureProvider<WorkforceOperationsPage<WorkforceAssignment>>::Family<WorkforceOperationsKey,
                                                                                WorkforceOperationsKeyHash>
    workforceAssignmentsProvider =
        kit::FutureProvider<WorkforceOperationsPage<WorkforceAssignment>>::family<WorkforceOperationsKey,
                                                                                  WorkforceOperationsKeyHash>(
            [](kit::Ref& ref, const WorkforceOperationsKey& key) {
              return guardedRead<WorkforceOperationsPage<WorkforceAssignment>>(
                  ref, key.scope,
                  [key](WorkforceOperationsStore& store, const OrganizationId& organizationId) {
                    WorkforceOperationsQuery query = queryOf(key, organizationId);
                    // The status still belongs to the key: two keys that differ only in status are
                    // separate provider entries, although both send the same query.
                    query.status.reset();
                    return store.assignments(std::move(query));
                  });
            })
            .named("workforceAssignmentsProvider")
            .autoDispose();

const kit::FutureProvider<WorkforceOperationsPage<WorkforceTimeEntry>>::Family<WorkforceOperationsKey,
                                                                               WorkforceOperationsKeyHash>
    workforceTimeEntriesProvider =
        kit::FutureProvider<WorkforceOperationsPage<WorkforceTimeEntry>>::family<WorkforceOperationsKey,
                                                                                 WorkforceOperationsKeyHash>(
            [](kit::Ref& ref, const WorkforceOperationsKey& key) {
              return guardedRead<WorkforceOperationsPage<WorkforceTimeEntry>>(
                  ref, key.scope,
                  [key](WorkforceOperationsStore& store, const OrganizationId& organizationId) {
                    WorkforceOperationsQuery query = queryOf(key, organizationId);
                    // The counterpart of the status reset above: a key with `archived` set gets
                    // its own entry but asks for the same page as one without it.
                    query.includeArchived = false;
                    return store.timeEntries(std::move(query));
                  });
            })
            .named("workforceTimeEntriesProvider")
            .autoDispose();

const kit::Provider<bool>::Family<WorkforceScope, WorkforceScopeHash> workforceCanSelfServeProvider =
    kit::Provider<bool>::family<WorkforceScope, WorkforceScopeHash>(
        [](kit::Ref& ref, const WorkforceScope& scope) {
          // The scope, the capability keys and the module decision are watched before the first
          // return, so the provider depends on them whatever the outcome. The keys' value is
          // discarded; watching them makes a change recompute the right.
          const WorkforceScope live = watchScopeRecord(ref);
          (void)ref.watch(currentOrganizationMemberCapabilityKeysProvider);
          const auto& decision = ref.watch(currentModuleAccessProvider(techniciansModuleKey()));
          // The family argument may be a scope the reader has since left. The capability check
          // below concerns the current person, so its answer must not be given for another scope.
          if (live != scope) return false;
          // While the decision is checked again, the one it had holds.
          if (decision.hasError() || !decision.hasValue() || !decision.requireValue().isAllowed())
            return false;
          // Reached only with a current scope and an allowed module, so the capability alone
          // decides from here.
          return ref.watch(currentPersonCanPerformProvider(kSelfServiceCapability));
        })
        .named("workforceCanSelfServeProvider")
        .autoDispose();

const kit::Provider<std::function<void()>> workforceOperationsChangedProvider =
    kit::Provider<std::function<void()>>([](kit::Ref&) {
      // The default is a callable that does nothing, so a refresh works without an override.
      return std::function<void()>([] {});
    }).named("workforceOperationsChangedProvider");

std::string workforceOperationErrorKey(const std::exception_ptr& error) {
  // Only these three codes give a definite key. An exception that is no WorkforceFailure matches
  // none of them and falls through to the last return.
  if (isWorkforceFailure(error, "workforce.access_denied")) return "denied";
  if (isWorkforceFailure(error, "workforce.revision_conflict")) return "changed";
  if (isWorkforceFailure(error, "workforce.invalid_input")) return "invalid";
  return "unconfirmed";
}

const kit::Provider<std::optional<WorkforceWorkerCardOpener>> workforceWorkerCardOpenerProvider =
    kit::Provider<std::optional<WorkforceWorkerCardOpener>>([](kit::Ref&) {
      // An empty optional, not an empty function, marks the missing hook, so a screen can test for
      // it before it builds the control.
      return std::optional<WorkforceWorkerCardOpener>();
    }).named("workforceWorkerCardOpenerProvider");

const kit::Provider<std::optional<WorkforceWorkTargetOpener>> workforceWorkTargetOpenerProvider =
    kit::Provider<std::optional<WorkforceWorkTargetOpener>>([](kit::Ref&) {
      return std::optional<WorkforceWorkTargetOpener>();
    }).named("workforceWorkTargetOpenerProvider");

const kit::Provider<std::optional<WorkforceWorkTargetPicker>> workforceWorkTargetPickerProvider =
    kit::Provider<std::optional<WorkforceWorkTargetPicker>>([](kit::Ref&) {
      // Two optionals meet in this hook: the outer one says whether a picker exists at all, the
      // inner one, in the picker's future, whether a target came back.
      return std::optional<WorkforceWorkTargetPicker>();
    }).named("workforceWorkTargetPickerProvider");

}  // namespace talvaris::workforce
