// The costs loaders and guards over an in-memory store and a settable acting context: the read guard
// before any call, denial reports while current, staleness after each await, the scope checks of each
// reply, the write permission while the module decision loads, and the unbound ports.
#include "src/modules/costs/logic/costs_providers.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/state/provider_container.h"
#include "src/modules/costs/model/costs_failure.h"
#include "src/modules/costs/testing/cost_fakes.h"
#include "src/testing/module_guard_cases.h"
#include "src/testing/provider_test_world.h"

namespace talvaris::costs {
namespace {

using testing::costOf;
using testing::costPageOf;
using testing::costUuidOf;
using testing::kOrg;
using testing::kOtherOrg;
using testing::projectTarget;
using testing::summaryOf;

// Adds the costs scope and an organization switch to the shared provider world. The constructor
// sets the acting context, so scope() yields a scope of kOrg until a test switches.
struct CostsWorld : talvaris::testing::ProviderTestWorld<testing::CostTestSources, CostsFailure> {
  explicit CostsWorld(const std::string& role = "owner", std::set<std::string> granted = {}) {
    act(projects::testing::projectContext(role, kOrg), std::move(granted));
  }
  CostsScope scope() { return readScopeRecord(container); }
  // Changes the acting organization while scopes taken earlier keep the old one, which is how the
  // tests make a scope stale. The loop is drained so that the providers have seen the change
  // before the caller goes on.
  void switchOrganization() {
    container.read(context.notifier())->setState(projects::testing::projectContext("owner", kOtherOrg));
    loop.runUntilIdle();
  }
};

// Each entry's revision is taken from its snapshot, so the two agree and a refusal in a test comes
// from the organization or the cost id alone.
CostsHistoryResult historyOf(std::vector<CostEntry> snapshots) {
  CostsHistoryResult history;
  for (CostEntry& snapshot : snapshots)
    history.items.push_back(
        CostRevision{.revision = snapshot.revision, .command = "update", .snapshot = snapshot});
  return history;
}

// Runs the shared guard cases through all three loaders. An empty row.outcome means the read
// succeeds; otherwise it holds the expected failure text.
TEST(CostsReadGuard, RefusesWithoutACallUnlessTheModuleIsOnAndThePersonMayView) {
  for (const talvaris::testing::ReadGuardCase& row :
       talvaris::testing::readGuardCases("costs", "costs.access_denied")) {
    SCOPED_TRACE(row.name);
    CostsWorld world(row.role, row.keys);
    world.container.read(world.moduleAllowed.notifier())->setState(row.moduleAllowed);
    // Replies are queued for the refused rows as well. A loader that wrongly called its store
    // would then get an answer and be caught by the call counts below.
    world.costs->summaryResults.push(summaryOf({}));
    world.costs->listResults.push(costPageOf({costOf(1)}));
    world.costs->historyResults.push(historyOf({costOf(1)}));
    // Taken after the module switch is set, and used for all three reads so that they share one
    // current scope.
    const CostsScope scope = world.scope();
    const bool allowed = row.outcome.empty();
    EXPECT_EQ(world.outcomeOf(costsSummaryProvider({.scope = scope})), row.outcome);
    EXPECT_EQ(world.outcomeOf(costsPagesProvider({.scope = scope})), row.outcome);
    EXPECT_EQ(
        world.outcomeOf(costsHistoryProvider({.costId = CostId::require(costUuidOf(1)), .scope = scope})),
        row.outcome);
    // One call per loader when allowed and none when refused: a guard that refused only after
    // asking the store would give the right outcome but the wrong count.
    const std::size_t calls = allowed ? 1u : 0u;
    EXPECT_EQ(world.costs->summaryCalls.size(), calls);
    EXPECT_EQ(world.costs->listCalls.size(), calls);
    EXPECT_EQ(world.costs->historyCalls.size(), calls);
    // Each refused read reports the denial while its scope is current.
    EXPECT_EQ(world.costDenials->size(), allowed ? 0u : 3u);
  }
}

TEST(CostsLoaders, AskTheStoreForTheScopesOrganizationTargetFilterAndCursor) {
  // A member with the view capability alone, which shows that reading needs neither manage nor
  // archive.
  CostsWorld world("member", {"costs.view"});
  // The replies carry the target that is asked for below. The summary's check compares it, so a
  // summary without it would end in a mismatch before the recorded arguments could be examined.
  world.costs->listResults.push(costPageOf({costOf(1, kOrg, projectTarget())}));
  world.costs->summaryResults.push(summaryOf({}, kOrg, projectTarget()));
  world.costs->historyResults.push(historyOf({costOf(1)}));
  const CostsScope scope = world.scope();
  EXPECT_EQ(world.outcomeOf(costsPagesProvider({.afterId = CostId::require(costUuidOf(7)),
                                                .includeArchived = true,
                                                .scope = scope,
                                                .target = projectTarget()})),
            "");
  EXPECT_EQ(world.outcomeOf(costsSummaryProvider({.scope = scope, .target = projectTarget()})), "");
  EXPECT_EQ(world.outcomeOf(costsHistoryProvider(
                {.beforeRevision = 5, .costId = CostId::require(costUuidOf(1)), .scope = scope})),
            "");
  // Asserted rather than expected, because the lines below index the first call and would read
  // past the end of an empty list.
  ASSERT_EQ(world.costs->listCalls.size(), 1u);
  EXPECT_EQ(world.costs->listCalls[0].organizationId, kOrg);
  EXPECT_EQ(world.costs->listCalls[0].target, projectTarget());
  EXPECT_TRUE(world.costs->listCalls[0].includeArchived);
  // The cursor and the flag sit next to each other in the store call, and both are set away from
  // their defaults (none and false), so an argument that was dropped would show.
  EXPECT_EQ(world.costs->listCalls[0].afterId, costUuidOf(7));
  EXPECT_EQ(world.costs->summaryCalls[0].target, projectTarget());
  EXPECT_EQ(world.costs->historyCalls[0].beforeRevision, 5);
}

TEST(CostsLoaders, RefuseARepliesOfAnotherScope) {
  struct Row {
    const char* name;
    std::function<std::string(CostsWorld&)> load;
    const char* outcome;
  };
  // Every row queues one wrong reply and returns the text of the failure it ends in. The summary
  // rows differ in the target or in the organization, never both, so each half of that check is
  // tested alone.
  const Row rows[] = {
      {"a summary of another target",
       [](CostsWorld& w) {
         w.costs->summaryResults.push(summaryOf({}, kOrg, projectTarget(costUuidOf(3))));
         return w.outcomeOf(costsSummaryProvider({.scope = w.scope(), .target = projectTarget()}));
       },
       "Costs summary scope mismatch"},
      {"a summary with a target where none was asked",
       [](CostsWorld& w) {
         w.costs->summaryResults.push(summaryOf({}, kOrg, projectTarget()));
         return w.outcomeOf(costsSummaryProvider({.scope = w.scope()}));
       },
       "Costs summary scope mismatch"},
      {"a summary of another organization",
       [](CostsWorld& w) {
         w.costs->summaryResults.push(summaryOf({}, kOtherOrg));
         return w.outcomeOf(costsSummaryProvider({.scope = w.scope()}));
       },
       "Costs summary scope mismatch"},
      {"a page holding another organization's cost",
       [](CostsWorld& w) {
         // The first cost does belong to the organization, so a check that looked only at the
         // first item would miss the second.
         w.costs->listResults.push(costPageOf({costOf(1), costOf(2, kOtherOrg)}));
         return w.outcomeOf(costsPagesProvider({.scope = w.scope()}));
       },
       "Costs scope mismatch"},
      {"a history holding another cost",
       [](CostsWorld& w) {
         // Both costs are of the same organization; only the cost id separates them.
         w.costs->historyResults.push(historyOf({costOf(1), costOf(2)}));
         return w.outcomeOf(
             costsHistoryProvider({.costId = CostId::require(costUuidOf(1)), .scope = w.scope()}));
       },
       "Costs history scope mismatch"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new world for each row, so no queued reply or cached result carries over.
    CostsWorld world;
    EXPECT_EQ(row.load(world), row.outcome);
    // A reply of the wrong scope is a format error and not an access denial, so nothing may be
    // reported.
    EXPECT_TRUE(world.costDenials->empty());
  }
}

// Holds one await at a time, switches the organization while the read is pending, then lets the
// awaited answer arrive.
TEST(CostsLoaders, EndStaleWithoutAReportWhenTheScopeChangesDuringAnyAwait) {
  for (const char* awaited : {"module decision", "summary", "list", "history"}) {
    SCOPED_TRACE(awaited);
    CostsWorld world;
    const CostsScope scope = world.scope();
    const std::string which = awaited;
    std::optional<kit::Completer<CostsSummary>> summary;
    std::optional<kit::Completer<CostsPageResult>> list;
    std::optional<kit::Completer<CostsHistoryResult>> history;
    // Putting a completer here makes the module decision wait, so the switch happens before any
    // store call.
    if (which == "module decision") *world.heldAccess = kit::Completer<ModuleAccessDecision>();
    if (which == "summary") summary = world.costs->summaryResults.hold();
    if (which == "list") list = world.costs->listResults.hold();
    if (which == "history") history = world.costs->historyResults.hold();
    // The fallbacks answer the stores that are not held. With the module decision held, a read
    // that went on to its store would get a valid summary and end with the wrong outcome.
    world.costs->summaryResults.fallback = summaryOf({});
    world.costs->historyResults.fallback = historyOf({costOf(1)});
    world.costs->listResults.fallback = costPageOf({});
    // The order matters: the switch comes first, so each answer arrives for a scope that is
    // already stale. The answers themselves fit the old scope, so the scope check would pass and
    // only the staleness check can end the read.
    const auto switchOrganization = [&] {
      world.switchOrganization();
      if (*world.heldAccess) (*world.heldAccess)->complete(ModuleAccessDecision::allowed());
      if (summary) summary->complete(summaryOf({}));
      if (list) list->complete(costPageOf({costOf(1)}));
      if (history) history->complete(historyOf({costOf(1)}));
    };
    std::string outcome;
    // The "module decision" case has no loader of its own and goes through the summary in the last
    // branch. The switch is handed to outcomeOf to run during the read.
    if (which == "list") {
      outcome = world.outcomeOf(costsPagesProvider({.scope = scope}), switchOrganization);
    } else if (which == "history") {
      outcome =
          world.outcomeOf(costsHistoryProvider({.costId = CostId::require(costUuidOf(1)), .scope = scope}),
                          switchOrganization);
    } else {
      outcome = world.outcomeOf(costsSummaryProvider({.scope = scope}), switchOrganization);
    }
    EXPECT_EQ(outcome, StaleActiveOrganizationContextException::text);
    EXPECT_TRUE(world.costDenials->empty());
  }
}

TEST(CostsLoaders, ReportABackendDenialButNoOtherFailure) {
  CostsWorld world("member", {"costs.view"});
  // Both failures are CostsFailure and differ only in their code, so the test proves that the code
  // decides about a report and not the type. The reads succeed in reaching the store, as the
  // member may view.
  world.costs->listResults.fail(CostsFailure("costs.access_denied"));
  world.costs->summaryResults.fail(CostsFailure("costs.unavailable"));
  EXPECT_EQ(world.outcomeOf(costsPagesProvider({.scope = world.scope()})), "costs.access_denied");
  EXPECT_EQ(world.outcomeOf(costsSummaryProvider({.scope = world.scope()})), "costs.unavailable");
  // One report for two failed reads, and it names the scope that was read.
  ASSERT_EQ(world.costDenials->size(), 1u);
  EXPECT_EQ(world.costDenials->front(), world.scope());
}

TEST(CostsCanWrite, FollowsTheCapabilityAndIsFalseWhileTheModuleDecisionLoads) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    bool moduleAllowed;
    bool manage;
    bool archive;
  };
  // Manage and archive are granted separately in the second and third rows, so swapping the two
  // capabilities would fail both. The last row shows that an owner's rights do not outweigh a
  // module that is off.
  const Row rows[] = {
      {"an owner", "owner", {}, true, true, true},
      {"a member who manages", "member", {"costs.view", "costs.manage"}, true, true, false},
      {"a member who archives", "member", {"costs.view", "costs.archive"}, true, false, true},
      {"a viewer", "member", {"costs.view"}, true, false, false},
      {"an owner with the module off", "owner", {}, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CostsWorld world(row.role, row.keys);
    world.container.read(world.moduleAllowed.notifier())->setState(row.moduleAllowed);
    world.loop.runUntilIdle();
    const CostsScope scope = world.scope();
    // The provider is declared autoDispose, so both keys are listened to while the loop runs; the
    // reads below then see settled values and not the first, still loading state.
    auto manage =
        world.container.listen(costsCanWriteProvider({.archive = false, .scope = scope}), [](auto, auto) {});
    auto archive =
        world.container.listen(costsCanWriteProvider({.archive = true, .scope = scope}), [](auto, auto) {});
    world.loop.runUntilIdle();
    EXPECT_EQ(world.container.read(costsCanWriteProvider({.archive = false, .scope = scope})), row.manage);
    EXPECT_EQ(world.container.read(costsCanWriteProvider({.archive = true, .scope = scope})), row.archive);
  }
  // While the decision reloads, writing is off for that moment.
  CostsWorld world;
  const CostsScope scope = world.scope();
  auto manage =
      world.container.listen(costsCanWriteProvider({.archive = false, .scope = scope}), [](auto, auto) {});
  world.loop.runUntilIdle();
  // The starting point must be true, or the false during the reload would prove nothing.
  EXPECT_TRUE(world.container.read(costsCanWriteProvider({.archive = false, .scope = scope})));
  *world.heldAccess = kit::Completer<ModuleAccessDecision>();
  // Forces a new decision, which now waits on the completer set just before. The earlier "allowed"
  // must not keep writing enabled in the meantime.
  world.container.invalidate(currentModuleAccessProvider);
  world.loop.runUntilIdle();
  EXPECT_FALSE(world.container.read(costsCanWriteProvider({.archive = false, .scope = scope})));
  (*world.heldAccess)->complete(ModuleAccessDecision::allowed());
  world.loop.runUntilIdle();
  // The same key turns true again once the decision arrives, without a new subscription.
  EXPECT_TRUE(world.container.read(costsCanWriteProvider({.archive = false, .scope = scope})));
  // A scope that is no longer current may not write.
  world.heldAccess->reset();
  // The hold is removed first, so the false below is not caused by a waiting decision. The actor
  // is an owner in the new organization too, which leaves the old scope as the reason.
  world.switchOrganization();
  EXPECT_FALSE(world.container.read(costsCanWriteProvider({.archive = false, .scope = scope})));
}

TEST(CostsPorts, FailUntilTheCompositionBindsThem) {
  // Declared before the container and therefore destroyed after it.
  kit::ManualEventLoop loop;
  kit::ProviderContainer container;
  // A container without overrides runs the providers' own builders, which throw. The value is cast
  // to void because only the exception matters.
  talvaris::testing::expectUnboundPort([&] { (void)container.read(costsStoreProvider); },
                                       "CostsStore must be bound by product composition");
  talvaris::testing::expectUnboundPort([&] { (void)container.read(costsSummaryStoreProvider); },
                                       "CostsSummaryStore must be bound by product composition");
}

}  // namespace
}  // namespace talvaris::costs
