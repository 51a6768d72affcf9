// The impact of one module switch.
#include "src/organizations/configuration/organization_module_change_impact.h"

namespace talvaris {

// Finds the row of the switched module and answers from the snapshot alone. Turning on looks only
// at that row; turning off scans the other rows for effective ones that list the module among
// their dependencies or integrations. A key without a row gives the default impact, which is not
// allowed.
OrganizationModuleChangeImpact OrganizationModuleChangeImpactCalculator::evaluate(
    bool enable, const ModuleKey& moduleKey, const OrganizationModuleConfigurationSnapshot& snapshot) {
  OrganizationModuleChangeImpact impact{.moduleKey = moduleKey};
  const OrganizationModuleConfigurationItem* row = snapshot[moduleKey.value()];
  if (row == nullptr) return impact;
  if (enable) {
    impact.allowed = row->canToggle && row->missingDependencies.empty();
    impact.missingDependencies = row->missingDependencies;
    return impact;
  }
  std::vector<ModuleKey> mandatory;
  std::vector<ModuleKey> optional;
  for (const auto& other : snapshot.items) {
    if (&other == row || other.moduleKey == moduleKey || !other.effective) continue;
    // allDependencies is the full closure, so turning customers off also names reports, which
    // needs it only through devices. A row that lists the key both ways counts as mandatory only.
    if (other.allDependencies.contains(moduleKey)) {
      mandatory.push_back(other.moduleKey);
    } else if (other.optionalIntegrations.contains(moduleKey)) {
      optional.push_back(other.moduleKey);
    }
  }
  // Dependents do not forbid turning off; the two sets tell the caller what it would affect.
  impact.allowed = true;
  impact.mandatoryDependents = OrderedKeySet<ModuleKey>(mandatory);
  impact.optionalDependents = OrderedKeySet<ModuleKey>(optional);
  return impact;
}

}  // namespace talvaris
