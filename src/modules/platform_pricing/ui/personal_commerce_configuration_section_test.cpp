// The pricing section on screen: its loads (failure view, retry, linked intake), the organization offer
// cards (statuses, prices, the module catalogue view, expansion kept over a reload), the withdraw command
// through the second factor, a session change during a command, and the requested price opened once.
#include "src/modules/platform_pricing/ui/personal_commerce_configuration_section.h"

#include <gtest/gtest.h>

#include "src/modules/commerce/logic/public_offer_providers.h"

#include "src/modules/commerce/data/public_offer_catalog.h"

#include "src/modules/platform_pricing/testing/price_families.h"
#include "src/modules/platform_pricing/testing/pricing_screen_world.h"
#include "src/modules/platform_pricing/ui/organization_plan_price_summary.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;
using kit::ui::make;
using testing::administrationWith;
using testing::offerVersion;
using testing::priceFamily;
using testing::PricingScreenWorld;

// Wraps the options in the section widget; the PricingSection tests mount it this way. Each test
// fills the world's priceReply before calling show, because mounting already starts the first
// load, and priceReads then counts that load together with later retries, refreshes and reloads.
// The PlanPriceSummary tests skip this path and hand their price data straight to the summary
// widget.
kit::ui::WidgetPtr section(PricingSectionOptions options) {
  return make<PersonalCommerceConfigurationSection>(std::move(options));
}

// Builds one price family for the fake reply. published names the id of the version that counts as
// current, and nullopt leaves the family with drafts only. With published "v-1" and versions v-2
// and v-1, v-2 shows up as the unpublished draft. The plan tests use it as well, since the offer
// kind comes from the versions and not from this helper.
Json moduleFamily(const char* id, bool listed, std::optional<std::string> published,
                  std::vector<Json> versions) {
  return priceFamily(
      {.id = id, .listed = listed, .published = std::move(published), .versions = std::move(versions)});
}

// The reply must be an object, so an empty list counts as a failed load and not as an empty set of
// offers.
TEST(PricingSection, AListReplyShowsTheFailureViewAndItsRetryLoadsAgain) {
  PricingScreenWorld world("en");
  *world.priceReply = Json::array();
  world.show(section({.surface = "individualPrices"}));
  EXPECT_TRUE(world.has("owner-commerce-load-failure"));
  EXPECT_TRUE(world.shows("The offer configuration could not be loaded. Try again."));
  *world.priceReply = Json();
  // The reply is now a null Json, which the section accepts as having no offers. The retry
  // therefore ends in the empty text and not in a second failure.
  EXPECT_TRUE(world.tap("owner-commerce-load-retry"));
  EXPECT_FALSE(world.has("owner-commerce-load-failure"));
  EXPECT_TRUE(world.shows("No price offers have been added yet."));
  // One read for the failed load and one for the retry; clearing the failure view costs no further
  // read.
  EXPECT_EQ(*world.priceReads, 2);
}

// The reply is an object this time, but the family's versions field holds a string where a list
// belongs. One malformed family turns the whole load into a failure, so no partial cards appear.
TEST(PricingSection, AValueOfTheWrongTypeShowsTheFailureView) {
  PricingScreenWorld world("en");
  *world.priceReply = administrationWith({Json::object({{"id", "f-1"}, {"versions", "none"}})});
  world.show(section({.surface = "organizationAddons"}));
  EXPECT_TRUE(world.has("owner-commerce-load-failure"));
  // The load has ended, so the retry must not stay disabled as it would during work in progress.
  EXPECT_TRUE(world.enabled("owner-commerce-load-retry"));
}

// The request asks for intake i-1 of org-1, while the reply lists i-1 under org-2. Matching the
// intake id alone is not enough; the organization has to agree too.
TEST(PricingSection, AnUnlistedLinkedIntakeShowsOnlyItsNotice) {
  PricingScreenWorld world("en");
  *world.priceReply = administrationWith(
      {}, Json::object({{"linkedIndividualIntakes",
                         Json::array({Json::object({{"id", "i-1"}, {"organizationId", "org-2"}})})}}));
  world.show(section({.surface = "organizationAddons", .linkedIntake = std::make_pair("i-1", "org-1")}));
  EXPECT_TRUE(world.shows("Request: choose a linked request for this organization."));
  // The notice replaces the offer cards, so no shared price can be edited under an intake that did
  // not match.
  EXPECT_FALSE(world.shows("Shared add-on prices"));
}

