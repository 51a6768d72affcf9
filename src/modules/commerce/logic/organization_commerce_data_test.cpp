// The organization's commerce data: loaded for the owner of the active organization and again on every
// change of organization or session, restricted to the public offers for the build-system page, and the
// refusal texts row by row.
#include "src/modules/commerce/logic/organization_commerce_data.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/backend/errors.h"
#include "kit/core/errors.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/commerce/data/commerce_refusal_messages.h"
#include "src/modules/commerce/data/public_offer_catalog.h"
#include "src/modules/commerce/logic/public_offer_providers.h"
#include "src/testing/organization_context_test_world.h"

namespace talvaris::commerce {
namespace {

using kit::Json;

constexpr const char* kSnapshotRpc = "get_my_organization_commerce";
constexpr const char* kCatalogRpc = "get_public_system_catalog_v1";

Json product(const char* id, const char* preset, const char* price) {
  return Json{{"id", id}, {"presetVersionId", preset}, {"priceVersionId", price}};
}

// The handlers capture `this`, so a world must stay where it was constructed. loadedFor keeps the
// organization of each snapshot call in order, and catalogReads counts the public catalogue reads.
struct CommerceDataWorld : testing::OrganizationContextTestWorld {
  std::vector<std::string> loadedFor;
  int catalogReads = 0;
  CommerceDataWorld() {
    backend->onRpc(kSnapshotRpc, [this](const Json& params, const auto&) {
      const std::string organization(params["organization_id_input"].asString());
      loadedFor.push_back(organization);
      // Echoes the requested organization, so a test can see whose data arrived. Product "a"
      // matches a public pair, "b" and "c" cross the two pairs, and "d" has no version ids at all.
      return Json{{"organization", organization},
                  {"offers", Json::array()},
                  {"catalog",
                   Json{{"currentSnapshotId", "snap-1"},
                        {"products", Json::array({product("a", "ps-1", "pv-1"), product("b", "ps-1", "pv-2"),
                                                  product("c", "ps-2", "pv-1"), Json{{"id", "d"}}})}}}};
    });
    backend->onRpc(kCatalogRpc, [this](const Json&, const auto&) {
      ++catalogReads;
      // Makes exactly two pairs public: ps-1 with pv-1 and ps-2 with pv-2.
      return Json{
          {"schemaVersion", 1},
          {"presets", Json::array({Json{{"presetVersionId", "ps-1"},
                                        {"offers", Json::array({Json{{"priceVersionId", "pv-1"}}})}},
                                   Json{{"presetVersionId", "ps-2"},
                                        {"offers", Json::array({Json{{"priceVersionId", "pv-2"}}})}}})}};
    });
  }
  // Stands for a session change: the providers only need the number to differ. The loop runs
  // afterwards so that the reload is finished when this returns.
  void bumpEpoch() {
    auto epoch = container.read(sessionAuthEpochProvider.notifier());
    epoch->setState(epoch->state() + 1);
    loop.runUntilIdle();
  }
  // Drains the loop before reading; otherwise the provider could still be loading and have neither
  // a value nor an error.
  template <class P>
  kit::AsyncValue<Json> valueOf(const P& provider) {
    loop.runUntilIdle();
    return container.read(provider);
  }
};

TEST(OrganizationCommerceData, LoadsForTheOwnerAndAgainOnEveryContextOrSessionChange) {
  CommerceDataWorld world;
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
  // Held until the end of the test, because the provider is autoDispose and the listener keeps it
  // in use between reads.
  auto watch = world.container.listen(organizationCommerceDataProvider, [](const auto&) {});
  EXPECT_EQ(world.valueOf(organizationCommerceDataProvider).valueOrNull()->at("organization"), Json("org-1"));

  world.setContext(world.context(talvaris::testing::testOrganization("org-2"), "owner"));
  EXPECT_EQ(world.valueOf(organizationCommerceDataProvider).valueOrNull()->at("organization"), Json("org-2"));
  world.bumpEpoch();
  world.loop.runUntilIdle();
  // The second "org-2" comes from the epoch change alone, as the context was the same.
  EXPECT_EQ(world.loadedFor, (std::vector<std::string>{"org-1", "org-2", "org-2"}));
}

TEST(OrganizationCommerceData, RefusesANonOwnerWithoutACall) {
  struct Case {
    const char* name;
    std::optional<PlatformContext> context;
  };
  const std::vector<Case> cases = {
      {"member", testing::OrganizationContextTestWorld::context(talvaris::testing::testOrganization("org-1"),
                                                                "member")},
      {"customer", testing::OrganizationContextTestWorld::context(
                       talvaris::testing::testOrganization("org-1"), "customer")},
      {"no organization", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so loadedFor starts empty and one case cannot hide a call made by
    // another.
    CommerceDataWorld world;
    world.setContext(c.context);
    auto watch = world.container.listen(organizationCommerceDataProvider, [](const auto&) {});
    const kit::AsyncValue<Json> value = world.valueOf(organizationCommerceDataProvider);
    // An ASSERT leaves the test here, so a missing error is never rethrown below.
    ASSERT_TRUE(value.hasError());
    try {
      // An error of another type passes the catch and fails the test.
      std::rethrow_exception(value.error());
    } catch (const kit::StateError& error) {
      // The text is spelled out instead of using kOwnerRequired, so a change to the constant shows
      // up here.
      EXPECT_STREQ(error.what(), "Active organization owner required");
    }
    EXPECT_TRUE(world.loadedFor.empty());
  }
}

TEST(OrganizationBuildSystemData, KeepsOnlyProductsOfExactPublicPairs) {
  CommerceDataWorld world;
  world.setContext(world.context(talvaris::testing::testOrganization("org-1"), "owner"));
  auto watch = world.container.listen(organizationBuildSystemDataProvider, [](const auto&) {});
  const kit::AsyncValue<Json> value = world.valueOf(organizationBuildSystemDataProvider);
  ASSERT_TRUE(value.hasValue());
  const Json& snapshot = *value.valueOrNull();
  // ps-1/pv-2 and ps-2/pv-1 mix the ids of public pairs; only the exact pair stays.
  EXPECT_EQ(snapshot["catalog"]["products"], Json::array({product("a", "ps-1", "pv-1")}));
  // The filter replaces only the products; the catalogue's other keys and the rest of the snapshot
  // must come through.
  EXPECT_EQ(snapshot["catalog"]["currentSnapshotId"], Json("snap-1"));
  EXPECT_EQ(snapshot["offers"], Json::array());
  EXPECT_EQ(world.catalogReads, 1);

  // The public pairs depend on the session epoch too, so the catalogue is read a second time.
  world.bumpEpoch();
  EXPECT_EQ(world.catalogReads, 2);
}

TEST(OrganizationBuildSystemData, PassesASnapshotWithoutACatalogueUnchanged) {
  // With no public pairs each product would be dropped, so an unchanged result shows that the
  // filter was skipped.
  PublicOfferPairs none;
  for (const Json& snapshot :
       {Json{{"offers", Json::array()}}, Json{{"catalog", nullptr}}, Json{{"catalog", "x"}}}) {
    EXPECT_EQ(withPublicProductsOnly(snapshot, none), snapshot);
  }
  // An empty object is still a catalogue: it passes the type check and gains an empty product
  // list.
  EXPECT_EQ(withPublicProductsOnly(Json{{"catalog", Json::object()}}, none),
            (Json{{"catalog", Json{{"products", Json::array()}}}}));
}

TEST(OrganizationPriceFailure, MapsEachBackendMessageToItsText) {
  struct Row {
    const char* message;
    const char* key;
  };
  // The table as the backend's messages read; the stand-in refuses with the same rows.
  const std::vector<Row> rows = {
      {"commerce.currency_rates_unavailable", "currencyQuoteUnavailable"},
      {"commerce.currency_unavailable", "currencyQuoteUnavailable"},
      {"commerce.currency_amount_unavailable", "currencyQuoteUnavailable"},
      {"commerce.addon_requires_billing_cycle", "pricePlanCycleUnavailable"},
      {"commerce.addon_already_active", "addonAlreadyActive"},
      {"commerce.addon_context_changed", "addonContextChanged"},
      {"commerce.addon_period_unavailable", "addonPeriodUnavailable"},
      {"commerce.independent_addon_unavailable", "addonPeriodUnavailable"},
      {"Existing full/internal access is separate from a paid catalog purchase", "priceInternalAccess"},
      {"Existing order must be resolved first", "pricePendingOrder"},
      {"Organization already has an active subscription order", "pricePendingOrder"},
      {"Quote expired; preview again", "quoteExpired"},
      {"Offer revision conflict", "quoteExpired"},
      {"Offer calculation changed", "quoteExpired"},
      {"Commercial context changed; preview again", "quoteExpired"},
      {"Commerce revision conflict", "quoteExpired"},
      {"commerce.free_after_paid_period", "priceKeepPaidPeriod"},
      {"commerce.free_no_discount", "priceFreeNoDiscount"},
  };
  // Ties this table to the production one: a message added there without a row here fails on the
  // count.
  ASSERT_EQ(rows.size(), std::size(kCommerceRefusalMessages));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.message);
    // Each message is tried as a backend error and as a local StateError, and both must give the
    // same key.
    EXPECT_EQ(organizationPriceFailure(
                  std::make_exception_ptr(kit::backend::BackendError(400, "P0001", row.message))),
              row.key);
    EXPECT_EQ(organizationPriceFailure(std::make_exception_ptr(kit::StateError(row.message))), row.key);
  }
  // Near misses that must give no key. The first two show that the match is exact, down to the
  // full stop and the letter case. A FormatError or TimeoutError with a known message does not
  // count as a refusal, and a null exception_ptr is accepted as input.
  for (const std::exception_ptr& error :
       {std::make_exception_ptr(kit::backend::BackendError(400, "P0001", "Offer revision conflict.")),
        std::make_exception_ptr(kit::backend::BackendError(400, "P0001", "offer revision conflict")),
        std::make_exception_ptr(kit::StateError("Something else")),
        std::make_exception_ptr(kit::FormatError("Offer revision conflict")),
        std::make_exception_ptr(kit::TimeoutError("Offer revision conflict")), std::exception_ptr()}) {
    EXPECT_EQ(organizationPriceFailure(error), std::nullopt);
  }
}

}  // namespace
}  // namespace talvaris::commerce
