// The workspace router: one shell (MainLayout) around the routes of the table, created at first use and
// kept for the container's life; WorkspaceRouterView shows its top page and follows its changes.
//
//   ref.read(talvaris::appRouterProvider)->go("/devices?ownership=owned");
#pragma once
#include <memory>

#include "kit/state/provider.h"
#include "kit/ui/consumer.h"

namespace kit::router {
class Router;
}

namespace talvaris {

class WorkspacePageRegistry;

// Every route of organizationWorkspaceRoutes() inside the shell, starting at "/", no top-level redirect.
std::shared_ptr<kit::router::Router> createAppRouter(std::shared_ptr<const WorkspacePageRegistry> pages);

extern const kit::Provider<std::shared_ptr<kit::router::Router>> appRouterProvider;

class WorkspaceRouterView final : public kit::ui::ConsumerStatefulWidget {
 public:
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

}  // namespace talvaris
