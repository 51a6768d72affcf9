// The workforce repository over the fake backend: what each call sends, the code table, the page identity,
// the scope checks and the fault matrix over list, get, command and bind.
#include "src/modules/workforce/data/supabase_workforce_repository.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/workforce/model/workforce_failure.h"
#include "src/modules/workforce/testing/workforce_json.h"
#include "src/modules/workforce/testing/workforce_store_testing.h"

namespace talvaris::workforce {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;
using testing::failsWithWorkforceCode;
using testing::invitationUuidOf;
using testing::kOrg;
using testing::kOtherOrg;
using testing::lastParams;
using testing::orgIdOf;
using testing::settledOutcome;
using testing::with;
using testing::workerIdOf;
using testing::workerJson;
using testing::workerUuidOf;

// Workers are numbered from 1 to count, so the last id on the page is workerUuidOf(count). The
// organization goes into both the page and each worker; a test that needs them to differ has to
// replace "workers" afterwards.
Json workersPage(int count, Json cursor = nullptr, const std::string& org = kOrg) {
  kit::JsonArrayBuilder workers;
  for (int i = 1; i <= count; ++i) workers.push(workerJson(i, org));
  return Json{{"schemaVersion", 1},
              {"organizationId", org},
              {"workers", std::move(workers).build()},
              {"nextCursor", std::move(cursor)}};
}

TEST(WorkforceRefusalCodes, MapEachCode) {
  struct Row {
    const char* code;
    const char* failure;
  };
  // The last three rows have no entry in the table and so pin its fallback.
  const Row rows[] = {{"42501", "workforce.access_denied"},     {"PGRST301", "workforce.access_denied"},
                      {"40001", "workforce.revision_conflict"}, {"23505", "workforce.already_exists"},
                      {"22023", "workforce.invalid_input"},     {"22P02", "workforce.invalid_input"},
                      {"23514", "workforce.invalid_input"},     {"22007", "workforce.unavailable"},
                      {"PGRST205", "workforce.unavailable"},    {"P0001", "workforce.unavailable"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(workforceRefusalCodes().map(row.code), row.failure);
  }
}

TEST(SupabaseWorkforceRepository, ListSendsThePageRequestAndChecksThePageIdentity) {
  // Takes a sound two-worker page and swaps in worker 1 twice. Size, organization and cursor stay
  // valid, so only the duplicate check can refuse it.
  Json repeated = workersPage(2);
  repeated =
      kit::JsonObjectBuilder(repeated).set("workers", Json::array({workerJson(1), workerJson(1)})).build();
  // An empty outcome means the call succeeded, a plain text is the message of the format error,
  // and the "failure " prefix marks a WorkforceFailure code.
  struct Row {
    const char* name;
    Json reply;
    const char* outcome;
  };
  // Each bad row breaks one rule and keeps the earlier ones, so its message shows which check
  // stopped it. The 51-worker row has a null cursor and fails on size alone; the row with
  // workerUuidOf(1) is full and its cursor well formed, but the last id is 50. The numeric cursor
  // fails earlier, with the page checks, before any worker is parsed.
  const Row rows[] = {
      {"50 with the last id as cursor", workersPage(50, workerUuidOf(50)), ""},
      {"49 with a cursor", workersPage(49, workerUuidOf(49)), "Invalid Workforce page identity"},
      {"a cursor that is not the last id", workersPage(50, workerUuidOf(1)),
       "Invalid Workforce page identity"},
      {"a cursor in the wrong form", workersPage(50, "next"), "Invalid Workforce page identity"},
      {"51 workers", workersPage(51), "Invalid Workforce page identity"},
      {"the same worker twice", repeated, "Invalid Workforce page identity"},
      {"no cursor member", testing::without(workersPage(3), "nextCursor"), ""},
      {"a cursor that is a number", workersPage(1, 5), "Invalid Workforce page"},
      {"schema 2", with(workersPage(1), "schemaVersion", 2), "Invalid Workforce page"},
      {"another organization's page", workersPage(1, nullptr, kOtherOrg), "Invalid Workforce page"},
      {"a worker of another organization",
       with(workersPage(1), "workers", Json::array({workerJson(1, kOtherOrg)})), "Invalid Workforce scope"},
      {"a worker that is no object", with(workersPage(1), "workers", Json::array({5})),
       "Invalid Workforce response"},
      {"an array reply", Json::array({}), "failure workforce.unavailable"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    talvaris::testing::StoreTestWorld world;
    // The handler captures its own copy of the reply, so it does not depend on the row.
    world.fake->onRpc("list_my_organization_workers",
                      [reply = row.reply](const Json&, const auto&) { return reply; });
    SupabaseWorkforceRepository repository(world.client);
    // Worker 9 and true only have to show up in the request. The repository does not compare the
    // reply with afterId, so pages starting at worker 1 still pass.
    EXPECT_EQ(settledOutcome(world, repository.list(WorkerId::require(workerUuidOf(9)), true, orgIdOf())),
              row.outcome);
    const Json sent = lastParams(world, "list_my_organization_workers");
    // The request is checked for failing rows too, since it is sent before the reply is judged.
    // The exact count catches a parameter added without a matching expectation here.
    EXPECT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent["organization_id_input"].asString(), kOrg);
    EXPECT_TRUE(sent["include_archived_input"].asBool());
    EXPECT_EQ(sent["after_id_input"].asString(), workerUuidOf(9));
    EXPECT_EQ(sent["limit_input"].asInt(), 50);
  }
}

TEST(SupabaseWorkforceRepository, CommandAndBindSendTheirRequestAndCheckTheWorker) {
  talvaris::testing::StoreTestWorld world;
  // Both handlers below capture this variable by reference, so each later assignment changes what
  // the next call receives. It has to stay alive while calls are made. The extra member "other"
  // must not disturb parsing.
  Json reply = Json{{"worker", workerJson(2)}, {"other", 1}};
  world.fake->onRpc("apply_my_organization_worker_command",
                    [&reply](const Json&, const auto&) { return reply; });
  world.fake->onRpc("bind_my_worker_invitation", [&reply](const Json&, const auto&) { return reply; });
  SupabaseWorkforceRepository repository(world.client);

  // Worker 1 is asked for and worker 2 comes back, so the call fails on scope. The request had
  // already gone out, which is why its parameters can still be read below.
  EXPECT_EQ(settledOutcome(world, repository.command("update", 3, orgIdOf(), Json{{"localNotes", "x"}}, "r-1",
                                                     workerIdOf(1))),
            "Invalid Workforce scope");
  const Json sent = lastParams(world, "apply_my_organization_worker_command");
  EXPECT_EQ(sent.size(), 6u);
  EXPECT_EQ(sent["worker_id_input"].asString(), workerUuidOf(1));
  EXPECT_EQ(sent["expected_revision_input"].asInt(), 3);
  EXPECT_EQ(sent["command_input"].asString(), "update");
  EXPECT_EQ(sent["payload_input"]["localNotes"].asString(), "x");
  EXPECT_EQ(sent["request_id_input"].asString(), "r-1");

  // The same reply that failed above now succeeds: without a worker id only the organization is
  // compared.
  const WorkerWriteResult created = talvaris::testing::settledValue(
      world, repository.command("create", 0, orgIdOf(), Json::object(), "r-2", std::nullopt));
  EXPECT_EQ(created.worker.workerId, workerUuidOf(2)) << "a create accepts any id";
  EXPECT_TRUE(lastParams(world, "apply_my_organization_worker_command")["worker_id_input"].isNull());

  // The reply is an object, so it gets past the RPC helper, and its "worker" is a string, so it
  // stops in the command reply check before any parsing.
  reply = Json{{"worker", "x"}};
  EXPECT_EQ(settledOutcome(world,
                           repository.command("archive", 4, orgIdOf(), Json::object(), "r-3", workerIdOf(2))),
            "Invalid Workforce response");

  reply = Json{{"worker", workerJson(2)}};
  EXPECT_EQ(settledOutcome(world, repository.bindInvitation(4, InvitationId::require(invitationUuidOf(1)),
                                                            orgIdOf(), "r-4", workerIdOf(2))),
            "");
  const Json bind = lastParams(world, "bind_my_worker_invitation");
  EXPECT_EQ(bind.size(), 5u);
  EXPECT_EQ(bind["invitation_id_input"].asString(), invitationUuidOf(1));
  EXPECT_EQ(bind["expected_revision_input"].asInt(), 4);
  EXPECT_EQ(bind["request_id_input"].asString(), "r-4");
  // The reply is unchanged from the successful bind; only the requested worker moves from 2 to 3,
  // which isolates the id comparison.
  EXPECT_EQ(settledOutcome(world, repository.bindInvitation(4, InvitationId::require(invitationUuidOf(1)),
                                                            orgIdOf(), "r-5", workerIdOf(3))),
            "Invalid Workforce scope");
  // Here the worker id matches and the organization does not, which covers the other half of the
  // scope check.
  reply = with(reply, "worker", workerJson(2, kOtherOrg));
  EXPECT_EQ(settledOutcome(world, repository.bindInvitation(4, InvitationId::require(invitationUuidOf(1)),
                                                            orgIdOf(), "r-6", workerIdOf(2))),
            "Invalid Workforce scope");
}

TEST(SupabaseWorkforceRepository, GetRequiresTheWorkerAskedFor) {
  talvaris::testing::StoreTestWorld world;
  // The handler answers with worker 1 whatever is asked, so the call for worker 2 must be refused
  // by the repository itself.
  world.fake->onRpc("get_my_organization_worker", [](const Json&, const auto&) { return workerJson(1); });
  SupabaseWorkforceRepository repository(world.client);
  EXPECT_EQ(settledOutcome(world, repository.get(orgIdOf(), workerIdOf(1))), "");
  EXPECT_EQ(settledOutcome(world, repository.get(orgIdOf(), workerIdOf(2))), "Invalid Workforce scope");
  // The refused call is the latest one, so the id seen here is 2: the requested id was sent, not
  // the one in the reply.
  EXPECT_EQ(lastParams(world, "get_my_organization_worker")["worker_id_input"].asString(), workerUuidOf(2));
}

TEST(SupabaseWorkforceRepository, FaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  // These four handlers give sound replies for worker 1 of the default organization, matching the
  // arguments used in the matrix calls below. Changing an id on one side only would turn the sound
  // replies into scope errors.
  world.fake->onRpc("list_my_organization_workers", [](const Json&, const auto&) { return workersPage(1); });
  world.fake->onRpc("get_my_organization_worker", [](const Json&, const auto&) { return workerJson(1); });
  world.fake->onRpc("apply_my_organization_worker_command", [](const Json&, const auto&) {
    return Json{{"worker", workerJson(1)}};
  });
  world.fake->onRpc("bind_my_worker_invitation", [](const Json&, const auto&) {
    return Json{{"worker", workerJson(1)}};
  });
  SupabaseWorkforceRepository repository(world.client);
  // Builds the expected outcomes for one operation. It starts from the pass-through set, where
  // errors reach the caller unchanged, and replaces the five faults that the code table turns into
  // a WorkforceFailure. The outcome for another organization's reply is a parameter because the
  // operations refuse it at different points: list at its page check, the other three at the
  // worker's scope.
  const auto refusals = [](FaultOutcome otherOrganization) {
    return talvaris::testing::withOutcomes(
        talvaris::testing::passThroughFaults(std::move(otherOrganization)),
        {{StoreFault::serverError, failsWithWorkforceCode("workforce.unavailable")},
         {StoreFault::insufficientPrivilege, failsWithWorkforceCode("workforce.access_denied")},
         {StoreFault::jwtExpired, failsWithWorkforceCode("workforce.access_denied")},
         {StoreFault::serializationFailure, failsWithWorkforceCode("workforce.revision_conflict")},
         {StoreFault::invalidParameter, failsWithWorkforceCode("workforce.invalid_input")}});
  };
  // Each entry pairs an operation with its expectations. The path ends in the RPC name the
  // repository calls, and foreignReply has the shape that operation reads: a page for list, a bare
  // worker for get, a wrapped worker for command and bind. A reply of the wrong shape would fail
  // an earlier check and give another message.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "list",
         .method = "POST",
         .path = "/rest/v1/rpc/list_my_organization_workers",
         .foreignReply = workersPage(1, nullptr, kOtherOrg),
         .call = [&] { return talvaris::testing::discard(repository.list(std::nullopt, false, orgIdOf())); }},
        refusals(FaultOutcome::throws<kit::FormatError>("Invalid Workforce page"))},
       {{.name = "get",
         .method = "POST",
         .path = "/rest/v1/rpc/get_my_organization_worker",
         .foreignReply = workerJson(1, kOtherOrg),
         .call = [&] { return talvaris::testing::discard(repository.get(orgIdOf(), workerIdOf(1))); }},
        refusals(FaultOutcome::throws<kit::FormatError>("Invalid Workforce scope"))},
       {{.name = "command",
         .method = "POST",
         .path = "/rest/v1/rpc/apply_my_organization_worker_command",
         .foreignReply = Json{{"worker", workerJson(1, kOtherOrg)}},
         .call =
             [&] {
               // The worker id is given here, so the command's reply is checked for both
               // organization and worker; the handler's worker 1 satisfies both.
               return talvaris::testing::discard(
                   repository.command("archive", 4, orgIdOf(), Json::object(), "r-1", workerIdOf(1)));
             }},
        refusals(FaultOutcome::throws<kit::FormatError>("Invalid Workforce scope"))},
       {{.name = "bind",
         .method = "POST",
         .path = "/rest/v1/rpc/bind_my_worker_invitation",
         .foreignReply = Json{{"worker", workerJson(1, kOtherOrg)}},
         .call =
             [&] {
               // Worker 1 is again the id the handler returns, so only the injected fault or the
               // foreign organization can make this call fail.
               return talvaris::testing::discard(repository.bindInvitation(
                   4, InvitationId::require(invitationUuidOf(1)), orgIdOf(), "r-1", workerIdOf(1)));
             }},
        refusals(FaultOutcome::throws<kit::FormatError>("Invalid Workforce scope"))}});
}

}  // namespace
}  // namespace talvaris::workforce
