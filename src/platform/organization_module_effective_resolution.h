// OrganizationModuleEffectiveResolver: one effective decision per registered module from the
// organization's module configuration, in the registry's initialization order (dependencies first).
//
//   talvaris::OrganizationModuleEffectiveResolver resolver(registry);
//   auto resolution = resolver.resolve({.platformInternalFullAccess = false}, snapshot);
//   resolution.decisionFor(talvaris::ModuleKey("devices"))->isEffective;
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/platform/module_registry.h"
#include "src/platform/organization_module_resolution_snapshot.h"
#include "src/platform/platform_context.h"

namespace talvaris {

// Carries the outcome of module resolution: a reason, the flags that led to it and the
// dependencies in the way, gathered for one organization. The resolver holds the registry, takes
// an actor and a snapshot per call and returns a resolution that owns its decisions. The
// resolution is only read afterwards and does not follow later changes to the snapshot.
enum class OrganizationModuleAvailabilityReason {
  available,
  notInConfiguration,
  commercialBlock,
  preferenceOff,
  missingMandatoryDependency
};

// Mixes flags copied from the snapshot with derived ones; a default-made decision grants nothing.
struct OrganizationModuleEffectiveDecision {
  ModuleKey moduleKey;
  bool commerciallyEntitled = false;
  bool isConfigured = false;
  // At most one of commercialEnabled, internalEnabled and ownerAccessEnabled is true in a resolved
  // decision.
  bool commercialEnabled = false;
  bool internalEnabled = false;
  bool ownerAccessEnabled = false;
  bool configurationEntitled = false;
  // True only when none of the three enabled flags is.
  bool readOnly = false;
  bool preferenceRecorded = false;
  bool preferenceEnabled = false;
  // Also true for a usable read-only module, so callers must look at readOnly before assuming full
  // access.
  bool isEffective = false;
  OrganizationModuleAvailabilityReason reason = OrganizationModuleAvailabilityReason::notInConfiguration;
  // Filled only for modules with some access; an empty set alone does not mean that the
  // dependencies are met.
  OrderedKeySet<ModuleKey> missingDependencies{};
};

struct OrganizationModuleActorContext {
  // Matters only for an internal assignment without active owner access.
  bool platformInternalFullAccess = false;
};

// A platform owner acting through an active owner or member membership of the active organization.
bool grantsPlatformInternalFullAccess(const PlatformContext& context);

class OrganizationModuleEffectiveResolution {
 public:
  // Stores the decisions as given, without checking their order or looking for repeated keys.
  OrganizationModuleEffectiveResolution(OrganizationId organizationId, OrganizationModuleAssignmentKind kind,
                                        std::vector<OrganizationModuleEffectiveDecision> decisions)
      : organizationId_(std::move(organizationId)), assignmentKind_(kind), decisions_(std::move(decisions)) {}

  const OrganizationId& organizationId() const { return organizationId_; }
  OrganizationModuleAssignmentKind assignmentKind() const { return assignmentKind_; }
  // In the registry's initialization order.
  const std::vector<OrganizationModuleEffectiveDecision>& decisions() const { return decisions_; }
  const OrganizationModuleEffectiveDecision* decisionFor(const ModuleKey& key) const;

 private:
  OrganizationId organizationId_;
  OrganizationModuleAssignmentKind assignmentKind_;
  std::vector<OrganizationModuleEffectiveDecision> decisions_;
};

class OrganizationModuleEffectiveResolver {
 public:
  explicit OrganizationModuleEffectiveResolver(std::shared_ptr<const ModuleRegistry> registry)
      : registry_(std::move(registry)) {}
  OrganizationModuleEffectiveResolution resolve(const OrganizationModuleActorContext& actor,
                                                const OrganizationModuleResolutionSnapshot& snapshot) const;

 private:
  // Must not be null, since resolve uses it directly.
  std::shared_ptr<const ModuleRegistry> registry_;
};

}  // namespace talvaris