// Amounts are in minor units, so 4900 reads as 49.00 PLN. The three families cover the card
// states: f-1 is listed with v-1 published and v-2 as a draft, f-2 has a published version but is
// not listed and so reads as withdrawn, and f-3 has only a draft.
TEST(PricingSection, CardsShowStatusAndPricesOfEachVersionAndKeepTheirExpansion) {
  PricingScreenWorld world("en");
  *world.priceReply = administrationWith(
      {moduleFamily("f-1", true, "v-1",
                    {offerVersion("v-2", "module", {"customers"}, 5900, "Fleet"),
                     offerVersion("v-1", "module", {"customers"}, 4900, "Fleet")}),
       moduleFamily("f-2", false, "v-3",
                    {offerVersion("v-3", "bundle", {"customers", "devices"}, 12345, "Bundle")}),
       moduleFamily("f-3", false, std::nullopt,
                    {offerVersion("v-4", "module", {"devices"}, 500, "Draft only")})});
  world.show(section({.surface = "organizationAddons"}));
  EXPECT_TRUE(world.shows("Current price: 49.00 PLN"));
  EXPECT_TRUE(world.shows("Unpublished draft: 59.00 PLN"));
  EXPECT_TRUE(world.shows("Listed for sale"));
  EXPECT_TRUE(world.shows("Withdrawn"));
  EXPECT_TRUE(world.shows("Current price: No published price"));
  EXPECT_TRUE(world.shows("Unpublished draft: 5.00 PLN"));

  // The card is still collapsed here, so this check alone would not prove much. The same check is
  // repeated once the card is open, where the button is absent because f-2 is already withdrawn.
  EXPECT_FALSE(world.has("organization-price-withdraw-f-2"));
  EXPECT_TRUE(world.tapText("Bundle"));
  EXPECT_TRUE(world.shows("Withdrawn price: 123.45 PLN"));
  EXPECT_FALSE(world.has("organization-price-withdraw-f-2"));
  EXPECT_TRUE(world.tap("owner-commerce-refresh"));
  EXPECT_TRUE(world.shows("Withdrawn price: 123.45 PLN"));  // still expanded after the reload
  // The first load and the refresh make two reads; opening a card reads nothing.
  EXPECT_EQ(*world.priceReads, 2);
}

// Follows one withdrawal through its order of steps: the tap asks for the second factor, the
// positive answer sends the command, and the finished command triggers a reload.
TEST(PricingSection, WithdrawAsksTheSecondFactorSendsTheCommandAndReloads) {
  PricingScreenWorld world("en");
  *world.priceReply = administrationWith(
      {moduleFamily("f-1", true, "v-1", {offerVersion("v-1", "module", {"customers"}, 4900, "Fleet")})});
  world.show(section({.surface = "organizationAddons"}));
  // The withdraw button sits in the body of the card, so the card must be opened before the button
  // can be tapped.
  ASSERT_TRUE(world.tapText("Fleet"));
  ASSERT_TRUE(world.tap("organization-price-withdraw-f-1"));
  ASSERT_EQ(world.stepUps.size(), 1u);
  // The section is busy from the moment the second factor is asked, before any command exists. The
  // disabled button keeps a second tap from starting another withdrawal meanwhile.
  EXPECT_TRUE(world.has("owner-commerce-busy"));
  EXPECT_FALSE(world.enabled("organization-price-withdraw-f-1"));
  world.answerStepUp(true);
  ASSERT_EQ(world.commands.size(), 1u);
  EXPECT_EQ(world.commands[0]["command_input"], Json("organization.price_withdraw"));
  // The second factor is asked for the same command name that is then sent, so the confirmation
  // belongs to this operation.
  EXPECT_EQ(world.authenticationAsked[0]["command_input"], Json("organization.price_withdraw"));
  EXPECT_FALSE(world.has("owner-commerce-busy"));
  EXPECT_EQ(*world.priceReads, 2);

  // The next command is refused with this code, which the section must turn into its permission
  // message. The card stayed open over the reload, so the button can be tapped again without
  // reopening it.
  world.commandRefusal = "42501";
  ASSERT_TRUE(world.tap("organization-price-withdraw-f-1"));
  world.answerStepUp(true);
  EXPECT_TRUE(world.showsPart("Write permission or the current session could not be confirmed."));
}

// The session changes while the second factor is still unanswered. The section must drop the
// pending command at once, because the answer may arrive late or not at all.
TEST(PricingSection, ASessionChangeDuringACommandClearsBusyAndReloads) {
  PricingScreenWorld world("en");
  *world.priceReply = administrationWith(
      {moduleFamily("f-1", true, "v-1", {offerVersion("v-1", "module", {"customers"}, 4900, "Fleet")})});
  world.show(section({.surface = "organizationAddons"}));
  ASSERT_TRUE(world.tapText("Fleet"));
  ASSERT_TRUE(world.tap("organization-price-withdraw-f-1"));
  EXPECT_TRUE(world.has("owner-commerce-busy"));
  world.newSession();
  EXPECT_FALSE(world.has("owner-commerce-busy"));
  // The new session causes the second read by itself, without waiting for the pending answer.
  EXPECT_EQ(*world.priceReads, 2);
  // A positive answer that arrives after the change must neither send the command nor cause a
  // third read.
  world.answerStepUp(true);
  EXPECT_TRUE(world.commands.empty());  // the command was no longer current
  EXPECT_EQ(*world.priceReads, 2);
}

