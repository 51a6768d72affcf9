// The mandatory-dependency check of commercial offers: which selected offer items need modules that no item
// offers, and which need items the operator has not selected yet.
//
//   talvaris::ModuleOfferDependencyValidator validator(talvaris::ModuleDependencyContract(registry));
//   auto result = validator.validate({{"item-1", "devices"}, {"item-2", "customers"}}, {"item-1"});
//   result.missingDependencies;  // {devices -> customers}: select item-2 as well
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "src/platform/module_registry.h"

namespace talvaris {

// The module registry as the offer check sees it.
class ModuleDependencyContract {
 public:
  explicit ModuleDependencyContract(std::shared_ptr<const ModuleRegistry> registry)
      : registry_(std::move(registry)) {}
  bool isRegistered(const ModuleKey& key) const { return registry_->contains(key); }
  OrderedKeySet<ModuleKey> mandatoryDependenciesOf(const ModuleKey& key) const {
    return registry_->mandatoryDependencyClosureFor(key);
  }

 private:
  std::shared_ptr<const ModuleRegistry> registry_;
};

struct OfferModuleMissingDependency {
  std::string moduleKey;
  std::string dependencyKey;
  friend bool operator==(const OfferModuleMissingDependency&, const OfferModuleMissingDependency&) = default;
};

struct OfferModuleDependencyValidation {
  // Offered by some item but not selected; sorted by module, then dependency.
  std::vector<OfferModuleMissingDependency> missingDependencies;
  // Offered by no item at all, in discovery order without repeats.
  std::vector<std::string> unavailableDependencyKeys;
};

class ModuleOfferDependencyValidator {
 public:
  explicit ModuleOfferDependencyValidator(ModuleDependencyContract contract)
      : contract_(std::move(contract)) {}
  // `itemModuleKeys` maps offer item ids to module key texts; `selectedItemIds` in selection order. A
  // selected key text that breaks the ModuleKey rule raises its KernelArgumentError.
  OfferModuleDependencyValidation validate(const std::map<std::string, std::string>& itemModuleKeys,
                                           const std::vector<std::string>& selectedItemIds) const;

 private:
  ModuleDependencyContract contract_;
};

}  // namespace talvaris
