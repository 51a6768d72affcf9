// The costs adapter over the fake backend: what each call sends, the page, history and summary checks,
// the code table, and the fault matrix over list, history, command and summary.
#include "src/modules/costs/data/supabase_costs_store.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/json/testing/json_edit.h"
#include "src/backend_adapters/backend_adapter_conventions.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/costs/model/costs_failure.h"
#include "src/modules/costs/testing/cost_json.h"

namespace talvaris::costs {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;
using talvaris::testing::StoreFault;
using testing::costJson;
using testing::costUuidOf;
using testing::kOrg;
using testing::kOtherOrg;

// Drives the store against a fake backend with canned replies and compares the parameters sent and
// the failures returned. The JSON builders produce consistent replies by default, and the cases
// then alter one detail through arguments, jsonWith or jsonWithout, so that a failure points at a
// single check. The table tests create a new world and store per row and compare the exact failure
// message, which also shows which check refused first. The last test runs the four operations
// through a shared set of backend faults, with a reply from another organization for each.
Json costsPage(int count, Json cursor = nullptr, const std::string& org = kOrg,
               const std::optional<CostTargetRef>& target = std::nullopt) {
  kit::JsonArrayBuilder costs;
  for (int i = 1; i <= count; ++i) costs.push(costJson(i, org, target));
  return Json{{"schemaVersion", 1},
              {"organizationId", org},
              {"costs", std::move(costs).build()},
              {"nextCursor", cursor}};
}

// The same number goes into the row and, through jsonWith, into its snapshot, because the store
// refuses a row where the two differ. A case that needs a mismatch has to overwrite one of them
// afterwards.
Json revisionJson(std::int64_t revision, const char* command = "update", int cost = 1,
                  const std::string& org = kOrg) {
  return Json{{"revision", revision},
              {"command", command},
              {"recordedAt", "2026-11-05T09:30:00Z"},
              {"snapshot", kit::testing::jsonWith(costJson(cost, org), {"revision"}, Json(revision))}};
}

// The default costId is that of cost 1, which is also the default cost in revisionJson and the
// cost the history tests ask for. Changing one of the three alone would make the valid cases fail.
Json historyReply(std::vector<Json> revisions, Json next = nullptr, const std::string& org = kOrg,
                  const std::string& costId = costUuidOf(1)) {
  return Json{{"schemaVersion", 1},
              {"organizationId", org},
              {"costId", costId},
              {"revisions", Json::array(std::move(revisions))},
              {"nextRevision", next}};
}

// Reads the body of the latest call to that RPC, so it has to run after the operation has settled
// and before the same RPC is called again. An RPC that was never called gives JSON null.
Json lastParams(const talvaris::testing::StoreTestWorld& world, const std::string& rpc) {
  const auto calls = world.fake->callsTo("POST", "/rest/v1/rpc/" + rpc);
  if (calls.empty()) return Json(nullptr);
  return kit::json::parseStrict(calls.back().body, "params");
}

// Fixes the failure type to CostsFailure, so the matrix rows only need to name the code.
FaultOutcome failsWithCostsCode(std::string code) {
  return talvaris::testing::failsWithCode<CostsFailure>(std::move(code));
}

TEST(CostsRefusalCodes, MapTheBackendCodes) {
  // P0001 and 23502 are not in the table and take its fallback. 23502 shares its first two
  // characters with 23514 and 23505, which shows that codes are matched whole and not by prefix.
  const std::pair<const char*, const char*> rows[] = {
      {"42501", "costs.access_denied"},     {"PGRST301", "costs.access_denied"},
      {"40001", "costs.revision_conflict"}, {"22023", "costs.invalid_input"},
      {"22P02", "costs.invalid_input"},     {"22007", "costs.invalid_input"},
      {"22008", "costs.invalid_input"},     {"23514", "costs.invalid_input"},
      {"23505", "costs.invalid_input"},     {"P0001", "costs.unavailable"},
      {"23502", "costs.unavailable"},       {"", "costs.unavailable"},
  };
  for (const auto& [code, mapped] : rows) {
    SCOPED_TRACE(code);
    EXPECT_EQ(costsRefusalCodes().map(code), mapped);
  }
}

// The canned replies must fit the arguments used below, since the store checks a reply before it
// returns, and a mismatch would end the call in a failure instead of a value.
TEST(SupabaseCostsStore, SendsEachCallsParametersAsTheBackendExpects) {
  talvaris::testing::StoreTestWorld world;
  // The row carries the project target because the list call below asks for that project; a
  // standalone cost would be refused as a page identity error.
  world.fake->onRpc("list_my_organization_costs", [](const Json&, const auto&) {
    return costsPage(1, nullptr, kOrg, testing::projectTarget());
  });
  // No target here, to match the summary call with std::nullopt.
  world.fake->onRpc("get_my_organization_cost_summary",
                    [](const Json&, const auto&) { return testing::summaryJson({}, kOrg); });
  world.fake->onRpc("get_my_organization_cost_history",
                    [](const Json&, const auto&) { return historyReply({revisionJson(2)}); });
  // This handler answers with cost 1 whatever it is sent. That suits the create, which has no id
  // to compare, and makes the later archive of cost 2 fail on its scope.
  world.fake->onRpc("apply_my_organization_cost_command",
                    [](const Json&, const auto&) { return costJson(1); });
  SupabaseCostsStore store(world.client);

  (void)talvaris::testing::settledValue(
      world, store.list(OrganizationId::require(kOrg), testing::projectTarget(), true,
                        CostId::require(costUuidOf(9))));
  const Json list = lastParams(world, "list_my_organization_costs");
  EXPECT_EQ(list["target_namespace_input"].asString(), "projects");
  EXPECT_EQ(list["target_id_input"].asString(), testing::kProject);
  EXPECT_TRUE(list["include_archived_input"].asBool());
  // Cost 9 is not on the returned page. The afterId is only passed on to the backend, and the
  // reply is not compared with it.
  EXPECT_EQ(list["after_id_input"].asString(), costUuidOf(9));
  // The number is written out because kPageLimit is local to the store's source file. Changing the
  // limit there means changing it here and in the 50 and 51 row cases.
  EXPECT_EQ(list["limit_input"].asInt(), 50);

  (void)talvaris::testing::settledValue(world, store.summary(OrganizationId::require(kOrg), std::nullopt));
  const Json summary = lastParams(world, "get_my_organization_cost_summary");
  // The keys are expected to be sent with null values, which is how setTarget expresses a request
  // for the whole organization.
  EXPECT_TRUE(summary["target_namespace_input"].isNull());
  EXPECT_TRUE(summary["target_id_input"].isNull());

  (void)talvaris::testing::settledValue(
      world, store.history(OrganizationId::require(kOrg), CostId::require(costUuidOf(1)), std::nullopt));
  const Json history = lastParams(world, "get_my_organization_cost_history");
  // An absent beforeRevision also travels as null.
  EXPECT_TRUE(history["before_revision_input"].isNull());
  EXPECT_EQ(history["limit_input"].asInt(), 50);

  const CostEntry created = talvaris::testing::settledValue(
      world, store.command(OrganizationId::require(kOrg), std::nullopt, 0, CostCommandKind::create,
                           Json{{"description", "Rury"}}, "r-1"));
  EXPECT_EQ(created.costId, costUuidOf(1));
  const Json command = lastParams(world, "apply_my_organization_cost_command");
  // A create has no cost yet, so the id goes out as null, next to an expected revision of 0.
  EXPECT_TRUE(command["cost_id_input"].isNull());
  EXPECT_EQ(command["expected_revision_input"].asInt(), 0);
  EXPECT_EQ(command["command_input"].asString(), "create");
  EXPECT_EQ(command["payload_input"]["description"].asString(), "Rury");
  EXPECT_EQ(command["request_id_input"].asString(), "r-1");
  // An existing cost's reply must be that cost.
  EXPECT_EQ(talvaris::testing::settledFailure(
                world, store.command(OrganizationId::require(kOrg), CostId::require(costUuidOf(2)), 2,
                                     CostCommandKind::archive, Json::object(), "r-2")),
            "Invalid Costs scope");
}

TEST(SupabaseCostsStore, ListChecksThePageIdentity) {
  // forProject chooses whether the call asks for the project or for no target. An empty outcome
  // means that the call must succeed; other text must equal the failure message.
  struct Row {
    const char* name;
    Json reply;
    bool forProject;
    const char* outcome;
  };
  // Index 1 is the second row, so the page holds cost 1 twice while its size and header stay
  // valid.
  Json repeated = costsPage(2);
  repeated = kit::testing::jsonWith(repeated, {"costs", 1}, costJson(1));
  // The messages tell the stages apart. "Invalid Costs page" comes from the header check, "Invalid
  // cost" from parsing a row, "Invalid Costs scope" from comparing its organization, and "Invalid
  // Costs page identity" from the size, duplicate, target and cursor checks that follow. A cursor
  // of the wrong type, such as 5, fails in the header, while the text "next" gets as far as the
  // identity check.
  const Row rows[] = {
      {"50 with the last id as cursor", costsPage(50, Json(costUuidOf(50))), false, ""},
      {"51 costs", costsPage(51), false, "Invalid Costs page identity"},
      {"the first id as cursor", costsPage(50, Json(costUuidOf(1))), false, "Invalid Costs page identity"},
      {"a cursor on an empty page", costsPage(0, Json(costUuidOf(1))), false, "Invalid Costs page identity"},
      {"a cursor that is no uuid", costsPage(1, Json("next")), false, "Invalid Costs page identity"},
      {"a repeated id", repeated, false, "Invalid Costs page identity"},
      {"a standalone cost on a project's page", costsPage(1), true, "Invalid Costs page identity"},
      {"costs of the project", costsPage(2, nullptr, kOrg, testing::projectTarget()), true, ""},
      {"another project's cost", costsPage(1, nullptr, kOrg, testing::projectTarget(costUuidOf(77))), true,
       "Invalid Costs page identity"},
      {"an empty page", costsPage(0), false, ""},
      {"schema 2", kit::testing::jsonWith(costsPage(1), {"schemaVersion"}, Json(2)), false,
       "Invalid Costs page"},
      {"no schema version", kit::testing::jsonWithout(costsPage(1), {"schemaVersion"}), false,
       "Invalid Costs page"},
      {"the schema version as a text", kit::testing::jsonWith(costsPage(1), {"schemaVersion"}, Json("1")),
       false, "Invalid Costs page"},
      {"a cost of schema 2", kit::testing::jsonWith(costsPage(1), {"costs", 0, "schemaVersion"}, Json(2)),
       false, "Invalid cost"},
      {"a cost without its schema version",
       kit::testing::jsonWithout(costsPage(1), {"costs", 0, "schemaVersion"}), false, "Invalid cost"},
      {"another organization's page", costsPage(0, nullptr, kOtherOrg), false, "Invalid Costs page"},
      {"a cursor that is a number", costsPage(1, Json(5)), false, "Invalid Costs page"},
      {"no cursor key", kit::testing::jsonWithout(costsPage(1), {"nextCursor"}), false, "Invalid Costs page"},
      {"a cost of another organization",
       kit::testing::jsonWith(costsPage(2), {"costs", 1}, costJson(2, kOtherOrg)), false,
       "Invalid Costs scope"},
      {"a cost that is no object", kit::testing::jsonWith(costsPage(1), {"costs", 0}, Json(5)), false,
       "Invalid Costs response"},
      {"a broken cost", kit::testing::jsonWith(costsPage(1), {"costs", 0, "amountMinor"}, Json(0)), false,
       "Invalid cost"},
      {"an array reply", Json::array({}), false, "Invalid Costs response"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new world per row keeps the handler and recorded calls of one case out of the next.
    talvaris::testing::StoreTestWorld world;
    world.fake->onRpc("list_my_organization_costs",
                      [reply = row.reply](const Json&, const auto&) { return reply; });
    SupabaseCostsStore store(world.client);
    // With a target every row must carry it, so the same one-row page passes without a target and
    // fails with one.
    const std::optional<CostTargetRef> target =
        row.forProject ? std::optional<CostTargetRef>(testing::projectTarget()) : std::nullopt;
    EXPECT_EQ(talvaris::testing::settledFailure(
                  world, store.list(OrganizationId::require(kOrg), target, false, std::nullopt)),
              row.outcome);
  }
}

TEST(SupabaseCostsStore, HistoryChecksRevisionsCursorAndOrder) {
  // before is passed on as beforeRevision; std::nullopt leaves the upper bound out.
  struct Row {
    const char* name;
    Json reply;
    std::optional<std::int64_t> before;
    const char* outcome;
  };
  // The first row passes because 5 and 4 are both below 6, they fall, and the cursor 4 repeats the
  // last revision. For 5, 4, 4 the duplicate check answers first, so the message names the cursor;
  // 4, 5 has no duplicate and a null cursor, so it gets as far as the order check. The cursor "5"
  // is refused in the header for its type, before its value matters.
  const Row rows[] = {
      {"newest first with a cursor", historyReply({revisionJson(5), revisionJson(4, "archive")}, Json(4)), 6,
       ""},
      {"an empty history", historyReply({}), std::nullopt, ""},
      {"a repeated revision", historyReply({revisionJson(5), revisionJson(4), revisionJson(4)}), std::nullopt,
       "Invalid Costs history cursor"},
      {"ascending", historyReply({revisionJson(4), revisionJson(5)}), std::nullopt,
       "Invalid Costs history order"},
      {"a revision that is not its snapshot's",
       historyReply({kit::testing::jsonWith(revisionJson(4), {"snapshot", "revision"}, Json(3))}),
       std::nullopt, "Invalid Costs revision"},
      {"a command delete", historyReply({revisionJson(4, "delete")}), std::nullopt, "Invalid Costs revision"},
      {"the before revision itself", historyReply({revisionJson(5)}), 5, "Invalid Costs revision"},
      {"a cursor on an empty page", historyReply({}, Json(3)), std::nullopt, "Invalid Costs history cursor"},
      {"a cursor that is not the last", historyReply({revisionJson(5), revisionJson(4)}, Json(5)),
       std::nullopt, "Invalid Costs history cursor"},
      {"a cursor that is a text", historyReply({revisionJson(5)}, Json("5")), std::nullopt,
       "Invalid Costs history"},
      {"another cost's history", historyReply({}, nullptr, kOrg, costUuidOf(2)), std::nullopt,
       "Invalid Costs history"},
      {"another cost's snapshot", historyReply({revisionJson(5, "update", 2)}), std::nullopt,
       "Invalid Costs scope"},
      {"a revision that is no object", historyReply({Json(5)}), std::nullopt, "Invalid Costs response"},
      {"schema 2", kit::testing::jsonWith(historyReply({revisionJson(5)}), {"schemaVersion"}, Json(2)),
       std::nullopt, "Invalid Costs history"},
      {"no schema version", kit::testing::jsonWithout(historyReply({revisionJson(5)}), {"schemaVersion"}),
       std::nullopt, "Invalid Costs history"},
      {"a recorded time that is no date-time",
       historyReply({kit::testing::jsonWith(revisionJson(5), {"recordedAt"}, Json("yesterday"))}),
       std::nullopt, "?"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    talvaris::testing::StoreTestWorld world;
    world.fake->onRpc("get_my_organization_cost_history",
                      [reply = row.reply](const Json&, const auto&) { return reply; });
    SupabaseCostsStore store(world.client);
    const std::string failure = talvaris::testing::settledFailure(
        world, store.history(OrganizationId::require(kOrg), CostId::require(costUuidOf(1)), row.before));
    // The question mark accepts any failure, because this message comes from the date parser in
    // kit and not from the store. The test only requires that the call does not succeed.
    if (std::string(row.outcome) == "?") {
      EXPECT_NE(failure, "");
    } else {
      EXPECT_EQ(failure, row.outcome);
    }
  }
}

TEST(SupabaseCostsStore, SummaryMustNameTheOrganizationAndTargetAsked) {
  // No target field is needed, since each case asks for the same project.
  struct Row {
    const char* name;
    Json reply;
    const char* outcome;
  };
  // The schema and total cases fail while CostsSummary::fromJson reads the reply, so their
  // messages are not the store's own. The scope cases parse correctly and fail only when the store
  // compares organization and target. The whole organization's summary is refused too: an absent
  // target does not match a requested project.
  const Row rows[] = {
      {"the project's summary", testing::summaryJson({}, kOrg, testing::projectTarget()), ""},
      {"the whole organization's", testing::summaryJson({}, kOrg), "Invalid Costs summary scope"},
      {"another project's", testing::summaryJson({}, kOrg, testing::projectTarget(costUuidOf(3))),
       "Invalid Costs summary scope"},
      {"another organization's", testing::summaryJson({}, kOtherOrg, testing::projectTarget()),
       "Invalid Costs summary scope"},
      {"schema 2",
       kit::testing::jsonWith(testing::summaryJson({}, kOrg, testing::projectTarget()), {"schemaVersion"},
                              Json(2)),
       "Invalid Costs summary"},
      {"no schema version",
       kit::testing::jsonWithout(testing::summaryJson({}, kOrg, testing::projectTarget()), {"schemaVersion"}),
       "Invalid Costs summary"},
      {"a broken total",
       testing::summaryJson({testing::summaryTotalJson("PLN", "net", "material", "01")}, kOrg,
                            testing::projectTarget()),
       "Invalid Costs summary integer"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    talvaris::testing::StoreTestWorld world;
    world.fake->onRpc("get_my_organization_cost_summary",
                      [reply = row.reply](const Json&, const auto&) { return reply; });
    SupabaseCostsStore store(world.client);
    EXPECT_EQ(talvaris::testing::settledFailure(
                  world, store.summary(OrganizationId::require(kOrg), testing::projectTarget())),
              row.outcome);
  }
}

// The replies registered first are valid for the calls made below, so a failure in the matrix
// comes from the injected fault or the foreign reply.
TEST(SupabaseCostsStore, FaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("list_my_organization_costs", [](const Json&, const auto&) { return costsPage(1); });
  world.fake->onRpc("get_my_organization_cost_history",
                    [](const Json&, const auto&) { return historyReply({revisionJson(2)}); });
  world.fake->onRpc("apply_my_organization_cost_command",
                    [](const Json&, const auto&) { return costJson(1); });
  world.fake->onRpc("get_my_organization_cost_summary",
                    [](const Json&, const auto&) { return testing::summaryJson({}, kOrg); });
  SupabaseCostsStore store(world.client);
  // Starts from the pass-through outcomes and replaces those for the five faults that the store
  // turns into a CostsFailure. The one argument is the outcome for a reply of another
  // organization, which differs per operation because each one refuses it in a different check.
  const auto refusals = [](FaultOutcome otherOrganization) {
    return talvaris::testing::withOutcomes(
        talvaris::testing::passThroughFaults(std::move(otherOrganization)),
        {{StoreFault::serverError, failsWithCostsCode("costs.unavailable")},
         {StoreFault::insufficientPrivilege, failsWithCostsCode("costs.access_denied")},
         {StoreFault::jwtExpired, failsWithCostsCode("costs.access_denied")},
         {StoreFault::serializationFailure, failsWithCostsCode("costs.revision_conflict")},
         {StoreFault::invalidParameter, failsWithCostsCode("costs.invalid_input")}});
  };
  // Each entry pairs a call with a reply that is well formed but belongs to kOtherOrg. The paths
  // must name the RPCs the store really calls, or the fault would not meet the request.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "list",
         .method = "POST",
         .path = "/rest/v1/rpc/list_my_organization_costs",
         .foreignReply = costsPage(1, nullptr, kOtherOrg),
         .call =
             [&] {
               // costsPage puts the foreign organization in the header and in the row. The header
               // is checked first, hence "Invalid Costs page" and not the scope message.
               return talvaris::testing::discard(
                   store.list(OrganizationId::require(kOrg), std::nullopt, false, std::nullopt));
             }},
        refusals(FaultOutcome::throws<kit::FormatError>("Invalid Costs page"))},
       {{.name = "history",
         .method = "POST",
         .path = "/rest/v1/rpc/get_my_organization_cost_history",
         .foreignReply = historyReply({}, nullptr, kOtherOrg),
         .call =
             [&] {
               // The foreign history is empty, so only its header can give it away.
               return talvaris::testing::discard(store.history(OrganizationId::require(kOrg),
                                                               CostId::require(costUuidOf(1)), std::nullopt));
             }},
        refusals(FaultOutcome::throws<kit::FormatError>("Invalid Costs history"))},
       {{.name = "command",
         .method = "POST",
         .path = "/rest/v1/rpc/apply_my_organization_cost_command",
         .foreignReply = costJson(1, kOtherOrg),
         .call =
             [&] {
               // The foreign reply is also cost 1, so the ids agree and the organization alone
               // causes the refusal.
               return talvaris::testing::discard(
                   store.command(OrganizationId::require(kOrg), CostId::require(costUuidOf(1)), 2,
                                 CostCommandKind::archive, Json::object(), "r-1"));
             }},
        refusals(FaultOutcome::throws<kit::FormatError>("Invalid Costs scope"))},
       {{.name = "summary",
         .method = "POST",
         .path = "/rest/v1/rpc/get_my_organization_cost_summary",
         .foreignReply = testing::summaryJson({}, kOtherOrg),
         .call =
             [&] {
               // Neither the request nor the foreign reply has a target, which leaves the
               // organization as the only difference.
               return talvaris::testing::discard(store.summary(OrganizationId::require(kOrg), std::nullopt));
             }},
        refusals(FaultOutcome::throws<kit::FormatError>("Invalid Costs summary scope"))}});
}

}  // namespace
}  // namespace talvaris::costs
