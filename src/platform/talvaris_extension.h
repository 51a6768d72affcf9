// TalvarisExtension: the bundle through which the composition root hands the kernel its modules, tools,
// presets, navigation items and dashboard contributions. Immutable; the version must be simple SemVer.
//
//   talvaris::TalvarisExtension devices(talvaris::ExtensionKey("devices"),
//       {.modules = {devicesModule}, .navigationItems = {devicesNavigation}});
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "src/platform/module_keys.h"
#include "src/platform/module_navigation_item.h"
#include "src/platform/module_preset.h"
#include "src/platform/talvaris_module.h"

namespace talvaris {

class TalvarisTool;
class DashboardContribution;
// No extension carries knowledge manifests; the type stays opaque.
class KnowledgeManifest;

class TalvarisExtension {
 public:
  struct Contents {
    std::string version = "1.0.0";
    OrderedKeySet<ExtensionKey> dependencies{};
    std::vector<std::shared_ptr<const TalvarisModule>> modules{};
    std::vector<std::shared_ptr<const TalvarisTool>> tools{};
    std::vector<std::shared_ptr<const KnowledgeManifest>> knowledgeManifests{};
    std::vector<ModulePreset> modulePresets{};
    std::vector<ModuleNavigationItem> navigationItems{};
    std::vector<std::shared_ptr<const DashboardContribution>> dashboardContributions{};
  };

  // Throws KernelArgumentError on "version" when it is not major.minor.patch.
  explicit TalvarisExtension(ExtensionKey key);
  TalvarisExtension(ExtensionKey key, Contents contents);

  const ExtensionKey& key() const { return key_; }
  const std::string& version() const { return contents_.version; }
  const OrderedKeySet<ExtensionKey>& dependencies() const { return contents_.dependencies; }
  const std::vector<std::shared_ptr<const TalvarisModule>>& modules() const { return contents_.modules; }
  const std::vector<std::shared_ptr<const TalvarisTool>>& tools() const { return contents_.tools; }
  const std::vector<std::shared_ptr<const KnowledgeManifest>>& knowledgeManifests() const {
    return contents_.knowledgeManifests;
  }
  const std::vector<ModulePreset>& modulePresets() const { return contents_.modulePresets; }
  const std::vector<ModuleNavigationItem>& navigationItems() const { return contents_.navigationItems; }
  const std::vector<std::shared_ptr<const DashboardContribution>>& dashboardContributions() const {
    return contents_.dashboardContributions;
  }

  // A new extension like this one whose contributions are its own followed by `contributions`.
  TalvarisExtension withDashboardContributions(
      const std::vector<std::shared_ptr<const DashboardContribution>>& contributions) const;
  // A new extension like this one whose navigation items are its own followed by `items`.
  TalvarisExtension withNavigationItems(const std::vector<ModuleNavigationItem>& items) const;

 private:
  ExtensionKey key_;
  Contents contents_;
};

// ^\d+\.\d+\.\d+$
bool isSimpleSemVer(std::string_view text);

}  // namespace talvaris
