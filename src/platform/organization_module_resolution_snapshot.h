// OrganizationModuleResolutionSnapshot: an organization's module configuration as the backend reports
// it (assignment kind, owner access, per-module entitlement and preference flags), read strictly.
//
//   auto snapshot = talvaris::OrganizationModuleResolutionSnapshot::fromJson(reply);
//   const auto* devices = snapshot.stateFor("devices");
#pragma once
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/core/ids.h"

namespace talvaris {

enum class OrganizationModuleAssignmentKind { none, commercial, internal };

struct OrganizationEnvironmentModuleState {
  std::string moduleKey;
  bool commerciallyEntitled = false;
  bool ownerEntitled = false;
  bool configurationEntitled = false;
  bool readOnlyEntitled = false;
  bool isConfigured = false;
  bool preferenceRecorded = false;
  bool preferenceEnabled = true;

  // Flags are true only for JSON true; a kit::FormatError naming get_organization_environment_module_states
  // for a missing or blank module key, or one the module key catalogue does not know.
  static OrganizationEnvironmentModuleState fromJson(const kit::Json& json);
  // The state of a module the snapshot does not mention.
  static OrganizationEnvironmentModuleState defaultFor(std::string moduleKey);
};

class OrganizationModuleResolutionSnapshot {
 public:
  // A snapshot made locally, e.g. to simulate a change before it is sent.
  OrganizationModuleResolutionSnapshot(OrganizationId organizationId, OrganizationModuleAssignmentKind kind,
                                       bool ownerAccessActive, bool configurationVersioned,
                                       std::vector<OrganizationEnvironmentModuleState> modules)
      : organizationId_(std::move(organizationId)),
        assignmentKind_(kind),
        ownerAccessActive_(ownerAccessActive),
        configurationVersioned_(configurationVersioned),
        modules_(std::move(modules)) {}
  // A kit::FormatError with the violated rule's message; the organization id is trimmed.
  static OrganizationModuleResolutionSnapshot fromJson(const kit::Json& json);

  const OrganizationId& organizationId() const { return organizationId_; }
  OrganizationModuleAssignmentKind assignmentKind() const { return assignmentKind_; }
  bool ownerAccessActive() const { return ownerAccessActive_; }
  bool configurationVersioned() const { return configurationVersioned_; }
  const std::vector<OrganizationEnvironmentModuleState>& modules() const { return modules_; }
  const OrganizationEnvironmentModuleState* stateFor(const std::string& moduleKey) const;

 private:
  OrganizationId organizationId_;
  OrganizationModuleAssignmentKind assignmentKind_ = OrganizationModuleAssignmentKind::none;
  bool ownerAccessActive_ = false;
  bool configurationVersioned_ = false;
  std::vector<OrganizationEnvironmentModuleState> modules_;
};

}  // namespace talvaris
