// DialogContextGuard: hidden at the first mismatch, its own route closed two frames later.
#include "src/shared/dialogs/dialog_context_guard.h"

#include <memory>

#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/key.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/ui_root.h"

namespace talvaris::shared::dialogs {

namespace {

namespace material = kit::ui::material;

// State machine of the guard: build() or the mismatch listener calls scheduleClose(), which sets
// hidden_ for good and walks through two post-frame callbacks to closeOwnRoute(). No flag is
// reset, so one state runs this sequence at most once.
class DialogContextGuardState final : public kit::ui::ConsumerState<DialogContextGuard> {
  void dispose() override { alive_.invalidate(); }

  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) override {
    // The route is looked up on the first build only. Once it has been seen, an expired route_ is
    // not replaced, so the guard cannot end up closing some other route.
    if (route_.expired() && !routeSeen_) {
      route_ = material::routeOf(context);
      routeSeen_ = true;
    }
    const DialogContextGuardOptions& o = widget().options;
    if (o.listenForMismatch) {
      // The callback may fire outside build, so it checks the alive token before touching `this`.
      o.listenForMismatch(ref(), [this, alive = alive_.get()] {
        if (alive) scheduleClose();
      });
    }
    // Without a contextMatches the guard counts as mismatched and hides the child on its first
    // build.
    bool matches = o.contextMatches ? o.contextMatches(ref()) : false;
    // hidden_ outweighs a fresh match: after A, B, A the match is true again, yet the child stays
    // away.
    if (matches && !hidden_) return widget().child;
    if (!closed_) scheduleClose();
    return kit::ui::SizedBox::shrink();
  }

  void scheduleClose() {
    hidden_ = true;
    // Rebuilds during the two-frame wait come through here again; closeScheduled_ keeps them from
    // queuing a second close.
    if (closed_ || closeScheduled_) return;
    closeScheduled_ = true;
    kit::ui::frameSchedulerOf(context()).addPostFrameCallback([this, alive = alive_.get()](kit::Duration) {
      if (!alive || closed_) return;
      setState();  // the hidden content leaves in this frame
      // Registered from within the first callback, so it runs only after the frame that setState()
      // asked for, when the content has already left the tree.
      kit::ui::frameSchedulerOf(context()).addPostFrameCallback([this, alive](kit::Duration) {
        if (!alive || closed_) return;
        // Set even when closeOwnRoute() finds nothing to close, so later builds do not try again.
        closed_ = true;
        closeOwnRoute();
      });
    });
  }

  // Only this guard's route, and only while it is still on its navigator's stack.
  void closeOwnRoute() {
    material::RoutePtr route = route_.lock();
    // A page route is never closed: a guard on a page only hides its content.
    if (!route || !route->isActive() || route->kind() == material::RouteKind::page) return;
    material::NavigatorState* navigator = route->navigator();
    if (navigator == nullptr) return;
    if (route->isCurrent()) {
      // Only a pop from the top can carry closeResult; a covered route is taken out from under the
      // others and leaves them standing.
      if (navigator->canPop()) navigator->pop(widget().options.closeResult);
    } else if (!route->isFirst()) {
      navigator->removeRoute(route);
    }
  }

