// Test-only: an in-memory workforce cost store that records every call and answers from scripted results,
// and the workforce test sources with that store and the costs module's hooks bound.
//
//   talvaris::workforce_costs::testing::CostingSources sources;
//   sources.costing->rateResults.push(rateOf(3, 4500, "PLN"));
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/modules/costs/logic/costs_providers.h"
#include "src/modules/workforce/testing/workforce_fakes.h"
#include "src/modules/workforce_costs/logic/workforce_cost_providers.h"
#include "src/modules/workforce_costs/testing/workforce_cost_json.h"

namespace talvaris::workforce_costs::testing {

using projects::testing::Scripted;

// Stands in for the workforce cost backend: every store method first records its arguments, then
// takes its answer from a script of its own, so a test can check the calls and steer the replies
// separately. The builders make records by running reply JSON through the module's parsers instead
// of filling fields. CostingSources binds one store into the provider overrides and keeps the same
// object for the test, so results scripted on it reach the code under test.
struct SetRateCall {
  OrganizationId organizationId;
  workforce::WorkerId workerId;
  std::int64_t expectedRevision, rateMinor;
  std::string currency;
  AmountBasis basis;
  std::string reason, requestId;
};
struct ReconcileCall {
  OrganizationId organizationId;
  workforce::WorkforceTimeEntryId timeEntryId;
  std::int64_t expectedRevision, rateRevision;
  std::string requestId;
};

class FakeWorkforceCostStore final : public WorkforceCostStore {
 public:
  kit::Future<WorkforceCostStatus> status(OrganizationId organizationId,
                                          workforce::WorkforceTimeEntryId timeEntryId) override {
    // Recorded before the answer is chosen, so a read that is scripted to fail still counts as a
    // call.
    statusCalls.push_back(organizationId.value() + "/" + timeEntryId.value());
    // The callback answers by time entry, so rows get the right state in whatever order they are
    // read. While it is set, statusResults is not consumed.
    if (statusOf) return kit::Future<WorkforceCostStatus>::ready(statusOf(timeEntryId));
    return statusResults.next();
  }
  kit::Future<WorkforceCostRate> rate(OrganizationId organizationId, workforce::WorkerId workerId) override {
    rateCalls.push_back(organizationId.value() + "/" + workerId.value());
    return rateResults.next();
  }
  kit::Future<WorkforceCostRate> setRate(OrganizationId organizationId, workforce::WorkerId workerId,
                                         std::int64_t expectedRevision, std::int64_t rateMinor,
                                         std::string currency, AmountBasis basis, std::string reason,
                                         std::string requestId) override {
    // Filled by position, so this order must follow the fields of SetRateCall. expectedRevision
    // and rateMinor have the same type, and swapping them would still compile.
    setRateCalls.push_back(
        {organizationId, workerId, expectedRevision, rateMinor, currency, basis, reason, requestId});
    return setRateResults.next();
  }
  kit::Future<WorkforceCostStatus> reconcile(OrganizationId organizationId,
                                             workforce::WorkforceTimeEntryId timeEntryId,
                                             std::int64_t expectedRevision, std::int64_t rateRevision,
                                             std::string requestId) override {
    // Also positional: expectedRevision is the time entry's revision and rateRevision the rate's,
    // two equal types that the compiler cannot tell apart.
    reconcileCalls.push_back({organizationId, timeEntryId, expectedRevision, rateRevision, requestId});
    return reconcileResults.next();
  }

  std::vector<std::string> statusCalls, rateCalls;
  std::vector<SetRateCall> setRateCalls;
  std::vector<ReconcileCall> reconcileCalls;
  // When set, answers every status call in place of statusResults.
  std::function<WorkforceCostStatus(const workforce::WorkforceTimeEntryId& timeEntryId)> statusOf;
  Scripted<WorkforceCostStatus> statusResults;
  Scripted<WorkforceCostRate> rateResults;
  // A saved rate is not remembered by the store: a read after setRate answers from rateResults,
  // whatever was scripted here.
  Scripted<WorkforceCostRate> setRateResults;
  Scripted<WorkforceCostStatus> reconcileResults;
};

// The amount is in minor units: rateOf(3, 4500, "PLN") is revision 3 of a net rate of 45.00 PLN.
inline WorkforceCostRate rateOf(std::int64_t revision, std::int64_t minor, const std::string& currency,
                                const std::string& basis = "net") {
  return workforceCostRateFromJson(configuredRateJson(revision, minor, currency, basis));
}
inline WorkforceCostRate noRate() {
  return workforceCostRateFromJson(unconfiguredRateJson());
}
// Inside FakeWorkforceCostStore the member of the same name hides this function.
inline WorkforceCostStatus statusOf(kit::Json json) {
  return workforceCostStatusFromJson(json);
}

// The workforce sources (context, keys, module access, workforce stores) with the cost store and the costs
// module's denial and change hooks.
struct CostingSources : workforce::testing::WorkforceTestSources {
  std::shared_ptr<FakeWorkforceCostStore> costing = std::make_shared<FakeWorkforceCostStore>();
  std::shared_ptr<std::vector<ScopeRecord>> costChanges = std::make_shared<std::vector<ScopeRecord>>();

  // Each call builds a new list, but all lists point to the same store and the same change list.
  std::vector<kit::Override> overrides() {
    std::vector<kit::Override> all = workforce::testing::WorkforceTestSources::overrides();
    // The provider takes the interface pointer, so the concrete one is cast up; both share
    // ownership of the one object.
    all.push_back(
        workforceCostStoreProvider.overrideWithValue(std::static_pointer_cast<WorkforceCostStore>(costing)));
    // Denial reports are swallowed; only the change hook below leaves a trace for a test.
    all.push_back(costs::costsDenialReporterProvider.overrideWithValue(
        costs::CostsScopeHook([](const ScopeRecord&) {})));
    // The hook captures the shared pointer by value and not the sources, so the list stays alive
    // as long as the hook does.
    all.push_back(costs::costsChangedProvider.overrideWithValue(costs::CostsScopeHook(
        [changes = costChanges](const ScopeRecord& scope) { changes->push_back(scope); })));
    return all;
  }
};

}  // namespace talvaris::workforce_costs::testing
