// The finance loaders, their read guard and the permissions.
#include "src/modules/finance/logic/finance_providers.h"

#include <set>

#include "kit/state/ref.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/finance/model/finance_capabilities.h"
#include "src/modules/finance/model/finance_module_definition.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/organizations/scoped_module_load.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_access_decision.h"

namespace talvaris::finance {
namespace {

// Loads the connections and document pages of one scope and tells the screens what the person may
// read or do. A loader subscribes to the session context, waits for financeRequireRead, asks the
// store, and then checks the scope again, because the organization or session can change during
// any wait. Records of another organization refuse the whole answer. The boolean providers give
// their answer at once from the state they watch, without waiting for a load.
std::size_t targetHash(const std::optional<FinanceTarget>& target) {
  return target ? std::hash<FinanceTarget>{}(*target) : 0;
}

// Called after each wait, so that an answer for a scope the person has left is dropped. The alive
// test comes first and short-circuits, so a ref that is no longer mounted is not used for the
// scope check.
void requireCurrent(const kit::Ref& ref, const FinanceScope& scope, const std::function<bool()>& alive) {
  if (!alive() || !scopeRecordIsCurrent(ref, scope)) throw StaleActiveOrganizationContextException();
}

// The values are discarded; watching them is what makes a loader run again when the organization
// context or the sign-in changes.
void watchContext(const kit::Ref& ref) {
  (void)ref.watch(activeOrganizationContextSnapshotProvider);
  (void)ref.watch(sessionAuthEpochProvider);
}

// Whether the module decision watched now allows finance (false while it loads or failed).
bool watchModuleAllowed(const kit::Ref& ref) {
  const auto& decision = ref.watch(currentModuleAccessProvider(financeModuleKey()));
  // The tests run from left to right, so requireValue is reached only when there is a value, and a
  // value held during a reload does not count.
  return !decision.isLoading() && !decision.hasError() && decision.hasValue() &&
         decision.requireValue().isAllowed();
}

// The ref and the scope are taken by value because the coroutine goes on after its caller has
// returned; a reference could dangle after the first suspension.
kit::Future<std::vector<FinanceConnection>> loadConnections(kit::Ref ref, FinanceScope scope) {
  watchContext(ref);
  const std::function<bool()> alive = [ref] { return ref.mounted(); };
  kit::Future<void> guard = financeRequireRead(ref, scope, alive);
  co_await guard;
  const OrganizationId organizationId = scopeOrganization(scope);
  std::shared_ptr<FinanceStore> store = ref.watch(financeStoreProvider);
  std::vector<FinanceConnection> connections = co_await store->connections(organizationId);
  requireCurrent(ref, scope, alive);
  for (const FinanceConnection& connection : connections) {
    // One foreign record refuses the whole list, so no partial list is returned.
    if (connection.organizationId() != organizationId) throw kit::FormatError("Finance scope mismatch");
  }
  co_return connections;
}

kit::Future<FinancePageResult> loadDocuments(kit::Ref ref, FinanceDocumentsKey key) {
  watchContext(ref);
  const std::function<bool()> alive = [ref] { return ref.mounted(); };
  // The exception is kept so that the denial can be handled after the try block and then rethrown
  // unchanged.
  std::exception_ptr failure;
  try {
    kit::Future<void> guard = financeRequireRead(ref, key.scope, alive);
    co_await guard;
    const OrganizationId organizationId = scopeOrganization(key.scope);
    std::shared_ptr<FinanceStore> store = ref.watch(financeStoreProvider);
    FinancePageResult page = co_await store->documents(organizationId, key.afterId, key.target);
    requireCurrent(ref, key.scope, alive);
    for (const FinanceDocument& document : page.items) {
      if (document.organizationId() != organizationId) throw kit::FormatError("Finance scope mismatch");
    }
    co_return page;
  } catch (...) {
    failure = std::current_exception();
  }
  // Covers a denial from the guard as well as from the store. It is reported only while its scope
  // is still current, so a late "denied" for the previous organization does not count against the
  // present one. The reporter is read, not watched, so a change of reporter does not reload the
  // page.
  if (alive() && scopeRecordIsCurrent(ref, key.scope) && isFinanceFailure(failure, "denied"))
    ref.read(financeDenialReporterProvider)(key.scope);
  std::rethrow_exception(failure);
}

}  // namespace

// A missing afterId hashes like an empty text and a missing target as 0. Such collisions are
// allowed in a hash, since key equality decides.
std::size_t FinanceDocumentsKeyHash::operator()(const FinanceDocumentsKey& key) const {
  return kit::hashValues(key.afterId ? key.afterId->value() : std::string(), ScopeRecordHash{}(key.scope),
                         targetHash(key.target));
}

std::size_t FinancePerformKeyHash::operator()(const FinancePerformKey& key) const {
  return kit::hashValues(key.capability, ScopeRecordHash{}(key.scope));
}

// Completes without a value when reading is allowed. An outdated scope throws the stale-context
// exception, a missing right throws FinanceFailure("denied"). The scope and role are checked
// before the first wait, and the scope again after each one.
kit::Future<void> financeRequireRead(kit::Ref ref, FinanceScope scope, std::function<bool()> alive) {
  requireCurrent(ref, scope, alive);
  const std::optional<MembershipRole> role = scope.role();
  // The rights lookup below dereferences the fingerprint, so a scope without one has to stop here.
  if (!scope.snapshot.fingerprint || !isOrganizationWorkspaceActor(role)) throw FinanceFailure("denied");
  kit::Future<ModuleAccessDecision> access =
      ref.watch(currentModuleAccessProvider(financeModuleKey()).future());
  const ModuleAccessDecision decision = co_await access;
  requireCurrent(ref, scope, alive);
  kit::Future<CapabilityRights> reading = watchCurrentPersonRightsIn(ref, *scope.snapshot.fingerprint);
  const CapabilityRights rights = co_await reading;
  requireCurrent(ref, scope, alive);
  // Judged only after both waits, so the rights are watched even when the module is closed, and a
  // person needs both the open module and the view capability.
  if (!decision.isAllowed() || !rights.canPerform(kViewCapability)) throw FinanceFailure("denied");
}

// The same check the loaders use, for callers that hold a container instead of a Ref.
bool financeWidgetCurrent(kit::ProviderContainer& container, const FinanceScope& scope) {
  return scopeRecordIsCurrent(container, scope);
}

const kit::Provider<std::shared_ptr<FinanceStore>> financeStoreProvider =
    kit::Provider<std::shared_ptr<FinanceStore>>([](kit::Ref&) -> std::shared_ptr<FinanceStore> {
      // A missing binding shows at the first read instead of passing a null store on to the
      // loaders.
      throw kit::StateError("FinanceStore requires product binding");
    }).named("financeStoreProvider");

const kit::Provider<bool>::Family<FinanceScope, ScopeRecordHash> financeCanReadProvider =
    kit::Provider<bool>::family<FinanceScope, ScopeRecordHash>([](kit::Ref& ref, const FinanceScope& scope) {
      // Both watches run before any return, so the provider depends on the scope and the module
      // even when it answers false, and is computed again when either changes.
      const FinanceScope live = watchScopeRecord(ref);
      const bool moduleAllowed = watchModuleAllowed(ref);
      // The fingerprint is tested here because the next statement dereferences it.
      if (live != scope || !scope.snapshot.fingerprint || !moduleAllowed) return false;
      return watchCurrentPersonRightsNow(ref, *scope.snapshot.fingerprint, KeysRead::settled)
          .canPerform(kViewCapability);
    })
        .named("financeCanReadProvider")
        .autoDispose();

const kit::Provider<bool>::Family<FinancePerformKey, FinancePerformKeyHash> financeCanPerformProvider =
    kit::Provider<bool>::family<FinancePerformKey, FinancePerformKeyHash>(
        [](kit::Ref& ref, const FinancePerformKey& key) {
          const FinanceScope live = watchScopeRecord(ref);
          const bool moduleAllowed = watchModuleAllowed(ref);
          // The provider read below takes only the capability and answers for the current person,
          // so a key for another scope must be turned away first.
          if (live != key.scope || !moduleAllowed) return false;
          return ref.watch(currentPersonCanPerformProvider(key.capability));
        })
        .named("financeCanPerformProvider")
        .autoDispose();

const kit::FutureProvider<std::vector<FinanceConnection>>::Family<FinanceScope, ScopeRecordHash>
    financeConnectionsProvider =
        kit::FutureProvider<std::vector<FinanceConnection>>::family<FinanceScope, ScopeRecordHash>(
            [](kit::Ref& ref, const FinanceScope& scope) { return loadConnections(ref, scope); })
            .named("financeConnectionsProvider")
            .autoDispose();

const kit::FutureProvider<FinancePageResult>::Family<FinanceDocumentsKey, FinanceDocumentsKeyHash>
    financeDocumentsProvider =
        kit::FutureProvider<FinancePageResult>::family<FinanceDocumentsKey, FinanceDocumentsKeyHash>(
            [](kit::Ref& ref, const FinanceDocumentsKey& key) { return loadDocuments(ref, key); })
            .named("financeDocumentsProvider")
            .autoDispose();

const kit::Provider<FinanceScopeHook> financeDenialReporterProvider =
    kit::Provider<FinanceScopeHook>([](kit::Ref& ref) -> FinanceScopeHook {
      // The hook keeps its own copy of the ref because it is called after this builder has
      // returned.
      return [ref](const FinanceScope& scope) { reportOrganizationOperationAuthorizationDenied(ref, scope); };
    }).named("financeDenialReporterProvider");

}  // namespace talvaris::finance
