// The finance and materials adapters over the fake backend: what each call sends, the reply rules, the
// code tables and the fault matrix over every operation.
#include "src/modules/project_finance/data/supabase_project_finance_stores.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/json/testing/json_edit.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/project_finance/testing/project_finance_json.h"
#include "src/modules/projects/model/project_failure.h"

namespace talvaris::project_finance {
namespace {

using kit::Json;
using kit::testing::jsonWith;
using projects::ProjectFailure;
using projects::testing::kOtherOrg;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;
using talvaris::testing::StoreTestWorld;
using testing::financeOverviewJson;
using testing::financeTermsJson;
using testing::kOrg;
using testing::materialEventJson;
using testing::materialIdOf;
using testing::materialJson;
using testing::materialUuidOf;

// The text form is used to build and compare JSON, the typed forms below to call the stores; both
// name the same organization and project.
const std::string kProject = testing::projectOne();
const OrganizationId kOrgId = testing::financeOrg();
const ProjectId kProjectId = testing::projectOneId();

// Returns the parameters of the latest call to the RPC, so a test that calls twice reads the
// second request.
Json sentParams(const StoreTestWorld& world, const std::string& rpc) {
  const auto calls = world.fake->callsTo("POST", "/rest/v1/rpc/" + rpc);
  // With no recorded call the result is a JSON null, which makes the comparison in the test fail
  // instead of reading from an empty list.
  if (calls.empty()) return Json(nullptr);
  return kit::json::parseStrict(calls.back().body, "params");
}

// Builds a page with the revisions in the order given, so a test can pass 5, 6 or 7, 6, 6 to break
// the order. The default null cursor marks a last page.
Json financeHistoryJson(std::vector<int> revisions, Json next = nullptr) {
  kit::JsonArrayBuilder versions;
  for (int revision : revisions) versions.push(financeTermsJson(revision));
  return Json{{"schemaVersion", 1},
              {"organizationId", kOrg},
              {"projectId", kProject},
              {"versions", std::move(versions).build()},
              {"nextRevision", std::move(next)}};
}

// Builds a list reply whose envelope belongs to the test's own project whatever the items say,
// which lets a test make a single item foreign.
Json materialPageJson(std::vector<Json> items, Json next = nullptr) {
  kit::JsonArrayBuilder list;
  for (Json& item : items) list.push(std::move(item));
  return Json{{"schemaVersion", 1},
              {"organizationId", kOrg},
              {"projectId", kProject},
              {"items", std::move(list).build()},
              {"nextCursor", std::move(next)}};
}

// An event page is a material page whose envelope also names a material. The number chosen here is
// independent of the events' own material, so envelope and items can be made to disagree.
Json eventPageJson(std::vector<Json> items, Json next = nullptr, int material = 1) {
  return jsonWith(materialPageJson(std::move(items), std::move(next)), {"materialId"},
                  materialUuidOf(material));
}

// There is no materialId on the envelope, in line with eventCommand, which checks that id on the
// nested material and event.
Json eventResultJson(Json material, Json event) {
  return Json{{"schemaVersion", 1},
              {"organizationId", kOrg},
              {"projectId", kProject},
              {"material", std::move(material)},
              {"event", std::move(event)}};
}

// The revision goes into both the version and its snapshot, so the two agree unless a test
// replaces the snapshot. A null event stands for a version without one.
Json materialVersion(int revision, const char* command = "update", Json event = nullptr) {
  return Json{{"revision", revision},
              {"command", command},
              {"snapshot", materialJson(1, "10", "4", "1", "kg", "purchase", revision)},
              {"event", std::move(event)},
              {"createdAt", "2026-11-02T09:30:00Z"}};
}

// The envelope is fixed to material 1, the same material that materialVersion puts into its
// snapshots.
Json materialHistoryJson(std::vector<Json> versions, Json next = nullptr) {
  kit::JsonArrayBuilder list;
  for (Json& v : versions) list.push(std::move(v));
  return Json{{"schemaVersion", 1},
              {"organizationId", kOrg},
              {"projectId", kProject},
              {"materialId", materialUuidOf(1)},
              {"versions", std::move(list).build()},
              {"nextRevision", std::move(next)}};
}

// Fixes the exception type to ProjectFailure, so that the matrix below only has to name the code.
FaultOutcome failsWithCode(std::string code) {
  return talvaris::testing::failsWithCode<ProjectFailure>(std::move(code));
}

// Runs the same codes through both tables side by side, so a code added to the wrong table shows
// up in the other column.
TEST(ProjectFinanceRefusalCodes, MapEachAdaptersCodesByItsOwnTable) {
  struct Row {
    const char* code;
    const char* finance;
    const char* materials;
  };
  // The rows P5181, P5182 and 22007 are where the tables differ. The last two codes, 23505 and
  // XX000, stand in neither table and prove the fallback to projects.unavailable.
  const Row rows[] = {
      {"42501", "projects.access_denied", "projects.access_denied"},
      {"PGRST301", "projects.access_denied", "projects.access_denied"},
      {"40001", "projects.revision_conflict", "projects.revision_conflict"},
      {"P5181", "projects.unavailable", "materials.insufficient_quantity"},
      {"P5182", "projects.unavailable", "materials.unit_locked"},
      {"22023", "projects.invalid_input", "projects.invalid_input"},
      {"22P02", "projects.invalid_input", "projects.invalid_input"},
      {"22007", "projects.unavailable", "projects.invalid_input"},
      {"23514", "projects.invalid_input", "projects.invalid_input"},
      {"23505", "projects.unavailable", "projects.unavailable"},
      {"XX000", "projects.unavailable", "projects.unavailable"},
  };
  for (const Row& row : rows) {
    // Names the code in a failure message, since the two expectations below are shared by all
    // rows.
    SCOPED_TRACE(row.code);
    EXPECT_EQ(projectFinanceRefusalCodes().map(row.code), row.finance);
    EXPECT_EQ(projectMaterialRefusalCodes().map(row.code), row.materials);
  }
}

// Compares whole parameter objects, so a missing, renamed or surplus parameter fails the test.
TEST(SupabaseProjectFinanceStore, SendsEachCallInItsWireForm) {
  StoreTestWorld world;
  world.fake->onRpc("get_my_project_finance_overview",
                    [](const Json&, const auto&) { return financeOverviewJson(); });
  // Revision 1 is the only answer that setTerms accepts for the expected revision 0 used below.
  world.fake->onRpc("apply_my_project_finance_terms",
                    [](const Json&, const auto&) { return financeTermsJson(1); });
  // The page 6, 5 suits both history calls below: it lies under the cursor 7 and is also in order
  // without a cursor.
  world.fake->onRpc("get_my_project_finance_history", [](const Json&, const auto&) {
    return financeHistoryJson({6, 5});
  });
  SupabaseProjectFinanceStore store(world.client);
  (void)talvaris::testing::settledValue(world, store.overview(kOrgId, kProjectId));
  EXPECT_EQ(sentParams(world, "get_my_project_finance_overview"),
            (Json{{"organization_id_input", kOrg}, {"project_id_input", kProject}}));
  // The nulls are part of the payload and must reach the wire as nulls; leaving those members out
  // would make the comparison below fail.
  const Json payload{{"agreedAmountMinor", nullptr},
                     {"costBudgetMinor", nullptr},
                     {"currency", nullptr},
                     {"amountBasis", "unspecified"}};
  const ProjectFinanceTerms saved =
      talvaris::testing::settledValue(world, store.setTerms(0, kOrgId, payload, kProjectId, "req-1"));
  EXPECT_EQ(saved.revision, 1);
  // The request id and the expected revision 0 must go out unchanged, 0 as a number and not as
  // null.
  EXPECT_EQ(sentParams(world, "apply_my_project_finance_terms"), (Json{{"organization_id_input", kOrg},
                                                                       {"project_id_input", kProject},
                                                                       {"expected_revision_input", 0},
                                                                       {"payload_input", payload},
                                                                       {"request_id_input", "req-1"}}));
  const ProjectFinanceHistory page =
      talvaris::testing::settledValue(world, store.history(7, kOrgId, kProjectId));
  // Asserted instead of expected, so the test stops here if the page is not the one the fake sent.
  ASSERT_EQ(page.items.size(), 2u);
  EXPECT_EQ(sentParams(world, "get_my_project_finance_history")["before_revision_input"], Json(7));
  (void)talvaris::testing::settledValue(world, store.history(std::nullopt, kOrgId, kProjectId));
  // sentParams now reads the second history call, where nullopt has to appear as null and not as
  // the 7 of the first.
  EXPECT_TRUE(sentParams(world, "get_my_project_finance_history")["before_revision_input"].isNull());
}

// Each row pairs one canned reply with one call and the message it must fail with. An empty
// message means that the reply must be accepted, so the good neighbour of a bad case is tested
// too.
TEST(SupabaseProjectFinanceStore, ReplyRules) {
  struct Row {
    const char* name;
    const char* rpc;
    Json reply;
    // A std::function returning Future<void> lets rows with different result types share one
    // table; discard drops the value and keeps the failure.
    std::function<kit::Future<void>(SupabaseProjectFinanceStore&)> call;
    const char* failure;
  };
  // Returns a call bound to an expected revision. The payload can be an empty object, because the
  // fake answers with the row's reply whatever was sent.
  const auto setTerms = [](std::int64_t expected) {
    return [expected](SupabaseProjectFinanceStore& s) {
      return talvaris::testing::discard(s.setTerms(expected, kOrgId, Json::object(), kProjectId, "r"));
    };
  };
  // The cursor is bound per row, since it decides whether the first version is in order: 7, 6 is
  // fine without a cursor and wrong before 7.
  const auto history = [](std::optional<std::int64_t> before) {
    return [before](SupabaseProjectFinanceStore& s) {
      return talvaris::testing::discard(s.history(before, kOrgId, kProjectId));
    };
  };
  std::vector<int> many;
  // Counts from 60 down to 10, which makes 51 strictly falling revisions. The order rule holds, so
  // the size alone can fail this page.
  for (int r = 60; r > 9; --r) many.push_back(r);
  // Most bad replies here differ from a good one in a single place, so the message shows which
  // check caught them. A foreign project on the envelope gives "Invalid finance history", while
  // the same id inside a version gives "Finance scope mismatch".
  const Row rows[] = {
      {"terms one revision on", "apply_my_project_finance_terms", financeTermsJson(4), setTerms(3), ""},
      {"terms two revisions on", "apply_my_project_finance_terms", financeTermsJson(5), setTerms(3),
       "Finance revision mismatch"},
      {"first terms need revision 1", "apply_my_project_finance_terms", financeTermsJson(2), setTerms(0),
       "Finance revision mismatch"},
      {"terms of another organization", "apply_my_project_finance_terms",
       jsonWith(financeTermsJson(4), {"organizationId"}, kOtherOrg), setTerms(3), "Finance scope mismatch"},
      {"terms not an object", "apply_my_project_finance_terms", Json::array(), setTerms(3),
       "Invalid finance object"},
      {"history 7, 6, 6", "get_my_project_finance_history", financeHistoryJson({7, 6, 6}),
       history(std::nullopt), "Invalid finance history order"},
      {"history ascending", "get_my_project_finance_history", financeHistoryJson({5, 6}),
       history(std::nullopt), "Invalid finance history order"},
      {"history at the cursor", "get_my_project_finance_history", financeHistoryJson({7, 6}), history(7),
       "Invalid finance history order"},
      {"next revision after 7, 6", "get_my_project_finance_history", financeHistoryJson({7, 6}, Json(6)),
       history(std::nullopt), ""},
      {"next revision not the last", "get_my_project_finance_history", financeHistoryJson({7, 6}, Json(7)),
       history(std::nullopt), "Invalid finance cursor"},
      {"next revision on empty page", "get_my_project_finance_history", financeHistoryJson({}, Json(3)),
       history(std::nullopt), "Invalid finance cursor"},
      {"51 versions", "get_my_project_finance_history", financeHistoryJson(many), history(std::nullopt),
       "Invalid finance cursor"},
      {"history of schema 2", "get_my_project_finance_history",
       jsonWith(financeHistoryJson({2}), {"schemaVersion"}, Json(2)), history(std::nullopt),
       "Invalid finance history"},
      {"history without its schema version", "get_my_project_finance_history",
       kit::testing::jsonWithout(financeHistoryJson({2}), {"schemaVersion"}), history(std::nullopt),
       "Invalid finance history"},
      {"history of another project", "get_my_project_finance_history",
       jsonWith(financeHistoryJson({2}), {"projectId"}, testing::projectUuidOf(2)), history(std::nullopt),
       "Invalid finance history"},
      {"version of another project", "get_my_project_finance_history",
       jsonWith(financeHistoryJson({2}), {"versions", 0, "projectId"}, testing::projectUuidOf(2)),
       history(std::nullopt), "Finance scope mismatch"},
      {"overview of another project", "get_my_project_finance_overview",
       [] {
         // The project id is changed in all three places, so the overview agrees with itself and
         // the mismatch with the requested project is what remains to be found.
         Json o = jsonWith(financeOverviewJson(), {"terms", "projectId"}, testing::projectUuidOf(2));
         o = jsonWith(o, {"projectId"}, testing::projectUuidOf(2));
         return jsonWith(o, {"timeCoverage", "projectId"}, testing::projectUuidOf(2));
       }(),
       [](SupabaseProjectFinanceStore& s) {
         return talvaris::testing::discard(s.overview(kOrgId, kProjectId));
       },
       "Finance scope mismatch"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new world for each row keeps handlers and recorded calls of one case out of the next.
    StoreTestWorld world;
    // The reply is captured by copy, so the handler does not depend on the row it came from.
    world.fake->onRpc(row.rpc, [reply = row.reply](const Json&, const auto&) { return reply; });
    SupabaseProjectFinanceStore store(world.client);
    // Runs the call until it settles and compares its failure text; success reads as the empty
    // string.
    EXPECT_EQ(talvaris::testing::settledFailure(world, row.call(store)), row.failure);
  }
}

// Covers the list query and the event command, whose parameters include values the caller may
// leave out.
TEST(SupabaseProjectMaterialStore, SendsEachCallInItsWireForm) {
  StoreTestWorld world;
  world.fake->onRpc("list_my_project_materials",
                    [](const Json&, const auto&) { return materialPageJson({materialJson(1)}); });
  // The answer describes the state after the delivery, with 6 delivered, so the check below can
  // tell a parsed reply from echoed input.
  world.fake->onRpc("apply_my_project_material_event_command", [](const Json&, const auto&) {
    return eventResultJson(materialJson(1, "10", "6", "1"), materialEventJson(1, 1));
  });
  SupabaseProjectMaterialStore store(world.client);
  (void)talvaris::testing::settledValue(world, store.list({.afterId = testing::materialIdOf(9),
                                                           .organizationId = kOrgId,
                                                           .projectId = kProjectId,
                                                           .purchaseOnly = true}));
  // includeArchived was not set in the query, yet it must be sent as false. The material id 9 must
  // appear under after_id_input in its plain UUID form.
  EXPECT_EQ(sentParams(world, "list_my_project_materials"), (Json{{"organization_id_input", kOrg},
                                                                  {"project_id_input", kProject},
                                                                  {"after_id_input", materialUuidOf(9)},
                                                                  {"include_archived_input", false},
                                                                  {"purchase_only_input", true}}));
  const Json payload{{"quantity", "2"}, {"happenedOn", "2026-11-03"}, {"notes", nullptr}};
  // No eventId is given, so scopedEvent takes the event id from the reply as it comes, and the
  // request has to carry a null.
  const ProjectMaterialEventResult done =
      talvaris::testing::settledValue(world, store.eventCommand({.command = "delivery",
                                                                 .expectedRevision = 3,
                                                                 .materialId = testing::materialIdOf(1),
                                                                 .organizationId = kOrgId,
                                                                 .payload = payload,
                                                                 .projectId = kProjectId,
                                                                 .requestId = "req-2"}));
  // Read through canonical(), which gives the quantity as text and avoids comparing floating-point
  // values.
  EXPECT_EQ(done.material.delivered.canonical(), "6");
  // The command word and the payload pass through untouched: the quantity stays the string "2" and
  // the null notes stay in place.
  EXPECT_EQ(sentParams(world, "apply_my_project_material_event_command"),
            (Json{{"organization_id_input", kOrg},
                  {"project_id_input", kProject},
                  {"material_id_input", materialUuidOf(1)},
                  {"expected_revision_input", 3},
                  {"event_id_input", nullptr},
                  {"command_input", "delivery"},
                  {"payload_input", payload},
                  {"request_id_input", "req-2"}}));
}

// Same scheme as the finance rules: an empty failure means accepted. The messages matter, because
// several checks could refuse the same reply and the text tells which one did.
TEST(SupabaseProjectMaterialStore, ReplyRules) {
  struct Row {
    const char* name;
    const char* rpc;
    Json reply;
    std::function<kit::Future<void>(SupabaseProjectMaterialStore&)> call;
    const char* failure;
  };
  // The two flags are separate so that a row can ask for archived items without the purchase
  // filter. The capture is by value, as the returned call outlives this lambda's parameters.
  const auto list = [](bool purchaseOnly, bool includeArchived = false) {
    return [=](SupabaseProjectMaterialStore& s) {
      return talvaris::testing::discard(s.list({.organizationId = kOrgId,
                                                .projectId = kProjectId,
                                                .purchaseOnly = purchaseOnly,
                                                .includeArchived = includeArchived}));
    };
  };
  // Asks for the events of material 1; rows that answer with material 2 test the envelope and the
  // items separately.
  const auto events = [](SupabaseProjectMaterialStore& s) {
    return talvaris::testing::discard(s.events(std::nullopt, materialIdOf(1), kOrgId, kProjectId));
  };
  // The event id sent is also the one the reply must carry, so the same call serves an accepted
  // row with event 1 and a refused row that answers with event 2.
  const auto correct = [](std::optional<ProjectMaterialEventId> eventId) {
    return [eventId](SupabaseProjectMaterialStore& s) {
      return talvaris::testing::discard(s.eventCommand({.command = "correct",
                                                        .eventId = eventId,
                                                        .expectedRevision = 3,
                                                        .materialId = testing::materialIdOf(1),
                                                        .organizationId = kOrgId,
                                                        .projectId = kProjectId,
                                                        .requestId = "r"}));
    };
  };
  // Bound to a cursor per row: version 4 is valid without one and invalid before 4.
  const auto history = [](std::optional<std::int64_t> before) {
    return [before](SupabaseProjectMaterialStore& s) {
      return talvaris::testing::discard(s.history(before, materialIdOf(1), kOrgId, kProjectId));
    };
  };
  // Asks for material 1, so that a well-formed material 2 fails on its id alone.
  const auto get = [](SupabaseProjectMaterialStore& s) {
    return talvaris::testing::discard(s.get(materialIdOf(1), kOrgId, kProjectId));
  };
  // One archived material serves two rows: it is refused under the purchase filter and accepted in
  // a full list, which shows that the filter check runs only when asked for.
  const Json archived = jsonWith(materialJson(2), {"archivedAt"}, Json("2026-11-05T08:00:00Z"));
  // The rows follow the checks from outside in: envelope, items, cursor, then the link between
  // parts. For the purchase filter, 10 against 10 delivered leaves no shortage and is refused,
  // while 10 against 4 passes. An event page naming material 2 fails as a page, but an event of
  // material 2 on a page for material 1 fails as an event.
  const Row rows[] = {
      {"purchase page", "list_my_project_materials", materialPageJson({materialJson(1)}), list(true), ""},
      {"archived purchase", "list_my_project_materials", materialPageJson({archived}), list(true),
       "Invalid purchase filter response"},
      {"own stock in purchase list", "list_my_project_materials",
       materialPageJson({materialJson(1, "10", "4", "1", "kg", "own_stock")}), list(true),
       "Invalid purchase filter response"},
      {"purchase without shortage", "list_my_project_materials",
       materialPageJson({materialJson(1, "10", "10", "1")}), list(true), "Invalid purchase filter response"},
      {"archived in a full list", "list_my_project_materials", materialPageJson({archived}),
       list(false, true), ""},
      {"page of another project", "list_my_project_materials",
       jsonWith(materialPageJson({}), {"projectId"}, testing::projectUuidOf(2)), list(false),
       "Invalid material page scope"},
      {"page of schema 2", "list_my_project_materials",
       jsonWith(materialPageJson({}), {"schemaVersion"}, Json(2)), list(false),
       "Invalid material page scope"},
      {"page without its schema version", "list_my_project_materials",
       kit::testing::jsonWithout(materialPageJson({}), {"schemaVersion"}), list(false),
       "Invalid material page scope"},
      {"event page of schema 2", "list_my_project_material_events",
       jsonWith(eventPageJson({materialEventJson(1, 1)}), {"schemaVersion"}, Json(2)), events,
       "Invalid material page scope"},
      {"event result without its schema version", "apply_my_project_material_event_command",
       kit::testing::jsonWithout(
           eventResultJson(materialJson(1), materialEventJson(1, 1, "1", "delivery", 2)), {"schemaVersion"}),
       correct(testing::eventIdOf(1)), "Invalid material page scope"},
      {"history of schema 2", "get_my_project_material_history",
       jsonWith(materialHistoryJson({materialVersion(4, "delivery", materialEventJson(1, 1))}),
                {"schemaVersion"}, Json(2)),
       history(std::nullopt), "Invalid material page scope"},
      {"items missing", "list_my_project_materials",
       kit::testing::jsonWithout(materialPageJson({}), {"items"}), list(false), "Invalid materials page"},
      {"cursor not the last id", "list_my_project_materials",
       materialPageJson({materialJson(1), materialJson(2)}, Json(materialUuidOf(1))), list(false),
       "Invalid material page cursor"},
      {"repeated material", "list_my_project_materials", materialPageJson({materialJson(1), materialJson(1)}),
       list(false), "Invalid material page cursor"},
      {"reply not an object", "list_my_project_materials", Json::array(), list(false),
       "Invalid material response"},
      {"material of another id", "get_my_project_material", materialJson(2), get, "Invalid material scope"},
      {"event page of another material", "list_my_project_material_events",
       eventPageJson({materialEventJson(1, 2)}, nullptr, 2), events, "Invalid material page scope"},
      {"event of another material", "list_my_project_material_events",
       eventPageJson({materialEventJson(1, 2)}), events, "Invalid material event scope"},
      {"corrected event named", "apply_my_project_material_event_command",
       eventResultJson(materialJson(1), materialEventJson(1, 1, "1", "delivery", 2)),
       correct(testing::eventIdOf(1)), ""},
      {"another event corrected", "apply_my_project_material_event_command",
       eventResultJson(materialJson(1), materialEventJson(2, 1, "1", "delivery", 2)),
       correct(testing::eventIdOf(1)), "Invalid material event scope"},
      {"event not whole for pieces", "apply_my_project_material_event_command",
       eventResultJson(materialJson(1, "3", "2", "1", "piece"),
                       materialEventJson(1, 1, "0.5", "delivery", 2)),
       correct(testing::eventIdOf(1)), "Invalid material event parent"},
      {"delivery version", "get_my_project_material_history",
       materialHistoryJson({materialVersion(4, "delivery", materialEventJson(1, 1))}), history(std::nullopt),
       ""},
      {"unknown command", "get_my_project_material_history",
       materialHistoryJson({materialVersion(4, "delete")}), history(std::nullopt),
       "Invalid material history revision"},
      {"ascending versions", "get_my_project_material_history",
       materialHistoryJson({materialVersion(3), materialVersion(4)}), history(std::nullopt),
       "Invalid material history revision"},
      {"version at the cursor", "get_my_project_material_history", materialHistoryJson({materialVersion(4)}),
       history(4), "Invalid material history revision"},
      {"snapshot of another revision", "get_my_project_material_history",
       materialHistoryJson({jsonWith(materialVersion(4), {"snapshot"},
                                     materialJson(1, "10", "4", "1", "kg", "purchase", 3))}),
       history(std::nullopt), "Invalid history snapshot"},
      {"cursor not the last revision", "get_my_project_material_history",
       materialHistoryJson({materialVersion(4), materialVersion(2)}, Json(4)), history(std::nullopt),
       "Invalid material history cursor"},
      {"cursor at the last revision", "get_my_project_material_history",
       materialHistoryJson({materialVersion(4), materialVersion(2)}, Json(2)), history(std::nullopt), ""},
  };
  // Rows are independent of each other, and the trace names the one that failed.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    StoreTestWorld world;
    // Only the row's own RPC is given a handler, so the call has to reach the adapter's expected
    // endpoint to see this reply.
    world.fake->onRpc(row.rpc, [reply = row.reply](const Json&, const auto&) { return reply; });
    SupabaseProjectMaterialStore store(world.client);
    // For the accepted rows this also proves that the page object could be built from the reply,
    // not just that the checks let it through.
    EXPECT_EQ(talvaris::testing::settledFailure(world, row.call(store)), row.failure);
  }
}

// Runs each operation of both stores through the same set of backend faults, so an operation that
// called the backend without its refusal table would stand out.
TEST(ProjectFinanceStores, PassBackendFaultsThroughTheirTables) {
  // One world serves the whole matrix. The handlers below give each RPC a good answer, and the
  // matrix disturbs one path at a time.
  StoreTestWorld world;
  world.fake->onRpc("get_my_project_finance_overview",
                    [](const Json&, const auto&) { return financeOverviewJson(); });
  // Revision 4 fits the expected revision 3 that the matrix sends, so the undisturbed call
  // succeeds.
  world.fake->onRpc("apply_my_project_finance_terms",
                    [](const Json&, const auto&) { return financeTermsJson(4); });
  world.fake->onRpc("get_my_project_finance_history",
                    [](const Json&, const auto&) { return financeHistoryJson({3}); });
  world.fake->onRpc("list_my_project_materials",
                    [](const Json&, const auto&) { return materialPageJson({materialJson(1)}); });
  world.fake->onRpc("get_my_project_material", [](const Json&, const auto&) { return materialJson(1); });
  world.fake->onRpc("apply_my_project_material_command",
                    [](const Json&, const auto&) { return materialJson(1); });
  // The event and its page both belong to material 1, the material asked for below.
  world.fake->onRpc("list_my_project_material_events",
                    [](const Json&, const auto&) { return eventPageJson({materialEventJson(1, 1)}); });
  // Material and event name the same material, so the reply passes both scope checks and the
  // parent check.
  world.fake->onRpc("apply_my_project_material_event_command", [](const Json&, const auto&) {
    return eventResultJson(materialJson(1), materialEventJson(1, 1));
  });
  world.fake->onRpc("get_my_project_material_history",
                    [](const Json&, const auto&) { return materialHistoryJson({materialVersion(3)}); });
  // Both stores share one client and through it one fake, which is why the matrix can tell them
  // apart by path alone.
  SupabaseProjectFinanceStore finance(world.client);
  SupabaseProjectMaterialStore materials(world.client);
  // Builds the expected outcomes for one operation. Five faults must come out as ProjectFailure
  // with a project code, and the rest keep the pass-through outcome. The foreign reply is a
  // FormatError whose text depends on the check that catches it, hence the parameter.
  const auto refusals = [](std::string foreignMessage) {
    return talvaris::testing::withOutcomes(
        talvaris::testing::passThroughFaults(
            FaultOutcome::throws<kit::FormatError>(std::move(foreignMessage))),
        {{StoreFault::serverError, failsWithCode("projects.unavailable")},
         {StoreFault::insufficientPrivilege, failsWithCode("projects.access_denied")},
         {StoreFault::jwtExpired, failsWithCode("projects.access_denied")},
         {StoreFault::serializationFailure, failsWithCode("projects.revision_conflict")},
         {StoreFault::invalidParameter, failsWithCode("projects.invalid_input")}});
  };
  // Gives the path under which the fake records an RPC, in the same form as sentParams uses.
  const auto rpc = [](const char* name) { return std::string("/rest/v1/rpc/") + name; };
  // As in the reply rules, the organization is changed in all three places, so that the adapter's
  // own scope check is the one to fail.
  Json foreignOverview = jsonWith(financeOverviewJson(), {"terms", "organizationId"}, kOtherOrg);
  foreignOverview = jsonWith(jsonWith(foreignOverview, {"organizationId"}, kOtherOrg),
                             {"timeCoverage", "organizationId"}, kOtherOrg);
  // The envelope keeps the right organization and only the item is foreign. The page check passes,
  // so the failure must come from scopedMaterial.
  Json foreignMaterialPage = materialPageJson({jsonWith(materialJson(1), {"organizationId"}, kOtherOrg)});
  // The same split for events: a correct envelope around one foreign event, caught by scopedEvent.
  Json foreignEvents = eventPageJson({jsonWith(materialEventJson(1, 1), {"organizationId"}, kOtherOrg)});
  // Only the material is foreign. It is checked before the event, so the expected message is about
  // the material's scope.
  Json foreignResult =
      eventResultJson(jsonWith(materialJson(1), {"organizationId"}, kOtherOrg), materialEventJson(1, 1));
  // The foreign organization sits inside the snapshot of the first version, which proves that
  // history checks the nested material and not just the envelope.
  Json foreignHistory = jsonWith(materialHistoryJson({materialVersion(3)}),
                                 {"versions", 0, "snapshot", "organizationId"}, kOtherOrg);
  // Each entry joins a request, the reply that belongs to someone else, and the expected outcomes.
  // The calls capture the stores by reference, which holds because the matrix runs while both are
  // still in scope.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "finance.overview",
         .method = "POST",
         .path = rpc("get_my_project_finance_overview"),
         .foreignReply = foreignOverview,
         .call = [&] { return talvaris::testing::discard(finance.overview(kOrgId, kProjectId)); }},
        refusals("Finance scope mismatch")},
       {{.name = "finance.setTerms",
         .method = "POST",
         .path = rpc("apply_my_project_finance_terms"),
         .foreignReply = jsonWith(financeTermsJson(4), {"organizationId"}, kOtherOrg),
         .call =
             [&] {
               // The foreign reply has revision 4, which is right for the expected 3, so the
               // organization is its only fault. The scope is also checked before the revision.
               return talvaris::testing::discard(
                   finance.setTerms(3, kOrgId, Json::object(), kProjectId, "r"));
             }},
        refusals("Finance scope mismatch")},
       {{.name = "finance.history",
         .method = "POST",
         .path = rpc("get_my_project_finance_history"),
         .foreignReply = jsonWith(financeHistoryJson({3}), {"versions", 0, "organizationId"}, kOtherOrg),
         .call =
             [&] { return talvaris::testing::discard(finance.history(std::nullopt, kOrgId, kProjectId)); }},
        refusals("Finance scope mismatch")},
       {{.name = "materials.list",
         .method = "POST",
         .path = rpc("list_my_project_materials"),
         .foreignReply = foreignMaterialPage,
         .call =
             [&] {
               // The unset members of the query keep their defaults, so the purchase filter is off
               // and cannot hide the scope failure.
               return talvaris::testing::discard(
                   materials.list({.organizationId = kOrgId, .projectId = kProjectId}));
             }},
        refusals("Invalid material scope")},
       {{.name = "materials.get",
         .method = "POST",
         .path = rpc("get_my_project_material"),
         .foreignReply = jsonWith(materialJson(1), {"organizationId"}, kOtherOrg),
         .call =
             [&] { return talvaris::testing::discard(materials.get(materialIdOf(1), kOrgId, kProjectId)); }},
        refusals("Invalid material scope")},
       {{.name = "materials.command",
         .method = "POST",
         .path = rpc("apply_my_project_material_command"),
         .foreignReply = jsonWith(materialJson(1), {"organizationId"}, kOtherOrg),
         .call =
             [&] {
               // The command names material 1, so the reply is held to that id as well as to the
               // organization and project.
               return talvaris::testing::discard(materials.command({.command = "archive",
                                                                    .expectedRevision = 3,
                                                                    .materialId = testing::materialIdOf(1),
                                                                    .organizationId = kOrgId,
                                                                    .projectId = kProjectId,
                                                                    .requestId = "r"}));
             }},
        refusals("Invalid material scope")},
       {{.name = "materials.events",
         .method = "POST",
         .path = rpc("list_my_project_material_events"),
         .foreignReply = foreignEvents,
         .call =
             [&] {
               // Starts without a cursor; the single event on the page is enough to reach the item
               // check.
               return talvaris::testing::discard(
                   materials.events(std::nullopt, materialIdOf(1), kOrgId, kProjectId));
             }},
        refusals("Invalid material event scope")},
       {{.name = "materials.eventCommand",
         .method = "POST",
         .path = rpc("apply_my_project_material_event_command"),
         .foreignReply = foreignResult,
         .call =
             [&] {
               // No event id is sent, so the event id is not compared and the foreign material
               // decides the outcome.
               return talvaris::testing::discard(
                   materials.eventCommand({.command = "delivery",
                                           .expectedRevision = 3,
                                           .materialId = testing::materialIdOf(1),
                                           .organizationId = kOrgId,
                                           .projectId = kProjectId,
                                           .requestId = "r"}));
             }},
        refusals("Invalid material scope")},
       {{.name = "materials.history",
         .method = "POST",
         .path = rpc("get_my_project_material_history"),
         .foreignReply = foreignHistory,
         .call =
             [&] {
               // Starts without a cursor, so version 3 is in order and the check goes on to the
               // snapshot, where the foreign organization is found.
               return talvaris::testing::discard(
                   materials.history(std::nullopt, materialIdOf(1), kOrgId, kProjectId));
             }},
        refusals("Invalid material scope")}});
}

}  // namespace
}  // namespace talvaris::project_finance
