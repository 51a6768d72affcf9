// OwnedDialogRoutes: the dialog routes a section opened (and the ones opened from them), so that it can
// take them all away when its context changes or it leaves the screen. Routes that closed on their own
// are forgotten as new ones come.
//
//   routes_.own(dialogContext);              // from the dialog's route builder
//   routes_.dismiss(mounted() ? &context() : nullptr);   // new scope or project, or dispose
#pragma once

#include <memory>
#include <vector>

#include "kit/ui/widget.h"

namespace kit::ui::material {
class Route;
}

namespace talvaris::shared::dialogs {

class OwnedDialogRoutes {
 public:
  // Adds the route of `context` (a dialog's build context) once.
  void own(kit::ui::BuildContext& context);
  // Adds a route the owner was handed when it opened the dialog (showDialog's `route`) once.
  void own(const std::shared_ptr<kit::ui::material::Route>& route);
  // Forgets every route and takes the ones still open off their navigators, newest first: after the
  // current frame while `owner` is mounted, at once otherwise.
  void dismiss(kit::ui::BuildContext* owner);
  bool empty() const { return routes_.empty(); }

 private:
  std::vector<std::weak_ptr<kit::ui::material::Route>> routes_;
};

}  // namespace talvaris::shared::dialogs
