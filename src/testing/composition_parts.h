// Modules and navigation items of the platform compositions the tests build.
//
//   .modules = {testing::moduleDefinition("customers"), testing::moduleDefinition("devices", {customers})},
//   .navigationItems = {testing::primaryNavigationItem("customers", 100)},
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "src/platform/module_navigation_item.h"
#include "src/platform/talvaris_module.h"

namespace talvaris::testing {

// A module of `key` with its dependencies, its name read from `displayNameKey`.
inline std::shared_ptr<const TalvarisModule> moduleDefinition(const std::string& key,
                                                              std::vector<ModuleKey> dependencies = {},
                                                              std::string displayNameKey = "moduleName") {
  return std::make_shared<const TalvarisModuleDefinition>(
      std::move(displayNameKey), ModuleKey(key),
      TalvarisModuleDefinition::Options{.dependencies = OrderedKeySet<ModuleKey>(std::move(dependencies))});
}

// The module's primary item in the operations section, opening "<module>.list", at `order`.
inline ModuleNavigationItem primaryNavigationItem(const std::string& module, int order,
                                                  std::string displayNameKey = "moduleName") {
  return ModuleNavigationItem({.key = NavigationItemKey(module + "_primary"),
                               .moduleKey = ModuleKey(module),
                               .displayNameKey = std::move(displayNameKey),
                               .targetKey = module + ".list",
                               .iconKey = module,
                               .sectionKey = "operations",
                               .sortOrder = order});
}

}  // namespace talvaris::testing
