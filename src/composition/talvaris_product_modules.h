// The product's modules, registered in one place (talvaris_product_modules.cpp): each brings its
// extension(s), its workspace pages (a builder for a route path of the workspace's table) and its provider
// overrides. The composition root takes the extensions in this order, binds the pages into the workspace
// router and appends the overrides to the root scope's.
//
//   modules.push_back({.name = "devices",
//                      .extensions = {devicesExtension()},
//                      .pages = {{"/devices", [](const WorkspaceRouteArguments& a) {
//                        return make<DevicesPage>(a.value("ownership")); }}}});
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/state/provider_container.h"
#include "src/workspace/organization_extensions_page.h"
#include "src/workspace/workspace_routes.h"

namespace talvaris {

class TalvarisCompositionRoot;
class TalvarisExtension;

struct TalvarisWorkspacePage {
  std::string path;  // a path of organizationWorkspaceRoutes(), e.g. "/devices/:deviceId"
  WorkspacePageBuilder build;
};

struct TalvarisProductModule {
  std::string name;
  std::vector<std::shared_ptr<const TalvarisExtension>> extensions{};
  std::vector<TalvarisWorkspacePage> pages{};
  // Cards of the organization extensions page ("/extensions"), in module order.
  std::vector<ExtensionSectionBuilder> extensionSections{};
  // The module's bindings of the root scope (stores over the backend client, slots, ...).
  std::function<std::vector<kit::Override>(const TalvarisCompositionRoot&)> overrides{};
};

// Every module of the product, in the extension order of the product.
std::vector<TalvarisProductModule> talvarisProductModules();

// The compiled presets' extensions whose every dependency is an extension of `modules`, in preset order:
// a preset is offered only once the product has all of its modules.
std::vector<std::shared_ptr<const TalvarisExtension>> presetExtensionsSupportedBy(
    const std::vector<TalvarisProductModule>& modules);

// The pages of `modules` as the workspace's registry; a kit::ArgumentError for a path bound twice or not in
// the route table.
std::shared_ptr<const WorkspacePageRegistry> workspacePagesOf(
    const std::vector<TalvarisProductModule>& modules);
// The modules' cards of the organization extensions page, in module order.
std::vector<ExtensionSectionBuilder> extensionSectionsOf(const std::vector<TalvarisProductModule>& modules);

}  // namespace talvaris
