// ModuleEntry: everything a module brings to the product, in one value. Each module's <name>_module.cpp
// exports one (`talvaris::<name>::moduleEntry()`); the composition root lists them and builds the product
// from the list: the module definitions (in list order), the workspace's route table and pages, the
// dashboard tiles, the extensions page's sections, the slot contributions and the root scope's bindings.
// A route exists only when a listed entry brings it.
//
//   talvaris::ModuleEntry entry{.name = "devices", .module = devicesExtension()};
//   entry.routes.push_back({.route = {.path = "/devices", .gate = talvaris::ModuleKey("devices")},
//                           .page = [](const talvaris::WorkspaceRouteArguments&) { return
//                           make<DevicesPage>(); }});
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kit/state/provider_container.h"
#include "src/core/text_table.h"
#include "src/module_entry/module_slots.h"
#include "src/module_entry/platform_ports.h"
#include "src/platform/module_navigation_item.h"
#include "src/workspace/organization_extensions_page.h"
#include "src/workspace/platform_owner_home_page.h"
#include "src/workspace/workspace_routes.h"

namespace talvaris {

class DashboardContribution;
class TalvarisExtension;

// What an entry's bindings are made from.
struct ModuleContext {
  const TalvarisPlatformPorts& ports;
};

using ModuleBindings = std::function<std::vector<kit::Override>(const ModuleContext&)>;

// A route of the workspace with the page the module builds for it; no page shows the route's gate and the
// "not in this build" page.
struct ModuleRoute {
  WorkspaceRouteDefinition route;
  WorkspacePageBuilder page{};
};

// The workspace table's route at `path` with the module's page; a kit::ArgumentError when the table has
// none there.
ModuleRoute moduleRouteAt(const std::string& path, WorkspacePageBuilder page = {});

// One of a module's text tables, for the product's check of every table (three languages, the same
// placeholders, names as keys).
struct ModuleTextTable {
  // The rows' file, "src/modules/<name>/texts/<table>_texts.inc".
  std::string file;
  std::span<const TextTableEntry> rows;
  // A keyed table's rows that a caller may also name by their Polish text.
  std::span<const std::string_view> sentenceKeys = {};
};

struct ModuleEntry {
  std::string name;
  // The module definition (its dependencies, modules, navigation items and tiles); none for an entry that
  // only adds pages or bindings.
  std::shared_ptr<const TalvarisExtension> module{};
  // Further definitions the module ships, after `module` (a companion module, compiled presets).
  std::vector<std::shared_ptr<const TalvarisExtension>> alsoDefines{};
  // Added to `module`'s own navigation items and dashboard tiles.
  std::vector<ModuleNavigationItem> navigationItems{};
  std::vector<std::shared_ptr<const DashboardContribution>> dashboardTiles{};
  std::vector<ModuleRoute> routes{};
  // Cards of the organization extensions page ("/extensions").
  std::vector<ExtensionSectionBuilder> extensionSections{};
  // The platform operator's home tabs it fills.
  std::vector<PlatformOwnerHomeTab> platformOwnerTabs{};
  // What the module puts into slots other modules host.
  ModuleSlotContributions slots{};
  // The module's stores over the backend client (its ports bound to their adapters).
  ModuleBindings storeProviders{};
  // Its other bindings of the root scope (the hosts' registries, guards, step-up dialogs, ...).
  ModuleBindings rootOverrides{};
  // Its text tables.
  std::vector<ModuleTextTable> texts{};
};

// The module definitions of `entries`, in list order, each with its entry's navigation items and tiles.
std::vector<std::shared_ptr<const TalvarisExtension>> moduleDefinitionsOf(
    const std::vector<ModuleEntry>& entries);

// The workspace's route table and pages of `entries`, in list order; a kit::ArgumentError for a path two
// routes share.
std::shared_ptr<const WorkspacePageRegistry> workspaceRoutesOf(const std::vector<ModuleEntry>& entries);

std::vector<ExtensionSectionBuilder> extensionSectionsOf(const std::vector<ModuleEntry>& entries);
std::vector<PlatformOwnerHomeTab> platformOwnerTabsOf(const std::vector<ModuleEntry>& entries);
std::shared_ptr<const ModuleSlotContributions> slotContributionsOf(const std::vector<ModuleEntry>& entries);

// The store providers, then the other bindings, of every entry in list order, and the slot contributions.
std::vector<kit::Override> moduleBindingsOf(const std::vector<ModuleEntry>& entries,
                                            const ModuleContext& context);

}  // namespace talvaris
