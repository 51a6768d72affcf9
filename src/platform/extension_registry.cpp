// Extension validation and initialization order: the smallest ready key goes first.
#include "src/platform/extension_registry.h"

#include <set>

#include "src/core/kernel_argument_error.h"

namespace talvaris {

// Sorts extensions so that each one follows its dependencies, and refuses a list that cannot be
// sorted. The constructor does the work: it fills the key map first, because the dependency check
// and the ordering both look keys up there, then counts open dependencies and releases an
// extension when its count reaches zero. Duplicate keys, self-dependencies, missing dependencies
// and cycles all throw, so a constructed registry has a full order, and find is a plain lookup
// that gives null for an unknown key.
ExtensionRegistry::ExtensionRegistry(std::vector<std::shared_ptr<const TalvarisExtension>> extensions)
    : extensions_(std::move(extensions)) {
  for (const auto& e : extensions_) {
    if (!byKey_.emplace(e->key(), e).second) {
      throw KernelArgumentError("extensions", e->key().value(), "duplicate ExtensionKey in the registry");
    }
  }
  std::map<ExtensionKey, int> inDegree;
  std::map<ExtensionKey, std::set<ExtensionKey>> dependents;  // visited in ascending key order
  for (const auto& e : extensions_) {
    for (const ExtensionKey& dep : e->dependencies()) {
      if (dep == e->key()) {
        throw KernelArgumentError("dependencies", e->key().value(), "an extension cannot depend on itself");
      }
      if (!byKey_.contains(dep)) {
        throw KernelArgumentError(
            "dependencies", dep.value(),
            "a dependency of the extension " + e->key().value() + " names a missing extension");
      }
      dependents[dep].insert(e->key());
    }
    inDegree[e->key()] = static_cast<int>(e->dependencies().size());
  }
  std::set<ExtensionKey> ready;  // ordered by the key's text
  for (const auto& [key, degree] : inDegree) {
    if (degree == 0) ready.insert(key);
  }
  while (!ready.empty()) {
    ExtensionKey next = *ready.begin();
    ready.erase(ready.begin());
    order_.push_back(byKey_.at(next));
    // If b and c each depend only on a, taking a drops both counts from 1 to 0, and b leaves the
    // set before c whatever the input order.
    for (const ExtensionKey& dependent : dependents[next]) {
      if (--inDegree[dependent] == 0) ready.insert(dependent);
    }
  }
  // Keys on a cycle, or depending on one, never reach zero and so never enter order_.
  if (order_.size() < extensions_.size()) {
    throw KernelArgumentError("", "", "a cycle was found in the extensions' dependencies");
  }
}

std::shared_ptr<const TalvarisExtension> ExtensionRegistry::find(const ExtensionKey& key) const {
  auto it = byKey_.find(key);
  return it == byKey_.end() ? nullptr : it->second;
}

}  // namespace talvaris
