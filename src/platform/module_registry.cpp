// Module registry validation, initialization order (Kahn, FIFO) and dependency closures.
#include "src/platform/module_registry.h"

#include <deque>
#include <set>

#include "src/core/kernel_argument_error.h"

namespace talvaris {

// Indexes the modules by key, checks their declared links and computes an initialization order,
// all in the constructor, so that lookups and closures can rely on a complete graph without
// cycles. The steps depend on each other: the key index must be full before dependencies are
// checked, and the ordering counts on those checks. Closures are not stored but walked anew on
// each call.
ModuleRegistry::ModuleRegistry(std::vector<std::shared_ptr<const TalvarisModule>> modules)
    : modules_(std::move(modules)) {
  for (const auto& m : modules_) {
    if (!byKey_.emplace(m->key(), m).second) {
      throw KernelArgumentError("modules", m->key().value(), "duplicate ModuleKey in the registry");
    }
  }
  // A second pass, so that a module may depend on one that comes later in the list.
  for (const auto& m : modules_) {
    for (const ModuleKey& dep : m->dependencies()) {
      if (dep == m->key()) {
        throw KernelArgumentError("dependencies", m->key().value(), "a module cannot depend on itself");
      }
      if (!byKey_.contains(dep)) {
        throw KernelArgumentError(
            "dependencies", dep.value(),
            "a dependency of the module " + m->key().value() + " names a missing module");
      }
    }
    // Optional keys are not looked up in the index, so an optional integration may name a module
    // that is not registered.
    for (const ModuleKey& optional : m->optionalIntegrationKeys()) {
      if (optional == m->key()) {
        throw KernelArgumentError("optionalIntegrationKeys", m->key().value(),
                                  "a module cannot name itself as an optional integration");
      }
      if (m->dependencies().contains(optional)) {
        throw KernelArgumentError("optionalIntegrationKeys", optional.value(),
                                  "one ModuleKey cannot be in both dependencies and optionalIntegrationKeys");
      }
    }
  }
  // Counts the dependencies of each module that are not yet placed. With devices needing customers
  // and registered first, the counts are devices 1 and customers 0; customers is placed, devices
  // drops to 0 and follows.
  std::map<ModuleKey, int> inDegree;
  std::map<ModuleKey, std::vector<std::shared_ptr<const TalvarisModule>>> dependents;
  for (const auto& m : modules_) {
    inDegree[m->key()] = static_cast<int>(m->dependencies().size());
    for (const ModuleKey& dep : m->dependencies()) dependents[dep].push_back(m);
  }
  std::deque<std::shared_ptr<const TalvarisModule>> queue;
  // Walks modules_ and not the map, so modules without dependencies start in registration order,
  // not in key order.
  for (const auto& m : modules_) {
    if (inDegree[m->key()] == 0) queue.push_back(m);
  }
  while (!queue.empty()) {
    auto next = queue.front();
    queue.pop_front();
    order_.push_back(next);
    for (const auto& dependent : dependents[next->key()]) {
      // A module is queued exactly when its last open dependency has been placed, so it enters the
      // order once.
      if (--inDegree[dependent->key()] == 0) queue.push_back(dependent);
    }
  }
  // Modules on a cycle, and those that depend on them, never reach a count of zero and are absent
  // from order_.
  if (order_.size() < modules_.size())
    throw KernelArgumentError("", "", "a cycle was found in the modules' dependencies");
}

std::shared_ptr<const TalvarisModule> ModuleRegistry::find(const ModuleKey& key) const {
  auto it = byKey_.find(key);
  return it == byKey_.end() ? nullptr : it->second;
}

// Unlike find, throws for an unknown key; the reference stays valid while the registry holds the
// module.
const TalvarisModule& ModuleRegistry::require(const ModuleKey& key) const {
  auto it = byKey_.find(key);
  if (it == byKey_.end())
    throw KernelArgumentError("key", key.value(), "the module does not exist in the registry");
  return *it->second;
}

// Breadth-first walk from the module, which must be registered. The constructor has checked every
// dependency, so the inner require calls find their modules.
OrderedKeySet<ModuleKey> ModuleRegistry::mandatoryDependencyClosureFor(const ModuleKey& key) const {
  (void)require(key);
  std::deque<ModuleKey> queue{key};
  std::set<ModuleKey> visited;
  std::vector<ModuleKey> result;
  while (!queue.empty()) {
    ModuleKey next = queue.front();
    queue.pop_front();
    // A module reached by two paths is expanded once. If a needs b and c, and both need d, then d
    // is queued twice, its second visit is skipped and the result is b, c, d.
    if (!visited.insert(next).second) continue;
    for (const ModuleKey& dep : require(next).dependencies()) {
      if (std::find(result.begin(), result.end(), dep) == result.end()) result.push_back(dep);
      queue.push_back(dep);
    }
  }
  return OrderedKeySet<ModuleKey>(result);
}

}  // namespace talvaris
