// The compiled presets join the product only once it has every module they name.
#include "src/composition/talvaris_product_modules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "src/modules/module_presets/module_presets_module.h"
#include "src/platform/talvaris_extension.h"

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

}  // namespace
}  // namespace talvaris
