// The workspace router and its view.
#include "src/workspace/app_router.h"

#include "kit/router/router.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/text.h"
#include "src/l10n/workspace_shell_strings.h"
#include "src/workspace/main_layout.h"
#include "src/workspace/workspace_route_page.h"
#include "src/workspace/workspace_routes.h"

namespace talvaris {

using namespace kit::ui;

namespace {

kit::router::Route routeOf(const WorkspaceRouteDefinition& route,
                           const std::shared_ptr<const WorkspacePageRegistry>& pages) {
  kit::router::Route out{.path = route.path};
  if (route.redirectTo) {
    const std::string target = *route.redirectTo;
    out.redirect = [target](const kit::router::RouteState&) { return std::optional<std::string>(target); };
    return out;
  }
  const WorkspacePageBuilder* bound = pages->find(route.path);
  WorkspacePageBuilder page = bound ? *bound : WorkspacePageBuilder{};
  const WorkspaceRouteDefinition* definition = &route;  // the table lives for the process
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

class WorkspaceRouterViewState final : public ConsumerState<WorkspaceRouterView> {
 public:
  void initState() override {
    router_ = ref().read(appRouterProvider);
    subscription_ = router_->listen([this](const kit::router::RouteState&) {
      if (mounted()) setState();
    });
  }
  void dispose() override { subscription_.cancel(); }
  WidgetPtr build(BuildContext& context) override {
    WidgetPtr page = router_->build(context, router_->current());
    return page ? page : make<WorkspaceRouteNotFound>();
  }

 private:
  std::shared_ptr<kit::router::Router> router_;
  kit::Subscription subscription_;
};

}  // namespace

std::shared_ptr<kit::router::Router> createAppRouter(std::shared_ptr<const WorkspacePageRegistry> pages) {
  if (!pages) pages = std::make_shared<const WorkspacePageRegistry>();
  std::vector<kit::router::RouteEntry> routes;
  for (const WorkspaceRouteDefinition& route : organizationWorkspaceRoutes())
    routes.push_back(routeOf(route, pages));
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

const kit::Provider<std::shared_ptr<kit::router::Router>> appRouterProvider([](kit::Ref& ref) {
  return createAppRouter(ref.read(workspacePageRegistryProvider));
});

std::unique_ptr<StateBase> WorkspaceRouterView::createState() const {
  return std::make_unique<WorkspaceRouterViewState>();
}

}  // namespace talvaris
