// OrganizationConfigurationCommandRead: one organization's module configuration as one consistent record,
// with the version and snapshot id that a change must name; read strictly from the command read RPC.
//
//   auto read = talvaris::OrganizationConfigurationCommandRead::fromJson(reply);
//   read.configuredModuleKeys();          // {"customers", "devices"}
//   read.resolutionSnapshot();            // for the effective-module resolver
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/commerce/commerce_ids.h"
#include "src/core/ids.h"
#include "src/organizations/configuration/organization_configuration_ids.h"
#include "src/platform/organization_module_resolution_snapshot.h"
#include "src/platform/talvaris_module.h"

namespace talvaris {

// Read leniently; nothing uses it beyond carrying it.
struct OrganizationModuleOverrides {
  std::vector<std::string> addedModuleKeys{};
  std::vector<std::string> removedModuleKeys{};
};

class OrganizationConfigurationCommandRead {
 public:
  // kit::FormatError with the first rule the reply breaks (see the .cpp for the order); the organization id
  // is trimmed.
  static OrganizationConfigurationCommandRead fromJson(const kit::Json& json);

  const OrganizationId& organizationId() const { return organizationId_; }
  const std::string& organizationName() const { return organizationName_; }
  OrganizationModuleAssignmentKind assignmentKind() const { return assignmentKind_; }
  const std::vector<OrganizationEnvironmentModuleState>& modules() const { return modules_; }
  const std::string& configurationVersion() const { return configurationVersion_; }
  bool ownerAccessActive() const { return ownerAccessActive_; }
  bool moduleConfigurationV1() const { return moduleConfigurationV1_; }
  const std::optional<OrganizationConfigurationSnapshotId>& currentSnapshotId() const {
    return currentSnapshotId_;
  }
  const std::optional<PresetVersionId>& sourcePresetVersionId() const { return sourcePresetVersionId_; }
  const std::optional<std::string>& presetKey() const { return presetKey_; }
  const std::optional<int> presetVersion() const { return presetVersion_; }
  const OrganizationModuleOverrides& moduleOverrides() const { return moduleOverrides_; }

  // Keys of the configured module states, in module order.
  OrderedKeySet<std::string> configuredModuleKeys() const;
  // The first state of exactly this key, or null.
  const OrganizationEnvironmentModuleState* moduleState(const std::string& moduleKey) const;
  OrganizationModuleResolutionSnapshot resolutionSnapshot() const;
  // The same snapshot with other module states.
  OrganizationModuleResolutionSnapshot resolutionSnapshotWith(
      std::vector<OrganizationEnvironmentModuleState> modules) const;

 private:
  explicit OrganizationConfigurationCommandRead(OrganizationId organizationId)
      : organizationId_(std::move(organizationId)) {}

  OrganizationId organizationId_;
  std::string organizationName_{};
  OrganizationModuleAssignmentKind assignmentKind_ = OrganizationModuleAssignmentKind::none;
  std::vector<OrganizationEnvironmentModuleState> modules_{};
  std::string configurationVersion_{};
  bool ownerAccessActive_ = false;
  bool moduleConfigurationV1_ = false;
  std::optional<OrganizationConfigurationSnapshotId> currentSnapshotId_{};
  std::optional<PresetVersionId> sourcePresetVersionId_{};
  std::optional<std::string> presetKey_{};
  std::optional<int> presetVersion_{};
  OrganizationModuleOverrides moduleOverrides_{};
};

}  // namespace talvaris
