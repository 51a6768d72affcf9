// The organization workspace's routes, in one table: each path with the module its gate checks, the
// parameters its page reads (query parameters with their defaults) and the page builders the modules bind.
//
//   talvaris::WorkspacePageRegistry pages;
//   pages.bind("/devices", [](const talvaris::WorkspaceRouteArguments& a) {
//     return make<DevicesPage>(a.value("ownership"));   // "all" when the query has none
//   });
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/state/provider.h"
#include "kit/ui/widget.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/module_keys.h"

namespace kit::router {
struct RouteState;
}

namespace talvaris {

// What a page is built from: the path parameters, the query parameters the route reads (with their
// defaults; one without a default is absent when the query lacks it) and the whole location.
struct WorkspaceRouteArguments {
  std::string location;
  std::map<std::string, std::string> values;
  // Set for the device and service-request details: the workspace fingerprint the details belong to.
  std::optional<ActiveOrganizationContextFingerprint> fingerprint{};

  // The value, or the empty text when absent.
  std::string value(const std::string& name) const;
  std::optional<std::string> optionalValue(const std::string& name) const;
};

using WorkspacePageBuilder = std::function<kit::ui::WidgetPtr(const WorkspaceRouteArguments&)>;

enum class WorkspaceDetailCheck { none, devices, serviceRequests };

struct WorkspaceRouteDefinition {
  std::string path;
  std::optional<ModuleKey> gate;  // none: the page shows without the module route gate
  std::map<std::string, std::optional<std::string>> query{};  // read from the query, with the default
  std::optional<std::string> redirectTo{};
  WorkspaceDetailCheck detail = WorkspaceDetailCheck::none;
  std::string backLocation{};  // of the details-unavailable page
};

struct WorkspaceRouteDefinition;
// The arguments of `route` for a matched state: its path parameters and the query parameters it reads.
WorkspaceRouteArguments workspaceRouteArguments(const WorkspaceRouteDefinition& route,
                                                const kit::router::RouteState& state);

// The 28 routes of the workspace without the product's modules, in the router's order: the table of a
// registry made without routes (the shell's own tests). The product's table comes from its module
// entries (src/module_entry/module_entry.h).
const std::vector<WorkspaceRouteDefinition>& organizationWorkspaceRoutes();
// The route of a path pattern ("/devices/:deviceId") in that table; null for none.
const WorkspaceRouteDefinition* findWorkspaceRoute(const std::string& path);

// The workspace's route table and the page builders bound to its paths.
class WorkspacePageRegistry {
 public:
  // Over organizationWorkspaceRoutes().
  WorkspacePageRegistry();
  // Over `routes`, in the router's order; a kit::ArgumentError for a path two routes share.
  explicit WorkspacePageRegistry(std::vector<WorkspaceRouteDefinition> routes);

  const std::vector<WorkspaceRouteDefinition>& routes() const { return routes_; }
  // The route of a path pattern; null for none.
  const WorkspaceRouteDefinition* findRoute(const std::string& path) const;

  // A kit::ArgumentError for a path that is not a route of the table (or a redirect) and for a path bound
  // twice.
  WorkspacePageRegistry& bind(const std::string& path, WorkspacePageBuilder builder);
  const WorkspacePageBuilder* find(const std::string& path) const;
  bool empty() const { return builders_.empty(); }

 private:
  std::vector<WorkspaceRouteDefinition> routes_;
  std::map<std::string, WorkspacePageBuilder> builders_;
};

// Empty by default: every route shows the gate's states and a page saying the area is not in this build.
// The composition root binds the product's pages.
extern const kit::Provider<std::shared_ptr<const WorkspacePageRegistry>> workspacePageRegistryProvider;

}  // namespace talvaris
