// The offer dependency check over the module registry's transitive mandatory dependencies.
#include "src/platform/module_offer_dependency_validator.h"

#include <algorithm>
#include <set>

#include "kit/text/trim.h"

namespace talvaris {

namespace {

// Checks an offer's selected items against the mandatory dependencies of their modules. The
// selected ids first become a list of distinct module keys in selection order, and the module keys
// of all the items form the set of what is on offer. Each registered selected module is then
// expanded through the contract to its dependency closure, and a dependency is reported as
// unavailable when no item offers it, or as missing when an item offers it but it is not selected.
// Nothing is kept between calls.
void appendOnce(std::vector<std::string>& list, const std::string& text) {
  if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

}  // namespace

OfferModuleDependencyValidation ModuleOfferDependencyValidator::validate(
    const std::map<std::string, std::string>& itemModuleKeys,
    const std::vector<std::string>& selectedItemIds) const {
  std::vector<std::string> selected;
  for (const std::string& id : selectedItemIds) {
    auto it = itemModuleKeys.find(id);
    // An id with no entry in the map is skipped without an error, and so is a blank module key.
    if (it == itemModuleKeys.end()) continue;
    const std::string key(kit::text::trim(it->second));
    if (!key.empty()) appendOnce(selected, key);
  }
  // Built from all items, selected or not. With devices and customers on offer and only devices
  // selected, customers is in this set but not in the selected list, so it is reported as missing,
  // not unavailable.
  std::set<std::string> offered;
  for (const auto& [id, text] : itemModuleKeys) {
    const std::string key(kit::text::trim(text));
    if (!key.empty()) offered.insert(key);
  }
  OfferModuleDependencyValidation result;
  for (const std::string& text : selected) {
    // Only selected texts are parsed as a ModuleKey; the texts of unselected items are just
    // compared as strings.
    const ModuleKey key(text);
    // Skipping unregistered keys here matters, because the closure lookup throws for them.
    if (!contract_.isRegistered(key)) continue;
    for (const ModuleKey& dependency : contract_.mandatoryDependenciesOf(key)) {
      if (!offered.contains(dependency.value())) {
        appendOnce(result.unavailableDependencyKeys, dependency.value());
      } else if (std::find(selected.begin(), selected.end(), dependency.value()) == selected.end()) {
        result.missingDependencies.push_back({text, dependency.value()});
      }
    }
  }
  // Sorting makes the result independent of the selection order.
  std::sort(result.missingDependencies.begin(), result.missingDependencies.end(),
            [](const OfferModuleMissingDependency& a, const OfferModuleMissingDependency& b) {
              if (a.moduleKey != b.moduleKey) return a.moduleKey < b.moduleKey;
              return a.dependencyKey < b.dependencyKey;
            });
  return result;
}

}  // namespace talvaris
