// The industrial network directory against the fake backend, and its pages of 50.
#include "src/modules/personal_account/data/industrial_network_directory.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"

namespace talvaris::personal_account {
namespace {

using kit::Json;
using testing::FaultOutcome;

// The number makes the id and the name distinct, so networkRow(1) gives "org-1" and "Firma 1"; the
// category is the same for every row.
Json networkRow(int i) {
  return Json{{"organization_id", "org-" + std::to_string(i)},
              {"organization_name", "Firma " + std::to_string(i)},
              {"activity_category", "Serwis"}};
}

TEST(IndustrialNetworkPages, TheFiftyFirstRowOpensTheNextPage) {
  std::vector<IndustrialNetworkListing> rows;
  for (int i = 1; i <= 51; ++i)
    rows.push_back({"Serwis", "Firma", OrganizationId::require("org-" + std::to_string(i))});
  // The rows are passed by copy, so the vector still holds all 51 when one is removed below.
  const auto full = industrialNetworkPage(rows);
  EXPECT_EQ(full.rows.size(), 50u);
  // The cursor is the last row shown, not the one cut off. Asking for the rows after org-50 brings
  // org-51 back as the start of the next page.
  EXPECT_EQ(full.nextCursor, OrganizationId::require("org-50"));
  // Leaves exactly 50 rows, the boundary case: the page is full, yet nothing says that more
  // follow, so there must be no cursor.
  rows.pop_back();
  const auto last = industrialNetworkPage(rows);
  EXPECT_EQ(last.rows.size(), 50u);
  EXPECT_EQ(last.nextCursor, std::nullopt);
}

TEST(IndustrialNetworkDirectoryCalls, SendTheCursorAndMapRefusals) {
  testing::StoreTestWorld world;
  SupabaseIndustrialNetworkDirectory directory(world.client);
  // The handler below writes to it by reference, so after each settled call it holds what that
  // call sent.
  Json lastParams;
  world.fake->onRpc("list_industrial_network_organizations", [&](const Json& params, const auto&) {
    lastParams = params;
    return Json::array({networkRow(1)});
  });
  const auto rows = testing::settledValue(world, directory.list(std::nullopt));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Firma 1");
  // The first page sends the cursor as an explicit null; the whole object is compared, so a
  // missing key would fail.
  EXPECT_EQ(lastParams, (Json{{"after_organization_id_input", nullptr}}));
  testing::settledValue(world, directory.list(OrganizationId::require("org-50")));
  EXPECT_EQ(lastParams["after_organization_id_input"], Json("org-50"));

  world.fake->onRpc("list_industrial_network_organizations", [](const Json&, const auto&) {
    // The name is the number 5. It must be refused, not converted to the text "5".
    return Json::array(
        {Json{{"organization_id", "o"}, {"organization_name", 5}, {"activity_category", "x"}}});
  });
  EXPECT_NE(testing::settledFailure(world, directory.list(std::nullopt)), "");

  // A listing without an organization could be neither opened nor withdrawn; a padded one is trimmed.
  world.fake->onRpc("list_industrial_network_organizations", [](const Json&, const auto&) {
    // Starts from a good row and replaces a single member, so the id alone decides the outcome.
    return Json::array({kit::JsonObjectBuilder(networkRow(1)).set("organization_id", " org-1 ").build()});
  });
  EXPECT_EQ(testing::settledValue(world, directory.list(std::nullopt))[0].organizationId,
            OrganizationId::require("org-1"));
  world.fake->onRpc("list_industrial_network_organizations", [](const Json&, const auto&) {
    return Json::array({kit::JsonObjectBuilder(networkRow(1)).set("organization_id", "  ").build()});
  });
  // Two spaces count as blank once trimmed, and the single bad row fails the whole list.
  EXPECT_EQ(testing::settledFailure(world, directory.list(std::nullopt)),
            "industrial network: organization_id must not be blank");

  world.fake->inject("POST", "/rest/v1/rpc/set_industrial_network_listing",
                     kit::backend::testing::InjectedFailure::postgres("55000"));
  auto pending = directory.setListing(OrganizationId::require("org-1"), std::string("Serwis"));
  // Settled by hand because the exception's type is what counts here, while settledFailure hands
  // back only a message to compare. The future has to be settled before value() can rethrow the
  // error.
  world.settle(pending);
  EXPECT_THROW(pending.value(), IndustrialNetworkEnrollmentPending);
}

TEST(IndustrialNetworkDirectoryCalls, EveryMemberOfAListingIsRequired) {
  testing::StoreTestWorld world;
  SupabaseIndustrialNetworkDirectory directory(world.client);
  using kit::testing::RequiredKind;
  // Describes one text member of the first row. With blankAccepted true a blank value has to pass,
  // and the "must not be blank" message is then not expected.
  const auto field = [](const char* key, bool blankAccepted) {
    const std::string name = std::string("industrial network: ") + key;
    return kit::testing::RequiredField{{0, key},
                                       RequiredKind::text,
                                       name + " is required",
                                       name + " must be text",
                                       name + " must not be blank",
                                       blankAccepted};
  };
  // The names are shown as they come; the organization's id must name one.
  kit::testing::expectFieldsRequired(
      Json::array({networkRow(1)}),
      {field("organization_id", false), field("organization_name", true), field("activity_category", true)},
      [&](const Json& reply) {
        // The handler keeps its own copy of the altered reply and replaces the one from the
        // previous round, so each round reads exactly the row it is meant to test.
        world.fake->onRpc("list_industrial_network_organizations",
                          [reply](const Json&, const auto&) { return reply; });
        return testing::settledFailure(world, directory.list(std::nullopt));
      });
}

TEST(IndustrialNetworkDirectoryCalls, RunTheFaultMatrix) {
  testing::StoreTestWorld world;
  SupabaseIndustrialNetworkDirectory directory(world.client);
  // The directory shows companies of every organization, so a row for org-7 is as valid as any
  // other and the foreign reply is expected to succeed.
  testing::runStoreFaultMatrix(world,
                               {.method = "POST",
                                .path = "/rest/v1/rpc/list_industrial_network_organizations",
                                .foreignReply = Json::array({networkRow(7)}),
                                .call = [&] { return testing::discard(directory.list(std::nullopt)); }},
                               testing::passThroughFaults(FaultOutcome::succeeds()));
}

// Setting the organization's listing reads no reply; every refusal but the pending enrollment passes on.
TEST(IndustrialNetworkDirectoryCalls, TheListingRunsTheFaultMatrix) {
  testing::StoreTestWorld world;
  SupabaseIndustrialNetworkDirectory directory(world.client);
  // setListing already returns a future without a value, so unlike the list call it needs no
  // discard. Code 55000 has its own mapping and is tested separately in
  // SendTheCursorAndMapRefusals.
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/set_industrial_network_listing",
       .foreignReply = Json::object(),  // the reply is not read
       .call = [&] { return directory.setListing(OrganizationId::require("org-1"), std::string("Serwis")); }},
      testing::passThroughFaults(FaultOutcome::succeeds()));
}

}  // namespace
}  // namespace talvaris::personal_account
