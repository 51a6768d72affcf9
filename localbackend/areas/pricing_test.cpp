// The pricing area through the application's pricing adapters, signed in on the wire: only the operator
// reads the pricing administration and the command authentication; a price version is saved, published
// and withdrawn against the family's revision, and a stale revision is refused with 40001.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/local_area.h"
#include "src/modules/platform_offer/data/offer_price_catalog_source.h"
#include "src/modules/platform_pricing/data/pricing_command_backend.h"
#include "src/testing/test_world.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;

struct PricingAreaWorld : talvaris::testing::TestWorld {
  PricingAreaWorld() { installLocalAreas(*backend, {"accounts", "people", "commercial", "pricing"}); }
  void signInAs(const char* who) { localbackend::signInAs(*backend, *client, loop, who); }
  // The reply of a call that must go through.
  Json settle(kit::Future<Json> future) {
    loop.runUntilIdle();
    EXPECT_FALSE(future.hasError()) << (future.hasError() ? kit::describeException(future.error()) : "");
    return future.hasError() ? Json() : future.value();
  }
  // The refusal's code, "none" when the call went through.
  std::string refusal(kit::Future<Json> future) { return answerOf(loop, std::move(future)); }
  Json families() {
    return settle(
        platform_offer::toolCommerceAdministrationLoaderOver(client)())["organizationPriceFamilies"];
  }
  platform_pricing::PricingCommandBackend commands = platform_pricing::pricingCommandBackendOver(client);
};

Json moduleVersion(Json familyId, bool publish) {
  return Json{{"family_id_input", std::move(familyId)},
              {"code_input", "organization_demo"},
              {"definition_input", Json{{"kind", "module"}, {"moduleKeys", Json::array({"devices"})}}},
              {"organization_id_input", nullptr},
              {"intake_id_input", nullptr},
              {"base_plan_id_input", nullptr},
              {"publish_input", publish}};
}

TEST(PricingArea, WhoMayReadAndRunPricing) {
  struct Row {
    const char* name;
    const char* who;
    const char* refusal;
  };
  for (const Row& row : std::vector<Row>{{"the operator", "operator", "none"},
                                         {"an organization owner", "owner", "42501"},
                                         {"a member", "member", "42501"},
                                         {"someone of no organization", "stranger", "42501"},
                                         {"nobody signed in", "anonymous", "PGRST301"}}) {
    SCOPED_TRACE(row.name);
    PricingAreaWorld world;
    world.signInAs(row.who);
    EXPECT_EQ(world.refusal(platform_offer::toolCommerceAdministrationLoaderOver(world.client)()),
              row.refusal);
    EXPECT_EQ(world.refusal(world.commands.authentication("organization.price_withdraw", Json::object())),
              row.refusal);
    EXPECT_EQ(world.refusal(world.commands.execute("organization.price_version",
                                                   moduleVersion(nullptr, false), "new", 0)),
              row.refusal);
  }
}

TEST(PricingArea, TheDemoListsFamiliesOfEveryKindAndState) {
  PricingAreaWorld world;
  world.signInAs("operator");
  const Json administration =
      world.settle(platform_offer::toolCommerceAdministrationLoaderOver(world.client)());
  std::set<std::string> kinds;
  bool jpy = false;
  bool withdrawn = false;
  bool neverPublished = false;
  for (const Json& family : administration["organizationPriceFamilies"].elements()) {
    kinds.emplace(family["versions"][0]["definition"]["kind"].asString());
    for (const Json& price : family["versions"][0]["definition"]["prices"].elements())
      jpy = jpy || price["currency"] == Json("JPY");
    withdrawn = withdrawn || (family["listed"] == Json(false) && !family["publishedVersionId"].isNull());
    neverPublished = neverPublished || family["publishedVersionId"].isNull();
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"bundle", "individual", "module", "preset_variant"}));
  EXPECT_TRUE(jpy);
  EXPECT_TRUE(withdrawn);
  EXPECT_TRUE(neverPublished);
  EXPECT_FALSE(administration["linkedIndividualIntakes"].empty());
  EXPECT_FALSE(administration["presetBasePrices"].empty());
  EXPECT_EQ(world.settle(
                world.commands.authentication("organization.price_version", Json::object()))["requiresMfa"],
            Json(true));
}

TEST(PricingArea, AVersionIsSavedPublishedAndWithdrawnAgainstTheFamilysRevision) {
  PricingAreaWorld world;
  world.signInAs("operator");
  const std::size_t before = world.families().size();
  const Json saved = world.settle(
      world.commands.execute("organization.price_version", moduleVersion(nullptr, false), "new", 0));
  ASSERT_TRUE(saved["familyId"].isString());
  EXPECT_EQ(saved["revision"], Json(1));
  EXPECT_EQ(world.families().size(), before + 1);
  const std::string id(saved["familyId"].asString());

  EXPECT_EQ(world.refusal(
                world.commands.execute("organization.price_version", moduleVersion(Json(id), true), id, 0)),
            "40001");
  const Json published = world.settle(
      world.commands.execute("organization.price_version", moduleVersion(Json(id), true), id, 1));
  EXPECT_EQ(published["versionId"], saved["versionId"]);  // the saved draft itself went on sale
  EXPECT_EQ(published["revision"], Json(2));

  EXPECT_EQ(world.refusal(
                world.commands.execute("organization.price_withdraw", Json{{"family_id_input", id}}, id, 1)),
            "40001");
  world.settle(world.commands.execute("organization.price_withdraw", Json{{"family_id_input", id}}, id, 2));
  const Json families = world.families();
  for (const Json& family : families.elements()) {
    if (family["id"] == Json(id)) {
      EXPECT_EQ(family["listed"], Json(false));
      EXPECT_EQ(family["publishedVersionId"], saved["versionId"]);
    }
  }
}

}  // namespace
}  // namespace talvaris::localbackend
