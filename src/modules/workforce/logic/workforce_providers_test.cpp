// The workforce loaders and guards over an in-memory repository and a settable acting context: the read
// guard, staleness after each await, denial reporting, the scope check of a page, the write guard and the
// request ids.
#include "src/modules/workforce/logic/workforce_providers.h"

#include <gtest/gtest.h>

#include <regex>

#include "src/identity/session_state_providers.h"
#include "src/modules/workforce/model/workforce_failure.h"
#include "src/modules/workforce/testing/workforce_fakes.h"
#include "src/testing/provider_test_world.h"

namespace talvaris::workforce {
namespace {

using testing::kOrg;
using testing::kOtherOrg;
using testing::pageOf;
using testing::workerOf;

struct WorkforceWorld
    : talvaris::testing::ProviderTestWorld<testing::WorkforceTestSources, WorkforceFailure> {
  // Sets the acting context at once, so scope() can be used straight after construction. The
  // defaults give an owner without any granted key.
  explicit WorkforceWorld(const std::string& role = "owner", std::set<std::string> granted = {}) {
    act(testing::workforceContext(role), std::move(granted));
  }
  // Reads the context at the time of the call. A record kept from before a context change is thus
  // the stale scope that the tests need.
  WorkforceScope scope() { return readScopeRecord(container); }
};

TEST(WorkforcePages, LetOwnersAndMembersWithTheViewCapabilityRead) {
  using Row = talvaris::testing::GuardRow;
  // The fields are the name, role, granted keys, whether the module is allowed, and the expected
  // outcome, where an empty text means that the load succeeds.
  const Row rows[] = {
      {"an owner without keys", "owner", {}, true, ""},
      {"a member with technicians.view", "member", {"technicians.view"}, true, ""},
      {"a member with self-service only",
       "member",
       {"technicians.self_service"},
       true,
       "workforce.access_denied"},
      {"an owner without the module", "owner", {}, false, "workforce.access_denied"},
      {"a customer membership", "customer", {}, true, "workforce.access_denied"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkforceWorld world(row.role, row.keys);
    // Set before the provider is first read, so that the guard meets this row's decision.
    world.container.read(world.moduleAllowed.notifier())->setState(row.moduleAllowed);
    // Queued for the refused rows as well: if the guard let one through, the load would succeed
    // and the row would fail on its outcome.
    world.repository->listResults.push(pageOf({workerOf(1)}));
    const bool allowed = std::string(row.outcome).empty();
    // The cursor and archived = true differ from the key's defaults, so the checks below show that
    // both are really handed to the repository.
    EXPECT_EQ(world.outcomeOf(workforcePagesProvider(
                  {.afterId = WorkerId::require("c"), .archived = true, .scope = world.scope()})),
              row.outcome);
    // An ASSERT, because the lines below index the first call.
    ASSERT_EQ(world.repository->listCalls.size(), allowed ? 1u : 0u);
    if (allowed) {
      EXPECT_EQ(world.repository->listCalls[0].afterId, std::optional<WorkerId>(WorkerId::require("c")));
      EXPECT_TRUE(world.repository->listCalls[0].includeArchived);
      EXPECT_EQ(world.repository->listCalls[0].organizationId, kOrg);
    }
    EXPECT_TRUE(world.denials->empty()) << "a refusal of the guard needs no new capability read";
  }
}

// Each run holds back one of the two awaits, changes the organization meanwhile and then lets the
// await finish with a good answer.
TEST(WorkforcePages, EndStaleWithoutAReportWhenTheScopeChangesDuringAnAwait) {
  for (const char* awaited : {"module decision", "list"}) {
    SCOPED_TRACE(awaited);
    WorkforceWorld world("owner");
    const WorkforceScope scope = world.scope();
    // Stays empty in the "module decision" run, so the callback below completes just the await
    // that was held.
    std::optional<kit::Completer<WorkforcePageResult>> list;
    if (std::string(awaited) == "module decision") {
      *world.heldAccess = kit::Completer<ModuleAccessDecision>();
    } else {
      list = world.repository->listResults.hold();
    }
    // The order inside the callback matters: the context moves to the other organization and
    // settles first, and only then is the held answer given. Completed earlier, the load could
    // finish while its scope was still current.
    const std::string outcome = world.outcomeOf(workforcePagesProvider({.scope = scope}), [&] {
      world.container.read(world.context.notifier())->setState(testing::workforceContext("owner", kOtherOrg));
      world.loop.runUntilIdle();
      if (*world.heldAccess) (*world.heldAccess)->complete(ModuleAccessDecision::allowed());
      if (list) list->complete(WorkforcePageResult{});
    });
    // Staleness wins although the held answer was a success: an allowed decision or an empty page.
    EXPECT_EQ(outcome, StaleActiveOrganizationContextException::text);
    EXPECT_TRUE(world.denials->empty());
  }
}

TEST(WorkforcePages, ReportABackendDenialWhileTheScopeIsCurrentAndRefuseAForeignWorker) {
  struct Row {
    const char* name;
    std::function<void(testing::FakeWorkforceRepository&)> script;
    const char* outcome;
    std::size_t reports;
  };
  const Row rows[] = {
      {"denied", [](auto& r) { r.listResults.fail(WorkforceFailure("workforce.access_denied")); },
       "workforce.access_denied", 1},
      {"unavailable", [](auto& r) { r.listResults.fail(WorkforceFailure("workforce.unavailable")); },
       "workforce.unavailable", 0},
      {"a worker of another organization",
       [](auto& r) {
         // The foreign worker stands second, so a check of the first worker alone would not pass
         // this row.
         r.listResults.push(pageOf({workerOf(1), workerOf(2, kOtherOrg)}));
       },
       "Workforce scope mismatch", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The view capability gets the member past the guard, so every outcome here comes from the
    // repository's answer.
    WorkforceWorld world("member", {"technicians.view"});
    row.script(*world.repository);
    EXPECT_EQ(world.outcomeOf(workforcePagesProvider({.scope = world.scope()})), row.outcome);
    // An ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(world.denials->size(), row.reports);
    // The context has not changed since the load, so reading the scope again gives the one that
    // must have been reported.
    if (row.reports) EXPECT_EQ(world.denials->front(), world.scope());
  }
}

// The rows refused before the call expect zero calls, those refused for their reply expect one.
// Only the backend's own denial expects a report.
TEST(WorkforceWorker, ReadsExactlyTheAskedWorkerOfTheScopesOrganization) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    std::string organization;
    std::optional<OrganizationWorker> reply;  // none: the backend refuses the read
    const char* outcome;
    std::size_t calls;
    std::size_t reports;
  };
  const Row rows[] = {
      {"the owner reads the worker", "owner", {}, kOrg, workerOf(1), "", 1, 0},
      {"a viewer reads the worker", "member", {"technicians.view"}, kOrg, workerOf(1), "", 1, 0},
      {"another organization is refused without a call",
       "owner",
       {},
       kOtherOrg,
       workerOf(1),
       "workforce.access_denied",
       0,
       0},
      {"self-service alone is refused without a call",
       "member",
       {"technicians.self_service"},
       kOrg,
       workerOf(1),
       "workforce.access_denied",
       0,
       0},
      {"a reply of another worker is refused",
       "owner",
       {},
       kOrg,
       workerOf(2),
       "Workforce scope mismatch",
       1,
       0},
      {"a reply of another organization is refused",
       "owner",
       {},
       kOrg,
       workerOf(1, kOtherOrg),
       "Workforce scope mismatch",
       1,
       0},
      {"a backend denial is reported", "owner", {}, kOrg, std::nullopt, "workforce.access_denied", 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkforceWorld world(row.role, row.keys);
    // A row without a reply queues a failure with the very code the guard uses, so the report
    // count is what tells the two refusals apart.
    if (row.reply)
      world.repository->getResults.push(*row.reply);
    else
      world.repository->getResults.fail(WorkforceFailure("workforce.access_denied"));
    // The key always asks for worker 1 under the acting scope; the rows vary the organization
    // asked for and the reply.
    EXPECT_EQ(world.outcomeOf(workforceWorkerProvider(
                  {OrganizationId::require(row.organization), testing::workerIdOf(1), world.scope()})),
              row.outcome);
    ASSERT_EQ(world.repository->getCalls.size(), row.calls);
    // The fake records a call as "organization/worker". kOrg can be fixed here because a row for
    // the other organization must not reach the repository.
    if (row.calls)
      EXPECT_EQ(world.repository->getCalls[0], std::string(kOrg) + "/" + testing::workerUuidOf(1));
    EXPECT_EQ(world.denials->size(), row.reports);
  }
}

// The rows check which capability opens which write. The part after them takes one key through
// loading, allowed and stale.
TEST(WorkforceCanWrite, NeedsTheModuleDecisionTheCurrentScopeAndTheRightCapability) {
  struct Row {
    const char* name;
    const char* role;
    std::set<std::string> keys;
    bool archive;
    bool expected;
  };
  const Row rows[] = {
      {"an owner edits", "owner", {}, false, true},
      {"an owner archives", "owner", {}, true, true},
      {"a manager edits", "member", {"technicians.manage"}, false, true},
      {"a manager may not archive", "member", {"technicians.manage"}, true, false},
      {"an archiver archives", "member", {"technicians.archive"}, true, true},
      {"a viewer writes nothing", "member", {"technicians.view"}, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WorkforceWorld world(row.role, row.keys);
    const WorkforceWriteKey key{.archive = row.archive, .scope = world.scope()};
    // The provider disposes itself when unused, so this listener keeps it alive from here to the
    // read below.
    auto subscription =
        world.container.listen(workforceCanWriteProvider(key), [](const auto*, const auto&) {});
    // Lets the module decision arrive; until then the answer is false, which would fail the rows
    // that expect true.
    world.loop.runUntilIdle();
    EXPECT_EQ(world.container.read(workforceCanWriteProvider(key)), row.expected);
  }

  // The decision is held before the provider is first listened to, so the first answer has to come
  // from the loading state.
  WorkforceWorld loading("owner");
  *loading.heldAccess = kit::Completer<ModuleAccessDecision>();
  const WorkforceWriteKey key{.archive = false, .scope = loading.scope()};
  auto subscription =
      loading.container.listen(workforceCanWriteProvider(key), [](const auto*, const auto&) {});
  loading.loop.runUntilIdle();
  EXPECT_FALSE(loading.container.read(workforceCanWriteProvider(key))) << "while the module decision loads";
  (*loading.heldAccess)->complete(ModuleAccessDecision::allowed());
  // Empties the slot, so that no completed decision stays held for the rest of the test.
  loading.heldAccess->reset();
  loading.loop.runUntilIdle();
  // The same key now gives true, so the earlier false came from the pending decision and not from
  // a missing right.
  EXPECT_TRUE(loading.container.read(workforceCanWriteProvider(key)));
  // The key still carries the first organization's scope. The loop is not run before the next
  // read, so the answer must turn false at once.
  loading.act(testing::workforceContext("owner", kOtherOrg));
  EXPECT_FALSE(loading.container.read(workforceCanWriteProvider(key))) << "for a stale scope";
}

}  // namespace
}  // namespace talvaris::workforce
