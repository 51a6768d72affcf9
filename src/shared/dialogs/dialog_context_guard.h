// DialogContextGuard: keeps a dialog from outliving the context it was opened under. At the first
// mismatch it hides the dialog's content for good, and two frames later it closes its own dialog route
// (popped with the close result when it is on top, else taken out of the stack); a route that is gone
// already is left alone, so the page underneath is never popped.
//
//   make<DialogContextGuard>(make<MyDialog>(...), DialogContextGuardOptions{
//       .contextMatches = [fp](kit::ui::WidgetRef& ref) {
//         return fp.matches(ref.watch(activeContextProvider)); }});
#pragma once

#include <any>
#include <functional>
#include <memory>

#include "kit/ui/consumer.h"
#include "kit/ui/widget.h"

namespace kit::ui::material {
class Route;
}

namespace talvaris::shared::dialogs {

struct DialogContextGuardOptions {
  // Whether the opened context is still the active one; called in build, it watches what it reads, so
  // that the guard rebuilds on a change.
  std::function<bool(kit::ui::WidgetRef&)> contextMatches;
  // Optional: called in build to listen to the context, so that a change that flips back before the
  // next frame still counts; calls `mismatch` when a change does not match.
  std::function<void(kit::ui::WidgetRef&, std::function<void()> mismatch)> listenForMismatch{};
  // What the closed dialog answers.
  std::any closeResult = false;
};

class DialogContextGuard final : public kit::ui::ConsumerStatefulWidget {
 public:
  DialogContextGuard(kit::ui::WidgetPtr child, DialogContextGuardOptions options)
      : child(std::move(child)), options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const kit::ui::WidgetPtr child;
  const DialogContextGuardOptions options;
};

// After the current frame, takes `route` off its navigator when it is still there (popped without a result
// when on top, else removed): for the sub-dialogs (date picker, confirmation) a dialog opened and that must
// not outlive it.
void removeRouteAfterFrame(kit::ui::BuildContext& context, std::shared_ptr<kit::ui::material::Route> route);

}  // namespace talvaris::shared::dialogs
