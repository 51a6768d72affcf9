// The internal set tests' composition: customers; devices needs customers; maintenance needs devices;
// rentals; and the preset "service_cmms" of customers and devices.
#pragma once

#include <memory>

#include "src/platform/platform_composition.h"
#include "src/platform/texts/module_display_names.h"
#include "src/testing/composition_parts.h"

namespace talvaris::platform_admin::testing {

// customers; devices needs customers; maintenance needs devices; rentals. One preset: customers and
// devices.
inline std::shared_ptr<const PlatformComposition> moduleSetComposition() {
  auto def = [](const std::string& key, std::vector<ModuleKey> deps = {}) {
    return talvaris::testing::moduleDefinition(key, std::move(deps), displayNameKeyForModuleKey(key));
  };
  auto item = [](const std::string& module, int order) {
    return talvaris::testing::primaryNavigationItem(module, order, displayNameKeyForModuleKey(module));
  };
  return PlatformComposition::fromExtensions({std::make_shared<const TalvarisExtension>(
      ExtensionKey("workspace"),
      TalvarisExtension::Contents{
          .modules = {def("customers"), def("devices", {ModuleKey("customers")}),
                      def("maintenance", {ModuleKey("devices")}), def("rentals")},
          .modulePresets = {ModulePreset{ModulePresetKey("service_cmms"), "presetServiceCmmsName",
                                         OrderedKeySet<ModuleKey>(std::vector<ModuleKey>{
                                             ModuleKey("customers"), ModuleKey("devices")})}},
          .navigationItems = {item("customers", 100), item("devices", 200), item("maintenance", 300),
                              item("rentals", 400)}})});
}

}  // namespace talvaris::platform_admin::testing
