// The work plan, activity and deadline adapters over the fake backend: what each call sends, the page,
// history and window rules, each adapter's code table and the fault matrix over every operation.
#include "src/modules/projects/data/supabase_project_work_store.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/json/testing/reply_checks.h"
#include "kit/time/testing/scoped_local_time_zone.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/testing/project_work_json.h"

namespace talvaris::projects {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;
using testing::deadlineJson;
using testing::kOrg;
using testing::kOtherOrg;
using testing::projectUuidOf;
using testing::workPageJson;
using testing::workStageJson;
using testing::workTaskJson;
using testing::workUuidOf;

// The scope shared by the builders and the calls: kProject is the text form that goes into
// replies, kProjectId the typed form of the same project 1 that the stores are asked for. A reply
// built from the defaults therefore passes the scope checks, and a test breaks one by naming
// another id.
const std::string kProject = projectUuidOf(1);
const OrganizationId kOrgId = testing::orgIdOf();
const ProjectId kProjectId = testing::projectIdOf(1);

// Reads the arguments back from the body of the latest POST to this RPC. When a test calls one RPC
// twice, the params of the first call must be read before the second is made. With no recorded
// call the result is JSON null, so an expectation on a field does not index an empty list of
// calls.
Json sentParams(const talvaris::testing::StoreTestWorld& world, const std::string& rpc) {
  const auto calls = world.fake->callsTo("POST", "/rest/v1/rpc/" + rpc);
  if (calls.empty()) return Json(nullptr);
  return kit::json::parseStrict(calls.back().body, "params");
}

// A task query in the shared scope with the optional filters left at their defaults. Without an
// argument it asks for the first page; with one, the given item id becomes the point to continue
// after.
ProjectWorkListQuery taskQuery(std::optional<std::string> after = std::nullopt) {
  return ProjectWorkListQuery{.afterId = after ? ProjectWorkItemId::from(*after) : std::nullopt,
                              .kind = ProjectWorkKind::task,
                              .organizationId = kOrgId,
                              .projectId = kProjectId};
}

// Numbers the items from first upwards, so the id of the last one is known: tasks(50) ends with
// workUuidOf(50), which is the value a page cursor is compared with.
std::vector<Json> tasks(int count, int first = 1) {
  std::vector<Json> items;
  for (int i = first; i < first + count; ++i) items.push_back(workTaskJson(i));
  return items;
}

// Builds a history reply in the order of the revisions given, without sorting or checking them.
// The item id goes into both the envelope and the snapshots, so naming another item moves the two
// together. To make them disagree, a test has to edit the finished reply. The default, item 2, is
// the one the history calls ask for.
Json historyJson(std::vector<int> revisions, Json next = nullptr, const std::string& item = workUuidOf(2)) {
  kit::JsonArrayBuilder versions;
  for (int revision : revisions) {
    // The base task carries its own revision, which has to be overwritten here: a version whose
    // revision differs from that of its snapshot is refused with "Invalid work revision".
    Json snapshot = kit::testing::jsonWith(workTaskJson(2), {"revision"}, revision);
    snapshot = kit::testing::jsonWith(snapshot, {"itemId"}, item);
    versions.push(Json{{"revision", revision},
                       {"snapshot", snapshot},
                       {"command", revision == 1 ? "create" : "update"},
                       {"recordedAt", "2025-05-02T09:30:00Z"}});
  }
  return Json{{"schemaVersion", 1},
              {"organizationId", kOrg},
              {"projectId", kProject},
              {"itemId", item},
              {"versions", std::move(versions).build()},
              {"nextRevision", std::move(next)}};
}

// The org argument changes the envelope and leaves the items as they were built, so a test can put
// a foreign list around its items or a foreign item inside a good list, and see which check
// answers.
Json specialtiesJson(std::vector<Json> items, const std::string& org = kOrg) {
  // The vector arrives by value, so moving its elements out leaves the caller's vector whole.
  kit::JsonArrayBuilder list;
  for (Json& item : items) list.push(std::move(item));
  return Json{{"organizationId", org}, {"projectId", kProject}, {"specialties", std::move(list).build()}};
}

// A deadline day of March 2025 with n-th task id, so that ids ascend with n.
Json deadlinesJson(std::vector<Json> entries, Json next = nullptr, const std::string& from = "2025-03-01",
                   const std::string& until = "2025-04-01") {
  // The window in the envelope has to equal the one asked for, or the page is refused as "Invalid
  // deadline page envelope". The default days fit a call from 1 March to 1 April 2025; a test with
  // another window passes its own.
  kit::JsonArrayBuilder list;
  for (Json& entry : entries) list.push(std::move(entry));
  return Json{{"schemaVersion", 1},
              {"organizationId", kOrg},
              {"from", from},
              {"until", until},
              {"entries", std::move(list).build()},
              {"nextCursor", std::move(next)}};
}

// The entries share one day and one kind, so their order rests on the id alone. The cursor key of
// the n-th entry is then "2025-03-02|task|" followed by workUuidOf(n).
std::vector<Json> deadlineRun(int count) {
  std::vector<Json> entries;
  for (int i = 1; i <= count; ++i) entries.push_back(deadlineJson("task", workUuidOf(i), "2025-03-02"));
  return entries;
}

// Expects a refusal with the given code, whether it arrives as a ProjectFailure or as a
// ProjectSpecialtyFailure, so one helper serves the three stores. The lambda copies the code
// because it runs after this function has returned.
FaultOutcome failsWithWorkCode(std::string code) {
  return FaultOutcome::matches([code](std::exception_ptr error, StoreFault) -> ::testing::AssertionResult {
    try {
      // Rethrowing is the way to reach the typed error inside an exception_ptr. Handlers are tried
      // from top to bottom, so the std::exception one has to stay last: placed first, it would
      // also take failures derived from it and report them as another error.
      std::rethrow_exception(error);
    } catch (const ProjectFailure& failure) {
      if (failure.code() == code) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "code " << failure.code() << ", expected " << code;
    } catch (const ProjectSpecialtyFailure& failure) {
      if (failure.code() == code) return ::testing::AssertionSuccess();
      return ::testing::AssertionFailure() << "code " << failure.code() << ", expected " << code;
    } catch (const std::exception& e) {
      return ::testing::AssertionFailure() << "another error: " << e.what();
    }
  });
}

// Gives each code to the three tables side by side, because the same database code may mean
// different things to them. A code moved in one table shows up here without touching the
// expectations for the other two.
TEST(ProjectWorkRefusalCodes, MapEachAdaptersCodesByItsOwnTable) {
  struct Row {
    const char* code;
    const char* work;
    const char* specialty;
    const char* deadline;
  };
  // XX000, the internal error of PostgreSQL, shows the general answer: "projects.unavailable" for
  // work and deadlines, "unconfirmed" for activities. The other rows show where a table departs
  // from it. For example 40001, a serialization failure, is a revision conflict for work,
  // "changed" for activities, and just unavailable for deadlines, while 23505, a unique violation,
  // is invalid input for the first two.
  const Row rows[] = {
      {"42501", "projects.access_denied", "denied", "projects.access_denied"},
      {"PGRST301", "projects.access_denied", "denied", "projects.access_denied"},
      {"40001", "projects.revision_conflict", "changed", "projects.unavailable"},
      {"P5186", "projects.stage_has_tasks", "unconfirmed", "projects.unavailable"},
      {"P5181", "projects.unavailable", "unconfirmed", "projects.unavailable"},
      {"22023", "projects.invalid_input", "invalid", "projects.invalid_input"},
      {"22P02", "projects.invalid_input", "invalid", "projects.invalid_input"},
      {"22007", "projects.invalid_input", "unconfirmed", "projects.invalid_input"},
      {"23514", "projects.invalid_input", "unconfirmed", "projects.unavailable"},
      {"23505", "projects.invalid_input", "invalid", "projects.unavailable"},
      {"XX000", "projects.unavailable", "unconfirmed", "projects.unavailable"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(projectWorkRefusalCodes().map(row.code), row.work);
    EXPECT_EQ(projectSpecialtyRefusalCodes().map(row.code), row.specialty);
    EXPECT_EQ(projectDeadlineRefusalCodes().map(row.code), row.deadline);
  }
}

// Sets the filters, lets the call finish, then reads what was sent. The fake answers with the same
// valid page whatever the filters are, so the expectations on the params are what tests the
// encoding.
TEST(SupabaseProjectWorkStore, ListSendsTheQueryInItsWireForm) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("list_my_project_work_items",
                    [](const Json&, const auto&) { return workPageJson("task", tasks(1)); });
  SupabaseProjectWorkStore store(world.client);
  ProjectWorkListQuery query = taskQuery(workUuidOf(7));
  query.status = ProjectTaskStatus::inProgress;
  query.includeArchived = true;
  // A stage and ungrouped are set together on purpose of the expectations further down: for this
  // query the params must carry null for the stage and false for ungrouped, so neither value
  // reaches the RPC, while status, archived and the start id do.
  query.stageId = testing::workIdOf(900);
  query.ungrouped = true;
  const ProjectWorkPage page = talvaris::testing::settledValue(world, store.list(std::move(query)));
  EXPECT_EQ(page.items.size(), 1u);
  const Json sent = sentParams(world, "list_my_project_work_items");
  EXPECT_EQ(sent["kind_input"].asString(), "task");
  EXPECT_EQ(sent["status_input"].asString(), "in_progress");
  EXPECT_TRUE(sent["include_archived_input"].asBool());
  EXPECT_EQ(sent["after_id_input"].asString(), workUuidOf(7));
  EXPECT_TRUE(sent["stage_id_input"].isNull());
  EXPECT_FALSE(sent["ungrouped_input"].asBool());
  (void)talvaris::testing::settledValue(world, store.list(taskQuery()));
  // These read the second call, made with the plain query. An unset status or start id has to read
  // back as null, not as an empty text.
  EXPECT_TRUE(sentParams(world, "list_my_project_work_items")["status_input"].isNull());
  EXPECT_TRUE(sentParams(world, "list_my_project_work_items")["after_id_input"].isNull());
}

// One reply per row, with the exact message it must produce. An empty outcome means that the page
// is accepted, since settledFailure then has no failure text to return. The message also tells
// which check caught the reply, so moving a check before another can change a row's result.
TEST(SupabaseProjectWorkStore, ListRefusesPagesThatBreakTheRules) {
  struct Row {
    const char* name;
    Json reply;
    const char* outcome;
  };
  // Two tasks with ids 1 and 2 become 1 and 1. Each item is valid by itself, so the page can be
  // refused for the repetition alone.
  std::vector<Json> withDuplicate = tasks(2);
  withDuplicate[1] = workTaskJson(1);
  // The messages fall into groups. A wrong schema, kind, project or items type is "Invalid work
  // page". Size, item kind, repetition and cursor faults share "Invalid work page cursor": 50
  // items pass and 51 do not, and for tasks 1 and 2 a cursor naming task 1 is refused. A broken
  // item or summary is reported by its own parser, and an item from project 2 by the item scope
  // check.
  const Row rows[] = {
      {"50 tasks with the last as cursor", workPageJson("task", tasks(50), workUuidOf(50)), ""},
      {"51 tasks", workPageJson("task", tasks(51)), "Invalid work page cursor"},
      {"a stage page asked as tasks", workPageJson("stage", {}), "Invalid work page"},
      {"a stage inside a task page", workPageJson("task", {workStageJson(1)}), "Invalid work page cursor"},
      {"a repeated item", workPageJson("task", withDuplicate), "Invalid work page cursor"},
      {"cursor not the last id", workPageJson("task", tasks(2), workUuidOf(1)), "Invalid work page cursor"},
      {"cursor on an empty page", workPageJson("task", {}, workUuidOf(1)), "Invalid work page cursor"},
      {"cursor not an id", workPageJson("task", tasks(1), "next"), "Invalid work page cursor"},
      {"schema 2", kit::testing::jsonWith(workPageJson("task", {}), {"schemaVersion"}, 2),
       "Invalid work page"},
      {"another project", kit::testing::jsonWith(workPageJson("task", {}), {"projectId"}, projectUuidOf(2)),
       "Invalid work page"},
      {"items not an array", kit::testing::jsonWith(workPageJson("task", {}), {"items"}, "x"),
       "Invalid work page"},
      {"an item of another project", workPageJson("task", {workTaskJson(1, "todo", kOrg, 2)}),
       "Invalid work item scope"},
      {"a broken item", workPageJson("task", {kit::testing::jsonWith(workTaskJson(1), {"revision"}, 0)}),
       "Invalid work plan item"},
      {"summary broken", workPageJson("task", {}, nullptr, testing::workSummaryJson(1, 2)),
       "Invalid work plan summary"},
      {"summary missing", kit::testing::jsonWithout(workPageJson("task", {}), {"summary"}),
       "Invalid work plan object"},
      {"reply an array", Json::array({}), "Invalid work plan object"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new world for each row keeps its handler and recorded calls apart from those of the row
    // before.
    talvaris::testing::StoreTestWorld world;
    world.fake->onRpc("list_my_project_work_items",
                      [reply = row.reply](const Json&, const auto&) { return reply; });
    SupabaseProjectWorkStore store(world.client);
    EXPECT_EQ(talvaris::testing::settledFailure(world, store.list(taskQuery())), row.outcome);
  }
}

// The fake returns task 3 whatever is asked, so it is the command that decides whether the reply
// fits: an update of item 2 must refuse it, a create has no id to compare and takes it.
TEST(SupabaseProjectWorkStore, CommandSendsTheCommandAndChecksTheReturnedItem) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("apply_my_project_work_item_command",
                    [](const Json&, const auto&) { return workTaskJson(3); });
  SupabaseProjectWorkStore store(world.client);
  // C++ requires designated initializers in the order in which the fields are declared, so a field
  // added to the command has to be named at its own place in the list.
  ProjectWorkCommand update{.command = "update",
                            .expectedRevision = 4,
                            .itemId = testing::workIdOf(2),
                            .organizationId = kOrgId,
                            .payload = Json{{"status", "todo"}},
                            .projectId = kProjectId,
                            .requestId = "r-1"};
  // The refusal comes from checking the reply, after the request has gone out, which is why the
  // params can still be read below.
  EXPECT_EQ(talvaris::testing::settledFailure(world, store.command(update)), "Invalid work item scope");
  const Json sent = sentParams(world, "apply_my_project_work_item_command");
  EXPECT_EQ(sent["item_id_input"].asString(), workUuidOf(2));
  EXPECT_EQ(sent["expected_revision_input"].asInt(), 4);
  EXPECT_EQ(sent["command_input"].asString(), "update");
  EXPECT_EQ(sent["payload_input"], (Json{{"status", "todo"}}));
  EXPECT_EQ(sent["request_id_input"].asString(), "r-1");
  // A create leaves itemId unset. It must go out as null, and the id of the new item is taken from
  // the reply.
  ProjectWorkCommand create{
      .command = "create", .organizationId = kOrgId, .projectId = kProjectId, .requestId = "r-2"};
  EXPECT_EQ(talvaris::testing::settledValue(world, store.command(create)).itemId, workUuidOf(3));
  EXPECT_TRUE(sentParams(world, "apply_my_project_work_item_command")["item_id_input"].isNull());
  // Differs from the accepted create in the organization alone. The reply still belongs to kOrg,
  // so this shows that a create, though it has no item id to compare, is still held to its
  // organization.
  ProjectWorkCommand foreign = create;
  foreign.organizationId = testing::orgIdOf(kOtherOrg);
  EXPECT_EQ(talvaris::testing::settledFailure(world, store.command(foreign)), "Invalid work item scope");
}

// Covers three levels of a history reply: the envelope, each version with its snapshot, and the
// cursor. As before, an empty outcome means accepted.
TEST(SupabaseProjectWorkStore, HistoryChecksVersionsAndItsCursorButNotTheirOrder) {
  struct Row {
    const char* name;
    Json reply;
    const char* outcome;
  };
  Json missingCommand = kit::testing::jsonWithout(historyJson({3}), {"versions", 0, "command"});
  // Both {3, 2} and {1, 2, 3} pass, so a caller may not rely on the store for the order. The
  // cursor must repeat the last revision: for {3, 2} that is 2, and 3 is refused. With item 5 in
  // envelope and snapshot the answer is "Invalid work history"; with item 5 in the snapshot alone
  // the envelope passes and the item scope check answers instead.
  const Row rows[] = {
      {"descending with a cursor", historyJson({3, 2}, 2), ""},
      {"ascending", historyJson({1, 2, 3}), ""},
      {"revision other than the snapshot's",
       kit::testing::jsonWith(historyJson({3}), {"versions", 0, "revision"}, 4), "Invalid work revision"},
      {"no command", missingCommand, "Invalid work revision"},
      {"recordedAt a number", kit::testing::jsonWith(historyJson({3}), {"versions", 0, "recordedAt"}, 5),
       "Invalid work revision"},
      {"a snapshot of another item", historyJson({3}, nullptr, workUuidOf(5)), "Invalid work history"},
      {"snapshot of another item inside",
       kit::testing::jsonWith(historyJson({3}), {"versions", 0, "snapshot", "itemId"}, workUuidOf(5)),
       "Invalid work item scope"},
      {"a version not an object", kit::testing::jsonWith(historyJson({3}), {"versions", 0}, 3),
       "Invalid work plan object"},
      {"cursor not the last revision", historyJson({3, 2}, 3), "Invalid history cursor"},
      {"cursor 0", historyJson({}, 0), "Invalid history cursor"},
      {"cursor on an empty page", historyJson({}, 2), "Invalid history cursor"},
      {"another item asked", kit::testing::jsonWith(historyJson({3}), {"itemId"}, workUuidOf(5)),
       "Invalid work history"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    talvaris::testing::StoreTestWorld world;
    world.fake->onRpc("get_my_project_work_item_history",
                      [reply = row.reply](const Json&, const auto&) { return reply; });
    SupabaseProjectWorkStore store(world.client);
    EXPECT_EQ(
        talvaris::testing::settledFailure(world, store.history(5, testing::workIdOf(2), kOrgId, kProjectId)),
        row.outcome);
    // Holds for the refused replies too, as the request is sent before there is a reply to check.
    EXPECT_EQ(sentParams(world, "get_my_project_work_item_history")["before_revision_input"].asInt(), 5);
  }
  // 51 versions, each one well formed as revision 3, are refused as a whole with the envelope
  // message. The handler captures this vector by reference, so it has to be declared before the
  // world, which is destroyed first.
  std::vector<int> many(51, 3);
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("get_my_project_work_item_history",
                    [&](const Json&, const auto&) { return historyJson(many); });
  SupabaseProjectWorkStore store(world.client);
  EXPECT_EQ(talvaris::testing::settledFailure(
                world, store.history(std::nullopt, testing::workIdOf(2), kOrgId, kProjectId)),
            "Invalid work history");
  // Without a starting revision the parameter must read back as null; a number here would ask for
  // an older part of the history.
  EXPECT_TRUE(sentParams(world, "get_my_project_work_item_history")["before_revision_input"].isNull());
}

// Runs the list replies row by row, then checks commands in a separate world. The plural
// "specialties" message stands for a bad envelope, the singular one for an activity out of scope,
// and "Invalid specialty object" for a value that is not an object, be it the reply or an element.
TEST(SupabaseProjectSpecialtyStore, ListAndCommandCheckTheirScope) {
  struct Row {
    const char* name;
    Json reply;
    const char* outcome;
  };
  // One list of 201 activities must be accepted: unlike the work page, this adapter does not
  // refuse it for its length.
  std::vector<Json> many;
  for (int i = 1; i <= 201; ++i) many.push_back(testing::specialtyJson(i));
  const Row rows[] = {
      {"201 activities (bounded by the loader)", specialtiesJson(many), ""},
      {"another organization's list", specialtiesJson({}, kOtherOrg), "Invalid specialties response"},
      {"an activity of another project", specialtiesJson({testing::specialtyJson(1, kOrg, 2)}),
       "Invalid specialty response"},
      {"an element not an object", specialtiesJson({Json("x")}), "Invalid specialty object"},
      {"list not an array", kit::testing::jsonWith(specialtiesJson({}), {"specialties"}, 1),
       "Invalid specialties response"},
      {"reply an array", Json::array({}), "Invalid specialty object"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    talvaris::testing::StoreTestWorld world;
    world.fake->onRpc("list_my_project_specialties_v1",
                      [reply = row.reply](const Json&, const auto&) { return reply; });
    SupabaseProjectSpecialtyStore store(world.client);
    EXPECT_EQ(talvaris::testing::settledFailure(world, store.list(kOrgId, kProjectId)), row.outcome);
  }

  talvaris::testing::StoreTestWorld world;
  // The fixed answer is activity 2, so a command that names activity 1 must refuse it, and a
  // create, which names none, must accept it.
  world.fake->onRpc("apply_my_project_specialty_command_v1",
                    [](const Json&, const auto&) { return testing::specialtyJson(2); });
  SupabaseProjectSpecialtyStore store(world.client);
  ProjectSpecialtyCommand archive{
      .organizationId = kOrgId,
      .projectId = kProjectId,
      .specialtyId = ProjectSpecialtyId::require(testing::specialtyJson(1)["specialtyId"].asString()),
      .expectedRevision = 1,
      .command = "archive",
      .requestId = "r-1"};
  EXPECT_EQ(talvaris::testing::settledFailure(world, store.command(archive)), "Invalid specialty response");
  const Json sent = sentParams(world, "apply_my_project_specialty_command_v1");
  EXPECT_EQ(sent["command_input"].asString(), "archive");
  // The archive command sets no payload, and what goes out is an empty object, not null.
  EXPECT_EQ(sent["payload_input"], Json::object());
  EXPECT_EQ(sent["expected_revision_input"].asInt(), 1);
  ProjectSpecialtyCommand create{.organizationId = kOrgId,
                                 .projectId = kProjectId,
                                 .command = "create",
                                 .payload = Json{{"name", "Spawanie"}, {"brief", ""}},
                                 .requestId = "r-2"};
  // With no specialtyId in the command there is nothing to hold the returned id against, so
  // activity 2 is accepted and its revision read. The missing id must read back as null.
  EXPECT_EQ(talvaris::testing::settledValue(world, store.command(create)).revision, 1);
  EXPECT_TRUE(sentParams(world, "apply_my_project_specialty_command_v1")["specialty_id_input"].isNull());
}

// Checks that a bad window, cursor or organization is refused before a request is made, with the
// same message in each case. Counting the calls as well as reading the failure tells a local
// refusal from one caused by a reply.
TEST(SupabaseProjectDeadlineStore, RefusesABadWindowBeforeAnyCall) {
  // DateTime::local depends on the local time zone, so the zone is fixed before the rows are built
  // and stays in force until the test ends. The two clock-change rows need a zone that changes its
  // clock on those days.
  kit::testing::ScopedLocalTimeZone warsaw("Europe/Warsaw");
  struct Row {
    const char* name;
    kit::DateTime from;
    kit::DateTime until;
    std::optional<std::string> cursor;
    std::string organization;
    bool accepted;
  };
  const std::string cursor = "2025-03-05|task|" + workUuidOf(1);
  // Days must be counted by the calendar, not by hours. In Warsaw 30 March 2025 lasts 23 hours,
  // and whole division by 24 would make that window 0 days; 26 October lasts 25. From 1 March to 1
  // April is 31 days and passes, to 2 April is 32 and does not. Both ends must be midnight, and a
  // cursor needs a real day and a lower-case id.
  const Row rows[] = {
      {"1 March to 1 April (31 days)", kit::DateTime::local(2025, 3, 1), kit::DateTime::local(2025, 4, 1),
       std::nullopt, kOrg, true},
      {"one day across the spring change", kit::DateTime::local(2025, 3, 30),
       kit::DateTime::local(2025, 3, 31), std::nullopt, kOrg, true},
      {"one day across the autumn change", kit::DateTime::local(2025, 10, 26),
       kit::DateTime::local(2025, 10, 27), std::nullopt, kOrg, true},
      {"1 March to 2 April (32 days)", kit::DateTime::local(2025, 3, 1), kit::DateTime::local(2025, 4, 2),
       std::nullopt, kOrg, false},
      {"0 days", kit::DateTime::local(2025, 3, 1), kit::DateTime::local(2025, 3, 1), std::nullopt, kOrg,
       false},
      {"until before from", kit::DateTime::local(2025, 3, 2), kit::DateTime::local(2025, 3, 1), std::nullopt,
       kOrg, false},
      {"from at 00:00:01", kit::DateTime::local(2025, 3, 1, 0, 0, 1), kit::DateTime::local(2025, 3, 8),
       std::nullopt, kOrg, false},
      {"until at noon", kit::DateTime::local(2025, 3, 1), kit::DateTime::local(2025, 3, 8, 12), std::nullopt,
       kOrg, false},
      {"a valid cursor", kit::DateTime::local(2025, 3, 1), kit::DateTime::local(2025, 3, 8), cursor, kOrg,
       true},
      {"an upper-case cursor", kit::DateTime::local(2025, 3, 1), kit::DateTime::local(2025, 3, 8),
       "2025-03-05|task|7A1B2C3D-4E5F-4A6B-8C7D-000000000001", kOrg, false},
      {"a cursor of no day", kit::DateTime::local(2025, 3, 1), kit::DateTime::local(2025, 3, 8),
       "2025-02-30|task|" + workUuidOf(1), kOrg, false},
      {"a malformed organization", kit::DateTime::local(2025, 3, 1), kit::DateTime::local(2025, 3, 8),
       std::nullopt, "o-1", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    talvaris::testing::StoreTestWorld world;
    const std::string from = projectDateValue(row.from.date());
    const std::string until = projectDateValue(row.until.date());
    // The fake echoes the window of the row, so an accepted row also passes the envelope check on
    // the reply. The handler holds copies of both texts.
    world.fake->onRpc("list_my_project_deadlines", [from, until](const Json&, const auto&) {
      return deadlinesJson({}, nullptr, from, until);
    });
    SupabaseProjectDeadlineStore store(world.client);
    // OrganizationId::require lets "o-1" through, so it is the store that has to refuse the
    // malformed id.
    const std::string failure = talvaris::testing::settledFailure(
        world, store.list(row.cursor, row.from, OrganizationId::require(row.organization), row.until));
    EXPECT_EQ(failure, row.accepted ? "" : "Invalid project deadline range");
    const auto calls = world.fake->callsTo("POST", "/rest/v1/rpc/list_my_project_deadlines");
    // A refused row must leave no recorded call at all; an accepted one makes exactly one, without
    // a repeat.
    EXPECT_EQ(calls.size(), row.accepted ? 1u : 0u);
    if (row.accepted) {
      const Json sent = sentParams(world, "list_my_project_deadlines");
      EXPECT_EQ(sent["from_input"].asString(), from);
      EXPECT_EQ(sent["until_input"].asString(), until);
      // The cursor goes out exactly as it was given, or as null for the first page.
      EXPECT_EQ(sent["after_cursor_input"], row.cursor ? Json(*row.cursor) : Json(nullptr));
    }
  }
}

// The window asked for is the same in each row and matches the builder's default, so a refusal
// comes from the reply or from the cursor that was sent.
TEST(SupabaseProjectDeadlineStore, RefusesPagesOutOfTheWindowOrderOrCursorRules) {
  struct Row {
    const char* name;
    Json reply;
    std::optional<std::string> cursor;
    const char* outcome;
  };
  // 100 entries is the full page in these rows. Its cursor has to be the key of the last entry,
  // number 100; the key of entry 99 is refused.
  std::vector<Json> hundred = deadlineRun(100);
  const std::string lastKey = "2025-03-02|task|" + workUuidOf(100);
  // A page of 99 may not carry a cursor, even the right key of its last entry. Entries must rise
  // strictly by day, then kind (project, stage, task), then id, so a repeated entry fails as well
  // as a swapped pair. The until day is outside the window: 1 April is refused, as is 28 February.
  // The first entry must also come after the cursor sent, so an entry equal to it is refused.
  const Row rows[] = {
      {"100 with the last key", deadlinesJson(hundred, lastKey), std::nullopt, ""},
      {"99 with a cursor", deadlinesJson(deadlineRun(99), "2025-03-02|task|" + workUuidOf(99)), std::nullopt,
       "Invalid deadline cursor"},
      {"100 with another key", deadlinesJson(hundred, "2025-03-02|task|" + workUuidOf(99)), std::nullopt,
       "Invalid deadline cursor"},
      {"101 entries", deadlinesJson(deadlineRun(101)), std::nullopt, "Invalid deadline page envelope"},
      {"project, stage, task of one day",
       deadlinesJson({deadlineJson("project", projectUuidOf(1), "2025-03-02"),
                      deadlineJson("stage", workUuidOf(1), "2025-03-02"),
                      deadlineJson("task", workUuidOf(1), "2025-03-02")}),
       std::nullopt, ""},
      {"task before stage on one day",
       deadlinesJson({deadlineJson("task", workUuidOf(1), "2025-03-02"),
                      deadlineJson("stage", workUuidOf(2), "2025-03-02")}),
       std::nullopt, "Invalid deadline page scope/order"},
      {"a repeated entry",
       deadlinesJson({deadlineJson("task", workUuidOf(1), "2025-03-02"),
                      deadlineJson("task", workUuidOf(1), "2025-03-02")}),
       std::nullopt, "Invalid deadline page scope/order"},
      {"on the until day", deadlinesJson({deadlineJson("task", workUuidOf(1), "2025-04-01")}), std::nullopt,
       "Invalid deadline page scope/order"},
      {"before the from day", deadlinesJson({deadlineJson("task", workUuidOf(1), "2025-02-28")}),
       std::nullopt, "Invalid deadline page scope/order"},
      {"not after the cursor sent", deadlinesJson({deadlineJson("task", workUuidOf(1), "2025-03-02")}),
       "2025-03-02|task|" + workUuidOf(1), "Invalid deadline page scope/order"},
      {"another organization's entry",
       deadlinesJson({deadlineJson("task", workUuidOf(1), "2025-03-02", kOtherOrg)}), std::nullopt,
       "Invalid deadline page scope/order"},
      {"another window echoed", deadlinesJson({}, nullptr, "2025-03-02"), std::nullopt,
       "Invalid deadline page envelope"},
      {"a cursor of no day", deadlinesJson(hundred, "2025-02-30|task|" + workUuidOf(100)), std::nullopt,
       "Invalid deadline cursor"},
      {"reply an array", Json::array({}), std::nullopt, "Invalid work plan object"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    talvaris::testing::StoreTestWorld world;
    world.fake->onRpc("list_my_project_deadlines",
                      [reply = row.reply](const Json&, const auto&) { return reply; });
    SupabaseProjectDeadlineStore store(world.client);
    const auto page =
        store.list(row.cursor, kit::DateTime::local(2025, 3, 1), kOrgId, kit::DateTime::local(2025, 4, 1));
    EXPECT_EQ(talvaris::testing::settledFailure(world, page), row.outcome);
  }
}

// Runs the six operations of the three stores through the same set of backend faults. The handlers
// registered first give valid replies that fit the calls below, so a failure in the matrix comes
// from the fault and not from the fixture.
TEST(ProjectWorkStores, PassBackendFaultsThroughTheirTables) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("list_my_project_work_items",
                    [](const Json&, const auto&) { return workPageJson("task", tasks(1)); });
  world.fake->onRpc("apply_my_project_work_item_command",
                    [](const Json&, const auto&) { return workTaskJson(2); });
  world.fake->onRpc("get_my_project_work_item_history",
                    [](const Json&, const auto&) { return historyJson({2}); });
  world.fake->onRpc("list_my_project_specialties_v1",
                    [](const Json&, const auto&) { return specialtiesJson({testing::specialtyJson(1)}); });
  world.fake->onRpc("apply_my_project_specialty_command_v1",
                    [](const Json&, const auto&) { return testing::specialtyJson(1); });
  world.fake->onRpc("list_my_project_deadlines",
                    [](const Json&, const auto&) { return deadlinesJson(deadlineRun(1)); });
  SupabaseProjectWorkStore work(world.client);
  SupabaseProjectSpecialtyStore specialties(world.client);
  SupabaseProjectDeadlineStore deadlines(world.client);
  // Takes the pass-through outcomes as the base and replaces the five faults that the backend
  // reports by code. The conflict code is a parameter because the tables differ: the work
  // operations turn a serialization failure into a revision conflict, the deadline list into
  // "projects.unavailable".
  const auto projectRefusals = [](FaultOutcome otherOrganization, const char* conflict) {
    return talvaris::testing::withOutcomes(
        talvaris::testing::passThroughFaults(std::move(otherOrganization)),
        {{StoreFault::serverError, failsWithWorkCode("projects.unavailable")},
         {StoreFault::insufficientPrivilege, failsWithWorkCode("projects.access_denied")},
         {StoreFault::jwtExpired, failsWithWorkCode("projects.access_denied")},
         {StoreFault::serializationFailure, failsWithWorkCode(conflict)},
         {StoreFault::invalidParameter, failsWithWorkCode("projects.invalid_input")}});
  };
  // The same five faults in the words of the activity table, which has its own short codes. Both
  // of its operations share them, so no conflict parameter is needed.
  const auto specialtyRefusals = [](FaultOutcome otherOrganization) {
    return talvaris::testing::withOutcomes(talvaris::testing::passThroughFaults(std::move(otherOrganization)),
                                           {{StoreFault::serverError, failsWithWorkCode("unconfirmed")},
                                            {StoreFault::insufficientPrivilege, failsWithWorkCode("denied")},
                                            {StoreFault::jwtExpired, failsWithWorkCode("denied")},
                                            {StoreFault::serializationFailure, failsWithWorkCode("changed")},
                                            {StoreFault::invalidParameter, failsWithWorkCode("invalid")}});
  };
  // Changes the organization inside the snapshot and leaves the envelope in kOrg. The envelope
  // check then passes, and the expected failure is the one from the item scope check.
  Json foreignHistory = historyJson({2});
  foreignHistory =
      kit::testing::jsonWith(foreignHistory, {"versions", 0, "snapshot", "organizationId"}, kOtherOrg);
  // Each entry joins an operation's endpoint, a reply from another organization, a way to start
  // the call, and the outcome expected per fault. The matrix may run a call many times, so the
  // lambdas refer to the stores above and build their arguments anew. discard gives the differing
  // result types one common form.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "work.list",
         .method = "POST",
         .path = "/rest/v1/rpc/list_my_project_work_items",
         .foreignReply = workPageJson("task", {workTaskJson(1, "todo", kOtherOrg)}),
         .call = [&] { return talvaris::testing::discard(work.list(taskQuery())); }},
        projectRefusals(FaultOutcome::throws<kit::FormatError>("Invalid work item scope"),
                        "projects.revision_conflict")},
       {{.name = "work.command",
         .method = "POST",
         .path = "/rest/v1/rpc/apply_my_project_work_item_command",
         .foreignReply = workTaskJson(2, "todo", kOtherOrg),
         .call =
             [&] {
               // Built inside the lambda because it is moved into the store: a command kept
               // outside would be moved from after the first run. Item 2 is the one the registered
               // handler returns, so the reply fits the command.
               ProjectWorkCommand archive{.command = "archive",
                                          .expectedRevision = 4,
                                          .itemId = testing::workIdOf(2),
                                          .organizationId = kOrgId,
                                          .projectId = kProjectId,
                                          .requestId = "r-1"};
               return talvaris::testing::discard(work.command(std::move(archive)));
             }},
        projectRefusals(FaultOutcome::throws<kit::FormatError>("Invalid work item scope"),
                        "projects.revision_conflict")},
       {{.name = "work.history",
         .method = "POST",
         .path = "/rest/v1/rpc/get_my_project_work_item_history",
         .foreignReply = foreignHistory,
         .call =
             [&] {
               // Item 2 again, to agree with historyJson({2}); with another id the valid reply
               // would already fail on its envelope.
               return talvaris::testing::discard(
                   work.history(std::nullopt, testing::workIdOf(2), kOrgId, kProjectId));
             }},
        projectRefusals(FaultOutcome::throws<kit::FormatError>("Invalid work item scope"),
                        "projects.revision_conflict")},
       {{.name = "specialties.list",
         .method = "POST",
         .path = "/rest/v1/rpc/list_my_project_specialties_v1",
         .foreignReply = specialtiesJson({testing::specialtyJson(1, kOtherOrg)}),
         .call = [&] { return talvaris::testing::discard(specialties.list(kOrgId, kProjectId)); }},
        specialtyRefusals(FaultOutcome::throws<kit::FormatError>("Invalid specialty response"))},
       {{.name = "specialties.command",
         .method = "POST",
         .path = "/rest/v1/rpc/apply_my_project_specialty_command_v1",
         .foreignReply = testing::specialtyJson(1, kOtherOrg),
         .call =
             [&] {
               // A create has no id to match, so the foreign reply can be refused only for its
               // organization, which is the outcome expected here.
               ProjectSpecialtyCommand create{.organizationId = kOrgId,
                                              .projectId = kProjectId,
                                              .command = "create",
                                              .requestId = "r-1"};
               return talvaris::testing::discard(specialties.command(std::move(create)));
             }},
        specialtyRefusals(FaultOutcome::throws<kit::FormatError>("Invalid specialty response"))},
       {{.name = "deadlines.list",
         .method = "POST",
         .path = "/rest/v1/rpc/list_my_project_deadlines",
         .foreignReply = deadlinesJson({deadlineJson("task", workUuidOf(1), "2025-03-02", kOtherOrg)}),
         .call =
             [&] {
               // The window must be the one deadlinesJson echoes by default, and 2 March, the day
               // of the foreign entry, lies inside it. That leaves the organization as the reason
               // for the refusal.
               return talvaris::testing::discard(deadlines.list(
                   std::nullopt, kit::DateTime::local(2025, 3, 1), kOrgId, kit::DateTime::local(2025, 4, 1)));
             }},
        projectRefusals(FaultOutcome::throws<kit::FormatError>("Invalid deadline page scope/order"),
                        "projects.unavailable")}});
}

}  // namespace
}  // namespace talvaris::projects
