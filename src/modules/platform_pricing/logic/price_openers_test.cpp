// The openers' decisions: what an individual offer's preparation needs and sends, the route of a tool
// offer, the module scope of a surface and the tool search.
#include "src/modules/platform_pricing/logic/price_openers.h"

#include <gtest/gtest.h>

#include "src/modules/platform_pricing/testing/price_families.h"
#include "src/modules/platform_pricing/texts/platform_pricing_texts.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;
using testing::priceFamily;

// Checks the openers' decisions on small JSON families and contexts. The two helpers supply an
// individual offer and the administration around it, and their arguments let a test break one link
// of the chain at a time: the published id, the organization or the renewal revision. Absent links
// are expected to give no preparation and malformed ones a FormatError. The routing, scope and
// search checks need no administration.
Json individual(Json organizationId, std::optional<std::string> published = "v-1") {
  return testing::individualFamily(std::move(organizationId), std::move(published));
}

// The revision is taken as JSON so that a test can pass text in place of a number. The other
// organization comes first, so the lookup has to go past a context that does not match.
Json contexts(Json renewal) {
  return Json::object(
      {{"organizationCommercialContexts",
        Json::array({Json::object({{"organizationId", "org-2"}, {"name", "Other"}, {"renewalRevision", 1}}),
                     Json::object({{"organizationId", "org-1"},
                                   {"name", "Serwis Termo"},
                                   {"renewalRevision", std::move(renewal)},
                                   {"currentSnapshotId", "s-1"}})})}});
}

TEST(PriceOpeners, AnIndividualOfferIsPreparedOnlyWithItsPublishedVersionAndContext) {
  const std::optional<IndividualPreparation> prepared =
      individualPreparation(individual("org-1"), contexts(Json(7)));
  // Stops the test here if nothing was prepared, since the lines below dereference the result.
  ASSERT_TRUE(prepared);
  ASSERT_EQ(prepared->choices.size(), 2u);
  // The two currencies show that decimals follow the currency: PLN is written with two, JPY with
  // none.
  EXPECT_EQ(prepared->choices[0].label, "PLN · 1500.00");
  EXPECT_EQ(prepared->choices[1].label, "JPY · 5000");
  const PricingCommand command = prepared->command("JPY", "r-1");
  EXPECT_EQ(command.name, "organization.offer_prepare");
  EXPECT_EQ(command.target, "org-1");
  // The revision of the matching context; the other organization's context carries 1.
  EXPECT_EQ(command.expectedRevision, 7);
  EXPECT_EQ(command.payload, Json::object({{"organization_id_input", "org-1"},
                                           {"price_version_id_input", "v-1"},
                                           {"currency_input", "JPY"},
                                           {"expected_snapshot_id_input", "s-1"},
                                           {"request_id_input", "r-1"}}));
  // The backend's amount, not the row's.
  EXPECT_EQ(preparedOfferText(
                *prepared,
                Json::object({{"calculation", Json::object({{"amountMinor", 5123}, {"currency", "JPY"}})}}),
                PricingTexts("en")),
            "Serwis Termo · 5123 JPY");
  // The calculation is present but has no amount, which is refused and not shown as zero.
  EXPECT_THROW(
      preparedOfferText(*prepared, Json::object({{"calculation", Json::object({{"currency", "JPY"}})}}),
                        PricingTexts("en")),
      kit::FormatError);

  EXPECT_FALSE(individualPreparation(individual("org-1", std::nullopt), contexts(Json(7))));
  // The version is published, but neither context belongs to "org-9".
  EXPECT_FALSE(individualPreparation(individual("org-9"), contexts(Json(7))));
  // A numeric organization id is malformed data and throws, unlike the unknown organization above.
  EXPECT_THROW(individualPreparation(individual(Json(12)), contexts(Json(7))), kit::FormatError);
  // The text "7" is not converted to a number.
  EXPECT_THROW(individualPreparation(individual("org-1"), contexts(Json("7"))), kit::FormatError);
}

TEST(PriceOpeners, ToolOffersRouteByKindAndBilling) {
  const auto family = [](const char* kind, const char* billing) {
    return priceFamily(
        {.versions = {Json::object(
             {{"id", "v-1"}, {"definition", Json::object({{"kind", kind}, {"billingModel", billing}})}})}});
  };
  EXPECT_EQ(skuRoute(family("credit_pack", "one_time")), SkuRoute::quickEditor);
  EXPECT_EQ(skuRoute(family("capability_units", "credits")), SkuRoute::quickEditor);
  // The kind qualifies here and only the billing does not; in the next case it is the other way
  // round.
  EXPECT_EQ(skuRoute(family("capability_units", "usage")), SkuRoute::information);
  EXPECT_EQ(skuRoute(family("bundle", "one_time")), SkuRoute::information);
  // A family built without versions falls back to the information dialog.
  EXPECT_EQ(skuRoute(priceFamily({})), SkuRoute::information);

  EXPECT_EQ(moduleScopeOf(PersonalCommerceSurface::organizationIntegrations), "integration");
  EXPECT_EQ(moduleScopeOf(PersonalCommerceSurface::organizationModules), "non_integration");
  EXPECT_FALSE(moduleScopeOf(PersonalCommerceSurface::presetPrices));

  // Covers both halves of the comparison: the query's outer blanks are dropped and letter case is
  // ignored on both sides.
  EXPECT_TRUE(matchesToolSearch("Kalkulator Belek", "  BELEK "));
  EXPECT_TRUE(matchesToolSearch("Kalkulator", ""));
  EXPECT_FALSE(matchesToolSearch("Kalkulator", "rury"));
}

}  // namespace
}  // namespace talvaris::platform_pricing
