// The module settings rows from a resolution.
#include "src/organizations/configuration/organization_module_configuration_projection.h"

#include "kit/core/errors.h"

namespace talvaris {

// Joins each registered definition with its decision in the resolution and derives a row from the
// two. The list of missing dependencies comes first, because it decides whether the row is
// blocked, and that in turn sets both the availability reason and the switch. Lookup by key is a
// linear scan that returns a pointer into items, valid only while the snapshot lives and items is
// not changed.
const OrganizationModuleConfigurationItem* OrganizationModuleConfigurationSnapshot::operator[](
    const std::string& moduleKey) const {
  for (const auto& item : items) {
    if (item.moduleKey.value() == moduleKey) return &item;
  }
  return nullptr;
}

OrganizationModuleConfigurationSnapshot OrganizationModuleConfigurationProjection::project(
    const Options& options, const OrganizationModuleEffectiveResolution& resolution) const {
  OrganizationModuleConfigurationSnapshot snapshot{.organizationId = resolution.organizationId()};
  snapshot.assignmentKind = resolution.assignmentKind();
  snapshot.presetKey = options.presetKey;
  snapshot.presetVersion = options.presetVersion;
  for (const auto& definition : registry_->initializationOrder()) {
    const OrganizationModuleEffectiveDecision* decision = resolution.decisionFor(definition->key());
    // Throwing instead of skipping means that a returned snapshot has a row for every registered
    // module.
    if (decision == nullptr) {
      throw kit::StateError("Shared resolution does not contain " + definition->key().value() + ".");
    }
    const OrderedKeySet<ModuleKey> all = registry_->mandatoryDependencyClosureFor(definition->key());
    OrderedKeySet<ModuleKey> missing = decision->missingDependencies;
    // For a configuration-entitled module the decision's own list is replaced by every module of
    // the closure that is not effective or has no decision. If customers and devices are both
    // ineffective, reports misses both, not just devices.
    if (decision->configurationEntitled) {
      std::vector<ModuleKey> keys;
      for (const ModuleKey& dependency : all) {
        const auto* other = resolution.decisionFor(dependency);
        if (other == nullptr || !other->isEffective) keys.push_back(dependency);
      }
      missing = OrderedKeySet<ModuleKey>(keys);
    }
    const bool blocked = !decision->isEffective && decision->configurationEntitled && !missing.empty();
    OrganizationModuleConfigurationItem item{.moduleKey = definition->key(),
                                             .displayNameKey = definition->displayNameKey()};
    item.configured = decision->isConfigured;
    item.internallyEnabled = decision->internalEnabled;
    item.preferenceRecorded = decision->preferenceRecorded;
    item.preferenceEnabled = decision->preferenceEnabled;
    item.effective = decision->isEffective;
    item.availabilityReason =
        blocked ? OrganizationModuleAvailabilityReason::missingMandatoryDependency : decision->reason;
    item.preferenceOwned = definition->preferenceWritable() || decision->configurationEntitled;
    // An entitled module shows the owner's choice, so a blocked one can be switched on while
    // effective is false. Other modules show what is in effect.
    item.switchedOn = decision->configurationEntitled
                          ? (decision->isConfigured && decision->preferenceEnabled)
                          : decision->isEffective;
    const bool routed =
        decision->commercialEnabled || decision->internalEnabled || decision->ownerAccessEnabled;
    // updatingModuleKey is tested only for being set: one running update locks every row, not just
    // the named one. A module that is not configuration-entitled also needs a writable preference
    // and at least one of the three kinds of access in routed.
    if (!options.canChangePreferences || options.updatingModuleKey ||
        (!decision->configurationEntitled && (!definition->preferenceWritable() || !routed))) {
      item.canToggle = false;
    } else if (blocked) {
      // A blocked module can move only from on to off; once off, it stays locked until its
      // dependencies are effective.
      item.canToggle = decision->isConfigured && decision->preferenceEnabled;
    } else {
      item.canToggle = true;
    }
    item.allDependencies = all;
    item.missingDependencies = missing;
    item.optionalIntegrations = definition->optionalIntegrationKeys();
    snapshot.items.push_back(std::move(item));
  }
  return snapshot;
}

}  // namespace talvaris
