// The product's parts collected from the module entries.
#include "src/module_entry/module_entry.h"

#include "kit/core/errors.h"
#include "src/platform/dashboard_contribution.h"
#include "src/platform/module_navigation_item.h"
#include "src/platform/talvaris_extension.h"

namespace talvaris {

// Flattens the list of module entries into the parts the product is built from. moduleRouteAt
// helps while entries are being written: it copies the workspace table's route for a path and
// throws for an unknown one, so a mistyped path fails at once. The other functions take the
// finished list and walk it in order, so the order of entries decides the order of definitions,
// routes, sections, tabs and bindings. They keep no state between calls and leave the entries
// unchanged.
ModuleRoute moduleRouteAt(const std::string& path, WorkspacePageBuilder page) {
  const WorkspaceRouteDefinition* route = findWorkspaceRoute(path);
  if (!route) throw kit::ArgumentError("no workspace route at " + path);
  return ModuleRoute{.route = *route, .page = std::move(page)};
}

std::vector<std::shared_ptr<const TalvarisExtension>> moduleDefinitionsOf(
    const std::vector<ModuleEntry>& entries) {
  std::vector<std::shared_ptr<const TalvarisExtension>> definitions;
  for (const ModuleEntry& entry : entries) {
    if (entry.module) {
      // Starts as the entry's own shared definition and is replaced by an extended copy when there
      // is something to add. The tiles are added to the result of the first step, so an entry with
      // both keeps both.
      std::shared_ptr<const TalvarisExtension> module = entry.module;
      if (!entry.navigationItems.empty())
        module =
            std::make_shared<const TalvarisExtension>(module->withNavigationItems(entry.navigationItems));
      if (!entry.dashboardTiles.empty())
        module = std::make_shared<const TalvarisExtension>(
            module->withDashboardContributions(entry.dashboardTiles));
      definitions.push_back(std::move(module));
    }
    // Outside the check for module, so an entry without a main definition still contributes its
    // further ones.
    definitions.insert(definitions.end(), entry.alsoDefines.begin(), entry.alsoDefines.end());
  }
  return definitions;
}

std::shared_ptr<const WorkspacePageRegistry> workspaceRoutesOf(const std::vector<ModuleEntry>& entries) {
  std::vector<WorkspaceRouteDefinition> routes;
  for (const ModuleEntry& entry : entries) {
    for (const ModuleRoute& route : entry.routes) routes.push_back(route.route);
  }
  // The registry is built from the complete table first, because pages are bound by path to routes
  // it already knows. Hence the second pass over the same entries.
  auto registry = std::make_shared<WorkspacePageRegistry>(std::move(routes));
  for (const ModuleEntry& entry : entries) {
    for (const ModuleRoute& route : entry.routes) {
      // A route without a page stays in the table unbound, which is what leads to the "not in this
      // build" page.
      if (route.page) registry->bind(route.route.path, route.page);
    }
  }
  return registry;
}

std::vector<ExtensionSectionBuilder> extensionSectionsOf(const std::vector<ModuleEntry>& entries) {
  std::vector<ExtensionSectionBuilder> sections;
  for (const ModuleEntry& entry : entries)
    sections.insert(sections.end(), entry.extensionSections.begin(), entry.extensionSections.end());
  return sections;
}

std::vector<PlatformOwnerHomeTab> platformOwnerTabsOf(const std::vector<ModuleEntry>& entries) {
  std::vector<PlatformOwnerHomeTab> tabs;
  for (const ModuleEntry& entry : entries)
    tabs.insert(tabs.end(), entry.platformOwnerTabs.begin(), entry.platformOwnerTabs.end());
  return tabs;
}

std::shared_ptr<const ModuleSlotContributions> slotContributionsOf(const std::vector<ModuleEntry>& entries) {
  auto slots = std::make_shared<ModuleSlotContributions>();
  // The slots are joined in list order, so contributions of an earlier entry come before those of
  // a later one.
  for (const ModuleEntry& entry : entries) slots->append(entry.slots);
  return slots;
}

std::vector<kit::Override> moduleBindingsOf(const std::vector<ModuleEntry>& entries,
                                            const ModuleContext& context) {
  std::vector<kit::Override> overrides;
  // Two passes put every store binding ahead of the other bindings. For entries A and B the order
  // is A's stores, B's stores, A's other bindings, B's other bindings, then the slots. A single
  // pass would put A's other bindings before B's stores.
  for (const ModuleEntry& entry : entries) {
    // Either function may be empty, and calling an empty std::function throws, so both passes
    // check first.
    if (entry.storeProviders)
      for (kit::Override& o : entry.storeProviders(context)) overrides.push_back(std::move(o));
  }
  for (const ModuleEntry& entry : entries) {
    if (entry.rootOverrides)
      for (kit::Override& o : entry.rootOverrides(context)) overrides.push_back(std::move(o));
  }
  overrides.push_back(moduleSlotContributionsProvider.overrideWithValue(slotContributionsOf(entries)));
  return overrides;
}

}  // namespace talvaris
