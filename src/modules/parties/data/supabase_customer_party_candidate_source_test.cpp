// The customer party candidate adapter over the fake backend: the reply's shape, the call's parameters and
// the store's mapping of the fault matrix.
#include "src/modules/parties/data/supabase_customer_party_candidate_source.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/modules/parties/data/customer_party_candidate_reply.h"
#include "src/parties/model/testing/party_fixtures.h"

namespace talvaris::parties {
namespace {

using kit::Json;

// Exercises the candidate search at two levels: the reply and parameter helpers called directly,
// and the source run against a fake backend held by a StoreTestWorld. In the source tests a
// handler registered with onRpc supplies the reply, the returned future is settled, and its value
// or failure text is compared. The last test replays one call under the shared matrix of store
// faults.
TEST(CustomerPartyCandidateReply, ChecksTheShape) {
  std::vector<Json> thirty(30, Json::object());
  // Passes a copy, because the same vector grows to 31 elements for the next check; 30 is the
  // largest page accepted.
  EXPECT_EQ(customerPartyCandidateItems(Json::array(std::vector<Json>(thirty))).size(), 30u);
  thirty.push_back(Json::object());
  EXPECT_THROW(customerPartyCandidateItems(Json::array(std::move(thirty))), kit::FormatError);
  EXPECT_THROW(customerPartyCandidateItems(Json::object()), kit::FormatError);
  try {
    // The array itself is well formed and short enough, so the number 5 is what fails, with the
    // message for a single candidate and not the one for the whole response.
    customerPartyCandidateItems(Json::array({Json::object(), 5}));
    // Reached only when nothing was thrown; without it a reply that was wrongly accepted would
    // pass the test.
    ADD_FAILURE();
  } catch (const kit::FormatError& e) {
    EXPECT_STREQ(e.what(), "Invalid customer candidate");
  }
  EXPECT_EQ(customerPartyCandidateParams("Nowak", OrganizationId::require("org-1"), "person", std::nullopt),
            (Json{{"query_input", "Nowak"},
                  {"organization_id_input", "org-1"},
                  {"kind_input", "person"},
                  {"after_id_input", nullptr}}));
}

TEST(SupabaseCustomerPartyCandidateSource, ReadsEachCandidateAsAPartyInTheRepliesOrder) {
  testing::StoreTestWorld world;
  // B comes before A, so the index checks below fail if the source puts the page into A, B order.
  Json reply = Json::array(
      {testing::partyJson({.partyId = testing::kPartyB}), testing::partyJson({.partyId = testing::kPartyA})});
  Json sent;
  // Captures by reference: sent is filled when the call runs, and assigning a new reply further
  // down changes the next answer without registering the handler again.
  world.fake->onRpc("find_my_customer_party_candidates", [&](const Json& params, const auto&) {
    sent = params;
    return reply;
  });
  SupabaseCustomerPartyCandidateSource source(world.client);
  const auto parties = testing::settledValue(
      world, source.findCandidates(PartyId::require(testing::kPartyA), PartyKind::organization,
                                   OrganizationId::require("org-1"), "Nowak"));
  ASSERT_EQ(parties.size(), 2u);
  EXPECT_EQ(parties[0].ref.id().value(), testing::kPartyB);
  EXPECT_EQ(parties[1].ref.id().value(), testing::kPartyA);
  EXPECT_EQ(sent, (Json{{"query_input", "Nowak"},
                        {"organization_id_input", "org-1"},
                        {"kind_input", "organization"},
                        {"after_id_input", testing::kPartyA}}));
  // The revision is text instead of a number, so the element fails inside the projection, and that
  // error must come through with its own message.
  reply = Json::array({testing::withMember(testing::partyJson(), "revision", "one")});
  EXPECT_EQ(testing::settledFailure(world, source.findCandidates(std::nullopt, PartyKind::person,
                                                                 OrganizationId::require("org-1"), "x")),
            "Invalid party projection");
}

TEST(SupabaseCustomerPartyCandidateSource, FaultMatrix) {
  testing::StoreTestWorld world;
  world.fake->onRpc("find_my_customer_party_candidates",
                    [](const Json&, const auto&) { return Json::array({testing::partyJson()}); });
  SupabaseCustomerPartyCandidateSource source(world.client);
  // The foreign reply is a bare object where an array is expected, hence a format error; the other
  // faults are expected to pass through, since the source translates none.
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/find_my_customer_party_candidates",
       .foreignReply = Json{{"partyId", testing::kPartyA}},
       .call =
           [&] {
             return testing::discard(source.findCandidates(std::nullopt, PartyKind::person,
                                                           OrganizationId::require("org-1"), "x"));
           }},
      testing::passThroughFaults(testing::FaultOutcome::formatError()));
}

}  // namespace
}  // namespace talvaris::parties
