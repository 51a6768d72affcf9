// The module catalogue management without screens: the joint load and its one time limit, the fault matrix
// over its three reads, the quick counts against the search, the cards of each kind of key (chips,
// compliance line, buttons), the form values handed to the dialog and the steps of "add to preset".
#include "src/modules/platform_offer/logic/module_catalog_view.h"

#include <gtest/gtest.h>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/commerce/commercial_configuration_repository.h"
#include "src/modules/platform_admin/testing/module_set_composition.h"
#include "src/modules/platform_offer/testing/offer_fakes.h"
#include "src/platform/platform_composition.h"

namespace talvaris::platform_offer {
namespace {

using kit::Json;

// Exercises the catalogue logic against a fake backend, a hand-driven event loop and a fixed
// module composition. The row builders make backend JSON, CatalogueWorld seeds tables and an RPC
// with it, and loaded() runs the real load so that the view tests work on a genuinely projected
// snapshot. Each seeded key stands for a different mix of code, definition and registry entry, so
// changing one row can shift the expected cards, counts and key sets together. The load tests
// drive time and faults themselves, and the preset test needs no backend.
Json definitionRow(const std::string& id, const std::string& key, Json name, std::string type = "standard",
                   std::string lifecycle = "active", Json archivedAt = nullptr, Json visibility = "public") {
  return Json{{"id", id},
              {"module_key", key},
              {"name", std::move(name)},
              {"module_type", type},
              {"lifecycle_status", lifecycle},
              {"visibility", std::move(visibility)},
              {"display_order", 0},
              {"archived_at", std::move(archivedAt)}};
}

// A null retired_at means the entry is still in use. The technical type is "standard" for every
// row, presets included.
Json mirrorRow(const std::string& key, std::string kind = "module", Json retired = nullptr) {
  return Json{{"technical_key", key},
              {"item_kind", kind},
              {"technical_module_type", "standard"},
              {"contract_version", "1"},
              {"registered_at", "2026-01-01T00:00:00Z"},
              {"retired_at", std::move(retired)}};
}

// The composition: customers, devices, maintenance, rentals and the preset service_cmms.
struct CatalogueWorld : talvaris::testing::StoreTestWorld {
  // The default member initialisers, repository and composition among them, have run before this
  // body. Seeding afterwards is fine because nothing is read until load() is called.
  CatalogueWorld() {
    // Four definitions, four situations: customers is plain and active, serwis_kotlow has no code
    // behind it, rentals is archived with an empty name, and maintenance has code but an internal
    // lifecycle. The module devices is left out on purpose of the table, to give code without a
    // definition.
    fake->setTable(
        "platform_module_catalog",
        Json::array({definitionRow("d-1", "customers", "Klienci Pro"),
                     definitionRow("d-2", "serwis_kotlow", "Serwis kotłów", "custom", "planned"),
                     definitionRow("d-3", "rentals", "", "standard", "active", "2026-01-05T00:00:00Z"),
                     definitionRow("d-4", "maintenance", "Przeglądy", "standard", "internal")}));
    // devices has no row here either, which makes its mirror entry missing. legacy_fleet and
    // old_kiosk exist in this registry alone, the second one retired.
    fake->setTable("platform_technical_catalog_registry",
                   Json::array({mirrorRow("customers"), mirrorRow("maintenance"), mirrorRow("rentals"),
                                mirrorRow("service_cmms", "preset"), mirrorRow("legacy_fleet", "module"),
                                mirrorRow("old_kiosk", "module", "2025-12-01T00:00:00Z")}));
    // Ties one organization to d-2, the id of serwis_kotlow, so the form test can follow a target
    // from the RPC to the dialog.
    fake->onRpc("get_platform_module_distribution_targets_for_owner", [](const Json&, const auto&) {
      return Json::array({Json{{"module_id", "d-2"}, {"service_company_id", "org-9"}}});
    });
  }
  // Reads the repository member at call time, so a test can swap in another repository first. The
  // organization list is empty.
  kit::Future<PlatformOwnerModuleCatalogSnapshot> load() {
    return loadModuleCatalog(repository, {}, composition->moduleRegistry(),
                             composition->modulePresetRegistry());
  }
  // The loop has to run until idle before value() is read, since the backend replies are delivered
  // by it. A failed load surfaces here as an exception.
  PlatformOwnerModuleCatalogSnapshot loaded() {
    kit::Future<PlatformOwnerModuleCatalogSnapshot> loading = load();
    loop.runUntilIdle();
    return loading.value();
  }
  std::shared_ptr<const PlatformComposition> composition = platform_admin::testing::moduleSetComposition();
  // Built from the client of the base class, which is constructed before this member.
  std::shared_ptr<const CommercialConfigurationRepository> repository =
      std::make_shared<const CommercialConfigurationRepository>(client);
};

// Returns a reference to an item of the snapshot, so callers keep the snapshot in a named variable
// for as long as they use the item.
const PlatformOwnerModuleCatalogItem& itemOf(const PlatformOwnerModuleCatalogSnapshot& snapshot,
                                             const std::string& key) {
  for (const PlatformOwnerModuleCatalogItem& item : snapshot.items())
    if (item.key == key) return item;
  // Throwing names the missing key and ends the test, where a null result would have to be checked
  // at each call.
  throw std::runtime_error("no item " + key);
}

// The angle brackets show whether a text went through translation: "<Urządzenia>" did, "Klienci
// Pro" did not.
std::string lookup(std::string_view key) {
  return "<" + std::string(key) + ">";
}

TEST(ModuleCatalogLoad, AReadThatNeverAnswersFailsTheLoadAtTwentySecondsNotBefore) {
  CatalogueWorld world;
  // A client without a time-out of its own: the held read never answers.
  world.repository = std::make_shared<const CommercialConfigurationRepository>(
      kit::backend::Client::create(world.fake->config(), world.fake));
  // Holds back one of the three reads while the other two answer, which shows that a single open
  // read is enough to block the joint load.
  world.fake->inject("POST", "/rest/v1/rpc/get_platform_module_distribution_targets_for_owner",
                     kit::backend::testing::InjectedFailure::timeout());
  kit::Future<PlatformOwnerModuleCatalogSnapshot> loading = world.load();
  // Lets the load reach its waiting state before the clock moves, so that the time advanced counts
  // against the limit.
  world.loop.runUntilIdle();
  // 19.9 seconds is just short of the limit and the further 200 ms bring the total to 20.1, so the
  // pair of checks pins the expiry to that narrow window.
  world.loop.advance(std::chrono::milliseconds(19'900));
  world.loop.runUntilIdle();
  EXPECT_FALSE(loading.isReady());
  world.loop.advance(std::chrono::milliseconds(200));
  world.loop.runUntilIdle();
  // Stops the test here if there is no error, because the next line rethrows it.
  ASSERT_TRUE(loading.hasError());
  // Rethrowing is how the type behind the exception_ptr is checked; another kind of failure would
  // not satisfy the test.
  EXPECT_THROW(std::rethrow_exception(loading.error()), kit::TimeoutError);
  world.fake->releasePending();  // the held read ends, so nothing outlives the test
  world.loop.runUntilIdle();
}

TEST(ModuleCatalogLoad, TheThreeReadsRunThroughTheFaultMatrix) {
  CatalogueWorld world;
  // Every case starts the whole joint load, so a fault in one read has to show in the combined
  // result.
  const auto load = [&] { return talvaris::testing::discard(world.load()); };
  // Definitions and targets carry no organization to check here; a strange row is a format error.
  const auto cases = talvaris::testing::withOutcomes(
      talvaris::testing::passThroughFaults(talvaris::testing::FaultOutcome::succeeds()),
      {{talvaris::testing::StoreFault::timeout,
        talvaris::testing::FaultOutcome::matches(
            [](std::exception_ptr, auto) { return ::testing::AssertionSuccess(); })}});
  // Method and path select the read that is disturbed, and the three share one set of expected
  // outcomes. The timeout entry accepts any ending, because its matcher returns success without
  // looking at the exception; the expiry itself is pinned by the test above.
  talvaris::testing::runStoreFaultMatrix(
      world, {{{.name = "definitions",
                .method = "GET",
                .path = "/rest/v1/platform_module_catalog",
                .foreignReply = Json::array({definitionRow("d-9", "customers", "Obca")}),
                .call = load},
               cases},
              {{.name = "technical registry",
                .method = "GET",
                .path = "/rest/v1/platform_technical_catalog_registry",
                .foreignReply = Json::array({mirrorRow("customers")}),
                .call = load},
               cases},
              {{.name = "distribution targets",
                .method = "POST",
                .path = "/rest/v1/rpc/get_platform_module_distribution_targets_for_owner",
                .foreignReply = Json::array({Json{{"module_id", "d-1"}, {"service_company_id", "org-2"}}}),
                .call = load},
               cases}});
}

TEST(ModuleCatalogView, TechnicalPresetsAreNeverListedOrCountedAndTheSearchLeavesTheQuickCounts) {
  CatalogueWorld world;
  const PlatformOwnerModuleCatalogSnapshot snapshot = world.loaded();
  // The search is given the names as the cards show them, translated through the same function.
  const CatalogNameOf nameOf = [](const PlatformOwnerModuleCatalogItem& item) {
    return catalogDisplayName(item, lookup);
  };
  std::vector<std::string> all;
  for (const auto& item : visibleCatalogItems(snapshot, {}, nameOf)) all.push_back(item.key);
  // service_cmms is a preset in the composition and in the registry, so it would turn up here if
  // the exclusion were dropped.
  EXPECT_EQ(std::count(all.begin(), all.end(), "service_cmms"), 0);
  // With default filters nothing but the preset rule removes items, so the list and the count must
  // be the same size.
  EXPECT_EQ(quickFilterCount(snapshot, CatalogQuickFilter::all), all.size());
  // Taken before the search and compared again after it.
  const std::size_t drafts = quickFilterCount(snapshot, CatalogQuickFilter::drafts);
  const std::size_t general = quickFilterCount(snapshot, CatalogQuickFilter::general);
  std::vector<std::string> found;
  // The spaces and capitals check that the query is trimmed and compared without regard to case: "
  // SERWIS " still finds serwis_kotlow and nothing else.
  for (const auto& item : visibleCatalogItems(snapshot, {.query = " SERWIS "}, nameOf))
    found.push_back(item.key);
  EXPECT_EQ(found, (std::vector<std::string>{"serwis_kotlow"}));
  EXPECT_EQ(quickFilterCount(snapshot, CatalogQuickFilter::drafts), drafts);
  EXPECT_EQ(quickFilterCount(snapshot, CatalogQuickFilter::general), general);
  std::vector<std::string> draftKeys;
  for (const auto& item : visibleCatalogItems(snapshot, {.quick = CatalogQuickFilter::drafts}, nameOf))
    draftKeys.push_back(item.key);
  // Ties the drafts number to the drafts list, so the two cannot drift apart. The next check shows
  // that an internal lifecycle puts a module among the drafts although its code exists.
  EXPECT_EQ(draftKeys.size(), drafts);
  EXPECT_NE(std::find(draftKeys.begin(), draftKeys.end(), "maintenance"), draftKeys.end());  // internal
}

TEST(ModuleCatalogView, EachKindOfKeyShowsItsCard) {
  CatalogueWorld world;
  const PlatformOwnerModuleCatalogSnapshot snapshot = world.loaded();
  using B = CatalogCardButton;
  // One expected card per key. The vectors are compared whole, so the order of chips and buttons
  // is part of the expectation.
  struct Row {
    const char* key;
    std::string name;
    std::vector<std::string> chips;
    std::string compliance;
    std::vector<CatalogCardButton> buttons;
  };
  // The rows cover the priorities as well as the texts. devices lacks both a definition and a
  // registry entry, and the missing entry wins. old_kiosk and legacy_fleet differ only in
  // retirement, which turns "technicalVerification" into "technicalMirrorEntry". rentals is
  // archived, so it lacks the archive button that customers has. serwis_kotlow has a definition
  // but no module, so it gets neither a price nor a preset button.
  const std::vector<Row> rows{
      {"devices",
       "<Urządzenia>",
       {"technicalModule", "generalLabel", "Brak cyklu", "noDistribution"},
       "missingServerMirrorEntry",
       {B::createDefinition, B::addToPreset}},
      {"customers",
       "Klienci Pro",
       {"technicalModule", "generalLabel", "Aktywny", "publicLabel"},
       "matchingImplementation",
       {B::edit, B::setPrice, B::archive, B::addToPreset}},
      {"serwis_kotlow",
       "Serwis kotłów",
       {"draftWithoutCode", "custom", "Planowany", "publicLabel"},
       "draftWithoutImplementation",
       {B::edit, B::archive}},
      {"legacy_fleet",
       "<catalogDraftKey>",
       {"draftWithoutCode", "generalLabel", "Brak cyklu", "noDistribution"},
       "technicalVerification",
       {}},
      {"old_kiosk",
       "<catalogDraftKey>",
       {"draftWithoutCode", "generalLabel", "Brak cyklu", "noDistribution"},
       "technicalMirrorEntry",
       {}},
      {"rentals",
       "<Szkic rentals>",
       {"technicalModule", "generalLabel", "Aktywny", "publicLabel"},
       "matchingImplementation",
       {B::edit, B::setPrice, B::addToPreset}},
      {"maintenance",
       "Przeglądy",
       {"technicalModule", "generalLabel", "Wewnętrzny", "publicLabel"},
       "matchingImplementation",
       {B::edit, B::setPrice, B::archive, B::addToPreset}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    const PlatformOwnerModuleCatalogItem& item = itemOf(snapshot, row.key);
    // The name in the rentals row is only a marker that skips this check; its real expectation is
    // compared with the fallback helper after the loop.
    if (row.name != "<Szkic rentals>") EXPECT_EQ(catalogDisplayName(item, lookup), row.name);
    EXPECT_EQ(catalogCardChips(item), row.chips);
    EXPECT_EQ(catalogComplianceLine(item), row.compliance);
    EXPECT_EQ(catalogCardButtons(item), row.buttons);
  }
  // A definition with an empty name shows the fallback name untranslated.
  EXPECT_EQ(catalogDisplayName(itemOf(snapshot, "rentals"), lookup),
            platformOwnerCatalogFallbackName("rentals"));
  // The registry-only key in three languages.
  EXPECT_EQ(catalogDisplayName(itemOf(snapshot, "legacy_fleet"),
                               [](std::string_view) { return std::string("Entwurf {key}"); }),
            "Entwurf legacy_fleet");
}

TEST(ModuleCatalogView, TheDialogGetsEveryDefinedKeyAndTheItemsOwnValues) {
  CatalogueWorld world;
  const PlatformOwnerModuleCatalogSnapshot snapshot = world.loaded();
  const std::set<std::string> keys = existingCatalogKeys(snapshot);
  // rentals is archived and still listed, so its key counts as taken. devices and the two
  // registry-only keys are absent because they have no definition.
  EXPECT_EQ(keys, (std::set<std::string>{"customers", "maintenance", "rentals", "serwis_kotlow"}));
  // devices has code but no definition, the case in which the form is filled from the technical
  // side.
  const PlatformModuleCatalogItemFormValue technical = technicalFormValue(itemOf(snapshot, "devices"), keys);
  EXPECT_EQ(technical.moduleKey, "devices");
  // The value does not count as new although no definition is stored, since the key already exists
  // in code; its lifecycle starts at "planned".
  EXPECT_FALSE(technical.isNew);
  EXPECT_EQ(technical.lifecycleStatus, "planned");
  EXPECT_EQ(technical.existingKeys, keys);
  // serwis_kotlow is the one definition with a target, so its form shows values from two reads at
  // once: the type from the definition and the organization from the RPC.
  const std::optional<PlatformModuleCatalogItemFormValue> existing =
      existingFormValue(itemOf(snapshot, "serwis_kotlow"), keys);
  // The optional is dereferenced below, so an empty one must end the test here.
  ASSERT_TRUE(existing);
  EXPECT_EQ(existing->id, CatalogModuleId::require("d-2"));
  EXPECT_EQ(existing->moduleType, "custom");
  // org-9 reaches the form although the load was given no organizations, so a target does not
  // depend on that list.
  EXPECT_EQ(existing->targetOrganizationIds, (std::vector<OrganizationId>{OrganizationId::require("org-9")}));
  // Without a definition there is nothing to edit, and the result is empty rather than a form with
  // default values.
  EXPECT_FALSE(existingFormValue(itemOf(snapshot, "devices"), keys));
}

TEST(ModuleCatalogView, AddToPresetStopsWithTheStepsMessageOrOffersTheDrafts) {
  using testing::presetEntry;
  // Giving only a version leaves the helper's defaults, which make an editable draft; the
  // published entry has to set both its lifecycle and its flag.
  const auto draft = presetEntry({.version = "v-draft"});
  const auto published = presetEntry({.version = "v-pub",
                                      .lifecycle = module_presets::PresetCatalogLifecycle::published,
                                      .published = true});
  // An empty message marks the row in which the flow goes on and a list is expected.
  struct Row {
    const char* name;
    CatalogPresetList list;
    std::string message;
  };
  // The loading row carries a usable draft, which proves that loading is checked before the
  // entries. The last row puts the published entry first, so returning the list unfiltered would
  // fail on both the size and the version.
  const std::vector<Row> rows{{"loading", {.loading = true, .entries = {draft}}, "presetsStillLoading"},
                              {"failed", {.failed = true}, "couldNotLoadPresetsTry"},
                              {"none", {}, "createPresetFirst"},
                              {"no draft", {.entries = {published}}, "createDraftPresetFirst"},
                              {"a draft", {.entries = {published, draft}}, ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto choices = addToPresetChoices(row.list);
    if (row.message.empty()) {
      // Must hold before std::get<1> is used, which throws when the variant holds the message
      // instead. Index 1 is the list of drafts.
      ASSERT_TRUE(std::holds_alternative<std::vector<module_presets::DurablePresetCatalogEntry>>(choices));
      EXPECT_EQ(std::get<1>(choices).size(), 1u);
      EXPECT_EQ(std::get<1>(choices)[0].versionId.value(), "v-draft");
    } else {
      ASSERT_TRUE(std::holds_alternative<std::string>(choices));
      EXPECT_EQ(std::get<std::string>(choices), row.message);
    }
  }
}

}  // namespace
}  // namespace talvaris::platform_offer
