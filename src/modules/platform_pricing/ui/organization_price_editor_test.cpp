// The organization price editor on screen: the pending layout until a preset and plan are chosen, a chosen
// preset resetting the draft, the focused layouts, one module for a module price and many for a bundle,
// the public distribution's filter, an archived register view, the short live chip, a refused whole-product
// charge opening the advanced terms, Free hiding the price controls, the existing-terms line and an
// add-on's optional annual price; the opener's working-module rule.
#include "src/modules/platform_pricing/ui/organization_price_editor.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/toggles.h"
#include "src/modules/platform_pricing/testing/price_families.h"
#include "src/modules/platform_pricing/testing/pricing_screen_world.h"
#include "src/modules/platform_pricing/ui/personal_commerce_configuration_section.h"

namespace talvaris::platform_pricing {
namespace {

using kit::Json;
using kit::ui::Key;
using kit::ui::make;
using testing::PricingScreenWorld;

// Drives the organization price editor as a user would and checks which controls show, what is
// refused and what payload is sent. Fixtures build a small catalogue of one plan, three modules,
// one preset and one organization; EditorWorld opens the editor as a dialog over them and keeps
// each saved payload in a list. A test opens the dialog, ticks modules or picks values by label,
// then reads the screen or that list. The last test goes through the pricing section instead,
// because the rule about modules that are no working offer is applied before the editor opens.
CommercialModuleDefinition module(const char* key, const char* visibility, const char* type = "standard") {
  CommercialModuleDefinition module{.id = CatalogModuleId::require(std::string("m-") + key)};
  module.moduleKey = key;
  module.name = std::string("Module ") + key;
  module.visibility = visibility;
  module.moduleType = type;
  module.lifecycleStatus = "active";
  return module;
}

// The plan refers to the preset version "pv-1", the same id that the preset and the base price in
// options() carry. The three have to stay in step: the variant tests pick "pv-1" and "plan-1"
// together and expect the base price to be found.
CommercialBasePlan plan() {
  CommercialBasePlan plan{.id = CommercialBasePlanId::require("plan-1")};
  plan.revision = 2;
  plan.name = "Service Pro";
  plan.publicationStatus = "published";
  plan.presetVersionId = PresetVersionId::require("pv-1");
  plan.maxActiveOrganizationUsers = 10;
  plan.includedOrganizationUsers = 3;
  plan.reportingLevel = "basic";
  return plan;
}

// The kind is what a new price starts as; tests that supply a family pass nullopt, since the
// family's version already carries its kind. Values are shared by all the editor tests, so a
// changed module key or visibility moves several expectations at once.
OrganizationPriceEditorOptions options(std::optional<std::string> kind) {
  OrganizationPriceEditorOptions o;
  OrganizationPriceInputs& in = o.inputs;
  in.kind = std::move(kind);
  // The base price adds up: 10000 net and 2300 tax make 12300 minor units, which is 123.00 PLN.
  // Its own revision is 1, the number the pinned base price line is expected to show later.
  in.administration =
      Json::object({{"currencySettings", Json::object({{"revision", 1}})},
                    {"presetBasePrices",
                     Json::array({Json::object({{"presetVersionId", "pv-1"},
                                                {"versionId", "base-1"},
                                                {"revision", 1},
                                                {"price", Json::object({{"currency", "PLN"},
                                                                        {"amountMinor", 12300},
                                                                        {"netAmountMinor", 10000},
                                                                        {"taxAmountMinor", 2300}})}})})}});
  in.basePlans = {plan()};
  // The mix of visibilities is what the public filter is tested with: "quotes" is for selected
  // organizations, the other two are public.
  in.modules = {module("fleet", "public"), module("quotes", "selected_organizations"),
                module("audit", "public")};
  in.presets = {{.versionId = "pv-1",
                 .displayName = "Service",
                 .moduleKeys = {"customers", "devices"},
                 .publicCatalogue = true}};
  in.organizations = {{"org-1", "Serwis Termo"}};
  in.language = "en";
  // A constant id in place of a random one keeps the payloads the same from run to run.
  in.requestId = [] { return std::string("0f0e0d0c-0b0a-4908-8706-050403020100"); };
  return o;
}

// The dialog's callback keeps a pointer to this object, so the world has to live as long as the
// editor it opened. Each test therefore makes its world as a local before calling open().
struct EditorWorld : PricingScreenWorld {
  EditorWorld() : PricingScreenWorld("en") {}
  // `firstFrame` stops after the dialog's first frame, before anything rebuilds it.
  void open(OrganizationPriceEditorOptions o, bool firstFrame = false) {
    // Saving answers true at once, so for the editor the save has succeeded. An empty list after a
    // tap on save therefore means that the editor itself refused the draft.
    o.onPersist = [this](Json payload) {
      persisted.push_back(payload);
      return kit::Future<bool>::ready(true);
    };
    show(kit::ui::keyed<kit::ui::SizedBox>(Key("editor-test-home"), 0, 0), true);
    // The dialog needs an element to open from; this empty box gives it one without adding text or
    // controls that the finders could hit. A failed assertion here leaves only this helper, and
    // the calling test goes on.
    kit::ui::Element* home = tester->element(kit::ui::find::byKey(Key("editor-test-home")));
    ASSERT_NE(home, nullptr);
    result =
        kit::ui::material::showDialog<Json>(*home, make<OrganizationPriceEditor>(std::move(o)),
                                            kit::ui::material::DialogOptions{.barrierDismissible = false});
    if (firstFrame)
      tester->pump();
    else
      settle();
  }
  // A tile that is not on screen counts as not ticked, so a false result does not tell the two
  // apart; tests that care use has() as well.
  bool ticked(const std::string& key) {
    const auto* tile = tester->widget<kit::ui::material::CheckboxListTile>(kit::ui::find::byKey(Key(key)));
    return tile != nullptr && tile->options.value == true;
  }
  // Flips the tile by calling its own callback with the opposite of its present value, so a second
  // call on the same key unticks it. The comparison with true also takes an unset value as
  // unticked.
  void tick(const std::string& key) {
    const auto* tile = tester->widget<kit::ui::material::CheckboxListTile>(kit::ui::find::byKey(Key(key)));
    ASSERT_NE(tile, nullptr);
    tile->options.onChanged(!(tile->options.value == true));
    settle();
  }
  std::vector<Json> persisted;
  std::optional<kit::Future<std::optional<Json>>> result;
};

TEST(OrganizationPriceEditor, AVariantWithoutPresetOrPlanShowsOnlyThePickersUntilBothAreChosen) {
  EditorWorld world;
  world.open(options("preset_variant"));
  EXPECT_TRUE(world.has("org-price-choose-preset"));
  EXPECT_FALSE(world.has("org-price-free"));
  EXPECT_FALSE(world.has("org-price-publish"));
  // With nothing chosen the draft cannot be saved, and after the preset alone the chooser is still
  // there; it goes once the plan is picked too.
  EXPECT_FALSE(world.enabled("editor-save"));
  world.pick("Select the preset version first:", std::string("pv-1"));
  EXPECT_TRUE(world.has("org-price-choose-preset"));
  world.pick("Commercial variant of this set:", std::string("plan-1"));
  EXPECT_FALSE(world.has("org-price-choose-preset"));
  EXPECT_TRUE(world.shows("Plan price"));
  EXPECT_TRUE(world.shows("Service Pro"));
  // The preset's base price is pinned at the revision it was read at; the text carries its own colon.
  EXPECT_TRUE(world.shows("Pinned base price: 1"));
  EXPECT_TRUE(world.has("focused-plan-price-advanced"));
  EXPECT_TRUE(world.enabled("editor-save"));
  // The preset's modules became the price's.
  EXPECT_TRUE(world.has("org-price-module-chip-customers"));
  EXPECT_TRUE(world.has("org-price-module-chip-devices"));
}

TEST(OrganizationPriceEditor, AModulePriceKeepsOneModuleAndABundleEvery) {
  {
    // A world of its own in an inner scope, so the module editor is gone before the bundle editor
    // is opened.
    EditorWorld world;
    world.open(options("module"));
    EXPECT_TRUE(world.shows("Organization offers and prices"));
    world.tick("org-price-module-fleet");
    EXPECT_TRUE(world.shows("Additional module price"));
    EXPECT_TRUE(world.has("org-price-module-chip-fleet"));
    EXPECT_FALSE(world.has("org-price-module-quotes"));
  }
  EditorWorld world;
  world.open(options("bundle"));
  // The switch to private comes first because a public bundle does not list "quotes", and ticking
  // a tile that is not there would fail.
  world.pick("Visibility:public", std::string("private"));
  world.tick("org-price-module-fleet");
  world.tick("org-price-module-quotes");
  EXPECT_TRUE(world.ticked("org-price-module-fleet"));
  EXPECT_TRUE(world.ticked("org-price-module-quotes"));
  EXPECT_TRUE(world.shows("Organization offers and prices"));
}

TEST(OrganizationPriceEditor, PublicHidesPrivateModulesUnlessChosenAndClearsTheTarget) {
  EditorWorld world;
  world.open(options("bundle"));
  EXPECT_FALSE(
      world.has("org-price-module-quotes"));  // public: a module for selected organizations is hidden
  // The picker's name ends with its present value, so the same control is "Visibility:public" here
  // and "Visibility:private" once it has been changed.
  world.pick("Visibility:public", std::string("private"));
  world.pick("Target organization:", std::string("org-1"));
  world.tick("org-price-module-quotes");
  world.pick("Visibility:private", std::string("public"));
  EXPECT_TRUE(world.has("org-price-module-quotes"));  // chosen: it stays, with the warning
  EXPECT_TRUE(world.has("org-price-public-modules"));
  EXPECT_FALSE(world.has("org-price-target"));
  // This second tick takes "quotes" out of the bundle. Being chosen was all that kept it on the
  // public list, so the tile and the warning go together, while the public "fleet" stays.
  world.tick("org-price-module-quotes");
  EXPECT_FALSE(world.has("org-price-module-quotes"));
  EXPECT_TRUE(world.has("org-price-module-fleet"));
  EXPECT_FALSE(world.has("org-price-public-modules"));
  // Back to private: the target was cleared.
  world.pick("Visibility:public", std::string("private"));
  // The name without a value after the colon stands for an empty choice; a kept target would have
  // put "org-1" there.
  EXPECT_TRUE(world.has("Target organization:"));
}

TEST(OrganizationPriceEditor, AnArchivedRegisterViewMakesTheTargetInert) {
  EditorWorld world;
  world.open(options("bundle"));
  world.pick("Visibility:public", std::string("private"));
  EXPECT_TRUE(world.has("org-price-target"));
  // The register view is switched behind the open editor, through the same provider the editor's
  // target depends on, so the test shows that the dialog follows a change made elsewhere.
  kit::spawn(world.container.read(platform_admin::serviceCompanyControllerProvider.notifier())
                 ->setShowingArchived(true));
  world.settle();
  EXPECT_TRUE(world.has("org-price-target-inert"));
  EXPECT_TRUE(world.showsPart("Selecting a recipient requires the current organization register."));
  EXPECT_FALSE(world.enabled("Target organization:"));
  // Loading the register from inside the editor brings the normal target picker back without
  // reopening the dialog.
  ASSERT_TRUE(world.tap("org-price-load-register"));
  EXPECT_TRUE(world.has("org-price-target"));
}

TEST(OrganizationPriceEditor, TheLiveChipIsShortBelow480Pixels) {
  // The limit is exclusive: 460 gets the short text with the full one as tooltip, while exactly
  // 480 still gets the full text.
  const PriceEnvironmentLabel narrow =
      priceEnvironmentLabel(460, "live", "Live sales (separate activation)", "Live sales");
  EXPECT_EQ(narrow.text, "Live sales");
  EXPECT_EQ(narrow.tooltip, "Live sales (separate activation)");
  EXPECT_EQ(priceEnvironmentLabel(480, "live", "Live sales (separate activation)", "Live sales").text,
            "Live sales (separate activation)");
  // Width alone does not bring the tooltip: in the "test" environment there is none even at 300.
  EXPECT_FALSE(priceEnvironmentLabel(300, "test", "Stripe sandbox", "Live sales").tooltip);
}

TEST(OrganizationPriceEditor, AFocusedPlanPriceChargedOnlyForNewPeriodsIsRefusedAndOpensTheAdvancedTerms) {
  EditorWorld world;
  // No kind is passed, because the family set below already holds a "preset_variant" version.
  OrganizationPriceEditorOptions o = options(std::nullopt);
  Json version =
      testing::offerVersion("v-1", "preset_variant", {"customers", "devices"}, 24900, "Service Pro",
                            Json::object({{"presetVersionId", "pv-1"}, {"basePlanId", "plan-1"}}));
  // The builders copy the version and its definition and replace single fields, so the rest of the
  // helper's definition stays as it was. The charge policy set here is the one field meant to
  // cause the refusal.
  version = kit::JsonObjectBuilder(version)
                .set("definition", kit::JsonObjectBuilder(version["definition"])
                                       .set("baseChargePolicy", "new_period_only")
                                       .set("providerModes", Json::array({"test"}))
                                       .build())
                .build();
  o.inputs.family = testing::priceFamily({.listed = true, .published = "v-1", .versions = {version}});
  world.open(std::move(o));
  EXPECT_TRUE(world.shows("Plan price"));
  // Looks the tile up again on every call, because a rebuild may replace the widget; a tile that
  // is absent or has no controller counts as closed.
  const auto advancedOpen = [&world] {
    const auto* tile = world.tester->widget<kit::ui::material::ExpansionTile>(
        kit::ui::find::byKey(Key("focused-plan-price-advanced")));
    return tile != nullptr && tile->options.controller && tile->options.controller->isExpanded();
  };
  EXPECT_TRUE(world.has("focused-plan-price-advanced"));
  EXPECT_FALSE(advancedOpen());
  ASSERT_TRUE(world.tap("editor-save"));
  // Nothing was sent, and the terms are now open, so the user can see the field the message is
  // about.
  EXPECT_TRUE(world.persisted.empty());
  EXPECT_TRUE(world.showsPart("The whole set price is the base."));
  EXPECT_TRUE(advancedOpen());
}

// The existing-terms line reads the period count the draft holds, so a monthly family shows the period
// choice alone and a longer period shows its count, from the first frame on (the count's input is
// created later in that frame, under the advanced terms).
TEST(OrganizationPriceEditor, TheExistingTermsNoteShowsOnlyForAPeriodOtherThanOneMonth) {
  const struct {
    int count;
    bool note;
  } cases[] = {{1, false}, {3, true}};
  // Count 1 must show neither the note nor the billing line; count 3 must show both, the latter as
  // "3 × Month".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    EditorWorld world;
    OrganizationPriceEditorOptions o = options(std::nullopt);
    Json version =
        testing::offerVersion("v-1", "preset_variant", {"customers", "devices"}, 24900, "Service Pro",
                              Json::object({{"presetVersionId", "pv-1"}, {"basePlanId", "plan-1"}}));
    version = kit::JsonObjectBuilder(version)
                  .set("definition", kit::JsonObjectBuilder(version["definition"])
                                         .set("period", Json::object({{"unit", "month"}, {"count", c.count}}))
                                         .build())
                  .build();
    o.inputs.family = testing::priceFamily({.listed = true, .published = "v-1", .versions = {version}});
    // Only one frame is pumped: settling would let later rebuilds hide a first frame that was
    // drawn without the count.
    world.open(std::move(o), true);
    EXPECT_TRUE(world.shows("Plan price"));
    EXPECT_EQ(world.tester->exists(kit::ui::find::textContaining("Changing the amount preserves")), c.note);
    EXPECT_EQ(world.shows("Billing model: Recurring · 3 × Month"), c.note);
    // A dash in front of the multiplication sign would mean that the line was drawn before the
    // count was known.
    EXPECT_FALSE(world.tester->exists(kit::ui::find::textContaining("— ×")));
  }
}

TEST(OrganizationPriceEditor, FreeHidesThePriceControls) {
  EditorWorld world;
  world.open(options("module"));
  world.tick("org-price-module-fleet");
  EXPECT_TRUE(world.has("price-input-amount"));
  EXPECT_TRUE(world.has("org-price-mode-test"));
  // The price field and the test mode switch were on screen just before, so their absence
  // afterwards is due to Free. Publishing stays possible for a free price.
  ASSERT_TRUE(world.tapText("Free"));
  EXPECT_FALSE(world.has("price-input-amount"));
  EXPECT_FALSE(world.has("org-price-mode-test"));
  EXPECT_TRUE(world.has("org-price-free-help"));
  EXPECT_TRUE(world.has("org-price-publish"));
}

// A new add-on price for one module (named after it), priced 49 PLN, its advanced terms open.
void openNamedAddon(EditorWorld& world) {
  world.open(options("module"));
  world.tick("org-price-module-fleet");
  world.enterPrice("49");
  // The annual block sits under the advanced terms, after the general fields.
  ASSERT_TRUE(world.tapText("Advanced price terms"));
}

// Base and annual amounts share one key, so the number of matches tells whether an annual entry is
// open: one without it, two with it.
std::vector<kit::ui::Element*> amountInputs(EditorWorld& world) {
  return world.tester->findAll(kit::ui::find::byKey(Key("price-input-amount")));
}

// A paid add-on on the plan's period offers one custom annual price per PLN entry: switched on it adds an
// empty entry (zero refused); switched off, nothing annual is sent.
TEST(OrganizationPriceEditor, AnAddonOnThePlanPeriodCarriesAnOptionalAnnualPrice) {
  EditorWorld world;
  openNamedAddon(world);
  ASSERT_TRUE(world.has("org-price-annual-PLN"));
  EXPECT_TRUE(world.shows("Custom annual price · PLN"));
  ASSERT_TRUE(world.tap("org-price-annual-PLN"));
  ASSERT_EQ(amountInputs(world).size(), 2u);
  EXPECT_TRUE(world.shows("Annual amount"));
  // The value goes to the annual entry, not the base price of 49: the later 490 comes back as
  // 49000 minor units under the annual prices. Zero is refused and nothing is sent.
  world.enterPrice("0");
  ASSERT_TRUE(world.tap("editor-save"));
  EXPECT_TRUE(world.persisted.empty());

  world.enterPrice("490");
  ASSERT_TRUE(world.tap("editor-save"));
  // On failure the editor's own error text is printed, which names the refusal.
  ASSERT_EQ(world.persisted.size(), 1u) << world.tester->textOf(kit::ui::find::byKey(Key("editor-error")));
  const Json annual = world.persisted[0]["definition_input"]["annualPrices"];
  ASSERT_EQ(annual.size(), 1u) << kit::json::compact(world.persisted[0]);
  EXPECT_EQ(annual[0]["currency"].asString(), "PLN");
  EXPECT_EQ(annual[0]["priceInput"]["enteredMinor"].asInt(), 49000);
}

TEST(OrganizationPriceEditor, SwitchingTheAnnualPriceOffSendsNoAnnualPrices) {
  EditorWorld world;
  openNamedAddon(world);
  // Two taps on the same switch: the first adds the annual entry, the second takes it away again.
  ASSERT_TRUE(world.tap("org-price-annual-PLN"));
  ASSERT_TRUE(world.tap("org-price-annual-PLN"));
  EXPECT_EQ(amountInputs(world).size(), 1u);
  ASSERT_TRUE(world.tap("editor-save"));
  ASSERT_EQ(world.persisted.size(), 1u);
  // The field has to be left out altogether; an empty list would fail this check.
  EXPECT_FALSE(world.persisted[0]["definition_input"].contains("annualPrices"))
      << kit::json::compact(world.persisted[0]);
}

// --- the opener ---

TEST(OrganizationPriceOpener, ANewPriceForAModuleThatIsNoWorkingOfferIsRefusedAnExistingFamilyStillOpens) {
  {
    PricingScreenWorld world("en");
    // The section is asked for a price of "devices", which has no price family in this world, so
    // the opener would have to create one and stops at the catalogue check.
    world.show(make<PersonalCommerceConfigurationSection>(
        PricingSectionOptions{.surface = "organizationModules", .moduleKey = "devices"}));
    EXPECT_TRUE(world.shows("Catalog setup required"));
    EXPECT_FALSE(world.has("pricing-editor"));
  }
  PricingScreenWorld world("en");
  *world.priceReply = testing::administrationWith(
      {testing::priceFamily(
          {.listed = true,
           .published = "v-1",
           .versions = {testing::offerVersion("v-1", "module", {"devices"}, 4900, "Devices")}})},
      Json::object({{"currencySettings", Json::object({{"revision", 1}})}}));
  world.show(make<PersonalCommerceConfigurationSection>(
      PricingSectionOptions{.surface = "organizationModules", .moduleKey = "devices"}));
  EXPECT_TRUE(world.has("pricing-editor"));
  EXPECT_TRUE(world.shows("Additional module price"));
}

}  // namespace
}  // namespace talvaris::platform_pricing
