// What moving one module's switch does to the others: turning on is allowed only when nothing is
// missing; turning off names the effective modules that depend on it (mandatorily or optionally).
//
//   auto impact = talvaris::OrganizationModuleChangeImpactCalculator::evaluate(false, ModuleKey("customers"),
//   rows); impact.hasMandatoryImpact();   // true while devices is effective
#pragma once

#include "src/organizations/configuration/organization_module_configuration_projection.h"

namespace talvaris {

struct OrganizationModuleChangeImpact {
  ModuleKey moduleKey;
  bool allowed = false;
  OrderedKeySet<ModuleKey> missingDependencies{};
  OrderedKeySet<ModuleKey> mandatoryDependents{};
  OrderedKeySet<ModuleKey> optionalDependents{};

  bool hasMandatoryImpact() const { return !mandatoryDependents.empty(); }
  bool hasOptionalImpact() const { return !optionalDependents.empty(); }
};

class OrganizationModuleChangeImpactCalculator {
 public:
  static OrganizationModuleChangeImpact evaluate(bool enable, const ModuleKey& moduleKey,
                                                 const OrganizationModuleConfigurationSnapshot& snapshot);
};

}  // namespace talvaris
