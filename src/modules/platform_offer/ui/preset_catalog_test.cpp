// The offer section and the preset catalogue on screen: the section's start and its chips, the catalogue's
// cards and menus, the visibility choice, the deletion with its question and second factor, a next version
// whose re-read fails, the compiled fallbacks, the register's states and the prices read in pricing mode.
#include "src/modules/platform_offer/ui/preset_catalog.h"

#include <gtest/gtest.h>

#include "kit/ui/material/chips.h"
#include "src/modules/platform_offer/testing/offer_screen_world.h"
#include "src/modules/platform_offer/ui/platform_offer_section.h"

namespace talvaris::platform_offer {
namespace {

using kit::ui::make;
using module_presets::PresetCatalogCategory;
using module_presets::PresetCatalogLifecycle;
using testing::OfferScreenWorld;
using testing::presetEntry;

// Drives the offer section and the preset catalogue inside a test world: each test seeds presets
// or backend tables, shows the widget, taps by key and then checks the screen, often together with
// the writes or reads the world recorded. Seeds normally go in before the widget is shown, while
// failures are switched on afterwards so that the first load succeeds. A catalogue row is tapped
// before its lines or its menu are used. Work left pending, such as a second factor, moves on only
// when the test completes it and settles the world.
bool chipSelected(OfferScreenWorld& world, const std::string& key) {
  const auto* chip =
      world.tester->widget<kit::ui::material::FilterChip>(kit::ui::find::byKey(kit::ui::Key(key)));
  return chip != nullptr && chip->options.selected;
}

TEST(PlatformOfferSection, ANewSectionShowsToolPricesAndTheChipsMoveBetweenViews) {
  OfferScreenWorld world("en");
  world.show(make<PlatformOfferSection>());
  EXPECT_TRUE(chipSelected(world, "offer-pricing"));
  EXPECT_TRUE(chipSelected(world, "offer-price-tools"));
  // The last part of the key is the module to jump to, null here because the section was opened
  // without one.
  EXPECT_TRUE(world.has("price-category-tools:null:null:null"));
  ASSERT_TRUE(world.tap("offer-price-presets"));
  EXPECT_TRUE(world.has("preset-price-catalog"));
  ASSERT_TRUE(world.tap("offer-configuration"));
  // Nobody tapped the presets chip: switching to configuration lands on it by itself.
  EXPECT_TRUE(chipSelected(world, "offer-configuration-presets"));
  EXPECT_TRUE(world.has("preset-ready-configuration"));
  ASSERT_TRUE(world.tap("offer-configuration-individual"));
  EXPECT_TRUE(world.has("preset-individual-configuration"));
  ASSERT_TRUE(world.tap("offer-configuration-programs"));
  EXPECT_TRUE(world.has("offer-internal-set"));
  ASSERT_TRUE(world.tap("offer-discounts"));
  EXPECT_TRUE(world.has("offer-discounts-section"));
}

TEST(PlatformOfferSection, AModulesPriceJumpOpensExtensionsForAnIntegrationElseModules) {
  // Each module type gets a fresh world, so the chip chosen in the first pass cannot make the
  // second pass succeed.
  for (const auto& [type, chip] : std::vector<std::pair<std::string, std::string>>{
           {"integration", "offer-price-extensions"}, {"standard", "offer-price-modules"}}) {
    SCOPED_TRACE(type);
    OfferScreenWorld world("en");
    // The module is in the table before the section is shown, so its configuration row is there to
    // be tapped.
    world.backend->setTable("platform_module_catalog",
                            kit::Json::array({kit::Json{{"id", "d-1"},
                                                        {"module_key", "rentals"},
                                                        {"name", "Wynajem"},
                                                        {"module_type", type},
                                                        {"lifecycle_status", "active"},
                                                        {"visibility", "public"},
                                                        {"display_order", 0}}}));
    world.show(make<PlatformOfferSection>());
    ASSERT_TRUE(world.tap("offer-configuration"));
    ASSERT_TRUE(world.tap("offer-configuration-modules"));
    ASSERT_TRUE(world.tap("module-pricing-rentals"));
    EXPECT_TRUE(chipSelected(world, chip));
    // The chip alone would not prove which module was chosen. The key does: an integration must
    // give "price-category-extensions:null:null:rentals", with the module key in last place.
    EXPECT_TRUE(world.has("price-category-" + std::string(type == "integration" ? "extensions" : "modules") +
                          ":null:null:rentals"));
  }
}

// A world that already shows one category of the catalogue. The entries are stored before the
// widget is shown, so the first list read returns them. Pricing keeps its default of false, which
// is why the pricing test builds its own world.
struct CatalogueScreen : OfferScreenWorld {
  explicit CatalogueScreen(std::vector<DurablePresetCatalogEntry> entries, std::string locale = "en",
                           PresetCatalogCategory category = PresetCatalogCategory::ready)
      : OfferScreenWorld(std::move(locale)) {
    presets->entries = std::move(entries);
    show(make<PresetCatalog>(PresetCatalogOptions{.category = category}));
  }
};

TEST(PresetCatalog, CardsShowTheirLinesAndMenusAsTheirVersionAllows) {
  // One target and one module are deliberately without a display name. "org-x" must appear as
  // "Organization unavailable" and "fleet" as "Product name unavailable", so an unresolved id
  // keeps its place in the line instead of vanishing.
  DurablePresetCatalogEntry targeted = presetEntry({.version = "v-2",
                                                    .number = 2,
                                                    .targets = {"org-2", "org-1", "org-x"},
                                                    .modules = {"customers", "fleet"}});
  // The two ready entries differ in what decides the menu: v-1 is published but no longer current,
  // v-2 is a draft. The third entry is individual and must be filtered out of the ready catalogue.
  CatalogueScreen world(
      {presetEntry({.version = "v-1",
                    .current = false,
                    .lifecycle = PresetCatalogLifecycle::published,
                    .published = true}),
       targeted,
       presetEntry({.version = "v-i", .preset = "p-9", .category = PresetCatalogCategory::individual})});
  EXPECT_TRUE(world.has("preset-composition-v-1"));
  EXPECT_FALSE(world.has("preset-composition-v-i"));  // another category
  ASSERT_TRUE(world.tap("preset-composition-v-2"));
  EXPECT_EQ(world.text("preset-labels-v-2"), "Ready · Draft · Selected organizations");
  EXPECT_EQ(world.text("preset-modules-v-2"), "Customers, Product name unavailable");
  EXPECT_TRUE(world.shows("Target organizations: Serwis Termo, Chłodnie Bałtyk, Organization unavailable"));
  // The whole list is compared, so an extra, missing or reordered action fails the test.
  EXPECT_EQ(world.menu("v-2"), (std::vector<std::string>{"Edit draft", "Publish version",
                                                         "Delete permanently", "Archive preset"}));
  ASSERT_TRUE(world.tap("preset-composition-v-1"));
  // Being published is not enough for a next version: a current published version offers "Create
  // next version" in later tests, but this superseded one can only be archived.
  EXPECT_EQ(world.menu("v-1"), (std::vector<std::string>{"Archive version"}));
  // The compiled preset that no durable entry replaces.
  EXPECT_TRUE(world.has("preset-compiled"));
}

TEST(PresetCatalog, TheReadyCatalogueWithoutEntriesSaysSoAndListsTheCompiledPresets) {
  CatalogueScreen world({}, "pl");
  // The empty notice concerns durable entries only, so it stands together with the compiled preset
  // tapped next.
  EXPECT_TRUE(world.has("preset-composition-empty"));
  ASSERT_TRUE(world.tap("preset-compiled"));
  EXPECT_TRUE(world.shows("Tylko do odczytu • Liczba modułów: 2"));
}

TEST(PresetCatalog, ADismissedVisibilityChoicePublishesNothingAndAChoiceDoes) {
  CatalogueScreen world({presetEntry({})});
  ASSERT_TRUE(world.tap("preset-composition-v-1"));
  world.choose("v-1", "Publish version");
  EXPECT_TRUE(world.has("preset-publish-owner_only"));
  EXPECT_TRUE(world.has("preset-publish-public_catalog"));
  EXPECT_FALSE(world.has("preset-publish-selected_organizations"));  // no targets
  // Closes the choice without picking anything. The empty write list that follows proves that no
  // default visibility is published in that case.
  world.popFrom("preset-publish-owner_only");
  EXPECT_TRUE(world.presets->writes.empty());
  EXPECT_TRUE(world.enabled("preset-add"));  // busy cleared
  world.choose("v-1", "Publish version");
  ASSERT_TRUE(world.tap("preset-publish-public_catalog"));
  // The choice was opened twice but exactly one write is recorded, which comes from the second
  // round.
  EXPECT_EQ(world.presets->writes, (std::vector<std::string>{"publishVersion:v-1:public_catalog:"}));
}

TEST(PresetCatalog, ADeletionAsksThenNeedsTheSecondFactor) {
  // Both outcomes run through the same steps, so the result of the second factor is the only thing
  // that can explain a different write list.
  for (const bool verified : {false, true}) {
    SCOPED_TRACE(verified);
    // Version number 3 is set so that the question can be checked for naming the version about to
    // be deleted.
    CatalogueScreen world({presetEntry({.number = 3})});
    ASSERT_TRUE(world.tap("preset-composition-v-1"));
    world.choose("v-1", "Delete permanently");
    EXPECT_TRUE(world.showsPart("version 3"));
    ASSERT_TRUE(world.tap("app-confirm-dialog-confirm"));
    // The request stays pending in the world until the test completes it, which makes the busy
    // state in between observable.
    ASSERT_EQ(world.stepUps.size(), 1u);
    EXPECT_FALSE(world.enabled("preset-add"));  // busy while it asks
    world.stepUps[0].complete(verified);
    // Completing the request is not enough: the catalogue's continuation has to run before its
    // writes can be read.
    world.settle();
    EXPECT_EQ(world.presets->writes,
              verified ? std::vector<std::string>{"deleteUnusedVersion:v-1"} : std::vector<std::string>{});
    // Checked for both outcomes, since a refused second factor must release the catalogue just as
    // a finished deletion does.
    EXPECT_TRUE(world.enabled("preset-add"));
  }
}

TEST(PresetCatalog, ANextVersionWhoseReReadFailsOpensNoEditor) {
  CatalogueScreen world({presetEntry({.lifecycle = PresetCatalogLifecycle::published, .published = true})});
  ASSERT_TRUE(world.tap("preset-composition-v-1"));
  // Set only after the row is on screen: the first list read has to succeed, and the one following
  // the write has to fail.
  world.presets->failing = {"listPresets"};
  world.choose("v-1", "Create next version");
  // The write did go through, so the message must tell a saved change with a stale list apart from
  // a change that failed.
  EXPECT_EQ(world.presets->writes, (std::vector<std::string>{"createNextVersion:v-1"}));
  EXPECT_TRUE(world.shows("The change was saved, but the preset list could not be refreshed."));
  EXPECT_FALSE(world.has("module-preset-save"));
  // The list read failed: the error row retries.
  EXPECT_TRUE(world.has("preset-read-failed"));
  // With the failure lifted, a tap on the error row reads the list again and brings the version
  // back without reopening the screen.
  world.presets->failing.clear();
  ASSERT_TRUE(world.tap("preset-read-failed"));
  EXPECT_TRUE(world.has("preset-composition-v-1"));
}

TEST(PresetCatalog, ANextVersionOpensItsEditorAndARefusedWriteIsUnconfirmed) {
  CatalogueScreen world({presetEntry({.lifecycle = PresetCatalogLifecycle::published, .published = true})});
  // The next version's entry is put in the list beforehand, so the read that follows the create
  // finds something to open. The test above covers the opposite case, where that read fails and no
  // editor appears.
  world.presets->entries.push_back(presetEntry({.version = "v-next", .number = 2}));
  world.settle();
  ASSERT_TRUE(world.tap("preset-composition-v-1"));
  world.choose("v-1", "Create next version");
  EXPECT_TRUE(world.has("module-preset-save"));  // the editor on the new version
  EXPECT_TRUE(world.shows("Edit draft"));
  // Leaves the editor so that the rows of the catalogue can be used again.
  world.popFrom("module-preset-save");
  // Here the write itself fails, not the read after it. The text therefore says the change was not
  // confirmed and asks for a check of the current version, rather than claiming it was saved.
  world.presets->failing = {"archivePreset"};
  ASSERT_TRUE(world.tap("preset-composition-v-next"));
  world.choose("v-next", "Archive preset");
  EXPECT_TRUE(world.shows(
      "The preset change was not confirmed. Check the current version before making another change."));
}

TEST(PresetCatalog, TheRegisterStatesShowAboveTheList) {
  CatalogueScreen world({});
  // Injected after the screen is up, so it hits the company read started two lines below. It is
  // never removed, yet the reload is expected to succeed, so the test relies on it affecting a
  // single request.
  world.backend->inject("GET", "/rest/v1/service_companies",
                        kit::backend::testing::InjectedFailure::postgres("XX000"));
  // The load is started without waiting for it; settling the world is what carries it to its
  // failure.
  kit::spawn(world.controller()->loadCompanies());
  world.settle();
  EXPECT_TRUE(world.has("preset-register-reload"));
  ASSERT_TRUE(world.tap("preset-register-reload"));
  EXPECT_FALSE(world.has("preset-register-reload"));
}

TEST(PresetCatalog, PricingModeReadsThePricesAgainOnRefreshAndAPriceMapWithoutTheListFails) {
  OfferScreenWorld world("pl");
  world.presets->entries = {presetEntry({.lifecycle = PresetCatalogLifecycle::published, .published = true})};
  // Both plans point to version v-1, one published and one draft, so the single card has to show a
  // price area for each whatever its publication status.
  world.backend->setTable("subscription_base_plans",
                          kit::Json::array({kit::Json{{"id", "plan-a"},
                                                      {"revision", 1},
                                                      {"code", "a"},
                                                      {"name", "A"},
                                                      {"publication_status", "published"},
                                                      {"preset_version_id", "v-1"},
                                                      {"display_order", 1}},
                                            kit::Json{{"id", "plan-b"},
                                                      {"revision", 1},
                                                      {"code", "b"},
                                                      {"name", "B"},
                                                      {"publication_status", "draft"},
                                                      {"preset_version_id", "v-1"},
                                                      {"display_order", 2}}}));
  world.show(make<PresetCatalog>(PresetCatalogOptions{.pricing = true}));
  // In pricing mode the card's key carries the preset id p-1, whereas plans are tied to it through
  // the version id v-1.
  ASSERT_TRUE(world.tap("commercial-preset-p-1"));
  EXPECT_EQ(*world.priceReads, 1);
  EXPECT_TRUE(world.has("preset-plan-price-ready-plan-a"));
  EXPECT_TRUE(world.has("preset-plan-price-ready-plan-b"));
  *world.priceReply = kit::Json{{"organizationPriceFamilies", kit::Json::object()}};
  // The reply now holds the price map without the list that belongs with it. This must count as a
  // failed read, not as plans without prices.
  ASSERT_TRUE(world.tap("preset-prices-refresh"));
  EXPECT_EQ(*world.priceReads, 2);
  EXPECT_TRUE(world.has("preset-plan-price-failed-plan-a"));
  EXPECT_TRUE(world.has("preset-plan-price-failed-plan-b"));
  // Two matches, one per plan: the failure appears in each price area rather than once for the
  // catalogue.
  EXPECT_EQ(
      world.tester->count(kit::ui::find::text("Nie udało się pobrać konfiguracji oferty. Spróbuj ponownie.")),
      2u);
  // Pricing mode offers no way to add a preset; that button belongs to the configuration view.
  EXPECT_FALSE(world.has("preset-add"));
  EXPECT_EQ(world.backend->callsTo("GET", "/rest/v1/subscription_base_plans").size(), 1u)
      << "a new price read does not read the plans again";
}

}  // namespace
}  // namespace talvaris::platform_offer
