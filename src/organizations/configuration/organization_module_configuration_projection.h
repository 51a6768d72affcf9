// OrganizationModuleConfigurationProjection: the module settings list's read model, one row per registered
// module (initialization order) from a module resolution: what the module needs, what is missing, and
// whether the owner's switch may move now.
//
//   talvaris::OrganizationModuleConfigurationProjection projection(registry);
//   auto snapshot = projection.project({.canChangePreferences = true, .updatingModuleKey = busyKey},
//   resolution); const auto* devices = snapshot["devices"];
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/platform/module_registry.h"
#include "src/platform/organization_module_effective_resolution.h"

namespace talvaris {

struct OrganizationModuleConfigurationItem {
  ModuleKey moduleKey;
  std::string displayNameKey{};
  bool configured = false;
  bool internallyEnabled = false;
  bool preferenceRecorded = false;
  bool preferenceEnabled = false;
  bool effective = false;
  OrganizationModuleAvailabilityReason availabilityReason =
      OrganizationModuleAvailabilityReason::notInConfiguration;
  bool preferenceOwned = false;
  bool switchedOn = false;
  bool canToggle = false;
  OrderedKeySet<ModuleKey> allDependencies{};
  OrderedKeySet<ModuleKey> missingDependencies{};
  OrderedKeySet<ModuleKey> optionalIntegrations{};
};

struct OrganizationModuleConfigurationSnapshot {
  OrganizationId organizationId;
  OrganizationModuleAssignmentKind assignmentKind = OrganizationModuleAssignmentKind::none;
  std::vector<OrganizationModuleConfigurationItem> items{};
  std::optional<std::string> presetKey{};
  std::optional<int> presetVersion{};

  // The first item of this key text, or null.
  const OrganizationModuleConfigurationItem* operator[](const std::string& moduleKey) const;
};

class OrganizationModuleConfigurationProjection {
 public:
  struct Options {
    bool canChangePreferences = false;
    std::optional<std::string> presetKey{};
    std::optional<int> presetVersion{};
    std::optional<std::string> updatingModuleKey{};
  };

  explicit OrganizationModuleConfigurationProjection(std::shared_ptr<const ModuleRegistry> registry)
      : registry_(std::move(registry)) {}
  // A kit::StateError "Shared resolution does not contain <key>." for a module the resolution lacks.
  OrganizationModuleConfigurationSnapshot project(
      const Options& options, const OrganizationModuleEffectiveResolution& resolution) const;

 private:
  std::shared_ptr<const ModuleRegistry> registry_{};
};

}  // namespace talvaris
