// The routes a section owns.
#include "src/shared/dialogs/owned_dialog_routes.h"

#include <algorithm>

#include "kit/ui/material/navigator.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::shared::dialogs {

void OwnedDialogRoutes::own(kit::ui::BuildContext& context) {
  // Routes that have ended are dropped on each call, so the list does not grow with every dialog
  // opened.
  std::erase_if(routes_, [](const std::weak_ptr<kit::ui::material::Route>& weak) {
    auto route = weak.lock();
    return !route || !route->isActive();
  });
  kit::ui::material::RoutePtr route = kit::ui::material::routeOf(context);
  if (!route) return;
  // Calling this on every rebuild is fine: a route already held is not added twice.
  if (std::none_of(routes_.begin(), routes_.end(),
                   [&](const std::weak_ptr<kit::ui::material::Route>& weak) { return weak.lock() == route; }))
    routes_.push_back(route);
}

void OwnedDialogRoutes::own(const std::shared_ptr<kit::ui::material::Route>& route) {
  std::erase_if(routes_, [](const std::weak_ptr<kit::ui::material::Route>& weak) {
    auto held = weak.lock();
    return !held || !held->isActive();
  });
  // The clean-up above runs even for a null route.
  if (!route) return;
  if (std::none_of(routes_.begin(), routes_.end(),
                   [&](const std::weak_ptr<kit::ui::material::Route>& weak) { return weak.lock() == route; }))
    routes_.push_back(route);
}

void OwnedDialogRoutes::dismiss(kit::ui::BuildContext* owner) {
  // Copied in reverse, so the route taken on last goes first.
  std::vector<std::weak_ptr<kit::ui::material::Route>> routes(routes_.rbegin(), routes_.rend());
  // Emptied before anything is removed, so a second dismiss() finds nothing to do.
  routes_.clear();
  for (const auto& weak : routes) {
    auto route = weak.lock();
    if (!route || !route->isActive()) continue;
    if (owner != nullptr) {
      // With an owner the removal waits for the end of the frame; without one the route is taken
      // off at once.
      removeRouteAfterFrame(*owner, route);
    } else if (kit::ui::material::NavigatorState* navigator = route->navigator()) {
      navigator->removeRoute(route);
    }
  }
}

}  // namespace talvaris::shared::dialogs
