// The internal module set section, headless: owned organizations only, the quick-start versions it offers,
// a commercial configuration blocked, a save with its access refresh, and a version conflict with its
// reload.
#include "src/modules/platform_admin/ui/internal_module_set_section.h"

#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/backend/testing/fake_backend.h"
#include "src/modules/module_presets/data/durable_preset_catalog_repository.h"
#include "src/modules/platform_admin/logic/internal_module_sets.h"
#include "src/modules/platform_admin/testing/module_set_world.h"
#include "src/platform/membership_role.h"

namespace talvaris::platform_admin {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;
using testing::ModulesScreen;

// Builds a selector option whose organization and membership share one id. The role must be a wire
// name that membershipRoleFromWire accepts, because its result is unwrapped with value(). The
// active flag reaches only the membership; the organization itself stays available.
ActiveOrganizationSelectorOption optionOf(const std::string& id, const std::string& name,
                                          const std::string& role, bool active = true) {
  return {.organization = {.organizationId = OrganizationId::require(id),
                           .organizationName = name,
                           .isAvailable = true},
          .membership = {.serviceCompanyId = OrganizationId::require(id),
                         .role = membershipRoleFromWire(role).value(),
                         .isActive = active}};
}

// The preset id is derived from the key, so "v-3" and "v-2" with key "service_cmms" both belong to
// "preset-service_cmms". Only number 3 is marked current. Each entry holds the modules customers
// and devices, which the draft tests rely on.
module_presets::DurablePresetCatalogEntry presetVersion(
    const std::string& versionId, const std::string& key, int number,
    module_presets::PresetCatalogLifecycle lifecycle = module_presets::PresetCatalogLifecycle::published,
    bool versionArchived = false, bool presetArchived = false,
    module_presets::PresetCatalogCategory category = module_presets::PresetCatalogCategory::ready) {
  module_presets::DurablePresetCatalogEntry entry{
      .presetId = module_presets::DurablePresetId::require("preset-" + key),
      .versionId = PresetVersionId::require(versionId),
      .isCurrentVersion = number == 3,
      .definition = {.key = ModulePresetKey(key),
                     .versionNumber = number,
                     .displayName = "Serwis",
                     .category = category,
                     .lifecycle = lifecycle,
                     .moduleKeys = OrderedKeySet<ModuleKey>(
                         std::vector<ModuleKey>{ModuleKey("customers"), ModuleKey("devices")})}};
  // The two archive dates are independent, so a test can archive one version while its preset
  // stays live, or the reverse.
  if (versionArchived) entry.versionArchivedAt = kit::parseIso8601("2026-01-01T00:00:00Z");
  if (presetArchived) entry.presetArchivedAt = kit::parseIso8601("2026-01-01T00:00:00Z");
  return entry;
}

// Shows the section in a world where the owned organizations and the preset catalogue are fixed
// lists. By default the user owns both "o1" and "org-2" and can choose between two versions of one
// preset.
struct InternalSetScreen : ModulesScreen {
  explicit InternalSetScreen(
      std::vector<ActiveOrganizationSelectorOption> options = {optionOf("o1", "Własna", "owner"),
                                                               optionOf("org-2", "Druga", "owner")},
      std::vector<module_presets::DurablePresetCatalogEntry> catalogue =
          {presetVersion("v-3", "service_cmms", 3), presetVersion("v-2", "service_cmms", 2)})
      : ModulesScreen(
            "en", {currentActiveOrganizationSelectorOptionsProvider.overrideWithValue(std::move(options)),
                   module_presets::durablePresetCatalogProvider.overrideWithValue(std::move(catalogue))}) {
    // The section's checkboxes are keyed with this prefix, as in "internal-set-module-devices", so
    // the inherited helpers can be called with the bare module key.
    checkboxPrefix = "internal-set-module-";
    show(kit::ui::make<InternalModuleSetSection>());
  }
  // Returns the widget as it is built now. Look it up again after a change, as the tests do,
  // instead of reading a value from an earlier pointer.
  const kit::ui::material::DropdownButton<std::string>* dropdown(const std::string& key) {
    return tester->widget<kit::ui::material::DropdownButton<std::string>>(
        kit::ui::find::byKey(kit::ui::Key(key)));
  }
  // Calls the picker's handler directly, without opening a menu, so nothing here checks that the
  // value is among the offered items. A failed ASSERT leaves only this helper; the calling test
  // goes on.
  void choose(const std::string& key, const std::string& value) {
    const auto* picker = dropdown(key);
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->options.onChanged);
    picker->options.onChanged(value);
    settle();
  }
};

