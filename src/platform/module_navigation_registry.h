// ModuleNavigationRegistry: the navigation items by key and sorted by sortOrder, ties by the key's text;
// every item's module is registered and no two items share a key or a target.
#pragma once
#include <map>
#include <memory>
#include <vector>

#include "src/platform/module_navigation_item.h"
#include "src/platform/module_registry.h"

namespace talvaris {

class ModuleNavigationRegistry {
 public:
  ModuleNavigationRegistry(std::vector<ModuleNavigationItem> items,
                           std::shared_ptr<const ModuleRegistry> moduleRegistry);

  const std::shared_ptr<const ModuleRegistry>& moduleRegistry() const { return moduleRegistry_; }
  const std::vector<ModuleNavigationItem>& items() const { return sorted_; }
  const ModuleNavigationItem* find(const NavigationItemKey& key) const;

 private:
  std::shared_ptr<const ModuleRegistry> moduleRegistry_;
  std::vector<ModuleNavigationItem> sorted_;
  std::map<NavigationItemKey, std::size_t> byKey_;
};

}  // namespace talvaris
