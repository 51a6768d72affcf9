// The effective decision of every registered module for one organization.
#include "src/platform/organization_module_effective_resolution.h"
#include "src/platform/membership_role.h"

namespace talvaris {

// Decides for one organization which modules are usable, and why the others are not. The resolver
// walks the modules in initialization order and combines the snapshot's flags with the assignment
// kind, owner access and the actor's flag. It then tests each accessible module against the
// decisions already made for its dependencies, which is why the order matters. Platform-internal
// full access is worked out separately from the platform context; the resolver takes it as a ready
// flag and never reads that context.
bool grantsPlatformInternalFullAccess(const PlatformContext& context) {
  if (!context.isPlatformOwner()) return false;
  const OrganizationMembership* m = context.activeMembership();
  return m && m->isActive && context.activeOrganizationId() &&
         m->serviceCompanyId == *context.activeOrganizationId() &&
         (m->role == MembershipRole::owner || m->role == MembershipRole::member);
}

// Linear search; the pointer refers into this resolution and ends with it. A module outside the
// registry used for resolving gives null.
const OrganizationModuleEffectiveDecision* OrganizationModuleEffectiveResolution::decisionFor(
    const ModuleKey& key) const {
  for (const auto& d : decisions_) {
    if (d.moduleKey == key) return &d;
  }
  return nullptr;
}

OrganizationModuleEffectiveResolution OrganizationModuleEffectiveResolver::resolve(
    const OrganizationModuleActorContext& actor, const OrganizationModuleResolutionSnapshot& snapshot) const {
  using Kind = OrganizationModuleAssignmentKind;
  using Reason = OrganizationModuleAvailabilityReason;
  const Kind kind = snapshot.assignmentKind();
  const bool ownerAccess = snapshot.ownerAccessActive();
  const bool versioned = snapshot.configurationVersioned();
  std::vector<OrganizationModuleEffectiveDecision> decisions;
  // Searches only the decisions made so far. A returned pointer holds only until the next
  // push_back, so it must not be kept across modules.
  auto decided = [&decisions](const ModuleKey& key) -> const OrganizationModuleEffectiveDecision* {
    for (const auto& d : decisions) {
      if (d.moduleKey == key) return &d;
    }
    return nullptr;
  };
  for (const auto& module : registry_->initializationOrder()) {
    const OrganizationEnvironmentModuleState* found = snapshot.stateFor(module->key().value());
    // For a module the snapshot does not mention, every flag is false except preferenceEnabled, so
    // it is refused for lack of access and not for its preference.
    const OrganizationEnvironmentModuleState state =
        found ? *found : OrganizationEnvironmentModuleState::defaultFor(module->key().value());
    bool assignmentEnabled = false;
    // In a versioned configuration the entitlement alone is not enough: the module must be
    // configured too. With kind none, both conditions fail and the flag stays false.
    if (kind == Kind::commercial)
      assignmentEnabled = state.commerciallyEntitled && (!versioned || state.isConfigured);
    if (kind == Kind::internal) assignmentEnabled = actor.platformInternalFullAccess && state.isConfigured;

    OrganizationModuleEffectiveDecision d{.moduleKey = module->key()};
    d.commerciallyEntitled = state.commerciallyEntitled;
    d.isConfigured = state.isConfigured;
    d.configurationEntitled = state.configurationEntitled;
    d.preferenceRecorded = state.preferenceRecorded;
    d.preferenceEnabled = state.preferenceEnabled;
    d.ownerAccessEnabled = ownerAccess && state.ownerEntitled && state.isConfigured;
    bool enabled = false;
    // Active owner access replaces the assignment path instead of adding to it: a commercially
    // entitled module without owner entitlement stays disabled here.
    if (ownerAccess) {
      enabled = d.ownerAccessEnabled;
    } else {
      d.commercialEnabled = kind == Kind::commercial && assignmentEnabled;
      d.internalEnabled = kind == Kind::internal && assignmentEnabled;
      enabled = assignmentEnabled;
    }
    // Read-only access is a fallback: it is set only when full access failed, and never under
    // owner access.
    d.readOnly = !ownerAccess && state.readOnlyEntitled && (!versioned || state.isConfigured) && !enabled;
    const bool accessible = enabled || d.readOnly;
    std::vector<ModuleKey> missing;
    // Dependencies of an inaccessible module are not examined, so its missing list stays empty.
    if (accessible) {
      for (const ModuleKey& dep : registry_->mandatoryDependencyClosureFor(module->key())) {
        const OrganizationModuleEffectiveDecision* dd = decided(dep);
        // A dependency counts when it has any access, even read-only, and its preference is on.
        // Its own isEffective is not consulted; the closure is transitive, so deeper gaps are met
        // in this same loop.
        const bool usable =
            dd && (dd->commercialEnabled || dd->internalEnabled || dd->ownerAccessEnabled || dd->readOnly) &&
            dd->preferenceEnabled;
        if (!usable) missing.push_back(dep);
      }
    }
    d.missingDependencies = OrderedKeySet<ModuleKey>(missing);
    d.isEffective = accessible && state.preferenceEnabled && missing.empty();
    if (d.isEffective) {
      d.reason = Reason::available;
    } else if (accessible) {
      // A switched-off preference takes precedence over missing dependencies, though these are
      // still listed in the decision.
      d.reason = !state.preferenceEnabled ? Reason::preferenceOff : Reason::missingMandatoryDependency;
    } else if ((ownerAccess && !state.isConfigured) || kind == Kind::none ||
               (!state.isConfigured && !state.commerciallyEntitled)) {
      d.reason = Reason::notInConfiguration;
    } else {
      d.reason = Reason::commercialBlock;
    }
    decisions.push_back(std::move(d));
  }
  return OrganizationModuleEffectiveResolution(snapshot.organizationId(), kind, std::move(decisions));
}

}  // namespace talvaris
