// The workforce operations loaders over an in-memory store and a settable acting context: the guarded read
// (self-service or view passes, a denial before any call is reported, a customer membership never reads
// the module decision, a stale scope ends the read), the queries sent, the self-service right, the refresh
// and the operation error keys.
#include "src/modules/workforce/logic/workforce_operations_providers.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/workforce/model/workforce_failure.h"
#include "src/modules/workforce/testing/workforce_fakes.h"
#include "src/modules/workforce/testing/workforce_operations_json.h"
#include "src/testing/provider_test_world.h"

namespace talvaris::workforce {
namespace {

using testing::kOrg;
using testing::kOtherOrg;

// The settable world of the loader tests: the constructor sets the acting role and its granted
// keys before any provider is read. scope() reads the record anew on each call, so after a switch
// of organization it gives the new scope; a test that needs the old one must store it first.
struct OperationsWorld
    : talvaris::testing::ProviderTestWorld<testing::WorkforceTestSources, WorkforceFailure> {
  explicit OperationsWorld(const std::string& role = "owner", std::set<std::string> granted = {}) {
    act(testing::workforceContext(role), std::move(granted));
  }
  WorkforceScope scope() { return readScopeRecord(container); }
};

// The entries are numbered from 1 to `count`; a count of 0 gives an empty page.
WorkforceOperationsPage<WorkforceTimeEntry> timePage(int count) {
  WorkforceOperationsPage<WorkforceTimeEntry> page;
  for (int i = 1; i <= count; ++i)
    page.items.push_back(WorkforceTimeEntry::fromJson(testing::timeEntryJson(i)));
  return page;
}

// Each row drives a time-entry read through the gate. An empty `outcome` stands for success and
// also sets the expected number of store calls: one when allowed, none when refused.
TEST(WorkforceOperationsRead, PassesForViewOrSelfServiceAndDeniesBeforeAnyCall) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    bool moduleAllowed;
    bool holdModuleDecision;  // a customer is refused without waiting for it
    const char* outcome;
    std::size_t reports;
  };
  const Row rows[] = {
      {"an owner", "owner", {}, true, false, "", 0},
      {"a member with technicians.view", "member", {"technicians.view"}, true, false, "", 0},
      {"a member with self-service only", "member", {"technicians.self_service"}, true, false, "", 0},
      {"a member with neither",
       "member",
       {"technicians.manage_documents"},
       true,
       false,
       "workforce.access_denied",
       1},
      {"an owner without the module", "owner", {}, false, false, "workforce.access_denied", 1},
      {"a customer membership", "customer", {"technicians.view"}, true, true, "workforce.access_denied", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OperationsWorld world(row.role, row.keys);
    // Set before the first read, so the gate sees the row's module state from the start.
    world.container.read(world.moduleAllowed.notifier())->setState(row.moduleAllowed);
    // This completer is never completed. If the gate waited for the module decision before it
    // looked at the role, the customer row could not end with a denial.
    if (row.holdModuleDecision) *world.heldAccess = kit::Completer<ModuleAccessDecision>();
    // A page is queued for the refused rows too, so a query count of 0 shows that the guard
    // stopped the read, not that data was lacking.
    world.operations->timeResults.push(timePage(1));
    const bool allowed = std::string(row.outcome).empty();
    EXPECT_EQ(world.outcomeOf(workforceTimeEntriesProvider({.scope = world.scope()})), row.outcome);
    EXPECT_EQ(world.operations->timeQueries.size(), allowed ? 1u : 0u);
    // An assertion, because front() below must not be called on an empty list.
    ASSERT_EQ(world.denials->size(), row.reports);
    if (row.reports) EXPECT_EQ(world.denials->front(), world.scope());
  }
}

// The member holds the view capability, so the gate passes and each failure comes from the store.
// Only the access denial may reach the reports; the other codes end the read without one.
TEST(WorkforceOperationsRead, ReportsOnlyABackendDenial) {
  struct Row {
    const char* name;
    const char* code;
    std::size_t reports;
  };
  const Row rows[] = {{"denied", "workforce.access_denied", 1},
                      {"unavailable", "workforce.unavailable", 0},
                      {"conflict", "workforce.revision_conflict", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OperationsWorld world("member", {"technicians.view"});
    world.operations->roleCardResults.fail(WorkforceFailure(row.code));
    EXPECT_EQ(
        world.outcomeOf(workerRoleCardProvider({.scope = world.scope(), .workerId = testing::workerIdOf(1)})),
        row.code);
    EXPECT_EQ(world.denials->size(), row.reports);
    // Exactly one call with organization and worker is expected in each row: the failure comes
    // after the store was asked, and the read is not repeated.
    EXPECT_EQ(world.operations->roleCardCalls,
              std::vector<std::string>{std::string(kOrg) + "/" + testing::workerUuidOf(1)});
  }
}

// The guarded read awaits twice, and each pass holds one of those awaits open while the
// organization changes. This covers both scope tests in guardedRead.
TEST(WorkforceOperationsRead, EndsStaleWhenTheScopeChangesAndANewScopeReadsAgain) {
  for (const char* awaited : {"module decision", "store"}) {
    SCOPED_TRACE(awaited);
    OperationsWorld world("owner");
    const WorkforceScope scope = world.scope();
    // Engaged only in the "store" pass. In the other pass no page is queued for the first read,
    // since it must end before it reaches the store.
    std::optional<kit::Completer<WorkforceOperationsPage<WorkforceTimeEntry>>> held;
    if (std::string(awaited) == "module decision") {
      *world.heldAccess = kit::Completer<ModuleAccessDecision>();
    } else {
      held = world.operations->timeResults.hold();
    }
    // The order matters: the switch comes first, the loop settles it, and only then is the held
    // await completed. Completed earlier, the read could finish under the scope it began with.
    const std::string outcome = world.outcomeOf(workforceTimeEntriesProvider({.scope = scope}), [&] {
      world.container.read(world.context.notifier())->setState(testing::workforceContext("owner", kOtherOrg));
      world.loop.runUntilIdle();
      if (*world.heldAccess) (*world.heldAccess)->complete(ModuleAccessDecision::allowed());
      if (held) held->complete(timePage(1));
    });
    EXPECT_EQ(outcome, StaleActiveOrganizationContextException::text);
    // A stale scope is no denial, so nothing may be reported against the organization the reader
    // has just left.
    EXPECT_TRUE(world.denials->empty());

    // Drops the held decision so that the gate of the new scope takes the ordinary one.
    world.heldAccess->reset();
    world.operations->timeResults.push(timePage(2));
    EXPECT_EQ(world.outcomeOf(workforceTimeEntriesProvider({.scope = world.scope()})), "");
    ASSERT_FALSE(world.operations->timeQueries.empty());
    // Only the last query is checked: in the "store" pass the first read had already sent one for
    // the old organization, in the "module decision" pass it had sent none.
    EXPECT_EQ(world.operations->timeQueries.back().organizationId, kOtherOrg);
  }
}

TEST(WorkforceOperationsRead, SendsTheKeyAsTheQueryOfEachList) {
  OperationsWorld world("owner");
  const WorkTargetRef target = WorkTargetRef::fromJson(testing::targetJson(), OrganizationId::require(kOrg));
  // Every field is filled, so one that gets lost on the way to the query shows up. `archived` and
  // `status` are set as well, to prove that each list clears the one it ignores.
  const WorkforceOperationsKey key{.afterId = "c-1",
                                   .archived = true,
                                   .from = "2026-03-10",
                                   .scope = world.scope(),
                                   .status = "pending",
                                   .target = target,
                                   .until = "2026-03-10",
                                   .workerId = testing::workerIdOf(1)};
  // Empty pages are enough, because only the recorded queries are examined.
  world.operations->assignmentResults.push({});
  world.operations->timeResults.push({});
  EXPECT_EQ(world.outcomeOf(workforceAssignmentsProvider(key)), "");
  EXPECT_EQ(world.outcomeOf(workforceTimeEntriesProvider(key)), "");
  ASSERT_EQ(world.operations->assignmentQueries.size(), 1u);
  ASSERT_EQ(world.operations->timeQueries.size(), 1u);
  // References into the recorded lists; they stay valid because no further read is made in this
  // test.
  const WorkforceOperationsQuery& a = world.operations->assignmentQueries[0];
  const WorkforceOperationsQuery& t = world.operations->timeQueries[0];
  for (const WorkforceOperationsQuery* q : {&a, &t}) {
    EXPECT_EQ(q->organizationId, kOrg);
    EXPECT_EQ(q->afterId, std::optional<std::string>("c-1"));
    EXPECT_EQ(q->from, std::optional<std::string>("2026-03-10"));
    EXPECT_EQ(q->until, std::optional<std::string>("2026-03-10"));
    EXPECT_EQ(q->workerId, testing::workerUuidOf(1));
    EXPECT_EQ(q->target, target);
  }
  EXPECT_TRUE(a.includeArchived);
  EXPECT_FALSE(a.status.has_value()) << "assignments ignore the status";
  EXPECT_EQ(t.status, std::optional<std::string>("pending"));
  EXPECT_FALSE(t.includeArchived) << "time entries ignore the archive flag";

  // Changes only the label. Equality and hash must agree on ignoring it: equal keys with different
  // hashes would load the same page twice.
  WorkforceOperationsKey relabelled = key;
  relabelled.target->label = "Inna nazwa";
  EXPECT_EQ(WorkforceOperationsKeyHash{}(relabelled), WorkforceOperationsKeyHash{}(key));
  EXPECT_EQ(relabelled, key) << "equal targets select the same page";
}

// The table covers settled decisions; the two worlds after it cover a decision that is still
// loading, has failed, or is being checked again.
TEST(WorkforceCanSelfServe, NeedsTheResolvedModuleAndTheSelfServiceCapability) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    bool moduleAllowed;
    bool expected;
  };
  const Row rows[] = {
      {"a self-service member", "member", {"technicians.self_service"}, true, true},
      {"a viewer", "member", {"technicians.view"}, true, false},
      {"self-service without the module", "member", {"technicians.self_service"}, false, false},
      {"an owner", "owner", {}, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    OperationsWorld world(row.role, row.keys);
    world.container.read(world.moduleAllowed.notifier())->setState(row.moduleAllowed);
    const WorkforceScope scope = world.scope();
    // The subscription keeps the auto-disposed provider alive while the loop resolves the module
    // decision. The read afterwards then sees the settled value, not the false of the loading
    // state.
    auto subscription =
        world.container.listen(workforceCanSelfServeProvider(scope), [](const auto*, const auto&) {});
    world.loop.runUntilIdle();
    EXPECT_EQ(world.container.read(workforceCanSelfServeProvider(scope)), row.expected);
  }

  // The decision is held before the first read, so there is no earlier value to fall back on and
  // the right has to be false.
  OperationsWorld loading("member", {"technicians.self_service"});
  *loading.heldAccess = kit::Completer<ModuleAccessDecision>();
  const WorkforceScope scope = loading.scope();
  auto subscription =
      loading.container.listen(workforceCanSelfServeProvider(scope), [](const auto*, const auto&) {});
  loading.loop.runUntilIdle();
  EXPECT_FALSE(loading.container.read(workforceCanSelfServeProvider(scope))) << "while the decision loads";
  (*loading.heldAccess)->completeError(kit::StateError("offline"));
  // Lets the error reach the provider before it is read again; the capability is granted
  // throughout, so only the failed decision can keep the right false.
  loading.loop.runUntilIdle();
  EXPECT_FALSE(loading.container.read(workforceCanSelfServeProvider(scope))) << "after the decision failed";

  // Checked again: the decision it had holds until the answer.
  OperationsWorld rechecked("member", {"technicians.self_service"});
  const WorkforceScope same = rechecked.scope();
  auto watching =
      rechecked.container.listen(workforceCanSelfServeProvider(same), [](const auto*, const auto&) {});
  rechecked.loop.runUntilIdle();
  // An assertion, because the next check means something only if an allowed decision was there
  // before.
  ASSERT_TRUE(rechecked.container.read(workforceCanSelfServeProvider(same)));
  *rechecked.heldAccess = kit::Completer<ModuleAccessDecision>();
  // Invalidated while the next answer is held: the decision still carries its earlier value
  // without an error, so the right stays true. This is the difference from the first load above.
  rechecked.container.invalidate(currentModuleAccessProvider);
  rechecked.loop.runUntilIdle();
  EXPECT_TRUE(rechecked.container.read(workforceCanSelfServeProvider(same))) << "while it is checked again";
  (*rechecked.heldAccess)->complete(ModuleAccessDecision::denied(ModuleAccessDenialReason::moduleNotEnabled));
  // The refusal replaces the earlier value, and the watching provider is computed again.
  rechecked.loop.runUntilIdle();
  EXPECT_FALSE(rechecked.container.read(workforceCanSelfServeProvider(same))) << "once refused";
}

// Builds its own container, because the changed callback has to be among the overrides when the
// container is created.
TEST(RefreshWorkforceOperations, ReloadsTheListsAndTheWorkerListAndSignalsTheChange) {
  int changes = 0;
  testing::WorkforceTestSources sources;
  std::vector<kit::Override> overrides = sources.overrides();
  overrides.push_back(
      workforceOperationsChangedProvider.overrideWithValue(std::function<void()>([&] { ++changes; })));
  kit::ManualEventLoop loop;
  kit::ProviderContainer container(std::move(overrides));
  const WorkforceScope scope = readScopeRecord(container);
  // Two results are queued for each list, one for the first load and one for the reload.
  sources.repository->listResults.push(testing::pageOf({testing::workerOf(1)}));
  sources.repository->listResults.push(testing::pageOf({testing::workerOf(1)}));
  sources.operations->timeResults.push(timePage(1));
  sources.operations->timeResults.push(timePage(1));
  // Both lists are listened to, so an invalidation makes them load again without another read from
  // the test.
  auto pages = container.listen(workforcePagesProvider({.scope = scope}), [](const auto*, const auto&) {});
  auto times =
      container.listen(workforceTimeEntriesProvider({.scope = scope}), [](const auto*, const auto&) {});
  loop.runUntilIdle();
  // Fixes the starting point of one call per list; the second call counted below can then come
  // only from the refresh.
  ASSERT_EQ(sources.repository->listCalls.size(), 1u);
  ASSERT_EQ(sources.operations->timeQueries.size(), 1u);

  // Passes the container itself, the other kind of argument the template takes besides a build's
  // ref.
  refreshWorkforceOperations(container);
  loop.runUntilIdle();
  EXPECT_EQ(sources.repository->listCalls.size(), 2u) << "the worker list reloads too";
  EXPECT_EQ(sources.operations->timeQueries.size(), 2u);
  // Five providers are invalidated, but the callback runs once for the whole refresh.
  EXPECT_EQ(changes, 1);
}

TEST(WorkforceOperationErrorKey, GivesADefiniteKeyOnlyForADefiniteCode) {
  struct Row {
    const char* name;
    std::exception_ptr error;
    const char* key;
  };
  // The "unavailable" row is the telling one: it is a WorkforceFailure like the first three, yet
  // its code is not matched and it gets the same key as the foreign exceptions.
  const Row rows[] = {
      {"denied", std::make_exception_ptr(WorkforceFailure("workforce.access_denied")), "denied"},
      {"conflict", std::make_exception_ptr(WorkforceFailure("workforce.revision_conflict")), "changed"},
      {"invalid", std::make_exception_ptr(WorkforceFailure("workforce.invalid_input")), "invalid"},
      {"unavailable", std::make_exception_ptr(WorkforceFailure("workforce.unavailable")), "unconfirmed"},
      {"a format error", std::make_exception_ptr(kit::FormatError("Invalid time receipt")), "unconfirmed"},
      {"a stale scope", std::make_exception_ptr(StaleActiveOrganizationContextException()), "unconfirmed"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(workforceOperationErrorKey(row.error), row.key);
  }
}

}  // namespace
}  // namespace talvaris::workforce