// The module key matches the single module of v-1, so the first load opens that price's editor.
// The request stays in the widget's options, so the section has to remember that it was already
// served; otherwise each reload would reopen an editor the operator had cancelled.
TEST(PricingSection, ARequestedModulePriceOpensItsEditorOnceNotAfterAReload) {
  PricingScreenWorld world("en");
  *world.priceReply = administrationWith(
      {moduleFamily("f-1", true, "v-1", {offerVersion("v-1", "module", {"customers"}, 4900, "Fleet")})});
  world.show(section({.surface = "organizationAddons", .moduleKey = "customers"}));
  EXPECT_TRUE(world.has("pricing-editor"));
  ASSERT_TRUE(world.tap("editor-cancel"));
  EXPECT_FALSE(world.has("pricing-editor"));
  EXPECT_TRUE(world.tap("owner-commerce-refresh"));
  EXPECT_FALSE(world.has("pricing-editor"));
}

// The published v-1 matches the requested pv-1 and plan-1 exactly, but v-2 in the same family
// names pv-9. With versions of one family pointing at different presets, the shortcut shows its
// message and does not pick one.
TEST(PricingSection, AnAmbiguousRequestedPlanPriceOpensNothing) {
  PricingScreenWorld world("en");
  const Json elsewhere = offerVersion("v-2", "preset_variant", {}, 100, "Plan",
                                      Json::object({{"presetVersionId", "pv-9"}, {"basePlanId", "plan-1"}}));
  const Json published = offerVersion("v-1", "preset_variant", {}, 100, "Plan",
                                      Json::object({{"presetVersionId", "pv-1"}, {"basePlanId", "plan-1"}}));
  *world.priceReply = administrationWith({moduleFamily("f-1", true, "v-1", {elsewhere, published})});
  world.show(section({.surface = "presetPrices", .presetVersionId = "pv-1", .basePlanId = "plan-1"}));
  EXPECT_FALSE(world.has("organization-price-editor-unavailable"));
  EXPECT_TRUE(world.showsPart("This shortcut needs one unambiguous price."));
}

TEST(PricingSection, TheModulesSurfaceListsCatalogueModulesAndUnlistedPrices) {
  PricingScreenWorld world("en");
  // The catalogue holds only the customers module, while the technical registry knows both
  // customers and devices. Both tables have to be in place before show, since the section reads
  // them while loading.
  world.backend->setTable("platform_module_catalog",
                          Json::array({Json::object({{"id", "m-1"},
                                                     {"module_key", "customers"},
                                                     {"name", "Klienci"},
                                                     {"lifecycle_status", "active"},
                                                     {"visibility", "public"},
                                                     {"module_type", "standard"}})}));
  world.backend->setTable("platform_technical_catalog_registry",
                          Json::array({Json::object({{"technical_key", "customers"},
                                                     {"item_kind", "module"},
                                                     {"technical_module_type", "standard"},
                                                     {"contract_version", "1"}}),
                                       Json::object({{"technical_key", "devices"},
                                                     {"item_kind", "module"},
                                                     {"technical_module_type", "standard"},
                                                     {"contract_version", "1"}})}));
  *world.priceReply = administrationWith(
      {moduleFamily("f-1", true, "v-1",
                    {offerVersion("v-1", "module", {"customers"}, 4900, "Customers price")}),
       moduleFamily("f-2", true, "v-2",
                    {offerVersion("v-2", "module", {"customers", "devices"}, 900, "Two modules")})});
  world.show(section({.surface = "organizationModules"}));
  EXPECT_FALSE(world.has("owner-commerce-load-failure"));
  // The single-module price f-1 belongs to the customers product. f-2 covers customers and devices
  // together, so it fits no single product and goes under the unlisted prices.
  ASSERT_TRUE(world.has("module-price-product-customers"));
  EXPECT_TRUE(world.has("offer-unavailable-module-prices"));
  EXPECT_FALSE(world.has("organization-price-f-2"));  // collapsed under the unlisted prices
  // The product starts collapsed too; opening it reveals f-1.
  ASSERT_TRUE(world.tap("module-price-product-customers"));
  EXPECT_TRUE(world.has("organization-price-f-1"));
}

