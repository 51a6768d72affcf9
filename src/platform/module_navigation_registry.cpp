// Navigation registry validation and ordering.
#include "src/platform/module_navigation_registry.h"

#include <algorithm>
#include <set>

#include "src/core/kernel_argument_error.h"

namespace talvaris {

// Builds a navigation list that is fixed once the constructor ends: the items are checked in the
// order given, moved into sorted_, sorted and then indexed by key. find() goes through that index,
// so the index has to be built after the sort.
ModuleNavigationRegistry::ModuleNavigationRegistry(std::vector<ModuleNavigationItem> items,
                                                   std::shared_ptr<const ModuleRegistry> moduleRegistry)
    : moduleRegistry_(std::move(moduleRegistry)) {
  std::set<NavigationItemKey> keys;
  std::set<std::string> targets;
  for (const ModuleNavigationItem& item : items) {
    if (!keys.insert(item.key()).second) {
      throw KernelArgumentError("items", item.key().value(),
                                "duplicate NavigationItemKey in the navigation registry");
    }
    // Two items with different keys may still not lead to the same target.
    if (!targets.insert(item.targetKey()).second) {
      throw KernelArgumentError("items", item.targetKey(), "duplicate targetKey in the navigation registry");
    }
    // Reads the member, because the parameter was already moved from in the initializer list.
    if (!moduleRegistry_->contains(item.moduleKey())) {
      throw KernelArgumentError("moduleKey", item.moduleKey().value(),
                                "the module " + item.moduleKey().value() + " of the navigation item " +
                                    item.key().value() + " does not exist in the ModuleRegistry");
    }
  }
  sorted_ = std::move(items);
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const ModuleNavigationItem& a, const ModuleNavigationItem& b) {
                     // Equal sort orders fall back to the key text, and keys are unique by now, so
                     // the result does not depend on the order in which items were passed.
                     if (a.sortOrder() != b.sortOrder()) return a.sortOrder() < b.sortOrder();
                     return a.key().value() < b.key().value();
                   });
  for (std::size_t i = 0; i < sorted_.size(); ++i) byKey_.emplace(sorted_[i].key(), i);
}

// The pointer refers to an element of sorted_, so it must not outlive the registry; an unknown key
// gives null.
const ModuleNavigationItem* ModuleNavigationRegistry::find(const NavigationItemKey& key) const {
  auto it = byKey_.find(key);
  return it == byKey_.end() ? nullptr : &sorted_[it->second];
}

}  // namespace talvaris
