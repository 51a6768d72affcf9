// The workspace's route table and the page registry.
#include "src/workspace/workspace_routes.h"

#include "kit/core/errors.h"
#include "kit/router/route.h"

namespace talvaris {

// Describes the workspace's routes as data and ties page builders to them. The path pattern is the
// common key: the table, the registry's bindings and both lookups use it as exact text. For a
// matched location, workspaceRouteArguments reduces the router's state to the named values the
// route declares, and a builder later reads them by name. A registry keeps its own copy of a table
// and checks bindings against it, so mistakes surface as exceptions during composition.
std::string WorkspaceRouteArguments::value(const std::string& name) const {
  auto it = values.find(name);
  return it == values.end() ? std::string() : it->second;
}

// Tells absent from empty, which value() cannot: "/customers/c-1" yields organizationId as an
// empty text, because the route has that default, while "/resources" yields none for kind.
std::optional<std::string> WorkspaceRouteArguments::optionalValue(const std::string& name) const {
  auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

// Query parameters the route does not declare are dropped: "/service-requests?scope=owned&x=1"
// gives only scope = "owned". The fingerprint stays unset; WorkspaceRoutePage::build fills it in
// for detail routes.
WorkspaceRouteArguments workspaceRouteArguments(const WorkspaceRouteDefinition& route,
                                                const kit::router::RouteState& state) {
  WorkspaceRouteArguments args;
  args.location = state.location();
  for (const auto& [name, value] : state.pathParameters) args.values[name] = value;
  // Runs after the path parameters, so a query parameter of the same name would overwrite one.
  for (const auto& [name, fallback] : route.query) {
    if (std::optional<std::string> given = state.queryParameters.get(name)) {
      args.values[name] = *given;
    } else if (fallback) {
      // The test is for a default being present, not for its text, so an empty default is stored
      // too.
      args.values[name] = *fallback;
    }
  }
  return args;
}

namespace {

std::vector<WorkspaceRouteDefinition> buildWorkspaceRoutes() {
  auto gate = [](const char* key) { return std::optional<ModuleKey>(ModuleKey(key)); };
  const std::optional<ModuleKey> none;
  std::vector<WorkspaceRouteDefinition> routes;
  routes.push_back({.path = "/build-system", .gate = none});
  routes.push_back({.path = "/organization-setup", .gate = none});
  routes.push_back({.path = "/commerce", .gate = none});
  routes.push_back({.path = "/", .gate = none});
  routes.push_back({.path = "/module-catalog", .gate = none});
  routes.push_back({.path = "/customers", .gate = gate("customers")});
  routes.push_back({.path = "/customers/:customerId",
                    .gate = gate("customers"),
                    .query = {{"organizationId", std::string()}}});
  routes.push_back({.path = "/rentals", .gate = gate("rentals")});
  // nullopt means no default: without "kind" in the query the page finds no such entry at all.
  routes.push_back({.path = "/resources", .gate = gate("resources"), .query = {{"kind", std::nullopt}}});
  routes.push_back({.path = "/resources/:resourceId", .gate = gate("resources")});
  routes.push_back(
      {.path = "/devices", .gate = gate("devices"), .query = {{"ownership", std::string("all")}}});
  // The gate's key need not match the path: employees are checked as the "technicians" module.
  routes.push_back({.path = "/employees", .gate = gate("technicians")});
  routes.push_back({.path = "/projects", .gate = gate("projects")});
  routes.push_back({.path = "/customer-cases", .gate = gate("customer_cases")});
  routes.push_back({.path = "/extensions", .gate = none, .query = {{"googleCalendar", std::nullopt}}});
  routes.push_back({.path = "/finance", .gate = gate("finance")});
  routes.push_back({.path = "/costs", .gate = gate("costs")});
  routes.push_back({.path = "/projects/:projectId",
                    .gate = gate("projects"),
                    .query = {{"organizationId", std::string()}}});
  // A detail check and a backLocation belong together, because the details-unavailable page hands
  // that location to its back button.
  routes.push_back({.path = "/devices/:deviceId",
                    .gate = gate("devices"),
                    .detail = WorkspaceDetailCheck::devices,
                    .backLocation = "/devices"});
  routes.push_back({.path = "/service-requests",
                    .gate = gate("service_requests"),
                    .query = {{"scope", std::string("all")}}});
  routes.push_back({.path = "/service-requests/:serviceRequestId",
                    .gate = gate("service_requests"),
                    .detail = WorkspaceDetailCheck::serviceRequests,
                    .backLocation = "/service-requests"});
  routes.push_back({.path = "/machine-service-work-orders", .gate = gate("machine_service_work_orders")});
  routes.push_back(
      {.path = "/machine-service-work-orders/:workOrderId", .gate = gate("machine_service_work_orders")});
  // A redirect needs no gate of its own, as the target route carries one.
  routes.push_back(
      {.path = "/work-orders", .gate = none, .redirectTo = std::string("/machine-service-work-orders")});
  routes.push_back({.path = "/inventory", .gate = gate("inventory")});
  routes.push_back({.path = "/maintenance", .gate = gate("maintenance")});
  routes.push_back({.path = "/calendar", .gate = gate("calendar")});
  routes.push_back({.path = "/settings", .gate = none, .query = {{"section", std::nullopt}}});
  return routes;
}

}  // namespace

const std::vector<WorkspaceRouteDefinition>& organizationWorkspaceRoutes() {
  // Built on the first call and kept until the program ends, so references to the table and
  // pointers from findWorkspaceRoute stay valid.
  static const std::vector<WorkspaceRouteDefinition> routes = buildWorkspaceRoutes();
  return routes;
}

// Compares patterns, not locations: "/devices/:deviceId" is found, "/devices/d-1" gives null.
const WorkspaceRouteDefinition* findWorkspaceRoute(const std::string& path) {
  for (const WorkspaceRouteDefinition& route : organizationWorkspaceRoutes()) {
    if (route.path == path) return &route;
  }
  return nullptr;
}

// Copies the table, so findRoute's pointers differ from those of findWorkspaceRoute; compare
// routes by path, not by address.
WorkspacePageRegistry::WorkspacePageRegistry() : routes_(organizationWorkspaceRoutes()) {}

WorkspacePageRegistry::WorkspacePageRegistry(std::vector<WorkspaceRouteDefinition> routes)
    : routes_(std::move(routes)) {
  for (auto it = routes_.begin(); it != routes_.end(); ++it) {
    // Each route is compared with those before it. A repeated path must be refused because
    // findRoute returns the first match and would never reach the second.
    for (auto earlier = routes_.begin(); earlier != it; ++earlier) {
      if (earlier->path == it->path)
        throw kit::ArgumentError("the workspace route " + it->path + " is defined twice");
    }
  }
}

const WorkspaceRouteDefinition* WorkspacePageRegistry::findRoute(const std::string& path) const {
  for (const WorkspaceRouteDefinition& route : routes_) {
    if (route.path == path) return &route;
  }
  return nullptr;
}

WorkspacePageRegistry& WorkspacePageRegistry::bind(const std::string& path, WorkspacePageBuilder builder) {
  const WorkspaceRouteDefinition* route = findRoute(path);
  // A redirect has a row in the table but shows no page, so a builder bound to it would have no
  // use.
  if (!route || route->redirectTo) throw kit::ArgumentError("no workspace page at " + path);
  // An empty builder is how WorkspaceRoutePage recognizes an area outside the build; that state is
  // expressed by not binding the path.
  if (!builder) throw kit::ArgumentError("no page builder for " + path);
  // emplace leaves an existing entry untouched, so the first builder stays bound when the second
  // call throws.
  if (!builders_.emplace(path, std::move(builder)).second)
    throw kit::ArgumentError("the workspace page " + path + " is bound twice");
  return *this;
}

// Null means no builder, whether the path is unbound or unknown. The pointer stays valid while
// further paths are bound, since a map does not move its elements.
const WorkspacePageBuilder* WorkspacePageRegistry::find(const std::string& path) const {
  auto it = builders_.find(path);
  return it == builders_.end() ? nullptr : &it->second;
}

// The registry is handed out as const, so whoever reads the provider can look pages up but not
// bind them.
const kit::Provider<std::shared_ptr<const WorkspacePageRegistry>> workspacePageRegistryProvider(
    [](kit::Ref&) { return std::make_shared<const WorkspacePageRegistry>(); });

}  // namespace talvaris
