// The workforce cost loaders and their guard.
#include "src/modules/workforce_costs/logic/workforce_cost_providers.h"

#include "kit/state/provider_container.h"
#include "kit/state/ref.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/costs/logic/costs_providers.h"
#include "src/modules/costs/model/costs_capabilities.h"
#include "src/modules/costs/model/costs_failure.h"
#include "src/modules/costs/model/costs_module_definition.h"
#include "src/modules/workforce/logic/workforce_providers.h"
#include "src/modules/workforce/model/workforce_capabilities.h"
#include "src/modules/workforce/model/workforce_module_definition.h"
#include "src/organizations/scoped_module_load.h"
#include "src/organizations/scoped_module_read.h"

namespace talvaris::workforce_costs {
namespace {

// Both modules allowed and both view rights held, checked in this order; no call otherwise.
kit::Future<void> requireCostingRead(kit::Ref ref, ScopeRecord scope) {
  (void)ref.watch(activeOrganizationContextSnapshotProvider);
  (void)ref.watch(sessionAuthEpochProvider);
  // Comes before the first co_await, so a scope that is already outdated ends the load before
  // either module is asked about.
  requireScopeRecordCurrent(ref, scope);
  if (!scope.organization()) throw costs::CostsFailure("costs.access_denied");
  std::vector<std::string> costRights{costs::kViewCapability};
  const bool costsAllowed =
      co_await awaitScopedModuleRead(ref, scope, costs::costsModuleKey(), std::move(costRights));
  // Throwing here ends the guard early: when the costs side is refused, the workforce side is
  // never asked.
  if (!costsAllowed) throw costs::CostsFailure("costs.access_denied");
  std::vector<std::string> workforceRights{workforce::kViewCapability};
  const bool workforceAllowed = co_await awaitScopedModuleRead(ref, scope, workforce::techniciansModuleKey(),
                                                               std::move(workforceRights));
  // The code is the same as for a refused costs module, so a caller learns that access was denied
  // but not which half failed.
  if (!workforceAllowed) throw costs::CostsFailure("costs.access_denied");
}

// The provider's lambda hands over references, but this coroutine can go on after that lambda has
// returned. Taking `ref` and `key` by value keeps copies in the coroutine frame; reference
// parameters could dangle after the first suspension.
kit::Future<WorkforceCostRate> loadRate(kit::Ref ref, WorkforceCostRateKey key) {
  kit::Future<void> guard = requireCostingRead(ref, key.scope);
  // A refusal or a stale scope is rethrown at this co_await, so the lines below run only once the
  // guard has passed.
  co_await guard;
  // The port is looked up after the guard, so a refused read ends with the access failure even
  // where no store has been bound.
  std::shared_ptr<WorkforceCostStore> store = ref.read(workforceCostStoreProvider);
  WorkforceCostRate rate = co_await store->rate(scopeOrganization(key.scope), key.workerId);
  // The organization may have changed while the store was answering. Checking again drops a rate
  // that belongs to the earlier scope instead of publishing it.
  requireScopeRecordCurrent(ref, key.scope);
  co_return rate;
}

// Follows the same order as loadRate: guard, port, call, second scope check. A change to that
// order belongs in both.
kit::Future<WorkforceCostStatus> loadStatus(kit::Ref ref, WorkforceTimeCostKey key) {
  kit::Future<void> guard = requireCostingRead(ref, key.scope);
  co_await guard;
  std::shared_ptr<WorkforceCostStore> store = ref.read(workforceCostStoreProvider);
  WorkforceCostStatus status = co_await store->status(scopeOrganization(key.scope), key.timeId);
  requireScopeRecordCurrent(ref, key.scope);
  co_return status;
}

}  // namespace

// Covers the same two members that the key's operator== compares, so equal keys hash alike. A
// member added to the key should be added here too, or keys differing only in it will collide.
std::size_t WorkforceCostRateKeyHash::operator()(const WorkforceCostRateKey& key) const {
  return kit::hashValues(ScopeRecordHash{}(key.scope), key.workerId);
}

std::size_t WorkforceTimeCostKeyHash::operator()(const WorkforceTimeCostKey& key) const {
  return kit::hashValues(ScopeRecordHash{}(key.scope), key.timeId.value());
}

// The default creator only throws, so a missing binding shows at the first read of the port and
// not at start-up. The composition has to replace it before a guarded load gets that far.
const kit::Provider<std::shared_ptr<WorkforceCostStore>> workforceCostStoreProvider =
    kit::Provider<std::shared_ptr<WorkforceCostStore>>([](kit::Ref&) -> std::shared_ptr<WorkforceCostStore> {
      throw kit::StateError("Workforce costing must be bound by composition");
    }).named("workforceCostStoreProvider");

// The key carries the scope as well as the worker, so the same worker under two scopes is two
// separate entries.
const kit::FutureProvider<WorkforceCostRate>::Family<WorkforceCostRateKey, WorkforceCostRateKeyHash>
    workforceCostRateProvider =
        kit::FutureProvider<WorkforceCostRate>::family<WorkforceCostRateKey, WorkforceCostRateKeyHash>(
            [](kit::Ref& ref, const WorkforceCostRateKey& key) { return loadRate(ref, key); })
            .named("workforceCostRateProvider")
            .autoDispose();

const kit::FutureProvider<WorkforceCostStatus>::Family<WorkforceTimeCostKey, WorkforceTimeCostKeyHash>
    workforceTimeCostStatusProvider =
        kit::FutureProvider<WorkforceCostStatus>::family<WorkforceTimeCostKey, WorkforceTimeCostKeyHash>(
            [](kit::Ref& ref, const WorkforceTimeCostKey& key) { return loadStatus(ref, key); })
            .named("workforceTimeCostStatusProvider")
            .autoDispose();

// The three invalidations come before the hook, so whatever reloads through the hook does not find
// the old status, pages or summary still held. The worker's rate is left alone.
void refreshAfterTimeCost(kit::ProviderContainer& container, const WorkforceTimeCostKey& key) {
  container.invalidate(workforceTimeCostStatusProvider(key));
  container.invalidate(costs::costsPagesProvider);
  container.invalidate(costs::costsSummaryProvider);
  const costs::CostsScopeHook changed = container.read(costs::costsChangedProvider);
  if (changed) changed(key.scope);
}

std::string workforceCostWriteErrorKey(const std::exception_ptr& error) {
  if (costs::isCostsFailure(error, "costs.access_denied")) return "denied";
  if (costs::isCostsFailure(error, "costs.revision_conflict")) return "changed";
  return "error";
}

// Derived from the error key so that the two answers cannot drift apart: "denied" and "changed"
// are decisive, while "error" leaves the outcome open. A new key returned above would count as
// decisive without any edit here.
bool workforceCostWriteIsDecisive(const std::exception_ptr& error) {
  return workforceCostWriteErrorKey(error) != "error";
}

}  // namespace talvaris::workforce_costs
