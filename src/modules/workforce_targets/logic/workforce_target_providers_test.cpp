// The work-target page loader: the scope's organization and the key sent, a stale scope refused without a
// call, a scope that lapses mid-read, and the unbound port.
#include "src/modules/workforce_targets/logic/workforce_target_providers.h"

#include <gtest/gtest.h>

#include "src/modules/workforce/model/workforce_failure.h"
#include "src/modules/workforce/testing/workforce_fakes.h"
#include "src/modules/workforce_targets/testing/workforce_target_json.h"
#include "src/testing/provider_test_world.h"

namespace talvaris::workforce_targets {
namespace {

using workforce::testing::kOrg;
using workforce::testing::kOtherOrg;
using workforce::testing::workforceContext;

// Runs the page loader in a provider container whose search port is a fake. TargetSources adds the
// fake to the base overrides, and TargetsWorld starts as an owner in kOrg, so scope() has an
// organization to read. Tests queue or hold a page before reading the provider, then compare the
// outcome text, which is empty on success, and the recorded calls.
struct TargetSources : workforce::testing::WorkforceTestSources {
  std::shared_ptr<testing::FakeWorkforceTargetSearch> search =
      std::make_shared<testing::FakeWorkforceTargetSearch>();
  std::vector<kit::Override> overrides() {
    std::vector<kit::Override> all = workforce::testing::WorkforceTestSources::overrides();
    all.push_back(workforceTargetSearchProvider.overrideWithValue(
        std::static_pointer_cast<WorkforceTargetSearch>(search)));
    return all;
  }
};

struct TargetsWorld : talvaris::testing::ProviderTestWorld<TargetSources, workforce::WorkforceFailure> {
  TargetsWorld() { act(workforceContext("owner", kOrg)); }
  ScopeRecord scope() { return readScopeRecord(container); }
};

// Built by the real reader, so the fake hands out a page that keeps the page rules.
WorkforceTargetOptions emptyPage() {
  return workforceTargetOptionsFromJson(testing::targetsReply({}), "projects", OrganizationId::require(kOrg));
}

TEST(WorkforceTargetOptionsLoader, SendsTheKeyForTheScopesOrganization) {
  TargetsWorld world;
  world.search->results.push(emptyPage());
  EXPECT_EQ(world.outcomeOf(workforceTargetOptionsProvider({.afterId = testing::targetIdOf(3),
                                                            .ns = "machine_service_work_orders",
                                                            .query = "pompa",
                                                            .scope = world.scope()})),
            "");
  ASSERT_EQ(world.search->calls.size(), 1u);
  // The key names no organization of its own; the value sent comes from its scope.
  EXPECT_EQ(world.search->calls[0].organizationId, kOrg);
  EXPECT_EQ(world.search->calls[0].ns, "machine_service_work_orders");
  EXPECT_EQ(world.search->calls[0].query, "pompa");
  EXPECT_EQ(world.search->calls[0].afterId, testing::targetIdOf(3));
}

TEST(WorkforceTargetOptionsLoader, AStaleScopeIsRefusedAndALapsedReadDropped) {
  const std::string stale = StaleActiveOrganizationContextException::text;
  TargetsWorld world;
  // Taken before the switch to the other organization, so this record is out of date by the time
  // it is used.
  const ScopeRecord before = world.scope();
  world.act(workforceContext("owner", kOtherOrg));
  EXPECT_EQ(world.outcomeOf(workforceTargetOptionsProvider({.scope = before})), stale);
  // Shows that the check before the search refused the scope; the check after it would give the
  // same error but leave a recorded call.
  EXPECT_TRUE(world.search->calls.empty());

  // A fresh world is needed, because the first one has already moved to the other organization.
  TargetsWorld lapsing;
  // Holding the result keeps the loader waiting in the search, so the scope can lapse in the
  // middle of the read.
  kit::Completer<WorkforceTargetOptions> held = lapsing.search->results.hold();
  EXPECT_EQ(lapsing.outcomeOf(workforceTargetOptionsProvider({.scope = lapsing.scope()}),
                              [&] {
                                lapsing.container.read(lapsing.context.notifier())
                                    ->setState(workforceContext("owner", kOtherOrg));
                                // The order matters: the organization changes, the loop lets that
                                // change settle, and only then does the page arrive. Completing
                                // the page first could let the read finish while its scope was
                                // still current.
                                lapsing.loop.runUntilIdle();
                                held.complete(emptyPage());
                              }),
            stale);
}

TEST(WorkforceTargetOptionsLoader, TheUnboundPortSaysSo) {
  kit::ProviderContainer container;
  EXPECT_THROW((void)container.read(workforceTargetSearchProvider), kit::StateError);
}

}  // namespace
}  // namespace talvaris::workforce_targets
