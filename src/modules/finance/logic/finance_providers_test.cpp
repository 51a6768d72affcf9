// The finance loaders and permissions over a scripted store and a settable acting context: the read
// guard before any call, denial reports of document loads only, staleness during an await, the scope
// checks of each reply, the permissions while the module decision loads, and the after-await test.
#include "src/modules/finance/logic/finance_providers.h"

#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/state/provider_container.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/finance/testing/finance_fakes.h"
#include "src/testing/module_guard_cases.h"
#include "src/testing/provider_test_world.h"

namespace talvaris::finance {
namespace {

using testing::connectionJson;
using testing::documentJson;
using testing::financeContext;
using testing::kOrg;
using testing::kOtherOrg;

// Runs the finance loaders and permissions in a container whose store replies, module decision and
// acting context are set by the test. A test builds a FinanceWorld, queues replies with prepare or
// by hand, takes a scope and drives a load through outcomeOf, which gives an empty text for
// success and the failure's text otherwise. Replies have to be queued before the load that takes
// them. A scope is a value read at one moment, so switchOrganization and signInAgain leave an
// earlier one stale, and the tests of staleness rest on this.
struct FinanceWorld : talvaris::testing::ProviderTestWorld<testing::FinanceTestSources, FinanceFailure> {
  explicit FinanceWorld(const std::string& role = "owner", std::set<std::string> granted = {}) {
    // Sets the acting context before a test can take a scope, as scope() records whatever context
    // is current at that moment.
    act(financeContext(role, kOrg), std::move(granted));
  }
  // Reads the record anew on each call; a test that needs the stale scope has to keep the earlier
  // value in a local.
  FinanceScope scope() { return readScopeRecord(container); }
  void switchOrganization() {
    // Puts an owner of the other organization in place and leaves the epoch provider alone, so the
    // organization is what tells the old scope from the new.
    container.read(context.notifier())->setState(financeContext("owner", kOtherOrg));
    loop.runUntilIdle();
  }
  void signInAgain() {
    // Raises the epoch by one under the same organization, the other way for a scope to go stale.
    container.read(sessionAuthEpochProvider.notifier())->update([](int epoch) { return epoch + 1; });
    loop.runUntilIdle();
  }
  void prepare(const std::string& org = kOrg) {
    // Queues one ready reply for each of the two loads, both with records of `org`; any
    // organization but the scope's makes replies that the loaders have to refuse.
    store->connectionsResults.push_back(kit::Future<std::vector<FinanceConnection>>::ready(
        {FinanceConnection::fromJson(connectionJson(org))}));
    store->documentsResults.push_back(kit::Future<FinancePageResult>::ready(
        FinancePageResult{{FinanceDocument::fromJson(documentJson(1, org))}, std::nullopt}));
  }
};

TEST(FinanceReadGuard, RefusesWithoutACallUnlessTheModuleIsOnAndThePersonMayView) {
  for (const talvaris::testing::ReadGuardCase& row : talvaris::testing::readGuardCases("finance", "denied")) {
    SCOPED_TRACE(row.name);
    FinanceWorld world(row.role, row.keys);
    world.container.read(world.moduleAllowed.notifier())->setState(row.moduleAllowed);
    // Replies are queued for the refused rows too: a load that slipped past the guard would then
    // succeed and show up in both the outcome and the call counts.
    world.prepare();
    const FinanceScope scope = world.scope();
    const bool allowed = row.outcome.empty();
    EXPECT_EQ(world.outcomeOf(financeDocumentsProvider({.scope = scope})), row.outcome);
    EXPECT_EQ(world.outcomeOf(financeConnectionsProvider(scope)), row.outcome);
    // Zero calls show that the refusal came from the guard and not from a reply of the store.
    EXPECT_EQ(world.store->documentsCalls.size(), allowed ? 1u : 0u);
    EXPECT_EQ(world.store->connectionsCalls.size(), allowed ? 1u : 0u);
    // Only the documents load reports its denial, once.
    EXPECT_EQ(world.denials->size(), allowed ? 0u : 1u);
    // The permission has to agree with the guard on the same row, or a screen would offer a page
    // whose load is refused.
    EXPECT_EQ(world.container.read(financeCanReadProvider(scope)), allowed);
  }
}

TEST(FinanceLoaders, AskForTheScopesOrganizationCursorAndTarget) {
  FinanceWorld world;
  world.prepare();
  const FinanceTarget target{ProjectId::require(testing::kProject)};
  const FinanceDocumentId cursor = FinanceDocumentId::require(testing::documentUuidOf(4));
  EXPECT_EQ(world.outcomeOf(
                financeDocumentsProvider({.afterId = cursor, .scope = world.scope(), .target = target})),
            "");
  // ASSERT and not EXPECT, because the lines below index the first call, which does not exist if
  // the load was refused.
  ASSERT_EQ(world.store->documentsCalls.size(), 1u);
  EXPECT_EQ(world.store->documentsCalls[0].organizationId, kOrg);
  EXPECT_EQ(world.store->documentsCalls[0].afterId, cursor);
  EXPECT_EQ(world.store->documentsCalls[0].target, target);
}

TEST(FinanceLoaders, RefuseARecordOfAnotherOrganization) {
  FinanceWorld world;
  // The world acts for kOrg while the store answers with kOtherOrg's records, so both loads fail
  // although the calls themselves succeed.
  world.prepare(kOtherOrg);
  EXPECT_EQ(world.outcomeOf(financeDocumentsProvider({.scope = world.scope()})), "Finance scope mismatch");
  EXPECT_EQ(world.outcomeOf(financeConnectionsProvider(world.scope())), "Finance scope mismatch");
}

TEST(FinanceLoaders, PassOnTheStoresFailureAndReportOnlyADenial) {
  struct Row {
    const char* code;
    std::size_t reports;
  };
  // The code reaches the caller unchanged in each row; only "denied" also adds a report, as it
  // alone says that the member's rights may have changed.
  for (const Row& row : {Row{"denied", 1}, Row{"conflict", 0}, Row{"unconfirmed", 0}}) {
    SCOPED_TRACE(row.code);
    // A new world for each row, so that the denial count starts at zero.
    FinanceWorld world;
    world.store->documentsResults.push_back(
        kit::Future<FinancePageResult>::failed(std::make_exception_ptr(FinanceFailure(row.code))));
    EXPECT_EQ(world.outcomeOf(financeDocumentsProvider({.scope = world.scope()})), row.code);
    EXPECT_EQ(world.denials->size(), row.reports);
  }
}

TEST(FinanceLoaders, EndStaleWithoutAReportWhenTheScopeChangesDuringAnAwait) {
  // The two places where the load can be waiting when the scope changes: before the store is
  // called and during the call.
  for (const std::string which : {"module decision", "store"}) {
    SCOPED_TRACE(which);
    FinanceWorld world;
    // With an open completer in place the load stays at the module decision until the callback
    // below completes it.
    if (which == "module decision") *world.heldAccess = kit::Completer<ModuleAccessDecision>();
    kit::Completer<FinancePageResult> held;
    // In the "module decision" row the store would answer at once with an empty page, so a load
    // that missed the change would end in success and not in the expected text.
    world.store->documentsResults.push_back(which == "store" ? held.future()
                                                             : kit::Future<FinancePageResult>::ready({}));
    const FinanceScope scope = world.scope();
    // The switch comes before the completions, so the load resumes in a scope that is already
    // stale. The other way round, the denial could be met while the scope is still current, and
    // then it would be reported.
    const std::string outcome = world.outcomeOf(financeDocumentsProvider({.scope = scope}), [&] {
      world.switchOrganization();
      if (*world.heldAccess) (*world.heldAccess)->complete(ModuleAccessDecision::allowed());
      // Fails with "denied", the one code that is reported for a current scope; the empty list
      // below thus shows that staleness is tested before the report.
      held.completeError(std::make_exception_ptr(FinanceFailure("denied")));
    });
    EXPECT_EQ(outcome, StaleActiveOrganizationContextException::text);
    EXPECT_TRUE(world.denials->empty());
  }
}

TEST(FinancePermissions, FollowTheModuleDecisionTheRightAndTheScope) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    const char* capability;
    bool expected;
  };
  // The owner row has no granted keys, so the role alone suffices there. The customer row holds
  // the very key it asks for and is still refused, so a granted key does not outweigh the role.
  const Row rows[] = {
      {"an owner issues", "owner", {}, "finance.issue", true},
      {"a member with the right", "member", {"finance.manage"}, "finance.manage", true},
      {"a member without it", "member", {"finance.view"}, "finance.connect", false},
      {"a customer-portal membership", "customer", {"finance.manage"}, "finance.manage", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FinanceWorld world(row.role, row.keys);
    const FinanceScope scope = world.scope();
    auto subscription = world.container.listen(financeCanPerformProvider({row.capability, scope}),
                                               [](const auto*, const auto&) {});
    // Lets the module decision arrive: while it loads the permission is false, which would fail
    // the rows expecting true and pass the others for the wrong reason.
    world.loop.runUntilIdle();
    EXPECT_EQ(world.container.read(financeCanPerformProvider({row.capability, scope})), row.expected);
  }

  // One owner's world goes through three states with the same key: decision pending, decision
  // allowed, scope stale.
  FinanceWorld world;
  *world.heldAccess = kit::Completer<ModuleAccessDecision>();
  const FinanceScope scope = world.scope();
  auto subscription = world.container.listen(financeCanPerformProvider({"finance.issue", scope}),
                                             [](const auto*, const auto&) {});
  world.loop.runUntilIdle();
  // An owner may issue once the module is on, so this false can come only from the pending
  // decision.
  EXPECT_FALSE(world.container.read(financeCanPerformProvider({"finance.issue", scope})));
  EXPECT_FALSE(world.container.read(financeCanReadProvider(scope)));
  (*world.heldAccess)->complete(ModuleAccessDecision::allowed());
  world.loop.runUntilIdle();
  // The key has not changed since the false above; the provider itself followed the decision.
  EXPECT_TRUE(world.container.read(financeCanPerformProvider({"finance.issue", scope})));
  world.switchOrganization();
  // The new context is an owner's too, so the refusal comes from the old organization in the key's
  // scope and not from a missing right.
  EXPECT_FALSE(world.container.read(financeCanPerformProvider({"finance.issue", scope})));
}

TEST(FinanceWidgetCurrent, IsFalseAfterAnOrganizationSwitchOrANewSignIn) {
  FinanceWorld world;
  const FinanceScope scope = world.scope();
  EXPECT_TRUE(financeWidgetCurrent(world.container, scope));
  world.signInAgain();
  EXPECT_FALSE(financeWidgetCurrent(world.container, scope));
  // A scope taken after the sign-in is current again, so the false above belongs to the old record
  // and not to the container.
  EXPECT_TRUE(financeWidgetCurrent(world.container, world.scope()));
  // Taken after the new sign-in, so that at the last check only the organization differs.
  const FinanceScope renewed = world.scope();
  world.switchOrganization();
  EXPECT_FALSE(financeWidgetCurrent(world.container, renewed));
}

TEST(FinanceStoreProvider, RefusesWhileUnbound) {
  // A bare container without the world's store binding; the read itself has to throw.
  kit::ProviderContainer container;
  talvaris::testing::expectUnboundPort([&] { (void)container.read(financeStoreProvider); },
                                       "FinanceStore requires product binding");
}

}  // namespace
}  // namespace talvaris::finance
