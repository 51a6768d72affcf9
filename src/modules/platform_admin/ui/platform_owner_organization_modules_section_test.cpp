// The operator's modules section and its internal set editor, headless over the fake backend's
// configuration read and apply: the gate before any read, the failures that end in the retry text, full
// access only for the active organization, the editor hidden under owner access, and the editor's draft,
// preview, save, conflict and access refresh.
#include "src/modules/platform_admin/ui/platform_owner_organization_modules_section.h"

#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "src/modules/platform_admin/logic/platform_owner_organization_module_states_provider.h"
#include "src/modules/platform_admin/testing/module_set_world.h"
#include "src/modules/platform_admin/texts/platform_admin_texts.h"

namespace talvaris::platform_admin {
namespace {

using kit::Json;
using kit::backend::testing::InjectedFailure;

using testing::kActive;
using testing::kReadRpc;
using testing::moduleSetComposition;
using testing::ModulesScreen;
// The save's path, used to make the write fail on its own; reads go through kReadRpc.
constexpr const char* kApplyPath = "/rest/v1/rpc/apply_organization_configuration_command";

// The read count matters as much as the missing section: it shows that the role is checked before
// the configuration provider is watched.
TEST(PlatformOwnerOrganizationModulesSection, WithoutTheRoleShowsNothingAndReadsNothing) {
  ModulesScreen world;
  world.container.read(world.resolution.notifier())->setState(testing::resolvedContextOf("p2", false));
  world.showSection("org-1");
  EXPECT_FALSE(world.has("po-organization-modules"));
  EXPECT_EQ(world.reads, 0);
}

// The third case arrives as a successful response with a foreign id, yet it ends under the failure
// key and not the mismatch key. The provider therefore rejects it before the section's own
// comparison is reached.
TEST(PlatformOwnerOrganizationModulesSection, EveryFailedReadEndsInTheRetryText) {
  struct Case {
    const char* name;
    std::function<void(ModulesScreen&)> arrange;
  };
  const std::vector<Case> cases = {
      {"a refused read",
       [](ModulesScreen& w) {
         w.backend->inject("POST", "/rest/v1/rpc/" + std::string(kReadRpc),
                           InjectedFailure::postgres("42501"));
       }},
      {"a transport failure",
       [](ModulesScreen& w) {
         w.backend->inject("POST", "/rest/v1/rpc/" + std::string(kReadRpc), InjectedFailure::network());
       }},
      {"another organization's answer",
       [](ModulesScreen& w) { w.configurations["org-1"].answeredId = "org-2"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own world, so injected failures and read counts do not carry over.
    ModulesScreen world;
    c.arrange(world);
    world.showSection("org-1");
    EXPECT_TRUE(world.has("po-organization-modules-failure"));
    EXPECT_TRUE(world.shows("Could not load the selected organization's configuration."));
    EXPECT_FALSE(world.has("po-organization-modules-org-1"));
    // The retry reads again; a sound answer shows the list.
    world.configurations["org-1"].answeredId.clear();
    // The injected failures are not removed by hand: each applies to one call, so the retry gets a
    // normal answer. Comparing with the count before the tap shows that one tap causes exactly one
    // read.
    const int reads = world.reads;
    world.tapText("Try again");
    EXPECT_EQ(world.reads, reads + 1);
    EXPECT_TRUE(world.has("po-organization-modules-org-1"));
  }
}

TEST(PlatformOwnerOrganizationModulesSection, ABlankIdFailsBeforeAnyRead) {
  ModulesScreen world;
  // The provider is read directly here, without the section, so the check on the id is tested by
  // itself.
  auto future = world.container.read(platformOwnerOrganizationModuleConfigurationProvider("  ").future());
  world.settle();
  ASSERT_TRUE(future.hasError());
  // The future holds an exception pointer; rethrowing it lets the test check the exception's type,
  // which separates a rejected argument from a failed request.
  EXPECT_THROW(std::rethrow_exception(future.error()), kit::ArgumentError);
  EXPECT_EQ(world.reads, 0);
}

// An internal set is effective only under platform-internal full access: the operator's active
// organization, where they are a member.
TEST(PlatformOwnerOrganizationModulesSection, FullAccessOnlyForTheActiveOrganization) {
  ModulesScreen world;
  // Both organizations get the same set, so a difference in the result can come only from which
  // one is active.
  world.configurations[kActive].configured = {"customers", "devices"};
  world.configurations["org-1"].configured = {"customers", "devices"};
  for (const auto& [id, effective] :
       std::vector<std::pair<std::string, bool>>{{kActive, true}, {"org-1", false}}) {
    SCOPED_TRACE(id);
    // The subscription lasts until the end of the round, so the provider has a listener while the
    // read settles and its answer is examined.
    auto sub =
        world.container.listen(platformOwnerOrganizationModuleConfigurationProvider(id), [](auto&&...) {});
    world.settle();
    const auto& answer = world.container.read(platformOwnerOrganizationModuleConfigurationProvider(id));
    ASSERT_TRUE(answer.hasValue());
    const OrganizationModuleConfigurationItem* devices = answer.requireValue().snapshot["devices"];
    ASSERT_NE(devices, nullptr);
    // "devices" is configured in both organizations but takes effect only in the active one:
    // configured and effective are separate facts.
    EXPECT_EQ(devices->effective, effective);
    EXPECT_EQ(answer.requireValue().snapshot.organizationId.value(), id);
  }
}

TEST(PlatformOwnerOrganizationModulesSection, UnderOwnerAccessTheListShowsWithoutTheEditor) {
  ModulesScreen world;
  world.configurations["org-1"].ownerAccess = true;
  world.showSection("org-1");
  EXPECT_TRUE(world.has("po-organization-modules-org-1"));
  EXPECT_TRUE(world.has("organization-module-row-devices"));
  EXPECT_TRUE(world.showsPart("Requires: none"));  // customers requires nothing
  EXPECT_FALSE(world.has("po-module-set-editor"));
  // Owner access switched off and the section read again: the editor is there.
  world.configurations["org-1"].ownerAccess = false;
  // Changing the fake's data alone does not reach the screen. The provider has to be invalidated
  // before the section sees that owner access has ended.
  world.container.invalidate(platformOwnerOrganizationModuleConfigurationProvider("org-1"));
  world.settle();
  EXPECT_TRUE(world.has("po-module-set-editor"));
}

// The stored set is the same before and after, so only the identity of the read changes. That is
// enough to drop the tick on "rentals".
TEST(OrganizationModuleSetEditorPanel, ANewReadDropsTheDraft) {
  ModulesScreen world;
  world.showSection("org-1");
  ASSERT_EQ(world.checked("rentals"), false);
  world.toggle("rentals");
  EXPECT_EQ(world.checked("rentals"), true);
  world.container.invalidate(platformOwnerOrganizationModuleConfigurationProvider("org-1"));
  world.settle();
  EXPECT_EQ(world.checked("rentals"), false);
}

TEST(OrganizationModuleSetEditorPanel, APresetThenAToggleClearsThePresetKey) {
  ModulesScreen world;
  world.showSection("org-1");
  ASSERT_NE(world.picker(), nullptr);
  ASSERT_EQ(world.picker()->options.items.size(), 1u);
  EXPECT_EQ(world.picker()->options.items[0].label, "Service CMMS");
  // Calls the picker's callback directly, as choosing the item would, and then lets the rebuild
  // settle.
  world.picker()->options.onChanged("service_cmms");
  world.settle();
  EXPECT_EQ(world.picker()->options.value, std::optional<std::string>("service_cmms"));
  EXPECT_EQ(world.checked("devices"), true);
  EXPECT_EQ(world.checked("customers"), true);
  world.toggle("rentals");
  // Only the picker's value is cleared; the modules that the preset ticked stay in the draft, as
  // the next line checks.
  EXPECT_EQ(world.picker()->options.value, std::nullopt);
  EXPECT_EQ(world.checked("devices"), true);
}

// Starts from an empty set so that one tick leaves a chain of two requirements open: "maintenance"
// needs "devices", which needs "customers". The first preview reports both, and after "devices" is
// added the second reports "customers" alone.
TEST(OrganizationModuleSetEditorPanel, AddingADependencyHidesThePreviewAndItsMissingRows) {
  ModulesScreen world;
  world.configurations["org-1"].configured = {};
  world.showSection("org-1");
  world.toggle("maintenance");  // needs devices, which needs customers
  ASSERT_TRUE(world.tap("po-module-set-preview-button"));
  EXPECT_TRUE(world.has("po-module-set-preview"));
  EXPECT_TRUE(world.has("po-module-set-missing-devices"));
  EXPECT_TRUE(world.has("po-module-set-missing-customers"));
  EXPECT_EQ(world.textUnder("po-module-set-preview-current"),
            "Current modules: No modules selected. An empty configuration activates nothing.");
  // Required modules are reported but not added on their own, so the change still consists of the
  // one ticked module.
  EXPECT_EQ(world.textUnder("po-module-set-preview-added"), "Modules to add: Maintenance");
  EXPECT_FALSE(world.buttonEnabled("po-module-set-apply"));  // a preview with issues is not saved
  ASSERT_TRUE(world.tap("po-module-set-add-devices"));
  EXPECT_FALSE(world.has("po-module-set-preview"));
  // "customers" is still missing at this point. Its row is gone because the change discarded the
  // preview, and it returns with the next one.
  EXPECT_FALSE(world.has("po-module-set-missing-customers"));
  EXPECT_EQ(world.checked("devices"), true);
  ASSERT_TRUE(world.tap("po-module-set-preview-button"));
  EXPECT_FALSE(world.has("po-module-set-missing-devices"));
  EXPECT_TRUE(world.has("po-module-set-missing-customers"));
}

// The preset is named for information only: the panel is present, but there is no way to a preview
// and so none to a save.
TEST(OrganizationModuleSetEditorPanel, ACommercialConfigurationShowsItsPresetAndNoPreview) {
  ModulesScreen world;
  world.configurations["org-1"].kind = "commercial";
  world.configurations["org-1"].presetKey = "service_cmms";
  world.configurations["org-1"].presetVersion = 3;
  world.showSection("org-1");
  EXPECT_TRUE(world.has("po-module-set-commercial-blocked"));
  EXPECT_EQ(world.textUnder("po-module-set-commercial-preset"), "Service CMMS (service_cmms) • v3");
  EXPECT_FALSE(world.has("po-module-set-preview-button"));
  EXPECT_FALSE(world.has("po-module-set-preview"));
}

TEST(OrganizationModuleSetEditorPanel, TheCommercialPresetLabelNamesAKnownPreset) {
  const auto composition = moduleSetComposition();
  const auto name = [](const std::string& key) {
    return key == "presetServiceCmmsName" ? "Service CMMS" : key;
  };
  // Returns the preset's own key as its display name, to reach the branch that leaves out the
  // repeated name.
  const auto same = [](const std::string&) { return std::string("service_cmms"); };
  EXPECT_EQ(commercialPresetLabel(composition->modulePresetRegistry().get(), name, "service_cmms", 3),
            "Service CMMS (service_cmms) • v3");
  // "workshop" is a well-formed key without a compiled preset, whereas the last check has neither
  // a registry nor a well-formed key. Both fall back to the key as given.
  EXPECT_EQ(commercialPresetLabel(composition->modulePresetRegistry().get(), name, "workshop", 3),
            "workshop • v3");
  EXPECT_EQ(commercialPresetLabel(composition->modulePresetRegistry().get(), same, "service_cmms", 2),
            "service_cmms • v2");
  EXPECT_EQ(commercialPresetLabel(nullptr, name, "Not A Key", 1), "Not A Key • v1");
}

TEST(OrganizationModuleSetEditorPanel, EachFailureKindHasItsText) {
  using Kind = OrganizationConfigurationEditorFailureKind;
  // Compares the final Polish texts and not the keys, so a key without a matching text would fail
  // here as well.
  const auto texts = PlatformAdminTexts("pl");
  const std::vector<std::pair<Kind, const char*>> cases = {
      {Kind::commercialConfigurationIsImmutable,
       "Ta organizacja ma konfigurację handlową. Nie można zamienić jej na zestaw wewnętrzny."},
      {Kind::versionConflict, "Zestaw został zmieniony. Wczytaj ponownie, aby nie nadpisać nowszej wersji."},
      {Kind::invalidDraft, "Zestaw jest niespójny. Uzupełnij wymagane moduły i spróbuj ponownie."},
      {Kind::unavailable, "Nie udało się zapisać zestawu. Wybór został zachowany."}};
  for (const auto& [kind, text] : cases) EXPECT_EQ(texts.text(moduleSetFailureTextKey(kind)), text);
}

// A save reads the section again and refreshes access only for the operator's active organization, also
// when the read after the write failed.
TEST(OrganizationModuleSetEditorPanel, ASaveReloadsAndRefreshesAccessOnlyForTheActiveOrganization) {
  struct Case {
    const char* organization;
    bool readBackFails;
    int refreshes;
  };
  // The second case separates the commit from the read that follows it: the write has succeeded,
  // so access must be refreshed even though the read-back fails. The third saves just as well but
  // concerns an organization that is not active, hence no refresh.
  for (const Case& c : std::vector<Case>{{kActive, false, 1}, {kActive, true, 1}, {"org-1", false, 0}}) {
    SCOPED_TRACE(std::string(c.organization) + (c.readBackFails ? " read-back fails" : ""));
    ModulesScreen world;
    world.showSection(c.organization);
    world.toggle("rentals");
    ASSERT_TRUE(world.tap("po-module-set-preview-button"));
    EXPECT_EQ(world.textUnder("po-module-set-preview-after"), "Modules after change: Customers, Rentals");
    const std::string readPath = "/rest/v1/rpc/" + std::string(kReadRpc);
    // Counted at the backend, where a call that is made to fail counts too; the expected total is
    // therefore the same in all three cases.
    const std::size_t reads = world.backend->callsTo("POST", readPath).size();
    // Injected after the preview and right before the save, so it hits the first read after the
    // write. The reload that follows is the second read and succeeds.
    if (c.readBackFails)
      world.backend->inject("POST", "/rest/v1/rpc/" + std::string(kReadRpc),
                            InjectedFailure::postgres("XX000"));
    ASSERT_TRUE(world.tap("po-module-set-apply"));
    ASSERT_EQ(world.applied.size(), 1u);
    EXPECT_EQ(world.applied[0]["command_kind_input"], Json("replaceConfiguredModules"));
    // The command carries the complete new set and not just the change: "customers" was already
    // configured and is sent along with the added "rentals".
    EXPECT_EQ(world.applied[0]["module_keys_input"], Json::array({"customers", "rentals"}));
    EXPECT_EQ(world.accessRefreshes, c.refreshes);
    EXPECT_EQ(world.backend->callsTo("POST", readPath).size(), reads + 2);  // the read-back, the reload
    // The reload has replaced the draft by now, so this tick comes from the stored set and shows
    // that the save arrived.
    EXPECT_EQ(world.checked("rentals"), true);
    EXPECT_FALSE(world.has("po-module-set-error"));
  }
}

TEST(OrganizationModuleSetEditorPanel, InAVersionConflictOnlyApplyStaysEnabledUntilTheReload) {
  ModulesScreen world;
  world.showSection("org-1");
  world.toggle("rentals");
  ASSERT_TRUE(world.tap("po-module-set-preview-button"));
  // 40001 is PostgreSQL's code for a serialization failure; the editor reports it as a version
  // conflict.
  world.backend->inject("POST", kApplyPath, InjectedFailure::postgres("40001"));
  ASSERT_TRUE(world.tap("po-module-set-apply"));
  EXPECT_TRUE(world.shows("The set was changed. Reload so you do not overwrite a newer version."));
  EXPECT_TRUE(world.has("po-module-set-reload"));
  // Save follows canApply(), while the other controls follow canEditConfiguredModules(), so the
  // two can differ in the same state.
  EXPECT_TRUE(world.buttonEnabled("po-module-set-apply"));
  EXPECT_FALSE(world.buttonEnabled("po-module-set-preview-button"));
  EXPECT_FALSE(world.boxEnabled("devices"));
  EXPECT_FALSE(static_cast<bool>(world.picker()->options.onChanged));
  EXPECT_EQ(world.accessRefreshes, 0);
  // Taken after the failed save, so the next check counts only the read caused by the reload
  // button.
  const int reads = world.reads;
  ASSERT_TRUE(world.tap("po-module-set-reload"));
  EXPECT_EQ(world.reads, reads + 1);
  EXPECT_FALSE(world.has("po-module-set-reload"));
  EXPECT_TRUE(world.boxEnabled("devices"));
  // The rejected write never reached the stored set, so the reload brings back the state from
  // before the tick.
  EXPECT_EQ(world.checked("rentals"), false);
}

}  // namespace
}  // namespace talvaris::platform_admin
