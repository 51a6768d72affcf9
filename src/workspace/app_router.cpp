// The workspace router and its view.
#include "src/workspace/app_router.h"

#include "kit/router/router.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/key.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"
#include "kit/ui/visibility.h"
#include "src/workspace/main_layout.h"
#include "src/workspace/texts/workspace_shell_strings.h"
#include "src/workspace/workspace_route_page.h"
#include "src/workspace/workspace_routes.h"

namespace talvaris {

using namespace kit::ui;

namespace {

// Builds the workspace's router from the page registry and draws its stack of pages. Each route
// definition becomes either a redirect or a page builder, and all of them hang under one shell
// route with "/" as the start. The view listens to the router and rebuilds on its changes. It
// takes the stack entries itself and calls only the deepest route's builder, so the shell is laid
// once around the whole stack and not once per page.
kit::router::Route routeOf(const WorkspaceRouteDefinition& route,
                           const std::shared_ptr<const WorkspacePageRegistry>& pages) {
  kit::router::Route out{.path = route.path};
  // A redirecting route leaves here without a builder, so a page registered for the same path is
  // not looked up.
  if (route.redirectTo) {
    const std::string target = *route.redirectTo;
    out.redirect = [target](const kit::router::RouteState&) { return std::optional<std::string>(target); };
    return out;
  }
  // A route without a registered page still gets a builder: the empty page function goes on to
  // WorkspaceRoutePage, so the route itself stays known to the router.
  const WorkspacePageBuilder* bound = pages->find(route.path);
  WorkspacePageBuilder page = bound ? *bound : WorkspacePageBuilder{};
  // The builder runs after this call has returned, so it shares ownership of a separate copy of
  // the definition instead of referring to the caller's.
  auto definition = std::make_shared<const WorkspaceRouteDefinition>(route);
  out.builder = [definition, page](BuildContext&, const kit::router::RouteState& state) -> WidgetPtr {
    return make<WorkspaceRoutePage>(*definition, workspaceRouteArguments(*definition, state), page);
  };
  return out;
}

class WorkspaceRouteNotFound final : public StatelessWidget {
 public:
  WidgetPtr build(BuildContext& context) const override {
    return make<material::Scaffold>(material::ScaffoldOptions{
        .body = make<Center>(
            make<Text>(WorkspaceShellStrings::of(context).reason(WorkspaceDenialText::notRegistered)))});
  }
};

// The page of one stack entry without the shell: the deepest route's page, or the not-found page.
WidgetPtr entryPage(BuildContext& context, const kit::router::RouteMatchList& entry) {
  if (entry.isError() || entry.matches.empty() || entry.matches.back().route == nullptr ||
      !entry.matches.back().route->builder) {
    return make<WorkspaceRouteNotFound>();
  }
  const kit::router::RouteMatch& leaf = entry.matches.back();
  WidgetPtr page = leaf.route->builder(context, leaf.state);
  return page ? page : make<WorkspaceRouteNotFound>();
}

// One shell around the router's whole stack: the page on top is shown, the pages below it stay mounted
// offstage (keyed by their place and location), so a page that pushed another keeps its state and hears
// when the pushed page closes.
class WorkspaceRouterViewState final : public ConsumerState<WorkspaceRouterView> {
 public:
  void initState() override {
    router_ = ref().read(appRouterProvider);
    subscription_ = router_->listen([this](const kit::router::RouteState&) {
      // A notification that comes while the state isn't mounted is ignored.
      if (mounted()) setState();
    });
  }
  void dispose() override { subscription_.cancel(); }
  WidgetPtr build(BuildContext& context) override {
    const std::size_t depth = router_->depth();
    WidgetList layers;
    for (std::size_t i = 0; i < depth; ++i) {
      const kit::router::RouteMatchList& entry = router_->entry(i);
      const bool top = i + 1 == depth;
      // Position and location together form the key, as in "workspace-page-1:/devices/d-1".
      // Pushing a page leaves the keys below it unchanged, which is what keeps their state, and
      // the same location open twice in the stack still gets two different keys.
      layers.push_back(
          keyed<Offstage>(Key("workspace-page-" + std::to_string(i) + ":" + entry.state.location()), !top,
                          entryPage(context, entry)));
    }
    return make<MainLayout>(make<Stack>(std::move(layers), Alignment::topLeft(), StackFit::expand));
  }

 private:
  std::shared_ptr<kit::router::Router> router_;
  kit::Subscription subscription_;
};

kit::Future<void> awaitPushed(kit::Future<std::optional<std::any>> pushed) {
  // Only cancellation counts as a normal end; any other error from the pushed page's future
  // reaches the awaiting caller.
  try {
    (void)co_await pushed;
  } catch (const kit::CancelledError&) {
    // the router went first
  }
}

}  // namespace

std::shared_ptr<kit::router::Router> createAppRouter(std::shared_ptr<const WorkspacePageRegistry> pages) {
  if (!pages) pages = std::make_shared<const WorkspacePageRegistry>();
  std::vector<kit::router::RouteEntry> routes;
  for (const WorkspaceRouteDefinition& route : pages->routes()) routes.push_back(routeOf(route, pages));
  kit::router::ShellRoute shell{
      .builder = [](BuildContext&, const kit::router::RouteState&, WidgetPtr child) -> WidgetPtr {
        return make<MainLayout>(std::move(child));
      },
      .routes = std::move(routes)};
  return std::make_shared<kit::router::Router>(kit::router::RouterConfig{
      .routes = {std::move(shell)},
      .initialLocation = "/",
      .errorBuilder = [](BuildContext&, const kit::router::RouteState&) -> WidgetPtr {
        return make<MainLayout>(make<WorkspaceRouteNotFound>());
      }});
}

// The registry is read, not watched, so a later change to it doesn't rebuild the router and lose
// its stack.
const kit::Provider<std::shared_ptr<kit::router::Router>> appRouterProvider([](kit::Ref& ref) {
  return createAppRouter(ref.read(workspacePageRegistryProvider));
});

kit::Future<void> pushAndAwaitPop(const std::shared_ptr<kit::router::Router>& router,
                                  const std::string& location) {
  // The push is made at once, before anything is awaited; only the wait for the close is left to
  // the coroutine.
  return awaitPushed(router->push(location));
}

std::unique_ptr<StateBase> WorkspaceRouterView::createState() const {
  return std::make_unique<WorkspaceRouterViewState>();
}

}  // namespace talvaris
