// The workforce cost reads over an in-memory store: the guard of both modules and both view rights before
// any call, the scope's organization sent, staleness when the organization changes mid-read, the unbound
// port, and the write error keys.
#include "src/modules/workforce_costs/logic/workforce_cost_providers.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "src/modules/costs/model/costs_failure.h"
#include "src/modules/workforce_costs/testing/workforce_cost_fakes.h"
#include "src/testing/provider_test_world.h"

namespace talvaris::workforce_costs {
namespace {

using workforce::testing::kOrg;
using workforce::testing::kOtherOrg;
using workforce::testing::workforceContext;

// Each world starts with an acting person already set: an owner in kOrg with no listed rights
// unless the test says otherwise. The fake store is reached through `costing`, which queues
// results and records calls.
struct CostingWorld : talvaris::testing::ProviderTestWorld<testing::CostingSources, costs::CostsFailure> {
  CostingWorld(const std::string& role = "owner", std::set<std::string> granted = {}) {
    act(workforceContext(role, kOrg), std::move(granted));
  }
  // Reads the scope as it stands at the moment of the call. A test that changes the organization
  // later must take it first, so that its key holds the earlier scope.
  ScopeRecord scope() { return readScopeRecord(container); }
};

// Each refusing row takes away exactly one condition from a row that passes, so a failure points
// at the check that was lost. Both providers are run per row because each has its own loader.
TEST(WorkforceCostReads, RefuseWithoutACallUnlessBothModulesAndBothViewRightsHold) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    std::set<std::string> deniedModules;
    const char* outcome;
  };
  // The first row lists no rights and still passes, so an owner needs no explicit grant here,
  // while a member needs both keys. The last two rows keep the owner and deny one module, which
  // separates the module check from the rights check.
  const Row rows[] = {
      {"an owner", "owner", {}, {}, ""},
      {"a member with both views", "member", {"costs.view", "technicians.view"}, {}, ""},
      {"costs.view without technicians.view", "member", {"costs.view"}, {}, "costs.access_denied"},
      {"technicians.view without costs.view", "member", {"technicians.view"}, {}, "costs.access_denied"},
      {"an owner without the costs module", "owner", {}, {"costs"}, "costs.access_denied"},
      {"an owner without the workforce module", "owner", {}, {"technicians"}, "costs.access_denied"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CostingWorld world(row.role, row.keys);
    world.deniedModules = row.deniedModules;
    // Answers are queued for the refusing rows too. If the guard let such a row through, the read
    // would succeed and show up as an empty outcome and one call, not as a fake with nothing to
    // return.
    world.costing->rateResults.push(testing::rateOf(3, 4500, "PLN"));
    world.costing->statusResults.push(testing::statusOf(testing::costStatusJson("applied")));
    const ScopeRecord scope = world.scope();
    // An empty outcome means the read succeeded; otherwise it is the failure's code, which is what
    // the rows hold.
    EXPECT_EQ(world.outcomeOf(workforceCostRateProvider(
                  {.scope = scope, .workerId = workforce::WorkerId::require("w-1")})),
              row.outcome);
    EXPECT_EQ(world.outcomeOf(workforceTimeCostStatusProvider(
                  {.scope = scope, .timeId = workforce::WorkforceTimeEntryId::require("t-1")})),
              row.outcome);
    // The rate and status calls are recorded in separate lists, so an allowed row expects one in
    // each and a refused row none in either. The outcome alone would not show that a refusal came
    // before the call.
    const std::size_t calls = std::string(row.outcome).empty() ? 1u : 0u;
    EXPECT_EQ(world.costing->rateCalls.size(), calls);
    EXPECT_EQ(world.costing->statusCalls.size(), calls);
  }
}

TEST(WorkforceCostReads, AskForTheScopesOrganization) {
  CostingWorld world;
  world.costing->rateResults.push(testing::rateOf(3, 4500, "PLN"));
  world.costing->statusResults.push(testing::statusOf(testing::costStatusJson("applied")));
  const ScopeRecord scope = world.scope();
  EXPECT_EQ(world.outcomeOf(
                workforceCostRateProvider({.scope = scope, .workerId = workforce::WorkerId::require("w-1")})),
            "");
  EXPECT_EQ(world.outcomeOf(workforceTimeCostStatusProvider(
                {.scope = scope, .timeId = workforce::WorkforceTimeEntryId::require("t-1")})),
            "");
  // Comparing the whole list checks two things at once: the organization and id that were sent,
  // and that there was exactly one call.
  EXPECT_EQ(world.costing->rateCalls, std::vector<std::string>{std::string(kOrg) + "/w-1"});
  EXPECT_EQ(world.costing->statusCalls, std::vector<std::string>{std::string(kOrg) + "/t-1"});
}

TEST(WorkforceCostReads, AReadInFlightWhenTheOrganizationChangesEndsStale) {
  CostingWorld world;
  // Keeps the store's answer pending, so the read is suspended inside the store call until the
  // test completes it.
  kit::Completer<WorkforceCostRate> held = world.costing->rateResults.hold();
  const ScopeRecord scope = world.scope();
  const std::string outcome = world.outcomeOf(
      workforceCostRateProvider({.scope = scope, .workerId = workforce::WorkerId::require("w-1")}), [&] {
        // Order matters in this callback. The organization switches while the call is pending, the
        // loop then runs so the change takes effect, and only afterwards does the reply arrive.
        world.container.read(world.context.notifier())->setState(workforceContext("owner", kOtherOrg));
        world.loop.runUntilIdle();
        // The reply is well formed, the same one that succeeds in the tests above, so the stale
        // outcome can come only from the change of organization.
        held.complete(testing::rateOf(3, 4500, "PLN"));
      });
  EXPECT_EQ(outcome, StaleActiveOrganizationContextException::text);
}

TEST(WorkforceCostReads, TheUnboundPortSaysSo) {
  // A bare container with no overrides, unlike CostingWorld, so the read reaches the provider's
  // own creator.
  kit::ProviderContainer container;
  try {
    (void)container.read(workforceCostStoreProvider);
    FAIL() << "read an unbound port";
  } catch (const kit::StateError& error) {
    EXPECT_STREQ(error.what(), "Workforce costing must be bound by composition");
  }
}

// The errors are built with make_exception_ptr because both functions take a captured exception;
// nothing is thrown in the test itself.
TEST(WorkforceCostWrites, ErrorKeysAndDecisiveAnswers) {
  struct Row {
    const char* name;
    std::exception_ptr error;
    const char* key;
    bool decisive;
  };
  // The last two rows differ in exception type but not in result: a CostsFailure with another code
  // and an error that is no CostsFailure at all both have to end as "error".
  const Row rows[] = {
      {"denied", std::make_exception_ptr(costs::CostsFailure("costs.access_denied")), "denied", true},
      {"conflict", std::make_exception_ptr(costs::CostsFailure("costs.revision_conflict")), "changed", true},
      {"unconfirmed", std::make_exception_ptr(costs::CostsFailure("costs.unconfirmed")), "error", false},
      {"malformed reply", std::make_exception_ptr(kit::FormatError("Invalid workforce rate")), "error",
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(workforceCostWriteErrorKey(row.error), row.key);
    // Checked against its own column and not worked out from the key, so a change to the key
    // mapping that alters which writes are dropped is caught here.
    EXPECT_EQ(workforceCostWriteIsDecisive(row.error), row.decisive);
  }
}

}  // namespace
}  // namespace talvaris::workforce_costs