// A version belongs to the plan only if both its preset version and its base plan match. The third
// version shares pv-1 but names plan-2, so it must stay out.
TEST(PlanPriceSummary, ShowsThePublishedAndDraftVersionsOfThePlanOnly) {
  PricingScreenWorld world("en");
  CommercialBasePlan plan{.id = CommercialBasePlanId::require("plan-1")};
  plan.presetVersionId = PresetVersionId::require("pv-1");
  world.show(make<OrganizationPlanPriceSummary>(plan, administrationWith({})));
  EXPECT_TRUE(world.shows("No published price"));

  const Json pair = Json::object({{"presetVersionId", "pv-1"}, {"basePlanId", "plan-1"}});
  Json published = offerVersion("v-1", "preset_variant", {}, 24900, "Plan", pair);
  // Replaces only the limits inside the definition; the builders start from the existing objects,
  // so the other members are kept. A null limit stands for unlimited.
  published =
      kit::JsonObjectBuilder(published)
          .set("definition", kit::JsonObjectBuilder(published["definition"])
                                 .set("limits", Json::object({{"maxUsers", 5}, {"maxDevices", nullptr}}))
                                 .build())
          .build();
  const Json draft = offerVersion("v-2", "preset_variant", {}, 29900, "Plan", pair);
  const Json other = offerVersion("v-3", "preset_variant", {}, 100, "Other",
                                  Json::object({{"presetVersionId", "pv-1"}, {"basePlanId", "plan-2"}}));
  world.show(make<OrganizationPlanPriceSummary>(
      plan, administrationWith({moduleFamily("f-1", true, "v-1", {draft, published}),
                                moduleFamily("f-2", true, "v-3", {other})})));
  EXPECT_TRUE(world.shows("Current price · Version 1"));
  // The version number is not taken from the id: v-2 is also shown as Version 1.
  EXPECT_TRUE(world.shows("Unpublished draft · Version 1"));
  EXPECT_TRUE(world.showsPart("249.00 PLN · "));
  EXPECT_TRUE(world.showsPart("299.00 PLN · "));
  // 1.00 PLN is the 100 of the plan-2 version. Neither 249.00 nor 299.00 contains that text, so a
  // match could only come from the foreign price.
  EXPECT_FALSE(world.showsPart("1.00 PLN"));
}

// A published public version shows its limits only while the public catalogue lists it with its preset;
// otherwise it says it is not publicly visible.
TEST(PlanPriceSummary, APublishedPublicVersionShowsItsLimitsOnlyWhenThePublicCatalogueListsIt) {
  for (const bool listed : {true, false}) {
    // Names the pass in a failure message, since both passes run the same checks.
    SCOPED_TRACE(listed);
    // The first pass lists v-1 under pv-1, the pair the published version carries; the second has
    // no presets at all, so the same price finds no match.
    const commerce::PublicOfferPairs pairs = commerce::publicOfferSelections(Json::parse(
        listed
            ? R"({"schemaVersion":1,"presets":[{"presetVersionId":"pv-1","offers":[{"priceVersionId":"v-1"}]}]})"
            : R"({"schemaVersion":1,"presets":[]})"));
    // The override returns a finished future, so the pairs need no network read. The world is
    // created inside the loop because each pass needs its own override.
    PricingScreenWorld world("en", {commerce::publicOfferVersionsProvider.overrideWith([pairs](kit::Ref&) {
                               return kit::Future<commerce::PublicOfferPairs>::ready(pairs);
                             })});
    CommercialBasePlan plan{.id = CommercialBasePlanId::require("plan-1")};
    plan.presetVersionId = PresetVersionId::require("pv-1");
    Json published = offerVersion("v-1", "preset_variant", {}, 24900, "Plan",
                                  Json::object({{"presetVersionId", "pv-1"}, {"basePlanId", "plan-1"}}));
    published =
        kit::JsonObjectBuilder(published)
            .set("definition", kit::JsonObjectBuilder(published["definition"])
                                   .set("limits", Json::object({{"maxUsers", 5}, {"maxDevices", nullptr}}))
                                   .build())
            .build();
    world.show(make<OrganizationPlanPriceSummary>(
        plan, administrationWith({moduleFamily("f-1", true, "v-1", {published})})));
    // The notice and the public panel exclude each other: exactly one of them appears in each
    // pass.
    EXPECT_EQ(world.showsPart("This version is not currently"), !listed);
    ASSERT_EQ(world.has("plan-price-public-v-1"), listed);
    // Without a public listing there is no panel to open, so the remaining checks apply to the
    // listed pass only.
    if (!listed) continue;
    ASSERT_TRUE(world.tap("plan-price-public-v-1"));
    EXPECT_TRUE(world.shows("Access accounts: 5"));
    // This is the maxDevices limit, given as null in the definition; maxUsers is 5 and shows as a
    // number.
    EXPECT_TRUE(world.showsPart(": Unlimited"));
  }
}

}  // namespace
}  // namespace talvaris::platform_pricing
