// ModuleRegistry: every module definition by key, in registration order and in initialization order
// (each module after all of its mandatory dependencies, ties in registration order).
//
//   talvaris::ModuleRegistry registry({customers, devices});
//   registry.mandatoryDependencyClosureFor(talvaris::ModuleKey("devices"));  // {customers}
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "src/platform/talvaris_module.h"

namespace talvaris {

class ModuleRegistry {
 public:
  // A KernelArgumentError for duplicates, self-dependencies, missing dependencies, overlapping optional
  // integrations and cycles.
  explicit ModuleRegistry(std::vector<std::shared_ptr<const TalvarisModule>> modules);

  std::shared_ptr<const TalvarisModule> find(const ModuleKey& key) const;
  bool contains(const ModuleKey& key) const { return byKey_.contains(key); }
  const TalvarisModule& require(const ModuleKey& key) const;
  const std::vector<std::shared_ptr<const TalvarisModule>>& modules() const { return modules_; }
  const std::vector<std::shared_ptr<const TalvarisModule>>& initializationOrder() const { return order_; }
  // The transitive mandatory dependencies in discovery order, without the module itself.
  OrderedKeySet<ModuleKey> mandatoryDependencyClosureFor(const ModuleKey& key) const;

 private:
  std::vector<std::shared_ptr<const TalvarisModule>> modules_;
  std::map<ModuleKey, std::shared_ptr<const TalvarisModule>> byKey_;
  std::vector<std::shared_ptr<const TalvarisModule>> order_;
};

}  // namespace talvaris
