// The public system catalogue: its pairs, the refusals of a malformed catalogue, the 12-second limit, a
// fresh read for every availability question and the fault matrix of the read.
#include "src/modules/commerce/data/public_offer_catalog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "kit/async/manual_event_loop.h"
#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/core/errors.h"
#include "kit/json/testing/json_edit.h"
#include "kit/json/testing/reply_checks.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"

namespace talvaris::commerce {
namespace {

using kit::Json;

// Price pv-1 stands under both presets and pv-2 under ps-1 alone, so a test can tell a match of
// the pair from a match of each id on its own. The second preset has no "name" and is still read.
Json catalogReply() {
  return Json{{"schemaVersion", 1},
              {"presets", Json::array({Json{{"presetVersionId", "ps-1"},
                                            {"name", "Serwis"},
                                            {"offers", Json::array({Json{{"priceVersionId", "pv-1"}},
                                                                    Json{{"priceVersionId", "pv-2"}}})}},
                                       Json{{"presetVersionId", "ps-2"},
                                            {"offers", Json::array({Json{{"priceVersionId", "pv-1"}}})}}})}};
}

// Takes the preset before the price, while the PublicOfferSelection initialisers further down name
// the price first.
PublicOfferPair pair(const char* preset, const char* price) {
  return {PresetVersionId::require(preset), PriceVersionId::require(price)};
}

// Goes from a reply to the message of its refusal. The two table checks below take it as a plain
// function and compare that message with the expected one.
std::string failureOf(const Json& reply) {
  return kit::testing::failureOf([&] { publicOfferSelections(reply); });
}

TEST(PublicOfferSelections, ReadsThePairsInReplyOrder) {
  const PublicOfferPairs pairs = publicOfferSelections(catalogReply());
  EXPECT_EQ(pairs.inOrder(),
            (std::vector<PublicOfferPair>{pair("ps-1", "pv-1"), pair("ps-1", "pv-2"), pair("ps-2", "pv-1")}));
  // One price version under two presets is two pairs; only the exact pair counts.
  EXPECT_TRUE(pairs.contains(pair("ps-2", "pv-1")));
  // Both ids occur in the reply, but pv-2 is offered only under ps-1, so looking up each id
  // separately would wrongly say yes here.
  EXPECT_FALSE(pairs.contains(pair("ps-2", "pv-2")));
  // Ids are compared with their case: "PS-1" is not "ps-1".
  EXPECT_FALSE(pairs.contains(pair("PS-1", "pv-1")));
  // Padded ids are read trimmed.
  const Json padded =
      kit::testing::jsonWith(catalogReply(), {"presets", 1, "presetVersionId"}, Json(" ps-2 "));
  // The edit pads the id of the second preset (index 1). The pair is found under the plain id, so
  // trimming happens while reading, before the pair is stored.
  EXPECT_TRUE(publicOfferSelections(padded).contains(pair("ps-2", "pv-1")));
  // An empty preset list is a valid catalogue without pairs, not a malformed one.
  EXPECT_EQ(publicOfferSelections(Json{{"schemaVersion", 1}, {"presets", Json::array()}}).size(), 0u);
}

TEST(PublicOfferSelections, RefusesACatalogueOfAnotherShape) {
  // Each row holds a label, the path of the member to change, the value put there and the expected
  // message. The message tells the level that failed: catalogue, preset or offer. In the last row
  // the second offer of ps-1 becomes pv-1, which gives ps-1/pv-1 twice; pv-1 under ps-2 is no
  // duplicate.
  const std::vector<kit::testing::RefusedChange> changes = {
      {"schema version 2", {"schemaVersion"}, Json(2), "Invalid public catalog"},
      {"schema version as text", {"schemaVersion"}, Json("1"), "Invalid public catalog"},
      {"presets not a list", {"presets"}, Json::object(), "Invalid public catalog"},
      {"a preset that is no map", {"presets", 0}, Json("ps-1"), "Invalid public preset"},
      {"a preset id that is no text", {"presets", 1, "presetVersionId"}, Json(7), "Invalid public preset"},
      {"a blank preset id", {"presets", 1, "presetVersionId"}, Json("  "), "Invalid public preset"},
      {"offers not a list", {"presets", 0, "offers"}, Json(nullptr), "Invalid public preset"},
      {"an offer that is no map", {"presets", 0, "offers", 1}, Json("pv-2"), "Invalid public offer"},
      {"a price id that is no text",
       {"presets", 0, "offers", 0, "priceVersionId"},
       Json(1),
       "Invalid public offer"},
      {"a blank price id", {"presets", 0, "offers", 1, "priceVersionId"}, Json(""), "Invalid public offer"},
      {"a repeated pair",
       {"presets", 0, "offers", 1, "priceVersionId"},
       Json("pv-1"),
       "Duplicate public selection"},
  };
  kit::testing::expectChangesRefused(catalogReply(), changes, failureOf);
  // Covers absent members, where the table above covers wrong values. A preset's "name" is not
  // listed, since a preset without one is accepted.
  kit::testing::expectMembersRequired(
      catalogReply(),
      {{"schemaVersion", "Invalid public catalog"},
       {"presets", "Invalid public catalog"},
       {{"presets", 1, "offers"}, "Invalid public preset"},
       {{"presets", 0, "presetVersionId"}, "Invalid public preset"},
       {{"presets", 0, "offers", 0, "priceVersionId"}, "Invalid public offer"}},
      failureOf);
  EXPECT_EQ(failureOf(Json::array()), "Invalid public catalog");
}

TEST(PublicSystemCatalog, GivesUpAfterTwelveSeconds) {
  kit::ManualEventLoop loop;
  auto fake = std::make_shared<kit::backend::testing::FakeBackend>();
  kit::backend::Config config = fake->config();
  config.auth.autoRefreshToken = false;
  // The client's own limit is set far above twelve seconds, so the timeout seen below can only
  // come from readPublicSystemCatalog.
  config.httpOptions.totalTimeout = std::chrono::seconds(60);
  auto client = kit::backend::Client::create(config, fake);
  // The injected failure keeps the request pending until releasePending, so nothing but the clock
  // can end the read.
  fake->inject("POST", "/rest/v1/rpc/get_public_system_catalog_v1",
               kit::backend::testing::InjectedFailure::timeout());
  const kit::Future<Json> read = readPublicSystemCatalog(client);
  // Lets the read start before the clock moves; 11,999 ms then leaves it open and one more
  // millisecond ends it at 12,000.
  loop.runUntilIdle();
  loop.advance(std::chrono::milliseconds(11'999));
  loop.runUntilIdle();
  EXPECT_FALSE(read.isReady());
  loop.advance(std::chrono::milliseconds(1));
  loop.runUntilIdle();
  // An assertion that stops the test, because read.error() on the next line needs a read that has
  // failed.
  ASSERT_TRUE(read.hasError());
  EXPECT_THROW(std::rethrow_exception(read.error()), kit::TimeoutError);
  // Lets the held request finish while the client and the loop still exist, after the read itself
  // has already failed.
  fake->releasePending();
  loop.runUntilIdle();
}

TEST(PublicOfferAvailability, ReadsTheCatalogueAnewForEveryQuestion) {
  testing::StoreTestWorld world;
  Json reply = catalogReply();
  int reads = 0;
  // The handler captures `reply` by reference, so the change made to it further down is what the
  // next read returns. It also checks that the call sends an empty parameter object and carries no
  // user.
  world.fake->onRpc("get_public_system_catalog_v1", [&](const Json& params, const auto& context) {
    ++reads;
    EXPECT_EQ(params, Json::object());
    EXPECT_FALSE(context.userId.has_value());
    return reply;
  });
  SupabasePublicOfferAvailabilitySource source(world.client);
  const PublicOfferSelection asked{.priceVersionId = PriceVersionId::require("pv-2"),
                                   .presetVersionId = PresetVersionId::require("ps-1")};
  EXPECT_TRUE(testing::settledValue(world, source.contains(asked)));
  EXPECT_FALSE(
      testing::settledValue(world, source.contains({.priceVersionId = PriceVersionId::require("pv-2"),
                                                    .presetVersionId = PresetVersionId::require("ps-2")})));
  // Turns the pair ps-1/pv-2 into ps-1/pv-3. The question asked first now gets the opposite
  // answer, which a kept copy of the first reply could not give.
  reply = kit::testing::jsonWith(reply, {"presets", 0, "offers", 1, "priceVersionId"}, Json("pv-3"));
  EXPECT_FALSE(testing::settledValue(world, source.contains(asked)));
  EXPECT_EQ(reads, 3);
}

TEST(PublicSystemCatalog, PassesEveryBackendFailureOn) {
  testing::StoreTestWorld world;
  world.fake->onRpc("get_public_system_catalog_v1", [](const Json&, const auto&) { return catalogReply(); });
  SupabasePublicOfferAvailabilitySource source(world.client);
  // The foreign reply is itself a well-formed catalogue, only without presets, so reading it
  // raises no refusal of its shape.
  testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/rest/v1/rpc/get_public_system_catalog_v1",
       .foreignReply = Json{{"schemaVersion", 1}, {"presets", Json::array()}},
       .call =
           [&] {
             // The yes or no is dropped; what is left for the matrix is whether the question
             // succeeds or fails.
             return testing::discard(source.contains({.priceVersionId = PriceVersionId::require("pv-1"),
                                                      .presetVersionId = PresetVersionId::require("ps-1")}));
           }},
      testing::passThroughFaults(testing::FaultOutcome::succeeds()));
}

}  // namespace
}  // namespace talvaris::commerce