TEST(InternalModuleSets, OnlyAnOperatorsActiveOwnerMembershipsCount) {
  const std::vector<ActiveOrganizationSelectorOption> options = {
      optionOf("o1", "A", "owner"), optionOf("o2", "B", "member"), optionOf("o3", "C", "owner", false)};
  // "o2" drops out by its role and "o3" by its inactive membership, which leaves "o1". The same
  // list gives nothing when the context flag is false or the context is still loading.
  const auto owned = internalSetOwnedOrganizations(testing::resolvedContextOf("p1", true), options);
  ASSERT_EQ(owned.size(), 1u);
  EXPECT_EQ(owned[0].organization.organizationId.value(), "o1");
  EXPECT_TRUE(internalSetOwnedOrganizations(testing::resolvedContextOf("p1", false), options).empty());
  EXPECT_TRUE(internalSetOwnedOrganizations(PlatformContextLoading{}, options).empty());
}

TEST(InternalModuleSets, QuickStartsAreThePublishedReadyServiceCmmsVersions) {
  // Each entry that must be left out differs from an acceptable one in a decisive property: draft,
  // archived version, archived preset, individual category or another key. A failure therefore
  // points to the condition that broke. The expected list also fixes the order, 3 before 2.
  const std::vector<module_presets::DurablePresetCatalogEntry> catalogue = {
      presetVersion("v-3", "service_cmms", 3),
      presetVersion("v-2", "service_cmms", 2),  // not the current version: offered too
      presetVersion("v-draft", "service_cmms", 4, module_presets::PresetCatalogLifecycle::draft),
      presetVersion("v-old", "service_cmms", 1, module_presets::PresetCatalogLifecycle::published, true),
      presetVersion("v-gone", "service_cmms", 1, module_presets::PresetCatalogLifecycle::published, false,
                    true),
      presetVersion("v-individual", "service_cmms", 1, module_presets::PresetCatalogLifecycle::published,
                    false, false, module_presets::PresetCatalogCategory::individual),
      presetVersion("v-other", "workshop", 1)};
  std::vector<std::string> ids;
  for (const auto& entry : internalSetQuickStartVersions(catalogue)) ids.push_back(entry.versionId.value());
  EXPECT_EQ(ids, (std::vector<std::string>{"v-3", "v-2"}));
}

TEST(InternalModuleSetSection, WithoutAnOwnedOrganizationOnlyTheNoticeShows) {
  InternalSetScreen world({optionOf("o1", "Cudza", "member")});
  EXPECT_TRUE(world.has("internal-set-no-owned-org"));
  EXPECT_FALSE(world.has("internal-set-organization"));
  // With no organization to choose, no configuration may be read either.
  EXPECT_EQ(world.reads, 0);
}

