// The registry's small consumers: the offer dependency check, the catalogue projection and the entitlement
// set, over customers <- devices <- service_history and a free-standing rentals module.
#include "src/platform/module_catalog_projection.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "src/core/kernel_argument_error.h"
#include "src/platform/module_offer_dependency_validator.h"
#include "src/platform/organization_module_resolution_snapshot.h"

namespace talvaris {
namespace {

// Checks the module registry's consumers against one small dependency graph, built anew by
// catalogRegistry() on each call. Since each call returns a separate instance, a test that needs
// the registry and its presets to belong together has to keep one pointer and pass it to both. The
// validator test runs a table of offers, the projection tests compare whole snapshots, and the
// entitlement test starts from JSON. Refused arguments go through refusal(), which turns the
// exception into one comparable text.
std::shared_ptr<const ModuleRegistry> catalogRegistry() {
  auto def = [](const std::string& key,
                std::vector<ModuleKey> deps = {}) -> std::shared_ptr<const TalvarisModule> {
    return std::make_shared<const TalvarisModuleDefinition>(
        key + "Name", ModuleKey(key),
        TalvarisModuleDefinition::Options{.dependencies = OrderedKeySet<ModuleKey>(deps)});
  };
  // service_history is registered ahead of the devices module it depends on, so registration order
  // differs from both dependency order and alphabetical order, and an expected list in
  // registration order can't match by accident.
  return std::make_shared<const ModuleRegistry>(std::vector<std::shared_ptr<const TalvarisModule>>{
      def("service_history", {ModuleKey("devices")}), def("customers"),
      def("devices", {ModuleKey("customers")}), def("rentals")});
}

// Joins the three parts of a KernelArgumentError with "|" so that one comparison covers them all.
// A run that throws nothing yields "accepted", which shows up as a readable mismatch; any other
// exception type passes through and fails the test.
std::string refusal(const std::function<void()>& run) {
  try {
    run();
  } catch (const KernelArgumentError& e) {
    return e.argumentName() + "|" + e.invalidValue() + "|" + e.message();
  }
  return "accepted";
}

TEST(ModuleOfferDependencyValidator, SplitsUnofferedFromUnselectedDependencies) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> items;
    std::vector<std::string> selected;
    std::vector<OfferModuleMissingDependency> missing;
    std::vector<std::string> unavailable;
  };
  // In the transitive case only service_history (i1) is selected. It needs devices, which i2
  // offers but nobody selected, so that pair is missing; it also needs customers through devices,
  // which no item offers, so customers is unavailable. A dependency therefore lands in one list or
  // the other depending on whether the offer contains it.
  const std::vector<Case> cases = {
      {"nothing selected", {{"i1", "devices"}}, {}, {}, {}},
      {"dependency offered but not selected",
       {{"i1", "devices"}, {"i2", "customers"}},
       {"i1"},
       {{"devices", "customers"}},
       {}},
      {"dependency selected", {{"i1", "devices"}, {"i2", " customers "}}, {"i1", "i2"}, {}, {}},
      {"transitive dependencies, one not offered",
       {{"i1", "service_history"}, {"i2", "devices"}},
       {"i1"},
       {{"service_history", "devices"}},
       {"customers"}},
      {"missing ones sorted by module, then dependency",
       {{"i1", "service_history"}, {"i2", "devices"}, {"i3", "customers"}},
       {"i1", "i2"},
       {{"devices", "customers"}, {"service_history", "customers"}},
       {}},
      {"unregistered, blank and unknown items contribute nothing",
       {{"i1", "pumps"}, {"i2", "  "}, {"i3", "rentals"}},
       {"i1", "i2", "i3", "nowhere"},
       {},
       {}},
      {"trimmed keys and repeated selections count once",
       {{"i1", " devices"}, {"i2", "devices "}},
       {"i1", "i2"},
       {},
       {"customers"}},
  };
  ModuleOfferDependencyValidator validator{ModuleDependencyContract(catalogRegistry())};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OfferModuleDependencyValidation result = validator.validate(c.items, c.selected);
    EXPECT_EQ(result.missingDependencies, c.missing);
    EXPECT_EQ(result.unavailableDependencyKeys, c.unavailable);
  }
  // "Devices" breaks the key format and throws, unlike "pumps" in the table, which is well formed
  // but unregistered and is passed over.
  EXPECT_EQ(refusal([&] {
              validator.validate({{"i1", "Devices"}}, {"i1"});
            }),
            "value|Devices|ModuleKey must be non-empty and match ^[a-z0-9_]+$");
}

