// The workforce operations store over the fake backend: what each call sends, the code table, the page
// identity and filters, the receipts and the fault matrix over the seven RPCs.
#include "src/modules/workforce/data/supabase_workforce_operations_store.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/workforce/model/workforce_failure.h"
#include "src/modules/workforce/testing/workforce_operations_json.h"
#include "src/modules/workforce/testing/workforce_store_testing.h"

namespace talvaris::workforce {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;
using testing::assignmentIdOf;
using testing::assignmentJson;
using testing::assignmentUuidOf;
using testing::failsWithWorkforceCode;
using testing::kOrg;
using testing::kOtherOrg;
using testing::kProjectId;
using testing::lastParams;
using testing::listReply;
using testing::orgIdOf;
using testing::roleCardJson;
using testing::settledOutcome;
using testing::targetJson;
using testing::timeEntryIdOf;
using testing::timeEntryJson;
using testing::timeEntryUuidOf;
using testing::with;
using testing::workerIdOf;
using testing::workerUuidOf;

// Runs the store against a fake backend that answers each RPC by name, then compares the outcome
// and the parameters sent. settledOutcome gives an empty string for an accepted reply and the
// error's text otherwise. Several tests change one `reply` variable that the fake holds by
// reference, so the order of their steps matters. The last test puts the seven operations through
// a shared set of faults.
WorkTargetRef project() {
  return WorkTargetRef::fromJson(targetJson(), testing::orgIdOf());
}

// Numbers the items from 1, so the last id is assignmentUuidOf(count); the cursor rows below
// depend on that.
Json assignmentsOf(int count) {
  kit::JsonArrayBuilder items;
  for (int i = 1; i <= count; ++i) items.push(assignmentJson(i));
  return std::move(items).build();
}

// Asks the table directly, without a backend. The last three rows, 23505, P0001 and the empty
// code, are not listed in the table and show its fallback.
TEST(WorkforceOperationsRefusalCodes, MapEachCode) {
  struct Row {
    const char* code;
    const char* failure;
  };
  // 23505 stays "unavailable": a repeated request id may mean the command was applied, so it is
  // unconfirmed and resent with the same id.
  const Row rows[] = {{"42501", "workforce.access_denied"},
                      {"PGRST301", "workforce.access_denied"},
                      {"40001", "workforce.revision_conflict"},
                      {"22023", "workforce.invalid_input"},
                      {"22P02", "workforce.invalid_input"},
                      {"23514", "workforce.invalid_input"},
                      {"23505", "workforce.unavailable"},
                      {"P0001", "workforce.unavailable"},
                      {"", "workforce.unavailable"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(workforceOperationsRefusalCodes().map(row.code), row.failure);
  }
}

// Sends the same fully filtered query for each row and varies only the reply, so a difference in
// outcome comes from the page checks.
TEST(SupabaseWorkforceOperationsStore, ListsSendTheFilterAndCheckThePage) {
  // Exactly one full page. The rows that use it differ only in the cursor, which must be absent or
  // the 50th id.
  const Json fifty = assignmentsOf(50);
  Json repeated = Json::array({assignmentJson(1), assignmentJson(1)});
  struct Row {
    const char* name;
    Json reply;
    const char* outcome;
  };
  // The message shows which step refused the reply: "object" comes from the call itself, "scope
  // mismatch" from the envelope check, "page" from the items not being an array, and "page
  // identity" from the limit, duplicates, filters or cursor.
  const Row rows[] = {
      {"50 with the last id as cursor", listReply("assignments", fifty, assignmentUuidOf(50)), ""},
      {"50 without a cursor", listReply("assignments", fifty), ""},
      {"49 with a cursor", listReply("assignments", assignmentsOf(49), assignmentUuidOf(49)),
       "Invalid Workforce page identity"},
      {"a cursor that is not the last id", listReply("assignments", fifty, assignmentUuidOf(1)),
       "Invalid Workforce page identity"},
      {"a cursor in another form", listReply("assignments", fifty, "next"),
       "Invalid Workforce page identity"},
      {"51 items", listReply("assignments", assignmentsOf(51)), "Invalid Workforce page identity"},
      {"the same id twice", listReply("assignments", repeated), "Invalid Workforce page identity"},
      {"another worker's assignment",
       listReply("assignments", Json::array({with(assignmentJson(1), "workerId", workerUuidOf(2))})),
       "Invalid Workforce page identity"},
      {"another target",
       listReply("assignments",
                 Json::array({with(assignmentJson(1), "targetRef", targetJson(workerUuidOf(5)))})),
       "Invalid Workforce page identity"},
      {"no target", listReply("assignments", Json::array({with(assignmentJson(1), "targetRef", nullptr)})),
       "Invalid Workforce page identity"},
      {"items no array", listReply("assignments", Json::object()), "Invalid Workforce page"},
      {"another organization", listReply("assignments", Json::array({}), nullptr, kOtherOrg),
       "Workforce response scope mismatch"},
      {"schema 2", with(listReply("assignments", Json::array({})), "schemaVersion", 2),
       "Workforce response scope mismatch"},
      {"an array reply", Json::array({}), "Invalid Workforce object"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new world for each row, so the parameters read below belong to this row's call.
    talvaris::testing::StoreTestWorld world;
    world.fake->onRpc("list_my_workforce_assignments",
                      [reply = row.reply](const Json&, const auto&) { return reply; });
    SupabaseWorkforceOperationsStore store(world.client);
    // The first two rows pass only because the default assignments match worker 1 and the project
    // target; the rows for another worker, another target and no target each break one of these.
    EXPECT_EQ(settledOutcome(world, store.assignments({.organizationId = orgIdOf(),
                                                       .afterId = assignmentUuidOf(9),
                                                       .from = "2026-03-01",
                                                       .until = "2026-03-31",
                                                       .workerId = workerIdOf(1),
                                                       .target = project(),
                                                       .includeArchived = true})),
              row.outcome);
    // Compares the whole object, so an extra or missing parameter fails too. It holds for the
    // refused rows as well, because the reply is checked after the request has gone out.
    EXPECT_EQ(lastParams(world, "list_my_workforce_assignments"),
              (Json{{"organization_id_input", kOrg},
                    {"worker_id_input", workerUuidOf(1)},
                    {"target_namespace_input", "projects"},
                    {"target_id_input", kProjectId},
                    {"from_input", "2026-03-01"},
                    {"until_input", "2026-03-31"},
                    {"after_id_input", assignmentUuidOf(9)},
                    {"limit_input", 50},
                    {"include_archived_input", true}}));
  }
}

// Covers what the time entry list does differently from the assignments: it has a status filter
// and no archive flag. It also shows how filters left open are sent.
TEST(SupabaseWorkforceOperationsStore, TimeEntriesFilterByStatusAndSendNullsForOpenFilters) {
  talvaris::testing::StoreTestWorld world;
  Json reply =
      listReply("timeEntries", Json::array({timeEntryJson(1, "pending"), timeEntryJson(2, "pending")}));
  // Holds `reply` by reference, so the assignment further down changes the answer without
  // registering the handler again.
  world.fake->onRpc("list_my_workforce_time_entries", [&reply](const Json&, const auto&) { return reply; });
  SupabaseWorkforceOperationsStore store(world.client);

  const auto page = talvaris::testing::settledValue(
      world, store.timeEntries({.organizationId = orgIdOf(), .status = "pending"}));
  ASSERT_EQ(page.items.size(), 2u);
  EXPECT_FALSE(page.nextCursor.has_value());
  const Json sent = lastParams(world, "list_my_workforce_time_entries");
  EXPECT_EQ(sent["status_input"].asString(), "pending");
  // The six filters this query leaves open; a name that drops out of the shared filter builder or
  // gets a value would show here.
  for (const char* open : {"worker_id_input", "target_namespace_input", "target_id_input", "from_input",
                           "until_input", "after_id_input"}) {
    SCOPED_TRACE(open);
    EXPECT_TRUE(sent[open].isNull());
  }
  // This parameter belongs to the assignments list alone, so here it must be absent, not null.
  EXPECT_EQ(sent.find("include_archived_input"), nullptr);

  // The backend now returns an approved entry although pending ones were asked for.
  reply = listReply("timeEntries", Json::array({timeEntryJson(1, "approved")}));
  EXPECT_EQ(settledOutcome(world, store.timeEntries({.organizationId = orgIdOf(), .status = "pending"})),
            "Invalid Workforce page identity");
  // The same reply passes once no status is asked for, so the refusal above came from the status
  // check and nothing else.
  EXPECT_EQ(settledOutcome(world, store.timeEntries({.organizationId = orgIdOf()})), "");
}

// Compares the two ways to a role card. self takes the worker the backend names and checks the
// envelope first; roleCard knows which worker it wants and leaves the check to the card reader.
TEST(SupabaseWorkforceOperationsStore, SelfAndRoleCardCheckTheirScope) {
  talvaris::testing::StoreTestWorld world;
  // A complete card with only the worker set to null, the form that means "no worker" to self.
  // Both handlers below answer from this one variable.
  Json reply = with(roleCardJson(), "worker", nullptr);
  world.fake->onRpc("get_my_workforce_self", [&reply](const Json&, const auto&) { return reply; });
  world.fake->onRpc("get_my_workforce_role_card", [&reply](const Json&, const auto&) { return reply; });
  SupabaseWorkforceOperationsStore store(world.client);

  EXPECT_FALSE(talvaris::testing::settledValue(world, store.self(orgIdOf())).has_value())
      << "no worker, no card";
  EXPECT_EQ(lastParams(world, "get_my_workforce_self"), (Json{{"organization_id_input", kOrg}}));
  // The worker is still null here, so this shows that the organization is checked before the null
  // is taken as "no card".
  reply = with(reply, "organizationId", kOtherOrg);
  EXPECT_EQ(settledOutcome(world, store.self(orgIdOf())), "Workforce response scope mismatch");
  // Worker 3 is accepted although the request named no worker.
  reply = roleCardJson(3);
  const auto own = talvaris::testing::settledValue(world, store.self(orgIdOf()));
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->worker.workerId, workerUuidOf(3));
  // The envelope names the right organization but the worker inside belongs to another, so the
  // envelope check passes and the card reader refuses with its own message.
  reply = with(roleCardJson(), "worker", testing::workerJson(1, kOtherOrg));
  EXPECT_EQ(settledOutcome(world, store.self(orgIdOf())), "Invalid worker role scope");

  reply = roleCardJson(1);
  EXPECT_EQ(settledOutcome(world, store.roleCard(orgIdOf(), workerIdOf(1))), "");
  EXPECT_EQ(lastParams(world, "get_my_workforce_role_card"),
            (Json{{"organization_id_input", kOrg}, {"worker_id_input", workerUuidOf(1)}}));
  // The reply is still worker 1's card, which passed just above; only the worker asked for has
  // changed.
  EXPECT_EQ(settledOutcome(world, store.roleCard(orgIdOf(), workerIdOf(2))), "Invalid worker role scope");
}

// Follows a write from its six parameters to its receipt, first for time entries and then for
// assignments. The receipt must carry the organization asked for and, if an id was sent, that same
// id.
TEST(SupabaseWorkforceOperationsStore, CommandsSendSixParametersAndCheckTheReceipt) {
  talvaris::testing::StoreTestWorld world;
  Json reply =
      Json{{"schemaVersion", 1}, {"organizationId", kOrg}, {"timeEntry", timeEntryJson(1, "approved")}};
  // Both commands answer from the one `reply`, so it must be replaced with an assignment receipt
  // before the second half.
  world.fake->onRpc("apply_my_workforce_time_command", [&reply](const Json&, const auto&) { return reply; });
  world.fake->onRpc("apply_my_workforce_assignment_command",
                    [&reply](const Json&, const auto&) { return reply; });
  SupabaseWorkforceOperationsStore store(world.client);

  // Compared as a whole below, so the payload must reach the backend unchanged.
  const Json payload{{"minutes", 450}, {"description", "Spawanie ram"}};
  const WorkforceTimeEntry approved = talvaris::testing::settledValue(
      world, store.timeCommand("approve", 2, orgIdOf(), payload, "r-1", timeEntryIdOf(1)));
  EXPECT_EQ(approved.status, "approved");
  EXPECT_EQ(lastParams(world, "apply_my_workforce_time_command"),
            (Json{{"organization_id_input", kOrg},
                  {"time_entry_id_input", timeEntryUuidOf(1)},
                  {"expected_revision_input", 2},
                  {"command_input", "approve"},
                  {"payload_input", payload},
                  {"request_id_input", "r-1"}}));
  // The receipt still holds entry 1, so a command for entry 2 must not accept it.
  EXPECT_EQ(
      settledOutcome(world, store.timeCommand("approve", 2, orgIdOf(), payload, "r-2", timeEntryIdOf(2))),
      "Invalid time receipt");
  // The same receipt again, now without an id to compare: entry 1 counts as the newly created one.
  EXPECT_EQ(settledOutcome(world, store.timeCommand("create", 0, orgIdOf(), payload, "r-3", std::nullopt)),
            "")
      << "a create accepts the new id";
  EXPECT_TRUE(lastParams(world, "apply_my_workforce_time_command")["time_entry_id_input"].isNull());
  // The field is present but null, so it gets past the missing-field check and fails in the record
  // reader. That is why the message is not "Invalid time receipt".
  reply = with(reply, "timeEntry", nullptr);
  EXPECT_EQ(settledOutcome(
                world, store.timeCommand("withdraw", 2, orgIdOf(), Json::object(), "r-4", timeEntryIdOf(1))),
            "Invalid Workforce object");

  // From here on the receipt holds assignment 1. The create below accepts it because it sends no
  // id.
  reply = Json{{"schemaVersion", 1}, {"organizationId", kOrg}, {"assignment", assignmentJson(1)}};
  EXPECT_EQ(settledOutcome(
                world, store.assignmentCommand(std::nullopt, "create", 0, orgIdOf(), Json::object(), "r-5")),
            "");
  const Json sent = lastParams(world, "apply_my_workforce_assignment_command");
  EXPECT_TRUE(sent["assignment_id_input"].isNull());
  EXPECT_EQ(sent["expected_revision_input"].asInt(), 0);
  // The same receipt is refused once assignment 2 is asked for.
  EXPECT_EQ(settledOutcome(world, store.assignmentCommand(assignmentIdOf(2), "archive", 2, orgIdOf(),
                                                          Json::object(), "r-6")),
            "Invalid assignment receipt");
  // Only the envelope's organization changes, and assignment 1 is the one asked for, so the
  // envelope check is what refuses the receipt.
  reply = with(reply, "organizationId", kOtherOrg);
  EXPECT_EQ(settledOutcome(world, store.assignmentCommand(assignmentIdOf(1), "archive", 2, orgIdOf(),
                                                          Json::object(), "r-7")),
            "Workforce response scope mismatch");
}

// The fake returns the history of entry 1 whatever it is asked, so the refusals below come from
// the store comparing the reply with its own request.
TEST(SupabaseWorkforceOperationsStore, HistoryChecksTheEntryAskedFor) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("get_my_workforce_time_history", [](const Json&, const auto&) {
    return Json{{"schemaVersion", 1},
                {"organizationId", kOrg},
                {"timeEntryId", timeEntryUuidOf(1)},
                {"history", Json::array({testing::historyElement(timeEntryJson(1), "create")})}};
  });
  SupabaseWorkforceOperationsStore store(world.client);
  EXPECT_EQ(talvaris::testing::settledValue(world, store.timeHistory(orgIdOf(), timeEntryIdOf(1))).size(),
            1u);
  EXPECT_EQ(lastParams(world, "get_my_workforce_time_history"),
            (Json{{"organization_id_input", kOrg}, {"time_entry_id_input", timeEntryUuidOf(1)}}));
  // The organization matches here, so the refusal is about the entry id: 2 was asked for and the
  // reply names 1.
  EXPECT_EQ(settledOutcome(world, store.timeHistory(orgIdOf(), timeEntryIdOf(2))), "Invalid time history");
  // Here the organization asked for is the wrong one, and the envelope check reports it before the
  // history is read.
  EXPECT_EQ(settledOutcome(world, store.timeHistory(orgIdOf(kOtherOrg), timeEntryIdOf(1))),
            "Workforce response scope mismatch");
}

// Puts each operation through the same faults and compares what the caller sees. The handlers
// registered first give sound replies, so that a failure comes from the fault and not from the
// test's own data.
TEST(SupabaseWorkforceOperationsStore, FaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  // The envelope that replies share; the handlers copy it and add their own record.
  const Json envelope{{"schemaVersion", 1}, {"organizationId", kOrg}};
  world.fake->onRpc("get_my_workforce_self", [](const Json&, const auto&) { return roleCardJson(); });
  world.fake->onRpc("get_my_workforce_role_card", [](const Json&, const auto&) { return roleCardJson(); });
  world.fake->onRpc("list_my_workforce_assignments", [](const Json&, const auto&) {
    return listReply("assignments", Json::array({assignmentJson(1)}));
  });
  world.fake->onRpc("list_my_workforce_time_entries", [](const Json&, const auto&) {
    return listReply("timeEntries", Json::array({timeEntryJson(1)}));
  });
  // An empty history is a sound reply, as long as the envelope and the entry id match.
  world.fake->onRpc("get_my_workforce_time_history", [envelope](const Json&, const auto&) {
    return with(with(envelope, "timeEntryId", timeEntryUuidOf(1)), "history", Json::array({}));
  });
  world.fake->onRpc("apply_my_workforce_assignment_command", [envelope](const Json&, const auto&) {
    return with(envelope, "assignment", assignmentJson(1));
  });
  world.fake->onRpc("apply_my_workforce_time_command", [envelope](const Json&, const auto&) {
    return with(envelope, "timeEntry", timeEntryJson(1));
  });
  SupabaseWorkforceOperationsStore store(world.client);
  // Expected outcomes common to the operations. The argument of passThroughFaults is what another
  // organization's reply leads to; five backend faults are then replaced by workforce codes.
  // Missing privilege and an expired token both end as access denied, and a serialization failure
  // as a revision conflict.
  const auto refusals = [] {
    return talvaris::testing::withOutcomes(
        talvaris::testing::passThroughFaults(
            FaultOutcome::throws<kit::FormatError>("Workforce response scope mismatch")),
        {{StoreFault::serverError, failsWithWorkforceCode("workforce.unavailable")},
         {StoreFault::insufficientPrivilege, failsWithWorkforceCode("workforce.access_denied")},
         {StoreFault::jwtExpired, failsWithWorkforceCode("workforce.access_denied")},
         {StoreFault::serializationFailure, failsWithWorkforceCode("workforce.revision_conflict")},
         {StoreFault::invalidParameter, failsWithWorkforceCode("workforce.invalid_input")}});
  };
  // The counterpart of `envelope` for another organization, used to build the foreign replies of
  // the history and command cases.
  const Json foreignEnvelope{{"schemaVersion", 1}, {"organizationId", kOtherOrg}};
  const auto rpc = [](const char* name) { return std::string("/rest/v1/rpc/") + name; };
  using talvaris::testing::discard;
  // Each case pairs a request path and a foreign reply with the call to make. Only roleCard
  // changes an outcome: it gets the same foreign card as self, but self stops at the envelope
  // check while roleCard goes straight to the card reader and its "Invalid worker role scope".
  talvaris::testing::runStoreFaultMatrix(
      world, {{{.name = "self",
                .method = "POST",
                .path = rpc("get_my_workforce_self"),
                .foreignReply = roleCardJson(1, kOtherOrg),
                .call = [&] { return discard(store.self(orgIdOf())); }},
               refusals()},
              {{.name = "roleCard",
                .method = "POST",
                .path = rpc("get_my_workforce_role_card"),
                .foreignReply = roleCardJson(1, kOtherOrg),
                .call = [&] { return discard(store.roleCard(orgIdOf(), workerIdOf(1))); }},
               talvaris::testing::withOutcomes(
                   refusals(), {{StoreFault::otherOrganizationRow,
                                 FaultOutcome::throws<kit::FormatError>("Invalid worker role scope")}})},
              {{.name = "assignments",
                .method = "POST",
                .path = rpc("list_my_workforce_assignments"),
                .foreignReply =
                    listReply("assignments", Json::array({assignmentJson(1, kOtherOrg)}), nullptr, kOtherOrg),
                .call = [&] { return discard(store.assignments({.organizationId = orgIdOf()})); }},
               refusals()},
              {{.name = "timeEntries",
                .method = "POST",
                .path = rpc("list_my_workforce_time_entries"),
                .foreignReply = listReply(
                    "timeEntries", Json::array({timeEntryJson(1, "pending", kOtherOrg)}), nullptr, kOtherOrg),
                .call = [&] { return discard(store.timeEntries({.organizationId = orgIdOf()})); }},
               refusals()},
              {{.name = "timeHistory",
                .method = "POST",
                .path = rpc("get_my_workforce_time_history"),
                .foreignReply = with(with(foreignEnvelope, "timeEntryId", timeEntryUuidOf(1)), "history",
                                     Json::array({})),
                .call = [&] { return discard(store.timeHistory(orgIdOf(), timeEntryIdOf(1))); }},
               refusals()},
              {{.name = "assignmentCommand",
                .method = "POST",
                .path = rpc("apply_my_workforce_assignment_command"),
                .foreignReply = with(foreignEnvelope, "assignment", assignmentJson(1, kOtherOrg)),
                .call =
                    [&] {
                      // Id 1 matches the assignment in the registered receipt, so without a fault
                      // the call succeeds.
                      return discard(store.assignmentCommand(assignmentIdOf(1), "archive", 2, orgIdOf(),
                                                             Json::object(), "r-1"));
                    }},
               refusals()},
              {{.name = "timeCommand",
                .method = "POST",
                .path = rpc("apply_my_workforce_time_command"),
                .foreignReply = with(foreignEnvelope, "timeEntry", timeEntryJson(1, "pending", kOtherOrg)),
                .call =
                    [&] {
                      // Asks for entry 1 for the same reason; another id would fail the receipt
                      // check even without a fault.
                      return discard(store.timeCommand("withdraw", 2, orgIdOf(), Json::object(), "r-1",
                                                       timeEntryIdOf(1)));
                    }},
               refusals()}});
}

}  // namespace
}  // namespace talvaris::workforce
