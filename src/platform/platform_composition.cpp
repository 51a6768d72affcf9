// Builds the registries from the extensions in their initialization order and checks the dashboard
// bindings.
#include "src/platform/platform_composition.h"

#include <algorithm>
#include <set>

#include "src/core/kernel_argument_error.h"
#include "src/platform/extension_registry.h"
#include "src/tools/platform/sdk/tool_registry.h"

namespace talvaris {

// Flattens the extensions' contents into one list per kind, builds the registries from them, then
// checks and sorts the dashboard tiles. A broken rule throws before the return, so a caller never
// gets a half-filled composition.
std::shared_ptr<const PlatformComposition> PlatformComposition::fromExtensions(
    const std::vector<std::shared_ptr<const TalvarisExtension>>& extensions) {
  // Built before any content is read: duplicate, missing, self-naming or cyclic extension
  // dependencies are refused here.
  ExtensionRegistry registry(extensions);
  std::vector<std::shared_ptr<const TalvarisModule>> modules;
  std::vector<std::shared_ptr<const TalvarisTool>> tools;
  std::vector<std::shared_ptr<const KnowledgeManifest>> knowledgeManifests;
  std::vector<ModulePreset> presets;
  std::vector<ModuleNavigationItem> items;
  std::vector<std::shared_ptr<const DashboardContribution>> contributions;
  // Appending in initialization order puts an extension's content after that of its dependencies,
  // whatever order the caller listed them in.
  for (const auto& e : registry.initializationOrder()) {
    modules.insert(modules.end(), e->modules().begin(), e->modules().end());
    tools.insert(tools.end(), e->tools().begin(), e->tools().end());
    knowledgeManifests.insert(knowledgeManifests.end(), e->knowledgeManifests().begin(),
                              e->knowledgeManifests().end());
    presets.insert(presets.end(), e->modulePresets().begin(), e->modulePresets().end());
    items.insert(items.end(), e->navigationItems().begin(), e->navigationItems().end());
    contributions.insert(contributions.end(), e->dashboardContributions().begin(),
                         e->dashboardContributions().end());
  }
  // The constructor is private, so std::make_shared cannot reach it.
  std::shared_ptr<PlatformComposition> composition(new PlatformComposition());
  composition->modules_ = std::make_shared<const ModuleRegistry>(std::move(modules));
  composition->tools_ = std::make_shared<const ToolRegistry>(std::move(tools));
  // The knowledge registry knows no manifest format, so it accepts only the empty list.
  if (!knowledgeManifests.empty()) {
    throw KernelArgumentError("knowledgeManifests", std::to_string(knowledgeManifests.size()),
                              "the knowledge registry only takes an empty list of manifests");
  }
  // Presets and navigation both check their module keys against modules_, so the module registry
  // must be set first.
  composition->presets_ =
      std::make_shared<const ModulePresetRegistry>(composition->modules_, std::move(presets));
  composition->navigation_ =
      std::make_shared<const ModuleNavigationRegistry>(std::move(items), composition->modules_);
  // Read from the registry, since `items` has been moved from.
  const std::vector<ModuleNavigationItem>& navigation = composition->navigation_->items();
  std::set<std::string> metricIds;
  for (const auto& c : contributions) {
    // insert() reports false for a metric id seen before, also one from another extension.
    bool valid = metricIds.insert(c->metricId()).second && composition->modules_->contains(c->moduleKey());
    if (valid && c->targetKey()) {
      // Module and target must match on the same item: a tile of alpha aiming at bravo's
      // "bravo.list" is refused.
      valid = std::any_of(navigation.begin(), navigation.end(), [&](const ModuleNavigationItem& item) {
        return item.moduleKey() == c->moduleKey() && item.targetKey() == *c->targetKey();
      });
    }
    if (!valid) throw KernelArgumentError("", c->metricId(), "Invalid dashboard binding: " + c->metricId());
  }
  // Metric ids are unique by now, so the id settles every tie in sortOrder.
  std::stable_sort(contributions.begin(), contributions.end(), [](const auto& a, const auto& b) {
    if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
    return a->metricId() < b->metricId();
  });
  composition->dashboard_ = std::move(contributions);
  return composition;
}

}  // namespace talvaris
