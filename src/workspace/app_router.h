// The workspace router: one shell (MainLayout) around the routes of the table, created at first use and
// kept for the container's life; WorkspaceRouterView shows its top page (the pages below it stay mounted
// offstage) and follows its changes.
//
//   ref.read(talvaris::appRouterProvider)->go("/devices?ownership=owned");
//   co_await talvaris::pushAndAwaitPop(router, "/devices/d-1");   // back on the list once it closes
#pragma once
#include <memory>
#include <string>

#include "kit/async/future.h"

#include "kit/state/provider.h"
#include "kit/ui/consumer.h"

namespace kit::router {
class Router;
}

namespace talvaris {

class WorkspacePageRegistry;

// Every route of `pages` (organizationWorkspaceRoutes() when null) inside the shell, starting at "/", no
// top-level redirect.
std::shared_ptr<kit::router::Router> createAppRouter(std::shared_ptr<const WorkspacePageRegistry> pages);

extern const kit::Provider<std::shared_ptr<kit::router::Router>> appRouterProvider;

// Pushes `location` on the router; completes when that page closes (a pop, or a go that replaces it), and
// also when the router goes first.
kit::Future<void> pushAndAwaitPop(const std::shared_ptr<kit::router::Router>& router,
                                  const std::string& location);

class WorkspaceRouterView final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

}  // namespace talvaris
