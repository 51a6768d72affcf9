// PlatformComposition: the registries built once from the product's extension list: modules (with
// their initialization order), tools, presets, navigation and the sorted dashboard contributions.
//
//   auto composition = talvaris::PlatformComposition::fromExtensions({customersExtension, devicesExtension});
//   composition->moduleRegistry()->initializationOrder();
#pragma once
#include <memory>
#include <vector>

#include "src/platform/dashboard_contribution.h"
#include "src/platform/module_navigation_registry.h"
#include "src/platform/module_preset_registry.h"
#include "src/platform/module_registry.h"
#include "src/platform/talvaris_extension.h"

namespace talvaris {

class ToolRegistry;

class PlatformComposition {
 public:
  // Every broken rule is a KernelArgumentError (start-up stops).
  static std::shared_ptr<const PlatformComposition> fromExtensions(
      const std::vector<std::shared_ptr<const TalvarisExtension>>& extensions);

  const std::shared_ptr<const ModuleRegistry>& moduleRegistry() const { return modules_; }
  const std::shared_ptr<const ToolRegistry>& toolRegistry() const { return tools_; }
  const std::shared_ptr<const ModulePresetRegistry>& modulePresetRegistry() const { return presets_; }
  const std::shared_ptr<const ModuleNavigationRegistry>& navigationRegistry() const { return navigation_; }
  const std::vector<std::shared_ptr<const DashboardContribution>>& dashboardContributions() const {
    return dashboard_;
  }

 private:
  PlatformComposition() = default;
  std::shared_ptr<const ModuleRegistry> modules_;
  std::shared_ptr<const ToolRegistry> tools_;
  std::shared_ptr<const ModulePresetRegistry> presets_;
  std::shared_ptr<const ModuleNavigationRegistry> navigation_;
  std::vector<std::shared_ptr<const DashboardContribution>> dashboard_;
};

}  // namespace talvaris
