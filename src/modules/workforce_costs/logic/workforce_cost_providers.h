// The workforce cost integration's data side: the store port (bound by the module's entry), the guarded
// reads of a worker's rate and of one time entry's cost status, and the reload after a confirmed write.
// Each read refuses without a call (costs::CostsFailure "costs.access_denied") unless the scope has an
// organization, both the costs and the workforce modules are allowed and the person may "costs.view" and
// "technicians.view"; after each await it checks that it is still wanted and current (else
// StaleActiveOrganizationContextException).
//
//   const auto& rate = ref.watch(workforceCostRateProvider({.scope = scope, .workerId = id}));
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "kit/state/async_provider.h"
#include "kit/state/provider.h"
#include "src/modules/workforce/model/workforce_ids.h"
#include "src/modules/workforce_costs/data/workforce_cost_store.h"
#include "src/organizations/scope_record.h"

namespace kit {
class ProviderContainer;
}

namespace talvaris::workforce_costs {

// Unbound: StateError "Workforce costing must be bound by composition".
extern const kit::Provider<std::shared_ptr<WorkforceCostStore>> workforceCostStoreProvider;

struct WorkforceCostRateKey {
  ScopeRecord scope{};
  workforce::WorkerId workerId;
  friend bool operator==(const WorkforceCostRateKey&, const WorkforceCostRateKey&) = default;
};
struct WorkforceCostRateKeyHash {
  std::size_t operator()(const WorkforceCostRateKey& key) const;
};

struct WorkforceTimeCostKey {
  ScopeRecord scope{};
  workforce::WorkforceTimeEntryId timeId;
  friend bool operator==(const WorkforceTimeCostKey&, const WorkforceTimeCostKey&) = default;
};
struct WorkforceTimeCostKeyHash {
  std::size_t operator()(const WorkforceTimeCostKey& key) const;
};

extern const kit::FutureProvider<WorkforceCostRate>::Family<WorkforceCostRateKey, WorkforceCostRateKeyHash>
    workforceCostRateProvider;
extern const kit::FutureProvider<WorkforceCostStatus>::Family<WorkforceTimeCostKey, WorkforceTimeCostKeyHash>
    workforceTimeCostStatusProvider;

// After a confirmed reconcile: the entry's status, every cost list and summary read again, and the costs
// module's change hook told (the project finance overviews reload through it).
void refreshAfterTimeCost(kit::ProviderContainer& container, const WorkforceTimeCostKey& key);

// "denied" for costs.access_denied, "changed" for costs.revision_conflict, else "error" (unconfirmed).
std::string workforceCostWriteErrorKey(const std::exception_ptr& error);
// Whether a failed write was decisive (denied or conflict): the kept write is dropped.
bool workforceCostWriteIsDecisive(const std::exception_ptr& error);

}  // namespace talvaris::workforce_costs
