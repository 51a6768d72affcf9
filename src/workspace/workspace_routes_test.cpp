// The workspace router over the route table: which route a location reaches, the arguments its page gets
// (query defaults, path parameters), the redirect, the not-found case and the page registry's checks.
#include "src/workspace/workspace_routes.h"

#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/router/router.h"
#include "kit/ui/basic_layout.h"
#include "src/workspace/app_router.h"

namespace talvaris {
namespace {

// Checks the route table through a real router, then the registry by itself. The first test
// resolves a list of locations and compares the matched pattern, the arguments and the gate's
// module with the expected ones. The second moves the router and watches its location, and the
// third goes through the reasons for which bind throws.
TEST(WorkspaceRoutes, LocationsReachTheirRouteWithTheArgumentsThePageReads) {
  struct Case {
    const char* location;
    const char* pattern;
    // Compared as a whole map, so a surplus entry fails as surely as a missing one.
    std::map<std::string, std::string> values;
    std::optional<std::string> gate;
  };
  // The pairs show the rules side by side: "/resources" has no values because kind lacks a
  // default, while "/customers/c-1" has an empty organizationId. "/work-orders" expects the
  // pattern and gate of its redirect target.
  const std::vector<Case> cases = {
      {"/", "/", {}, std::nullopt},
      {"/devices", "/devices", {{"ownership", "all"}}, "devices"},
      {"/devices?ownership=owned", "/devices", {{"ownership", "owned"}}, "devices"},
      {"/devices/d-1", "/devices/:deviceId", {{"deviceId", "d-1"}}, "devices"},
      {"/service-requests", "/service-requests", {{"scope", "all"}}, "service_requests"},
      {"/service-requests?scope=owned&x=1", "/service-requests", {{"scope", "owned"}}, "service_requests"},
      {"/customers/c-1",
       "/customers/:customerId",
       {{"customerId", "c-1"}, {"organizationId", ""}},
       "customers"},
      {"/customers/c-1?organizationId=o-2",
       "/customers/:customerId",
       {{"customerId", "c-1"}, {"organizationId", "o-2"}},
       "customers"},
      {"/projects/p-1", "/projects/:projectId", {{"projectId", "p-1"}, {"organizationId", ""}}, "projects"},
      {"/resources", "/resources", {}, "resources"},
      {"/resources?kind=vehicle", "/resources", {{"kind", "vehicle"}}, "resources"},
      {"/resources/r-9", "/resources/:resourceId", {{"resourceId", "r-9"}}, "resources"},
      {"/employees", "/employees", {}, "technicians"},
      {"/settings?section=people", "/settings", {{"section", "people"}}, std::nullopt},
      {"/extensions?googleCalendar=denied", "/extensions", {{"googleCalendar", "denied"}}, std::nullopt},
      {"/work-orders", "/machine-service-work-orders", {}, "machine_service_work_orders"},
      {"/machine-service-work-orders/w-3",
       "/machine-service-work-orders/:workOrderId",
       {{"workOrderId", "w-3"}},
       "machine_service_work_orders"},
  };
  std::shared_ptr<kit::router::Router> router = createAppRouter(nullptr);
  for (const Case& c : cases) {
    // The cases share the same check lines, so the location is needed to tell which one failed.
    SCOPED_TRACE(c.location);
    kit::router::RouteMatchList match = router->resolve(c.location);
    // An assertion and not an expectation, because the state of a failed match says nothing
    // useful; it ends the test, so later cases do not run.
    ASSERT_FALSE(match.isError());
    EXPECT_EQ(match.state.fullPath, c.pattern);
    // Looked up by the expected pattern; the check above has already compared it with the one the
    // router matched.
    const WorkspaceRouteDefinition* route = findWorkspaceRoute(c.pattern);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(workspaceRouteArguments(*route, match.state).values, c.values);
    // Both sides are optional, so a route without a gate must give none, which differs from an
    // empty key.
    EXPECT_EQ(route->gate ? std::optional<std::string>(route->gate->value()) : std::nullopt, c.gate);
  }
}

TEST(WorkspaceRoutes, TheRouterStartsAtHomeFollowsTheRedirectAndReportsUnknownPaths) {
  std::shared_ptr<kit::router::Router> router = createAppRouter(nullptr);
  EXPECT_EQ(router->location(), "/");
  // Counts every row, the redirect included; adding or removing a route means changing this
  // number.
  EXPECT_EQ(organizationWorkspaceRoutes().size(), 28u);
  router->go("/work-orders");
  // The location is the target's, so the redirecting path does not remain as the current one.
  EXPECT_EQ(router->location(), "/machine-service-work-orders");
  router->go("/nowhere");
  // An unknown path shows up as an error match, not as an exception from go.
  EXPECT_TRUE(router->current().isError());
}

TEST(WorkspacePageRegistry, RefusesPathsOutsideTheTableRedirectsAndSecondBindings) {
  auto page = [](const WorkspaceRouteArguments&) { return kit::ui::make<kit::ui::SizedBox>(1, 1); };
  WorkspacePageRegistry registry;
  registry.bind("/devices", page);
  EXPECT_NE(registry.find("/devices"), nullptr);
  // "/customers" is in the table but has no builder yet, and find reports that as null.
  EXPECT_EQ(registry.find("/customers"), nullptr);
  // Each refused call breaks a single rule: bound twice, not in the table, a redirect, an empty
  // builder. "/inventory" is a valid, unbound path, so only its empty builder can cause the last
  // exception.
  EXPECT_THROW(registry.bind("/devices", page), kit::ArgumentError);
  EXPECT_THROW(registry.bind("/gadgets", page), kit::ArgumentError);
  EXPECT_THROW(registry.bind("/work-orders", page), kit::ArgumentError);
  EXPECT_THROW(registry.bind("/inventory", WorkspacePageBuilder{}), kit::ArgumentError);
}

}  // namespace
}  // namespace talvaris
