// The module catalogue management and its item dialog on screen: the retry state at the end of the time
// limit, the cards with their buttons, an archive at once, the quick counts against a search, "add to
// preset" with its messages and "Dalej", and the dialog's checks, search, origin and mapped refusal.
#include "src/modules/platform_offer/ui/module_catalog_management_section.h"

#include <gtest/gtest.h>

#include "kit/ui/material/dialogs.h"
#include "kit/ui/media_query.h"
#include "src/modules/platform_offer/testing/offer_screen_world.h"
#include "src/modules/platform_offer/texts/platform_offer_texts.h"
#include "src/modules/platform_offer/ui/platform_module_catalog_item_dialog.h"

namespace talvaris::platform_offer {
namespace {

using kit::Json;
using kit::ui::make;
using testing::OfferScreenWorld;
using testing::presetEntry;

// Builds one commercial definition row in the shape the catalogue table returns. The defaults
// describe an active, public, standard module that is not archived, so a caller passes only the
// fields in which its case differs.
Json definition(const std::string& id, const std::string& key, const std::string& name,
                std::string type = "standard", std::string lifecycle = "active", Json archivedAt = nullptr) {
  return Json{{"id", id},
              {"module_key", key},
              {"name", name},
              {"module_type", type},
              {"lifecycle_status", lifecycle},
              {"visibility", "public"},
              {"display_order", 0},
              {"archived_at", std::move(archivedAt)}};
}

// One row of the server mirror. The null retired_at marks an implementation still in force; the
// kind separates plain modules from presets.
Json mirror(const std::string& key, std::string kind = "module") {
  return Json{{"technical_key", key},
              {"item_kind", kind},
              {"technical_module_type", "standard"},
              {"contract_version", "1"},
              {"retired_at", nullptr}};
}

// The seed puts the keys in different states: customers has both a definition and a mirror row,
// serwis_kotlow has only a definition, devices only a mirror row, and service_cmms is a mirrored
// preset. The card tests below depend on exactly this split, so a changed row changes their
// expected texts.
struct CatalogScreen : OfferScreenWorld {
  explicit CatalogScreen(std::string locale = "pl") : OfferScreenWorld(std::move(locale)) {
    backend->setTable(
        "platform_module_catalog",
        Json::array({definition("d-1", "customers", "Klienci"),
                     definition("d-2", "serwis_kotlow", "Serwis kotłów", "custom", "planned")}));
    backend->setTable(
        "platform_technical_catalog_registry",
        Json::array({mirror("customers"), mirror("devices"), mirror("service_cmms", "preset")}));
  }
  // Kept apart from the constructor so that a test can inject a failure before the section makes
  // its first read.
  void open() { show(make<ModuleCatalogManagementSection>()); }
};

TEST(ModuleCatalogManagement, AReadThatNeverAnswersShowsTheRetryAtTwentySecondsNotBefore) {
  CatalogScreen world;
  // Held twice: the register's first answer changes the organizations offered, which loads again.
  world.backend->inject("GET", "/rest/v1/platform_technical_catalog_registry",
                        kit::backend::testing::InjectedFailure::timeout(), 2);
  world.open();
  // Half a second short of the limit: the loading state must still stand and the retry must not
  // have appeared.
  world.tester->pump(std::chrono::milliseconds(19'500));
  world.settle();
  EXPECT_TRUE(world.has("module-catalog-loading"));
  EXPECT_FALSE(world.has("module-catalog-retry"));
  // 19.5 s plus 1 s makes 20.5 s, just past the limit, so the two pumps enclose the twentieth
  // second.
  world.tester->pump(std::chrono::milliseconds(1'000));
  world.settle();
  EXPECT_TRUE(world.has("module-catalog-retry"));
  // The held reads are let go before the tap; the customers card then shows that the screen
  // recovers to the seeded data.
  world.backend->releasePending();
  ASSERT_TRUE(world.tap("module-catalog-retry"));
  EXPECT_TRUE(world.has("catalog-card-customers"));
}

TEST(ModuleCatalogManagement, CardsCountsAndTheSearchInPolish) {
  CatalogScreen world;
  world.open();
  // The preset is in the mirror, yet the screen as first opened gives it no card.
  EXPECT_FALSE(world.has("catalog-card-service_cmms"));
  // The seed holds four distinct keys, so this total does not come from the two tables alone. It
  // can shift when modules are registered elsewhere, without any change to the seed.
  EXPECT_EQ(world.text("catalog-quick-all"), "Wszystkie: 5");
  // devices has an implementation but no definition, so its card offers creating one and has
  // nothing to edit.
  EXPECT_EQ(world.text("catalog-compliance-devices"), "Kod istnieje, brak definicji handlowej");
  EXPECT_EQ(world.text("catalog-origin-devices"), "Źródło: Brak");
  EXPECT_TRUE(world.has("create-commercial-devices"));
  EXPECT_FALSE(world.has("edit-commercial-devices"));
  // The opposite case: a definition with no implementation behind it counts as a draft and cannot
  // be added to a preset.
  EXPECT_EQ(world.text("catalog-compliance-serwis_kotlow"), "Szkic bez implementacji");
  EXPECT_FALSE(world.has("add-to-preset-serwis_kotlow"));
  // The search matches serwis_kotlow but not service_cmms, which is spelled differently. Only the
  // visible count drops to 1; the quick count stays at 5 because it covers the whole catalogue,
  // not the search result.
  ASSERT_TRUE(world.type("module-catalog-search", "serwis"));
  EXPECT_EQ(world.text("catalog-quick-all"), "Wszystkie: 5");
  EXPECT_EQ(world.text("catalog-visible-count"), "Widoczne pozycje: 1");
  EXPECT_FALSE(world.has("catalog-card-customers"));
}

TEST(ModuleCatalogManagement, AnArchiveRunsAtOnceAndReadsTheCatalogueAgain) {
  CatalogScreen world("en");
  world.open();
  // Counted after opening, so that a higher number later can only come from reads made after the
  // archive. The test asks for more reads rather than an exact number.
  const std::size_t reads = world.backend->callsTo("GET", "/rest/v1/platform_module_catalog").size();
  // One tap is followed directly by the check for a saved write: a confirmation question in
  // between would leave saved empty and stop the test here.
  ASSERT_TRUE(world.tap("archive-commercial-customers"));
  ASSERT_EQ(world.saved.size(), 1u);
  // Passes when at least one of the two fields carries a value, and fails only when both are null.
  EXPECT_FALSE(world.saved[0]["archived_at_input"].isNull() && world.saved[0]["archived_at"].isNull());
  EXPECT_GT(world.backend->callsTo("GET", "/rest/v1/platform_module_catalog").size(), reads);
  EXPECT_TRUE(world.shows("The definition has been archived."));
  // The add button works again, so the archive has not left the section locked.
  EXPECT_TRUE(world.enabled("add-catalog-definition"));
}

TEST(ModuleCatalogManagement, AddToPresetTellsWhatIsMissingOrOpensTheDraftWithTheModuleTicked) {
  CatalogScreen world("en");
  world.open();
  ASSERT_TRUE(world.tap("add-to-preset-customers"));
  EXPECT_TRUE(world.shows("Create a preset first."));
  // A published version alone is not enough: modules can be added only to a draft, so the message
  // changes from asking for a preset to asking for a draft.
  world.presets->entries = {presetEntry({.version = "v-pub",
                                         .lifecycle = module_presets::PresetCatalogLifecycle::published,
                                         .published = true})};
  // Replacing the entries in the fake does not by itself reach the open screen; invalidating the
  // provider makes it read the new list.
  world.container.invalidate(module_presets::durablePresetCatalogProvider);
  world.tester->pump(std::chrono::seconds(10));  // the first message goes
  world.settle();
  ASSERT_TRUE(world.tap("add-to-preset-customers"));
  EXPECT_TRUE(world.shows("Create a draft preset first."));
  // The published entry stays in the list, so the step that follows has to find the draft among
  // both. The draft starts with devices only.
  world.presets->entries.push_back(
      presetEntry({.version = "v-draft", .preset = "p-2", .modules = {"devices"}}));
  world.container.invalidate(module_presets::durablePresetCatalogProvider);
  world.tester->pump(std::chrono::seconds(10));
  world.settle();
  ASSERT_TRUE(world.tap("add-to-preset-customers"));
  // No preset is picked before going on, so the single draft must already be selected.
  ASSERT_TRUE(world.tap("add-to-preset-next"));
  // The tick is read from the widget's options because it is not visible as text.
  const auto* box = world.tester->widget<kit::ui::material::CheckboxListTile>(
      kit::ui::find::byKey(kit::ui::Key("module-preset-module-customers")));
  ASSERT_NE(box, nullptr);
  // The draft does not contain customers yet; the tick comes from the card the operator started
  // from and is stored only by the save.
  EXPECT_EQ(box->options.value, std::optional<bool>(true));
  ASSERT_TRUE(world.tap("module-preset-save"));
  // Exactly one write, aimed at the draft; the published version is left alone.
  EXPECT_EQ(world.presets->writes, (std::vector<std::string>{"updateDraft:v-draft"}));
  // The saved recipe is the full set, not just the addition: devices was there before and must
  // survive next to customers.
  EXPECT_EQ(world.presets->recipes[0].moduleKeys,
            (OrderedKeySet<ModuleKey>{ModuleKey("devices"), ModuleKey("customers")}));
}

// Numbers start at 1, giving org-1 with "Firma 1" and so on. The search test relies on this
// pattern in both id and name; a count of zero gives an empty list.
std::vector<ServiceCompany> companies(int count) {
  std::vector<ServiceCompany> out;
  for (int i = 1; i <= count; ++i) {
    out.push_back(ServiceCompany{.id = OrganizationId::require("org-" + std::to_string(i)),
                                 .name = "Firma " + std::to_string(i),
                                 .status = ServiceCompanyStatus::active,
                                 .createdAt = kit::parseIso8601("2026-01-01T00:00:00Z")});
  }
  return out;
}

// Opens the item dialog alone, records what it submits and lets the test decide how the save ends.
// The save callback captures this object, so it must stay in place while the dialog is open.
struct DialogScreen : OfferScreenWorld {
  DialogScreen(PlatformModuleCatalogItemFormValue value, int organizations) : OfferScreenWorld("en") {
    // showDialog needs a mounted element to start from, so an empty box is put on screen first.
    show(kit::ui::keyed<kit::ui::SizedBox>(kit::ui::Key("dialog-test-home"), 0, 0));
    kit::ui::Element* home = tester->element(kit::ui::find::byKey(kit::ui::Key("dialog-test-home")));
    result = kit::ui::material::showDialog<bool>(
        *home,
        make<PlatformModuleCatalogItemDialog>(
            std::move(value), companies(organizations), [this](PlatformModuleCatalogItemFormValue chosen) {
              // Recorded before the outcome is decided, so a refused save also leaves its value
              // here.
              submitted.push_back(chosen);
              // Read at the moment of saving, which is why a test can set the refusal after the
              // dialog is already open.
              if (refusal.empty()) return kit::Future<void>::ready();
              // P0001 is the PostgreSQL code for an exception raised inside a database function,
              // so the text arrives as a database refusal would.
              return kit::Future<void>::failed(
                  std::make_exception_ptr(kit::backend::BackendError(400, "P0001", refusal)));
            }));
    settle();
  }
  // Completes when the dialog closes; while it is not ready, the dialog is still open.
  std::optional<kit::Future<std::optional<bool>>> result;
  std::vector<PlatformModuleCatalogItemFormValue> submitted;
  std::string refusal;
};

TEST(CatalogItemDialog, TheKeyIsCheckedAndAnExistingKeyRefused) {
  struct Row {
    const char* typed;
    const char* shown;
  };
  for (const Row& row :
       std::vector<Row>{{"Kalendarz", "Use lowercase letters, digits and the underscore _."},
                        {"a-b", "Use lowercase letters, digits and the underscore _."},
                        {"customers", "A commercial definition already exists for this key."}}) {
    SCOPED_TRACE(row.typed);
    // A new dialog for each row keeps one row's message from satisfying the next. The list passed
    // to blank holds the keys already taken.
    DialogScreen world(PlatformModuleCatalogItemFormValue::blank({"customers"}), 2);
    ASSERT_TRUE(world.type("catalog-module-key", row.typed));
    // With the name filled in, only the key can stop the save.
    ASSERT_TRUE(world.type("catalog-module-name", "Nazwa"));
    ASSERT_TRUE(world.tap("catalog-save-button"));
    EXPECT_TRUE(world.shows(row.shown));
    EXPECT_TRUE(world.submitted.empty());
  }
  DialogScreen world(PlatformModuleCatalogItemFormValue::blank({}), 2);
  // Surrounding spaces are cut off before the key is checked and submitted; digits and the
  // underscore are accepted.
  ASSERT_TRUE(world.type("catalog-module-key", "  fleet_2  "));
  ASSERT_TRUE(world.type("catalog-module-name", "Flota"));
  ASSERT_TRUE(world.tap("catalog-save-button"));
  ASSERT_EQ(world.submitted.size(), 1u);
  EXPECT_EQ(world.submitted[0].moduleKey, "fleet_2");
  EXPECT_EQ(world.result->value(), std::optional<bool>(true));
}

// The language around the dialog, switched by the test.
class LanguageSwitch final : public kit::ui::StatefulWidget {
 public:
  // The setter is a shared, empty function that the state fills in when it is mounted. The test
  // keeps the same pointer and may call it only after that.
  LanguageSwitch(std::shared_ptr<std::function<void(std::string)>> setter, kit::ui::WidgetPtr child)
      : setter(std::move(setter)), child(std::move(child)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::shared_ptr<std::function<void(std::string)>> setter;
  const kit::ui::WidgetPtr child;
};

class LanguageSwitchState final : public kit::ui::State<LanguageSwitch> {
 public:
  void initState() override {
    *widget().setter = [this](std::string language) { setState([&] { language_ = std::move(language); }); };
  }
  kit::ui::WidgetPtr build(kit::ui::BuildContext&) override {
    // The same child is passed on at each build, so only the language around the dialog changes
    // and its typed text and messages remain.
    return make<kit::ui::LocaleScope>(language_, widget().child);
  }

 private:
  std::string language_ = "en";
};

std::unique_ptr<kit::ui::StateBase> LanguageSwitch::createState() const {
  return std::make_unique<LanguageSwitchState>();
}

// After a refused save the field messages follow the language shown; before any save none appear.
TEST(CatalogItemDialog, AFailedSavesFieldMessagesAreCheckedAgainInANewLanguage) {
  for (const bool saved : {true, false}) {
    SCOPED_TRACE(saved ? "after a save" : "before any save");
    OfferScreenWorld world("en");
    world.show(kit::ui::keyed<kit::ui::SizedBox>(kit::ui::Key("dialog-test-home"), 0, 0));
    kit::ui::Element* home = world.tester->element(kit::ui::find::byKey(kit::ui::Key("dialog-test-home")));
    auto setLanguage = std::make_shared<std::function<void(std::string)>>();
    // The dialog must sit inside the switch, so it is opened here directly rather than through
    // DialogScreen. Nothing waits for its result.
    kit::spawn(kit::ui::material::showDialog<bool>(
        *home, make<LanguageSwitch>(setLanguage, make<PlatformModuleCatalogItemDialog>(
                                                     PlatformModuleCatalogItemFormValue::blank({}),
                                                     companies(2), [](PlatformModuleCatalogItemFormValue) {
                                                       return kit::Future<void>::ready();
                                                     }))));
    world.settle();
    // The capital letter makes the key invalid and the name stays empty, so a save produces both
    // field messages.
    ASSERT_TRUE(world.type("catalog-module-key", "Kalendarz"));
    if (saved) {
      ASSERT_TRUE(world.tap("catalog-save-button"));
      EXPECT_TRUE(world.shows(offerText("en", "useLowercaseLettersDigits")));
      EXPECT_TRUE(world.shows(offerText("en", "requiredField")));
    }
    (*setLanguage)("pl");
    world.settle();
    // saved is also the expected value: the Polish messages appear in the first run and must be
    // absent in the second, where changing the language alone must not start the checks.
    EXPECT_EQ(world.shows(offerText("pl", "useLowercaseLettersDigits")), saved);
    EXPECT_EQ(world.shows(offerText("pl", "requiredField")), saved);
    EXPECT_FALSE(world.shows(offerText("en", "useLowercaseLettersDigits")));
  }
}

TEST(CatalogItemDialog, BetaAndActiveNeedAReadyImplementationAndCustomNeedsAnOrigin) {
  // The last two arguments are isPreset and isTechnicallyReady; here the module is not ready.
  DialogScreen world(PlatformModuleCatalogItemFormValue::fromTechnical("devices", "Urządzenia", "standard",
                                                                       {}, false, false),
                     2);
  EXPECT_TRUE(world.has("catalog-technical-readiness"));
  const auto* lifecycle = world.tester->widget<kit::ui::material::DropdownButton<std::string>>(
      kit::ui::find::byKey(kit::ui::Key("catalog-lifecycle")));
  ASSERT_NE(lifecycle, nullptr);
  // All five are listed in order; beta and active are shown but cannot be chosen.
  std::vector<std::pair<std::string, bool>> items;
  for (const auto& item : lifecycle->options.items) items.emplace_back(item.value, item.enabled);
  EXPECT_EQ(
      items,
      (std::vector<std::pair<std::string, bool>>{
          {"planned", true}, {"internal", true}, {"beta", false}, {"active", false}, {"archived", true}}));
  // Differs from the first dialog only in the readiness flag, so the flag alone accounts for the
  // missing notice and the five selectable stages.
  DialogScreen ready(
      PlatformModuleCatalogItemFormValue::fromTechnical("devices", "Urządzenia", "standard", {}, false, true),
      2);
  EXPECT_FALSE(ready.has("catalog-technical-readiness"));
  const auto* readyLifecycle = ready.tester->widget<kit::ui::material::DropdownButton<std::string>>(
      kit::ui::find::byKey(kit::ui::Key("catalog-lifecycle")));
  ASSERT_NE(readyLifecycle, nullptr);
  for (const auto& item : readyLifecycle->options.items) EXPECT_TRUE(item.enabled) << item.value;
  EXPECT_EQ(readyLifecycle->options.items.size(), 5u);
  // Back in the first dialog: choosing custom brings up the origin field, and saving with it unset
  // stops in the form before anything is submitted.
  world.pick("catalog-module-type:standard", std::string("custom"));
  EXPECT_TRUE(world.has("origin-company:"));
  ASSERT_TRUE(world.tap("catalog-save-button"));
  EXPECT_TRUE(world.shows("Select the origin organization."));
  EXPECT_TRUE(world.submitted.empty());
}

TEST(CatalogItemDialog, AnOfferWithoutItsImplementationIsRefusedInTheUsersLanguage) {
  PlatformModuleCatalogItemFormValue value = PlatformModuleCatalogItemFormValue::fromTechnical(
      "calendar", "Kalendarz", "standard", {}, /*isPreset=*/false, /*isTechnicallyReady=*/false);
  // Set directly on the value because the dropdown does not let beta be chosen here. This reaches
  // the check made at saving, which has to hold without the disabled entries.
  value.lifecycleStatus = "beta";
  DialogScreen world(std::move(value), 2);
  ASSERT_TRUE(world.tap("catalog-save-button"));
  EXPECT_EQ(
      world.text("catalog-save-error"),
      "Beta and Active require a complete in-app implementation and an active, matching server mirror.");
  EXPECT_TRUE(world.submitted.empty());
}

TEST(CatalogItemDialog, SearchShowsFromSevenOrganizationsAndMatchesNameOrId) {
  // Six and seven are the two sides of the threshold at which the search field appears.
  for (const auto& [count, search] : std::vector<std::pair<int, bool>>{{6, false}, {7, true}}) {
    SCOPED_TRACE(count);
    DialogScreen world(PlatformModuleCatalogItemFormValue::blank({}), count);
    EXPECT_EQ(world.has("organization-search"), search);
  }
  // The leading space and the capitals are ignored, and the text may match just the start of a
  // name.
  EXPECT_EQ(catalogTargetCompanies(companies(12), " FIRMA 1").size(), 4u);  // 1, 10, 11, 12
  // "Firma 7" does not contain this text, so the single hit comes from the id.
  EXPECT_EQ(catalogTargetCompanies(companies(12), "org-7").size(), 1u);
}

TEST(CatalogItemDialog, ARefusalWithWycofanaShowsTheMappedSentenceAndKeepsTheInput) {
  DialogScreen world(PlatformModuleCatalogItemFormValue::blank({}), 2);
  // The refusal is Polish while the dialog runs in English, so showing the raw text would fail the
  // check below.
  world.refusal = "Implementacja została wycofana z rejestru";  // polish-wire: the backend's refusal
  ASSERT_TRUE(world.type("catalog-module-key", "fleet"));
  ASSERT_TRUE(world.type("catalog-module-name", "Flota"));
  ASSERT_TRUE(world.tap("catalog-save-button"));
  EXPECT_EQ(world.text("catalog-save-error"),
            "The technical implementation is retired and cannot be offered.");
  // The unfinished result shows the dialog is still open; with the name kept and the button
  // enabled, the user can correct the entry and save again.
  EXPECT_FALSE(world.result->isReady());
  EXPECT_TRUE(world.shows("Flota"));
  EXPECT_TRUE(world.enabled("catalog-save-button"));
}

}  // namespace
}  // namespace talvaris::platform_offer
