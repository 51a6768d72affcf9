// The work-target search over the fake backend: the page rules, what the call sends, and the fault matrix.
#include "src/modules/workforce_targets/data/workforce_target_search.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "kit/json/testing/json_edit.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/workforce_targets/testing/workforce_target_json.h"

namespace talvaris::workforce_targets {
namespace {

using kit::Json;
using talvaris::testing::FaultOutcome;
using testing::targetIdOf;
using testing::targetJson;
using testing::targetsReply;

// Checks the page reader and the backend search separately. readError feeds hand-built replies
// straight to the reader, which lets the rule table compare messages without a backend. The other
// tests run the search against a fake backend, first to pin the request body, then to see how
// failures and a reply of the wrong kind come out.
const std::string kDataOrg = "5b1f0c2a-7d3e-4a61-9c8b-2e4f6a8d0c01";

// Gives the message of a refused reply, or an empty string for an accepted one, so accepted and
// refused replies fit in one table. Only the message is compared, not the exception's type.
std::string readError(const Json& reply, std::string_view ns = kProjectTargets) {
  try {
    (void)workforceTargetOptionsFromJson(reply, ns, OrganizationId::require(kDataOrg));
    return "";
  } catch (const std::exception& error) {
    return error.what();
  }
}

TEST(WorkforceTargetOptions, ThePageRules) {
  std::vector<Json> fifty, fiftyOne;
  // Numbers 1 to 50 go into the first list and only 51 into the second; the insert below then puts
  // the fifty in front, so the second list runs from 1 to 51 in order.
  for (int i = 1; i <= 51; ++i) (i <= 50 ? fifty : fiftyOne).push_back(targetJson(i));
  fiftyOne.insert(fiftyOne.begin(), fifty.begin(), fifty.end());
  struct Row {
    const char* name;
    Json reply;
    std::string error;
  };
  // The accepted rows sit at the edges of the rules: a cursor equal to the last id, exactly fifty
  // targets, and an empty list. The refused rows each break one rule. A wrong shape gives "Invalid
  // target options", while a page that does not fit the request or its own cursor gives "Invalid
  // target option scope".
  const std::vector<Row> rows = {
      {"a page with its cursor", targetsReply({targetJson(1), targetJson(2)}, Json(targetIdOf(2))), ""},
      {"fifty targets", targetsReply(fifty), ""},
      {"an empty unavailable kind", targetsReply({}, nullptr, false), ""},
      {"fifty-one targets", targetsReply(fiftyOne), "Invalid target option scope"},
      {"a target of the other kind", targetsReply({targetJson(1, "machine_service_work_orders")}),
       "Invalid target option scope"},
      {"a cursor that is not the last target",
       targetsReply({targetJson(1), targetJson(2)}, Json(targetIdOf(1))), "Invalid target option scope"},
      {"a cursor on an empty page", targetsReply({}, Json(targetIdOf(1))), "Invalid target option scope"},
      {"a cursor that is a number", targetsReply({targetJson(1)}, Json(1)), "Invalid target option scope"},
      {"no targets", kit::testing::jsonWithout(targetsReply({}), {"targets"}), "Invalid target options"},
      {"available as text", kit::testing::jsonWith(targetsReply({}), {"available"}, Json("yes")),
       "Invalid target options"},
  };
  for (const Row& row : rows) {
    // Names the row in a failure, since all rows share one expectation.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(readError(row.reply), row.error);
  }
  // A target the reader may not open stays in the page without a label instead of making the page
  // fail.
  const WorkforceTargetOptions page =
      workforceTargetOptionsFromJson(targetsReply({targetJson(1, "projects", false, nullptr)}),
                                     kProjectTargets, OrganizationId::require(kDataOrg));
  // Stops the test here if the page is empty, because the lines below index its first target.
  ASSERT_EQ(page.targets.size(), 1u);
  EXPECT_FALSE(page.targets[0].accessible);
  EXPECT_FALSE(page.targets[0].label.has_value());
  EXPECT_EQ(page.targets[0].organizationId, kDataOrg);
}

TEST(SupabaseWorkforceTargetSearch, SendsTheKindTheTrimmedQueryAndTheCursor) {
  talvaris::testing::StoreTestWorld world;
  // The fake has to answer with the kind requested below, since the search refuses a page holding
  // any other kind.
  world.fake->onRpc("search_my_workforce_targets", [](const Json&, const auto&) {
    return targetsReply({targetJson(1, "machine_service_work_orders")});
  });
  SupabaseWorkforceTargetSearch search(world.client);
  const WorkforceTargetOptions page = talvaris::testing::settledValue(
      world, search.search(OrganizationId::require(kDataOrg), "machine_service_work_orders", "  kocioł ",
                           targetIdOf(9)));
  EXPECT_EQ(page.targets.size(), 1u);
  const auto calls = world.fake->callsTo("POST", "/rest/v1/rpc/search_my_workforce_targets");
  ASSERT_EQ(calls.size(), 1u);
  // The whole body is compared, so an extra or missing parameter fails too. The limit is written
  // as a number, which means a change to kTargetPageLimit has to be repeated here.
  EXPECT_EQ(kit::json::parseStrict(calls[0].body, "params"),
            (Json{{"organization_id_input", kDataOrg},
                  {"namespace_input", "machine_service_work_orders"},
                  {"query_input", "kocioł"},
                  {"after_id_input", targetIdOf(9)},
                  {"limit_input", 50}}));
}

TEST(SupabaseWorkforceTargetSearch, FaultMatrix) {
  talvaris::testing::StoreTestWorld world;
  world.fake->onRpc("search_my_workforce_targets",
                    [](const Json&, const auto&) { return targetsReply({targetJson(1)}); });
  SupabaseWorkforceTargetSearch search(world.client);
  // The foreign reply is well formed but holds a work order while the call asks for projects, so
  // it passes the shape check and fails on the kind. The call is a lambda so that each run starts
  // a new search.
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/search_my_workforce_targets",
       .foreignReply = targetsReply({targetJson(1, "machine_service_work_orders")}),
       .call =
           [&] {
             return talvaris::testing::discard(
                 search.search(OrganizationId::require(kDataOrg), "projects", "", std::nullopt));
           }},
      talvaris::testing::passThroughFaults(
          FaultOutcome::throws<kit::FormatError>("Invalid target option scope")));
}

}  // namespace
}  // namespace talvaris::workforce_targets
