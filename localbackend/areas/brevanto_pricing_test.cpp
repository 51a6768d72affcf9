// The desktop product's price authoring in the stand-in, read and written as the offer tab does: only the
// operator reads and saves; the demo reply is one the variant list shows whole; a save follows the
// variant's revision and refuses a duplicate with PT409.
#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/errors.h"
#include "kit/backend/testing/fake_backend.h"
#include "localbackend/areas/area_test_support.h"
#include "src/modules/platform_offer/data/brevanto_price_authoring_source.h"
#include "src/modules/platform_offer/logic/brevanto_pricing.h"
#include "src/testing/test_world.h"

namespace talvaris::localbackend {
namespace {

using kit::Json;
using platform_offer::ProductPriceDraft;

// Runs the offer tab's own client code against the installed area, so that requests, refusals and
// replies are checked together. The world holds the backend, client and loop; a test signs in
// first, then reads with `authoring` or sends a draft with `save`, and both run the loop until the
// call has finished. Saves change the world's one price table, so the later expectations of a test
// build on its earlier saves.
struct BrevantoWorld : talvaris::testing::TestWorld {
  BrevantoWorld() { installLocalAreas(*backend, {"accounts", "brevanto_pricing"}); }
  void signInAs(const char* email, const char* password) { signInOnTheWire(*client, loop, email, password); }
  Json authoring() {
    kit::Future<Json> read = platform_offer::readBrevantoPriceAuthoring(client);
    loop.runUntilIdle();
    EXPECT_FALSE(read.hasError());
    return read.value();
  }
  // "" when saved, else the backend's code.
  std::string save(const ProductPriceDraft& draft, const std::optional<Json>& entry) {
    // The reply is read anew for each save, while the draft and entry stay the caller's; that is
    // how a test can send an outdated revision. A draft the client's own check turns down comes
    // back as "check: " and its key, so it can't pass for a backend code.
    const platform_offer::ProductPriceCheck check =
        platform_offer::productPriceRequest(draft, authoring(), entry, true);
    if (!check.request) return "check: " + check.errorKey;
    kit::Future<Json> sent =
        platform_offer::callBrevantoRpc(client, check.request->rpc, check.request->parameters);
    loop.runUntilIdle();
    if (!sent.hasError()) return "";
    // Only a BackendError has a code to return; another exception leaves `save` and fails the
    // test.
    try {
      std::rethrow_exception(sent.error());
    } catch (const kit::backend::BackendError& e) {
      return e.code();
    }
  }
};

TEST(BrevantoPricingArea, OnlyTheOperatorReadsAndSaves) {
  BrevantoWorld world;
  world.signInAs("owner@demo.talvaris.test", "demo-owner-1");
  // The arguments are empty, which a save would refuse with 22023. Getting 42501 shows that the
  // right is checked before the input, and that owning an organization is not enough.
  for (const char* rpc :
       {"get_my_brevanto_price_authoring", "save_my_brevanto_personal_price",
        "save_my_brevanto_organization_price", "save_my_brevanto_organization_unit_price"}) {
    SCOPED_TRACE(rpc);
    kit::Future<Json> call = world.client->rpc(rpc, Json::object());
    world.loop.runUntilIdle();
    ASSERT_TRUE(call.hasError());
    try {
      std::rethrow_exception(call.error());
    } catch (const kit::backend::BackendError& e) {
      EXPECT_EQ(e.code(), "42501");
    }
  }
}

TEST(BrevantoPricingArea, TheDemoReplyShowsWholeAndEverySaveFollowsItsRevision) {
  BrevantoWorld world;
  world.signInAs("operator@demo.talvaris.test", "demo-operator-1");
  const Json authoring = world.authoring();
  EXPECT_EQ(platform_offer::brevantoPaidTiers(authoring),
            (std::vector<std::string>{"standard", "professional"}))
      << "the trial tier has rank 0";
  const std::vector<platform_offer::BrevantoPriceRow> rows =
      platform_offer::brevantoPriceRows(authoring, "pl");
  ASSERT_EQ(rows.size(), 5u);
  // Amount 19900, mode "live" and revision 3 of the first seeded row.
  EXPECT_EQ(rows[0].subtitle, "199.00 PLN · live · r3");
  EXPECT_EQ(rows[4].title, "Firma · Standard · 10 · rok") << "the annual variant without a period";

  // An existing variant: its own revision saves, and the next save of the same seed is stale.
  const Json entry = rows[2].entry;
  // Row 2 is the organization's yearly professional package for 5 people, at revision 2.
  ProductPriceDraft draft = ProductPriceDraft::seed(authoring, entry);
  draft.amount = "10500,00";
  EXPECT_EQ(world.save(draft, entry), "");
  EXPECT_EQ(world.save(draft, entry), "PT409") << "the revision moved";
  // A save takes the old row out and appends the new one, so the package moves from index 2 to the
  // last of five.
  const Json saved = world.authoring()["productPrices"][4];
  EXPECT_EQ(saved["revision"], Json(3));
  EXPECT_EQ(saved["definition"]["prices"][0]["taxCalculation"]["enteredMinor"], Json(1050000));

  // A new variant: once, then it exists.
  ProductPriceDraft fresh = ProductPriceDraft::seed(authoring, std::nullopt);
  // The seeded rate per named person is monthly, so a yearly one is new.
  fresh.buyer = "organization";
  fresh.seatCount = "1";
  fresh.unitRate = true;
  fresh.period = "year";
  fresh.amount = "99";
  fresh.vatRate = "23";
  EXPECT_EQ(world.save(fresh, std::nullopt), "");
  EXPECT_EQ(world.save(fresh, std::nullopt), "PT409") << "the variant exists already";
  fresh.unitRate = false;
  EXPECT_EQ(world.save(fresh, std::nullopt), "") << "a package of one person is another variant";

  // The seeded test price belongs to another person, so this one is a new variant too.
  ProductPriceDraft person = ProductPriceDraft::seed(authoring, std::nullopt);
  person.amount = "49";
  person.vatRate = "23";
  person.testPersonId = "8e2d4c6a-1b3f-4d5e-8a7c-9f0e1d2c3b01";
  EXPECT_EQ(world.save(person, std::nullopt), "");
  // Five seeded rows and three new ones; the changed package replaced its own row.
  EXPECT_EQ(world.authoring()["productPrices"].size(), 8u);
}

}  // namespace
}  // namespace talvaris::localbackend