TEST(InternalModuleSetSection, APresetVersionReplacesTheHandMadeDraftAndACommercialOneIsBlocked) {
  InternalSetScreen world;
  // Set before "org-2" is chosen, since a configuration is read on choosing: the count goes to 1
  // with the first choice below.
  world.configurations["org-2"].kind = "commercial";
  EXPECT_TRUE(world.has("internal-set-select-org"));
  world.choose("internal-set-organization", "o1");
  EXPECT_EQ(world.reads, 1);
  // The selector option calls "o1" "Własna", so this name does not come from the option.
  EXPECT_EQ(world.tester->textOf(kit::ui::find::byKey(kit::ui::Key("internal-set-target-name"))),
            "Organization: Serwis");
  // Customers is already selected for "o1", so adding rentals gives the two names in the summary.
  world.toggle("rentals");
  EXPECT_EQ(world.tester->textOf(kit::ui::find::byKey(kit::ui::Key("internal-set-selected-summary"))),
            "Customers, Rentals");
  const auto* versions = world.dropdown("internal-set-preset-version");
  ASSERT_NE(versions, nullptr);
  ASSERT_EQ(versions->options.items.size(), 2u);
  EXPECT_EQ(versions->options.items[0].label, "Serwis (service_cmms) - v3");
  // Version "v-2" holds customers and devices. Rentals must go and devices must appear; a merge
  // with the draft would leave rentals checked.
  world.choose("internal-set-preset-version", "v-2");
  EXPECT_EQ(world.checked("rentals"), false);
  EXPECT_EQ(world.checked("devices"), true);
  EXPECT_EQ(world.dropdown("internal-set-preset-version")->options.value, std::optional<std::string>("v-2"));
  // Another organization, commercial: only the blocked text; the chosen version is forgotten.
  world.choose("internal-set-organization", "org-2");
  EXPECT_TRUE(world.has("internal-set-commercial-blocked"));
  EXPECT_FALSE(world.has("internal-set-module-devices"));
  world.choose("internal-set-organization", "o1");
  EXPECT_EQ(world.dropdown("internal-set-preset-version")->options.value, std::nullopt);
}

TEST(InternalModuleSetSection, ASaveRefreshesAccessOnlyForTheActiveOrganization) {
  // "o1" is the active organization here and "org-2" is not, hence one refresh against none. Each
  // pass builds its own world, so the counters start again at zero.
  for (const auto& [organization, refreshes] :
       std::vector<std::pair<std::string, int>>{{"o1", 1}, {"org-2", 0}}) {
    SCOPED_TRACE(organization);
    InternalSetScreen world;
    world.choose("internal-set-organization", organization);
    world.toggle("rentals");
    ASSERT_TRUE(world.tap("internal-set-save"));  // the preview
    EXPECT_TRUE(world.shows("Modules to add: Rentals"));
    EXPECT_TRUE(world.shows("Save set"));
    // The same button first previews and then saves, so two presses must give exactly one applied
    // command.
    ASSERT_TRUE(world.tap("internal-set-save"));
    ASSERT_EQ(world.applied.size(), 1u);
    // The command carries the whole resulting set, not just the added module: customers was there
    // before, rentals is new.
    EXPECT_EQ(world.applied[0]["module_keys_input"], Json::array({"customers", "rentals"}));
    EXPECT_TRUE(world.has("internal-set-success"));
    // The button is back at its first step, so a further change is previewed again before it is
    // saved.
    EXPECT_TRUE(world.shows("Change preview"));
    EXPECT_EQ(world.accessRefreshes, refreshes);
  }
}

TEST(InternalModuleSetSection, AVersionConflictKeepsThePreviewAndReloads) {
  InternalSetScreen world;
  world.choose("internal-set-organization", "o1");
  world.toggle("rentals");
  ASSERT_TRUE(world.tap("internal-set-save"));
  // Injected after the preview, so the failure meets the save alone. 40001 is PostgreSQL's
  // serialization failure code, which the section reports as a changed set.
  world.backend->inject("POST", "/rest/v1/rpc/apply_organization_configuration_command",
                        InjectedFailure::postgres("40001"));
  ASSERT_TRUE(world.tap("internal-set-save"));
  EXPECT_TRUE(world.shows("The set was changed. Reload so you do not overwrite a newer version."));
  EXPECT_TRUE(world.shows("Modules to add: Rentals"));
  // The boxes stay locked until the reload, so the draft cannot be edited further on top of an
  // outdated version.
  EXPECT_FALSE(world.boxEnabled("devices"));
  // "o1" is the active organization, so a refresh would have followed had the save succeeded.
  EXPECT_EQ(world.accessRefreshes, 0);
  const int reads = world.reads;
  ASSERT_TRUE(world.tap("internal-set-reload"));
  EXPECT_EQ(world.reads, reads + 1);
  EXPECT_TRUE(world.boxEnabled("devices"));
  // The reload drops the unsaved draft and shows the stored set, where rentals was never added.
  EXPECT_EQ(world.checked("rentals"), false);
}

}  // namespace
}  // namespace talvaris::platform_admin