  // Weak, so the guard does not keep a finished route alive.
  std::weak_ptr<material::Route> route_;
  bool routeSeen_ = false;
  bool hidden_ = false;
  bool closed_ = false;
  bool closeScheduled_ = false;
  kit::WeakFactory<DialogContextGuardState> alive_{this};  // last member, so it dies first
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> DialogContextGuard::createState() const {
  return std::make_unique<DialogContextGuardState>();
}

void removeRouteAfterFrame(kit::ui::BuildContext& context, std::shared_ptr<kit::ui::material::Route> route) {
  if (!route) return;
  // The lambda holds its own shared_ptr, so the route survives until the callback even if the
  // caller resets its pointer meanwhile.
  kit::ui::frameSchedulerOf(context).addPostFrameCallback([route](kit::Duration) {
    // Checked when the callback runs, not when it is queued, since the route may have been popped
    // in between.
    if (!route->isActive()) return;
    kit::ui::material::NavigatorState* navigator = route->navigator();
    if (navigator == nullptr) return;
    if (route->isCurrent()) {
      navigator->pop();
    } else {
      navigator->removeRoute(route);
    }
  });
}

void DialogCloseFrame::noteRoute(kit::ui::BuildContext& context) {
  // Weak and filled once: later builds keep the noted route as long as it lives.
  if (ownRoute_.expired()) ownRoute_ = kit::ui::material::routeOf(context);
}

void DialogCloseFrame::close(kit::ui::BuildContext& context) {
  // Set before the pop, so a leave() that follows returns false and queues no removals.
  closing_ = true;
  kit::ui::material::Navigator::of(context).pop();
}

kit::Future<bool> DialogCloseFrame::askDiscard(kit::ui::BuildContext& context, YesNoQuestion question) {
  kit::Future<bool> asked = askYesNo(context, std::move(question), &discardRoute_);
  const bool discard = co_await asked;
  // Runs after the wait, so the frame must still exist here. With the pointer cleared, a later
  // leave() has no question left to remove.
  discardRoute_.reset();
  co_return discard;
}

bool DialogCloseFrame::leave(kit::ui::BuildContext& context) {
  return leave(context, {});
}

bool DialogCloseFrame::leave(kit::ui::BuildContext& context,
                             const std::vector<kit::ui::material::RoutePtr>& others) {
  if (closing_) return false;
  closing_ = true;
  // Queued from the sub-dialogs down to the dialog itself; null entries are skipped by
  // removeRouteAfterFrame().
  for (const kit::ui::material::RoutePtr& route : others) removeRouteAfterFrame(context, route);
  removeRouteAfterFrame(context, discardRoute_);
  removeRouteAfterFrame(context, ownRoute_.lock());
  return true;
}

bool DialogCloseFrame::stays(kit::ui::BuildContext& context, bool current,
                             const std::function<void()>& leave) {
  // Noted before the check, because `leave` may call leave() at once, and that needs ownRoute_ to
  // find the dialog.
  noteRoute(context);
  if (current) return true;
  leave();
  return false;
}

kit::Future<bool> DialogCloseFrame::mayClose(kit::ui::BuildContext& context, DialogCloseSteps steps) {
  // Checked before busy, so a dialog whose context is gone leaves even during a write.
  if (!steps.current()) {
    steps.leave();
    co_return false;
  }
  if (steps.busy) co_return false;
  if (steps.discardQuestion) {
    kit::Future<bool> asked = askDiscard(context, steps.discardQuestion());
    const bool discard = co_await asked;
    // The world may have changed while the question was open: the context may have left, or
    // leave() may have set closing_. Either way a confirmed discard no longer closes the dialog,
    // and steps.leave() is not called from here.
    if (!discard || !steps.current() || closing_) co_return false;
  }
  co_return true;
}

kit::ui::WidgetPtr DialogCloseFrame::dialog(EditDialogView view, std::function<void()> onClose,
                                            std::function<void()> onSave) const {
  namespace material = kit::ui::material;
  // An empty onPressed is what turns a button off.
  material::ButtonOptions cancel{.onPressed = view.busy ? std::function<void()>() : onClose};
  material::ButtonOptions save{.onPressed = view.busy || !view.mayWrite ? std::function<void()>() : onSave,
                               .loading = view.saveLoadingWhileBusy && view.busy,
                               .semanticsIdentifier = view.saveSemanticsIdentifier};
  const kit::ui::Key saveKey(view.keyPrefix + "-save");
  std::vector<kit::ui::WidgetPtr> actions{
      kit::ui::keyed<material::TextButton>(kit::ui::Key(view.keyPrefix + "-cancel"), view.cancelLabel,
                                           std::move(cancel)),
      view.saveLabel ? kit::ui::keyed<material::FilledButton>(saveKey, view.saveLabel, std::move(save))
                     : kit::ui::keyed<material::FilledButton>(saveKey, view.saveText, std::move(save))};
  // With canPop false, the system's back does not pop but arrives as didPop == false and is passed
  // to onClose. closing_ is read when the widget is built.
  return kit::ui::make<material::PopScope>(
      kit::ui::make<material::AlertDialog>(
          material::AlertDialogOptions{.title = std::move(view.title),
                                       .content = std::move(view.content),
                                       .actions = std::move(actions),
                                       .layout = {.width = view.width,
                                                  .maxHeightFactor = 0.9,
                                                  .semanticsIdentifier = std::move(view.semanticsIdentifier)},
                                       .scrollable = true}),
      material::PopScope::Options{.canPop = closing_ || view.mayPop, .onPopInvoked = [onClose](bool didPop) {
                                    if (!didPop) onClose();
                                  }});
}

}  // namespace talvaris::shared::dialogs
