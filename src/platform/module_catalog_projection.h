// ModuleCatalogProjection: the technical state of every registered module for one organization (entitled or
// not, with or without its mandatory dependencies) and the presets, for the module catalogue pages.
//
//   talvaris::ModuleCatalogProjection projection(composition->moduleRegistry(),
//                                                composition->modulePresetRegistry());
//   auto snapshot = projection.project(entitlements);
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "src/platform/module_preset_registry.h"
#include "src/platform/module_registry.h"
#include "src/platform/organization_module_entitlements.h"

namespace talvaris {

enum class ModuleCatalogTechnicalStatus {
  enabled,
  enabledMissingDependencies,
  notEnabledReady,
  notEnabledMissingDependencies
};

struct ModuleCatalogEntry {
  ModuleKey moduleKey;
  std::string displayNameKey;
  ModuleCatalogTechnicalStatus technicalStatus;
  friend bool operator==(const ModuleCatalogEntry&, const ModuleCatalogEntry&) = default;
};

struct ModulePresetCatalogEntry {
  ModulePresetKey presetKey;
  friend bool operator==(const ModulePresetCatalogEntry&, const ModulePresetCatalogEntry&) = default;
};

struct ModuleCatalogSnapshot {
  OrganizationId organizationId;
  std::vector<ModuleCatalogEntry> modules;        // registration order
  std::vector<ModulePresetCatalogEntry> presets;  // registration order
};

class ModuleCatalogProjection {
 public:
  // A KernelArgumentError on "presetRegistry" when it was built on another module registry instance.
  ModuleCatalogProjection(std::shared_ptr<const ModuleRegistry> moduleRegistry,
                          std::shared_ptr<const ModulePresetRegistry> presetRegistry);

  ModuleCatalogSnapshot project(const OrganizationModuleEntitlements& entitlements) const;

 private:
  std::shared_ptr<const ModuleRegistry> modules_;
  std::shared_ptr<const ModulePresetRegistry> presets_;
};

}  // namespace talvaris
