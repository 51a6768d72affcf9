// The commercial configuration on screen: a new plan saved in the pricing mode opens its price once the
// editor closes (an edited one does not), a plan editor without a preset version sends nothing, the
// programme switch sends "draft" after the second factor and a refused factor sends nothing, the beta's
// places and a price in the locale's format, a new preset list object reloads while a new callback does
// not, the wrapped module catalogue reloading on new organizations only, and the preset plans' buttons all
// disabled while a write runs.
#include "src/modules/platform_offer/ui/commercial_configuration_section.h"

#include <gtest/gtest.h>

#include "kit/intl/number_format.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/toggles.h"
#include "src/modules/platform_offer/testing/offer_screen_world.h"
#include "src/modules/platform_offer/ui/commercial_editors.h"
#include "src/testing/screen_state_matrix.h"

namespace talvaris::platform_offer {
namespace {

using kit::Json;
using kit::ui::make;
using module_presets::PresetCatalogLifecycle;
using testing::OfferScreenWorld;
using testing::presetEntry;

// The status argument also decides `ever_published`: "published" gives true, while "draft" gives
// false and makes a plan that was never offered. It is wrapped in `std::string` before the
// comparison, as two `const char*` would compare by address. Revision 2 is the number the edit
// test later expects in the command.
Json planRow(const char* id, const char* version, const char* status = "published") {
  return Json{{"id", id},
              {"revision", 2},
              {"code", id},
              {"name", std::string("Plan ") + id},
              {"publication_status", status},
              {"ever_published", std::string(status) == "published"},
              {"preset_version_id", version},
              {"included_organization_users", 3},
              {"max_active_organization_users", 10},
              {"base_price", 249.99},
              {"display_order", 1}};
}

// Builds a new list object on each call, and the section reloads on a new object, so a test that
// shows the section twice must keep one result and pass it again. The tests reach its one entry as
// preset p-1 with version v-1.
std::shared_ptr<const std::vector<module_presets::DurablePresetCatalogEntry>> publishedEntries() {
  return std::make_shared<const std::vector<module_presets::DurablePresetCatalogEntry>>(
      std::vector{presetEntry({.lifecycle = PresetCatalogLifecycle::published, .published = true})});
}

// Fills the plan table in the constructor because the section reads it as soon as it is shown. A
// test that needs other rows sets the table again before `showPlans`.
struct PlansScreen : OfferScreenWorld {
  PlansScreen() : OfferScreenWorld("pl") {
    backend->setTable("subscription_base_plans", Json::array({planRow("plan-1", "v-1")}));
  }
  // Shows the pricing mode with the given presets, so none are read, and leaves the preset opened.
  // Call it once per test: the tap at its end acts on whatever is on screen.
  void showPlans(std::shared_ptr<const std::vector<module_presets::DurablePresetCatalogEntry>> entries) {
    show(make<CommercialConfigurationSection>(CommercialConfigurationOptions{
        .showCommercial = true,
        .showPlans = true,
        .onPlanPrice = [this](std::string version,
                              std::string plan) { prices.push_back(version + "/" + plan); },
        .presetEntries = std::move(entries)}));
    // The add and edit buttons of a plan sit under its preset, so the preset is tapped before a
    // test looks for them.
    tap("commercial-preset-p-1");
  }
  // Holds one "version/plan" string per `onPlanPrice` call in call order, so its size also tells
  // how often a price was opened.
  std::vector<std::string> prices;
};

// Runs both saves in one world, so the lists of second factors, commands and prices keep growing:
// the new plan is entry 0 in each, and the edit is entry 1 of the first two and must add nothing
// to the third.
TEST(CommercialConfiguration, ANewPlanOpensItsPriceAfterTheEditorClosesAnEditedOneDoesNot) {
  PlansScreen world;
  world.showPlans(publishedEntries());
  ASSERT_TRUE(world.tap("add-plan-to-v-1"));
  // The save button carries this longer label only when the editor was opened with
  // `continueToPrice`; the edit below gets the plain "Zapisz".
  EXPECT_TRUE(world.shows("Zapisz warunki i przejdź do ceny"));
  ASSERT_TRUE(world.type("plan-name", "Start"));
  ASSERT_TRUE(world.type("plan-included-users", "2"));
  ASSERT_TRUE(world.tap("plan-save"));
  ASSERT_EQ(world.stepUps.size(), 1u);
  // Until the factor is completed the save stays pending and the dialog stays locked. `settle`
  // then runs everything that waits on it: the command, the reload and the closing of the editor.
  world.stepUps[0].complete(true);
  world.settle();
  ASSERT_EQ(world.commands.size(), 1u);
  EXPECT_EQ(world.commands[0]["command_input"], Json("plan.save"));
  // The command goes out for "new", yet the price callback below receives "plan-new", so the host
  // is handed the saved plan's id and not the placeholder.
  EXPECT_EQ(world.commands[0]["target_input"], Json("new"));
  EXPECT_EQ(world.commands[0]["parameters_input"]["preset_version_id_input"], Json("v-1"));
  EXPECT_FALSE(world.has("plan-save"));
  EXPECT_EQ(world.prices, (std::vector<std::string>{"v-1/plan-new"}));
  EXPECT_TRUE(world.shows("Konfiguracja została zapisana."));

  ASSERT_TRUE(world.tap("edit-plan-plan-1"));
  EXPECT_TRUE(world.shows("Zapisz"));
  ASSERT_TRUE(world.tap("plan-save"));
  // Index 1, as the first factor of this world was used up by the new plan.
  world.stepUps[1].complete(true);
  world.settle();
  ASSERT_EQ(world.commands.size(), 2u);
  EXPECT_EQ(world.commands[1]["target_input"], Json("plan-1"));
  // The revision comes from the row that `planRow` built, so the write is tied to the state of the
  // plan that the operator saw.
  EXPECT_EQ(world.commands[1]["expected_revision_input"], Json(2));
  EXPECT_EQ(world.prices.size(), 1u) << "an edited plan opens no price";
}

// Covers the two ways a save ends without success, one after the other in the same open dialog.
// The second attempt is possible only because the first one released the `saving` lock.
TEST(CommercialConfiguration, ARefusedFactorOrCommandKeepsTheEditorOpenWithTheInput) {
  PlansScreen world;
  world.showPlans(publishedEntries());
  ASSERT_TRUE(world.tap("edit-plan-plan-1"));
  ASSERT_TRUE(world.type("plan-name", "Pro 2"));
  ASSERT_TRUE(world.tap("plan-save"));
  // A refused factor ends the save with false: no command is sent, and `submitWith` unlocks the
  // dialog instead of closing it.
  world.stepUps[0].complete(false);
  world.settle();
  EXPECT_TRUE(world.commands.empty());
  EXPECT_TRUE(world.has("plan-save"));
  // Set only after the first attempt, so the empty command list above is the work of the factor
  // alone.
  world.commandRefusal = "40001";
  ASSERT_TRUE(world.tap("plan-save"));
  world.stepUps[1].complete(true);
  world.settle();
  // The refused command is counted too: it was sent and then turned down, unlike the attempt
  // stopped at the factor.
  EXPECT_EQ(world.commands.size(), 1u);
  EXPECT_TRUE(world.shows("Nie udało się zapisać konfiguracji. Sprawdź dane i spróbuj ponownie."));
  EXPECT_TRUE(world.has("plan-save"));
  // The typed name survives both failures because it lives in the text controller of the dialog's
  // state, which a rebuild does not replace.
  EXPECT_TRUE(world.shows("Pro 2"));
}

// Describes the dialog as a table of states: each one has steps that lead into it, the controls it
// must show, and optionally an action that leads on to another state. Editing an existing plan and
// writing a new one share a single expectation.
TEST(PlanEditor, ThePresetVersionAndSaveAreOfferedWhileEditingAndHeldWhileSaving) {
  using State = talvaris::testing::ScreenState<PlansScreen>;
  const talvaris::testing::ScreenShows editing{.enabled = {"plan-preset-version", "plan-name", "plan-save"}};
  // Two controls stand for the whole dialog here; `build` switches the other inputs off through
  // the same `editable` flag.
  const talvaris::testing::ScreenShows saving{.disabled = {"plan-preset-version", "plan-save"}};
  // Returns the step instead of running it, since the matrix calls it later with its own screen.
  // `button` is captured by value for that reason. A failed ASSERT leaves only the lambda it
  // stands in, not the test.
  auto open = [](const char* button) {
    return [button](PlansScreen& w) {
      w.showPlans(publishedEntries());
      ASSERT_TRUE(w.tap(button));
    };
  };
  auto save = [](PlansScreen& w) { ASSERT_TRUE(w.tap("plan-save")); };
  const std::vector<State> states{
      {.state = "a plan being edited", .enter = open("edit-plan-plan-1"), .shows = editing},
      {.state = "a new plan being written", .enter = open("add-plan-to-v-1"), .shows = editing},
      {.state = "saving, the second factor asked",
       .enter =
           [open, save](PlansScreen& w) {
             // The factor asked for by `save` is left unanswered, and that alone holds the dialog
             // in its saving state while the controls are checked.
             open("edit-plan-plan-1")(w);
             save(w);
           },
       .shows = saving,
       .then = {{.action = "the factor refused",
                 .act =
                     [](PlansScreen& w) {
                       // Answering false takes the dialog back to `editing`, which proves that the
                       // lock is lifted and not merely that the dialog is still there.
                       w.stepUps[0].complete(false);
                       w.settle();
                     },
                 .shows = editing,
                 .check = [](PlansScreen& w) { EXPECT_TRUE(w.commands.empty()); }}}},
  };
  talvaris::testing::runScreenStateMatrix<PlansScreen>("PlanEditorDialog", states);
}

TEST(CommercialConfiguration, APlanOnNoOfferableVersionIsOnlyInTheHistory) {
  PlansScreen world;
  // No preset entry has the version v-gone, so the plan has nothing to hang under. The draft
  // status also makes `ever_published` false, which fits the delete button expected in the
  // history.
  world.backend->setTable("subscription_base_plans", Json::array({planRow("plan-9", "v-gone", "draft")}));
  world.showPlans(publishedEntries());
  ASSERT_TRUE(world.tap("commercial-unattached-plans"));
  EXPECT_TRUE(world.has("historical-commercial-plan-plan-9"));
  EXPECT_TRUE(world.has("delete-unused-plan-plan-9"));
  EXPECT_FALSE(world.has("edit-plan-plan-9")) << "the history offers nothing but deletion";
  // The default plan-1 is replaced by plan-9, so v-1 is left with no plan and shows its empty
  // note.
  EXPECT_TRUE(world.has("preset-plans-empty-v-1"));
}

// Opens the dialog directly, without the section, because only then can it start with neither a
// plan nor an initial preset version.
TEST(PlanEditor, ANewPlanWithoutAPresetVersionSendsNothing) {
  OfferScreenWorld world("pl");
  int saves = 0;
  // An empty widget is enough: it only supplies the element from which the dialog is opened.
  world.show(kit::ui::keyed<kit::ui::SizedBox>(kit::ui::Key("plan-test-home"), 0, 0));
  kit::ui::Element* home = world.tester->element(kit::ui::find::byKey(kit::ui::Key("plan-test-home")));
  // The dialog's future ends when the dialog closes, which this test expects not to happen, so it
  // is spawned and not waited for.
  kit::spawn(kit::ui::material::showDialog<bool>(
      *home, make<PlanEditorDialog>(PlanEditorOptions{.presets = *publishedEntries(), .save = [&saves](Json) {
                                                        ++saves;
                                                        return kit::Future<bool>::ready(true);
                                                      }})));
  world.settle();
  EXPECT_TRUE(world.has("plan-without-version"));
  // The name has to be filled in, or the form's own validation would stop the save before the
  // check of the preset version is reached.
  ASSERT_TRUE(world.type("plan-name", "Start"));
  ASSERT_TRUE(world.tap("plan-save"));
  EXPECT_TRUE(world.shows("Wybierz wersję presetu modułów."));
  // The refusal comes before `save` is called, so the counter stays at 0 and the dialog stays open
  // with its save button.
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(world.has("plan-save"));
}

// Shows the section three times in the same place and counts the reads of the plans: 1 after the
// first, still 1 with another callback, 2 with another list.
TEST(CommercialConfiguration, ANewPresetListReloadsACallbackDoesNot) {
  PlansScreen world;
  auto entries = publishedEntries();
  // The tag is captured only to make the callback differ from one call to the next while the list
  // may stay the same.
  const auto section = [&](std::shared_ptr<const std::vector<module_presets::DurablePresetCatalogEntry>> list,
                           int tag) {
    return make<CommercialConfigurationSection>(
        CommercialConfigurationOptions{.showCommercial = true,
                                       .showPlans = true,
                                       .onPlanPrice = [tag](std::string, std::string) { (void)tag; },
                                       .presetEntries = std::move(list)});
  };
  world.show(section(entries, 1));
  const auto reads = [&] { return world.backend->callsTo("GET", "/rest/v1/subscription_base_plans").size(); };
  EXPECT_EQ(reads(), 1u);
  world.show(section(entries, 2));
  EXPECT_EQ(reads(), 1u) << "another callback reloads nothing";
  // Copies the entries into a second list: equal content at another address, which is what counts
  // as new.
  world.show(
      section(std::make_shared<const std::vector<module_presets::DurablePresetCatalogEntry>>(*entries), 3));
  EXPECT_EQ(reads(), 2u) << "the same entries in a new list reload";
  EXPECT_EQ(world.presets->writes.size(), 0u);
}

// The modules category wraps the catalogue management: the register answering with new organizations
// reads the catalogue again (they are its distribution targets), the same organizations read nothing.
TEST(CommercialConfiguration, TheWrappedModuleCatalogueReloadsOnNewOrganizationsOnly) {
  OfferScreenWorld world("pl");
  world.setCompanies({platform_admin::testing::companyRow("sc-1", "active", "2026-01-02T00:00:00Z")});
  world.show(make<CommercialConfigurationSection>(CommercialConfigurationOptions{.showModuleCatalog = true}));
  const auto reads = [&] { return world.backend->callsTo("GET", "/rest/v1/platform_module_catalog").size(); };
  ASSERT_TRUE(world.has("offer-module-catalog"));
  // The first count is a baseline; the checks below look at the difference from it, so they hold
  // however many reads the first showing takes.
  const std::size_t first = reads();
  ASSERT_GE(first, 1u);

  // The register is read again and answers with the same sc-1 row, so the fresh answer alone must
  // not cause a reload.
  kit::spawn(world.controller()->loadCompanies());
  world.settle();
  EXPECT_EQ(reads(), first) << "the same organizations read again";

  world.setCompanies({platform_admin::testing::companyRow("sc-1", "active", "2026-01-02T00:00:00Z"),
                      platform_admin::testing::companyRow("sc-2", "active", "2026-01-03T00:00:00Z")});
  kit::spawn(world.controller()->loadCompanies());
  world.settle();
  // Exactly one more read: sc-2 joins sc-1, and the change is answered once.
  EXPECT_EQ(reads(), first + 1) << "a new organization";
}

TEST(CommercialConfiguration, ProgrammesCountTheirPlacesAndSwitchOffToDraft) {
  OfferScreenWorld world("pl");
  world.backend->setTable("commercial_access_programs", Json::array({Json{{"id", "prog-e"},
                                                                          {"commerce_revision", 4},
                                                                          {"program_key", "early_access"},
                                                                          {"name", "Early Access"},
                                                                          {"status", "active"},
                                                                          {"max_approved_organizations", 5},
                                                                          {"duration_months", 12},
                                                                          {"final_price", 1234.5},
                                                                          {"currency", "PLN"}},
                                                                     Json{{"id", "prog-b"},
                                                                          {"commerce_revision", 1},
                                                                          {"program_key", "beta"},
                                                                          {"name", "Beta"},
                                                                          {"status", "paused"},
                                                                          {"max_approved_organizations", 10},
                                                                          {"beta_full_access", true}}}));
  // The plans are not asked for, and the empty call list below shows that their table is then not
  // read at all.
  world.show(make<CommercialConfigurationSection>(
      CommercialConfigurationOptions{.showCommercial = true, .showPrograms = true}));
  EXPECT_FALSE(world.backend->callsTo("GET", "/rest/v1/subscription_base_plans").size());
  const std::string price = kit::intl::formatDecimalAllDigits(kit::Decimal::parse("1234.5"), "pl") + " PLN";
  // Free places are the maximum less the taken ones: 5 - 3 = 2 here and 10 - 6 = 4 for the beta.
  // The expected price is made with the locale's formatter, so no separator is written into the
  // test.
  EXPECT_TRUE(world.showsPart("Aktywna • zajęte 3/5 • wolne 2 • 12 mies. • wybrane moduły • " + price));
  // The row has no duration and no price, which gives the two "individual" texts, and the paused
  // status appears as its raw word.
  EXPECT_TRUE(world.showsPart(
      "paused • zajęte 6/10 • wolne 4 • okres indywidualny • pełny dostęp • cena indywidualna"));
  const auto* toggle = world.tester->widget<kit::ui::material::Switch>(
      kit::ui::find::byKey(kit::ui::Key("program-switch-prog-e")));
  ASSERT_NE(toggle, nullptr);
  // Calls the switch's handler directly with the new value; false means off, which is sent as the
  // status "draft" below.
  toggle->options.onChanged(false);
  world.settle();
  ASSERT_EQ(world.stepUps.size(), 1u);
  world.stepUps[0].complete(true);
  world.settle();
  ASSERT_EQ(world.commands.size(), 1u);
  EXPECT_EQ(world.commands[0]["command_input"], Json("program.save"));
  EXPECT_EQ(world.commands[0]["parameters_input"]["status"], Json("draft"));
  EXPECT_EQ(world.commands[0]["expected_revision_input"], Json(4));
  // The button is enabled again once the write and its reload are over.
  EXPECT_TRUE(world.enabled("edit-program-prog-e"));
}

// The row says 6 months and names no price or currency, yet the command must carry 36, 0 and PLN:
// the terms of the beta do not come from its row.
TEST(CommercialConfiguration, TheBetaEditorSendsItsFixedTerms) {
  OfferScreenWorld world("pl");
  world.backend->setTable("commercial_access_programs", Json::array({Json{{"id", "prog-b"},
                                                                          {"commerce_revision", 1},
                                                                          {"program_key", "beta"},
                                                                          {"name", "Beta"},
                                                                          {"status", "active"},
                                                                          {"max_approved_organizations", 10},
                                                                          {"duration_months", 6}}}));
  world.show(make<CommercialConfigurationSection>(
      CommercialConfigurationOptions{.showCommercial = true, .showPrograms = true}));
  ASSERT_TRUE(world.tap("edit-program-prog-b"));
  EXPECT_FALSE(world.enabled("program-price"));
  ASSERT_TRUE(world.type("program-description", "  Dla pierwszych  "));
  ASSERT_TRUE(world.tap("program-save"));
  // While it saves, the back action (system back, Escape) leaves the dialog open.
  kit::ui::Element* inside = world.tester->element(kit::ui::find::byKey(kit::ui::Key("program-save")));
  ASSERT_NE(inside, nullptr);
  // `maybePop` asks the `PopScope` first, which refuses while `saving` is true; the factor is
  // still unanswered, so that is the case here.
  kit::ui::material::Navigator::of(*inside).maybePop();
  world.settle();
  ASSERT_TRUE(world.has("program-save"));
  world.stepUps[0].complete(true);
  world.settle();
  ASSERT_EQ(world.commands.size(), 1u);
  const Json& p = world.commands[0]["parameters_input"];
  EXPECT_EQ(p["final_price"], Json(0));
  EXPECT_EQ(p["currency"], Json("PLN"));
  EXPECT_EQ(p["duration_months"], Json(36));
  EXPECT_EQ(p["public_description"], Json("Dla pierwszych"));
  // The successful save closes the dialog through `pop`, which the `PopScope` does not hold back.
  EXPECT_FALSE(world.has("program-save"));
}

TEST(PresetCommercialPlans, EveryButtonIsShownButDisabledWhileAWriteRuns) {
  OfferScreenWorld world("en");
  // A draft is used so that the delete button for unused plans is among those on offer.
  CommercialBasePlan plan = commercialBasePlanFromRow(planRow("plan-1", "v-1", "draft"), "plan");
  // All callbacks are set in both rounds, so the only thing that changes is `enabled`: each button
  // must stay on screen and follow that flag.
  for (const bool enabled : {true, false}) {
    world.show(make<PresetCommercialPlans>(
        PresetCommercialPlansOptions{.plans = {plan},
                                     .presetEntries = *publishedEntries(),
                                     .enabled = enabled,
                                     .onAddPlan = [](const PresetVersionId&) {},
                                     .onEdit = [](const CommercialBasePlan&) {},
                                     .onArchive = [](const CommercialBasePlan&) {},
                                     .onDelete = [](const CommercialBasePlan&) {},
                                     .onSetPrice = [](const CommercialBasePlan&) {}}));
    world.tap("commercial-preset-p-1");
    for (const char* key : {"add-plan-to-v-1", "set-price-for-plan-1", "edit-plan-plan-1",
                            "archive-plan-plan-1", "delete-unused-plan-plan-1"}) {
      ASSERT_TRUE(world.has(key)) << key;
      EXPECT_EQ(world.enabled(key), enabled) << key;
    }
    EXPECT_TRUE(world.shows("Add plan variant"));
    EXPECT_TRUE(world.showsPart("Accounts with access: 10"));
  }
}

}  // namespace
}  // namespace talvaris::platform_offer