TEST(ModuleCatalogProjection, StatusFollowsTheModuleAndItsDependencies) {
  // The same pointer goes to the presets and to the projection, because the projection compares
  // registry instances and a second catalogRegistry() call would be refused.
  auto modules = catalogRegistry();
  auto presets = std::make_shared<const ModulePresetRegistry>(
      modules,
      std::vector<ModulePreset>{
          {ModulePresetKey("service_cmms"), "presetName", {ModuleKey("customers"), ModuleKey("devices")}},
          {ModulePresetKey("equipment_rental"), "presetName", {ModuleKey("rentals")}}});
  ModuleCatalogProjection projection(modules, presets);
  // devices entitled without customers; service_history ready only through devices... which lacks customers.
  const ModuleCatalogSnapshot snapshot = projection.project(OrganizationModuleEntitlements(
      {ModuleKey("devices"), ModuleKey("rentals")}, OrganizationId::require("org-1")));
  EXPECT_EQ(snapshot.organizationId, "org-1");
  using Status = ModuleCatalogTechnicalStatus;
  // customers has no dependencies, so it is ready although it is not entitled. The direct
  // dependency of service_history, devices, is entitled, so its missing status stems from
  // customers one step further down.
  const std::vector<ModuleCatalogEntry> expected = {
      {ModuleKey("service_history"), "service_historyName", Status::notEnabledMissingDependencies},
      {ModuleKey("customers"), "customersName", Status::notEnabledReady},
      {ModuleKey("devices"), "devicesName", Status::enabledMissingDependencies},
      {ModuleKey("rentals"), "rentalsName", Status::enabled},
  };
  EXPECT_EQ(snapshot.modules, expected);  // registration order
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  EXPECT_EQ(snapshot.presets, (std::vector<ModulePresetCatalogEntry>{{ModulePresetKey("service_cmms")},
                                                                     {ModulePresetKey("equipment_rental")}}));
  const ModuleCatalogSnapshot full = projection.project(OrganizationModuleEntitlements(
      {ModuleKey("customers"), ModuleKey("devices"), ModuleKey("service_history")},
      OrganizationId::require("org-1")));
  // Index 0 is service_history and index 3 is rentals, by registration order. With the whole chain
  // entitled the first turns enabled, while rentals, without dependencies, stays ready.
  EXPECT_EQ(full.modules[0].technicalStatus, Status::enabled);
  EXPECT_EQ(full.modules[3].technicalStatus, Status::notEnabledReady);
}

TEST(ModuleCatalogProjection, NeedsPresetsOfTheSameRegistryInstance) {
  // The presets hold a registry with the same content as the one passed below, but another
  // instance; equal content is not enough.
  auto presets = std::make_shared<const ModulePresetRegistry>(catalogRegistry(), std::vector<ModulePreset>{});
  EXPECT_EQ(refusal([&] { ModuleCatalogProjection(catalogRegistry(), presets); }),
            "presetRegistry|ModulePresetRegistry|the ModulePresetRegistry must use the same ModuleRegistry "
            "instance");
}

// The organization is checked where its text enters (the resolution snapshot's reader refuses a blank one).
TEST(OrganizationModuleEntitlements, HoldTheTrimmedOrganizationOfTheResolution) {
  const OrganizationModuleResolutionSnapshot read = OrganizationModuleResolutionSnapshot::fromJson(
      kit::Json{{"organizationId", " org-1\t"}, {"assignmentKind", "none"}, {"modules", kit::Json::array()}});
  OrganizationModuleEntitlements entitled({ModuleKey("devices")}, read.organizationId());
  EXPECT_EQ(entitled.organizationId(), "org-1");
  EXPECT_TRUE(entitled.contains(ModuleKey("devices")));
  // The set holds just the keys it was given: entitling devices does not bring in customers, on
  // which devices depends in the registry above.
  EXPECT_FALSE(entitled.contains(ModuleKey("customers")));
  // A blank organization in the JSON surfaces as kit::FormatError, the error for malformed input,
  // and not as a KernelArgumentError.
  EXPECT_THROW((void)OrganizationModuleResolutionSnapshot::fromJson(kit::Json{
                   {"organizationId", "  "}, {"assignmentKind", "none"}, {"modules", kit::Json::array()}}),
               kit::FormatError);
}

}  // namespace
}  // namespace talvaris
