// The product's list: the compiled presets join only once it has every module they name; the list is the
// modules' own entries; the extensions the root builds from it, and the slot registries checked at start-up.
#include "src/composition/talvaris_product_modules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "kit/async/manual_event_loop.h"
#include "src/composition/talvaris_composition_root.h"
#include "src/composition/talvaris_tools_extension.h"
#include "src/composition/testing/product_root.h"
#include "src/core/kernel_argument_error.h"
#include "src/modules/devices/ui/device_details_sections.h"
#include "src/modules/module_presets/module_presets_module.h"
#include "src/platform/talvaris_extension.h"
#include "src/tools/platform/sdk/talvaris_tool.h"

namespace talvaris {
namespace {

using module_presets::presetExtensionsSupportedBy;

std::vector<std::string> keysOf(const std::vector<std::shared_ptr<const TalvarisExtension>>& extensions) {
  std::vector<std::string> keys;
  for (const auto& extension : extensions) keys.push_back(extension->key().value());
  return keys;
}

ModuleEntry moduleWith(const std::vector<std::string>& extensionKeys) {
  ModuleEntry module{.name = "fixture"};
  for (const std::string& key : extensionKeys)
    module.alsoDefines.push_back(std::make_shared<const TalvarisExtension>(ExtensionKey(key)));
  return module;
}

TEST(PresetExtensionsSupportedBy, OffersAPresetOnlyWithAllOfItsModules) {
  const std::vector<std::string> cmms = {"customers",
                                         "locations",
                                         "devices",
                                         "service_history",
                                         "maintenance",
                                         "service_requests",
                                         "machine_service_work_orders",
                                         "reports",
                                         "costs",
                                         "calendar"};
  std::vector<std::string> cmmsWithoutCosts = cmms;
  std::erase(cmmsWithoutCosts, "costs");
  struct Case {
    const char* name;
    std::vector<ModuleEntry> modules;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"every module of the service preset", {moduleWith(cmms)}, {"service_cmms_preset"}},
      {"one module short", {moduleWith(cmmsWithoutCosts)}, {}},
      {"both presets' modules, spread over two entries",
       {moduleWith(cmms), moduleWith({"rentals", "resources"})},
       {"service_cmms_preset", "equipment_rental_preset"}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keysOf(presetExtensionsSupportedBy(c.modules)), c.expected);
  }
}

TEST(PresetExtensionsSupportedBy, TheProductRegistersThePresetsItCanCarry) {
  const std::vector<ModuleEntry> modules = talvarisProductModules();
  std::vector<std::string> registered;
  for (const ModuleEntry& module : modules) {
    if (module.name == "module_presets") registered = keysOf(module.alsoDefines);
  }
  std::vector<ModuleEntry> withoutPresets;
  for (const ModuleEntry& module : modules) {
    if (module.name != "module_presets") withoutPresets.push_back(module);
  }
  EXPECT_EQ(registered, keysOf(presetExtensionsSupportedBy(withoutPresets)));
}

// The product is its modules: each folder of src/modules/ with an entry header joins the list once, under
// its folder's name, and the list holds nothing else (no entry written out in the root).
TEST(TalvarisProductModules, AreTheModulesOwnEntriesEachOnce) {
  std::multiset<std::string> listed;
  for (const ModuleEntry& entry : talvarisProductModules()) listed.insert(entry.name);
  std::multiset<std::string> modules;
  for (const auto& folder :
       std::filesystem::directory_iterator(std::filesystem::path(TALVARIS_SOURCE_DIR) / "src/modules")) {
    const std::string name = folder.path().filename().string();
    // The work orders' entry carries its module key.
    if (std::filesystem::exists(folder.path() / (name + "_module.h")))
      modules.insert(name == "work_orders" ? "machine_service_work_orders" : name);
  }
  EXPECT_FALSE(modules.empty());
  EXPECT_EQ(listed, modules);
}

// The product's extensions, as the root builds its composition from them: the business modules, the two
// presets and the tools extension, each once (their place in the list decides nothing: the composition
// orders them by their dependencies, ties by key); the presets in their order and the tools extension
// last. The customers, devices and device analytics extensions carry their dashboard tile on top of their
// module's own contributions.
TEST(TalvarisProductExtensions, HoldTheProductsExtensionsOnceEachInOrderWithTheirDashboardTiles) {
  struct Expected {
    const char* key;
    std::size_t addedTiles;
  };
  const std::vector<Expected> rows = {
      {"customer_cases", 0},
      {"customers", 1},
      {"locations", 0},
      {"devices", 1},
      {"service_history", 0},
      {"maintenance", 0},
      {"technicians", 0},
      {"projects", 0},
      {"resources", 0},
      {"rentals", 0},
      {"service_requests", 0},
      {"machine_service_work_orders", 0},
      {"inventory", 0},
      {"reports", 0},
      {"costs", 0},
      {"finance", 0},
      {"calendar", 0},
      {"customer_portal", 0},
      {"device_analytics", 1},
      {"service_cmms_preset", 0},
      {"equipment_rental_preset", 0},
      {"talvaris_tools", 0},
  };
  const auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{});
  const std::vector<std::shared_ptr<const TalvarisExtension>>& extensions = root->extensions();
  // Each module's own extension, as its entry defines it.
  std::map<std::string, std::shared_ptr<const TalvarisExtension>> own;
  for (const ModuleEntry& entry : talvarisProductModules())
    if (entry.module) own[entry.module->key().value()] = entry.module;
  std::map<std::string, std::size_t> place;
  for (const Expected& row : rows) {
    SCOPED_TRACE(row.key);
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < extensions.size(); ++i)
      if (extensions[i]->key().value() == row.key) at.push_back(i);
    ASSERT_EQ(at.size(), 1u) << "once in the list";
    place[row.key] = at[0];
    const auto module = own.find(row.key);
    const std::size_t ownTiles = module == own.end() ? 0 : module->second->dashboardContributions().size();
    EXPECT_EQ(extensions[at[0]]->dashboardContributions().size(), ownTiles + row.addedTiles);
  }
  EXPECT_LT(place["service_cmms_preset"], place["equipment_rental_preset"]);
  EXPECT_EQ(extensions.back()->key().value(), "talvaris_tools");
  // The tools extension holds the compiled tools in the product's order.
  std::vector<std::string> tools;
  for (const auto& tool : extensions.back()->tools()) tools.push_back(tool->manifest().key().value());
  std::vector<std::string> compiled;
  for (const auto& tool : talvarisProductTools(TalvarisPlatformPorts{}))
    compiled.push_back(tool->manifest().key().value());
  EXPECT_EQ(tools, compiled);
}

// A broken slot registry stops start-up (the overrides are never made, so main shows its error screen):
// a module left out drops its customer card actions silently but fails the device page or the portal that
// still carries its section.
TEST(CheckSlotRegistries, AModuleLeftOutDropsItsCardActionsButFailsTheDeviceOrPortalRegistry) {
  struct Case {
    const char* removed;
    bool fails;
  };
  const std::vector<Case> cases = {
      {"", false},           {"customer_portal", false}, {"customer_cases", true},
      {"maintenance", true}, {"service_requests", true},
  };
  testing::ProductRoot product;
  const std::vector<ModuleEntry> modules = talvarisProductModules();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    const ModuleRegistry registry = product.modulesWithout(c.removed);
    if (c.fails) {
      EXPECT_THROW(checkSlotRegistries(modules, registry, product.client), KernelArgumentError);
    } else {
      EXPECT_NO_THROW(checkSlotRegistries(modules, registry, product.client));
    }
  }
}

TEST(CheckSlotRegistries, TheProductsOverridesAreNotMadeOverABrokenRegistry) {
  kit::ManualEventLoop loop;
  std::vector<ModuleEntry> modules = talvarisProductModules();
  ModuleEntry broken{.name = "broken"};
  broken.slots.add(devices::deviceDetailsSectionsSlot,
                   std::make_shared<const devices::DeviceDetailsSection>(
                       devices::DeviceDetailsSectionKey("astrology_section"), ModuleKey("astrology"), 10,
                       [](const devices::DeviceDetailsSectionArguments&) { return nullptr; }));
  modules.push_back(std::move(broken));
  const auto root = TalvarisCompositionRoot::create(TalvarisPlatformPorts{}, std::move(modules));
  EXPECT_THROW(talvarisProductProviderOverrides(*root), KernelArgumentError);
}

}  // namespace
}  // namespace talvaris
