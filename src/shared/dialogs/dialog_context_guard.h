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
#include <vector>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/widget.h"
#include "src/shared/dialogs/yes_no_question.h"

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

// The close frame of an edit dialog under the guard, kept by the dialog's state: its own route, the
// discard question while it is open, and whether the dialog is closing. The dialog closes through it;
// when the context leaves, the question, the dialog's sub-dialogs and the dialog itself go after the frame
// without a result.
//
//   WidgetPtr build(BuildContext& context) override {
//     frame_.noteRoute(context);
//     if (!current()) { invalidate(); return SizedBox::shrink(); }
//     ... PopScope::Options{.canPop = frame_.closing(), ...}
//   }
//   void invalidate() { if (!mounted() || !frame_.leave(context())) return; write_.drop(); }
//   kit::Future<bool> asked = frame_.askDiscard(context(), std::move(question));
//   if (!co_await asked || !current()) co_return;
//   frame_.close(context());
class DialogCloseFrame {
 public:
  // Called in build: takes note of the dialog's own route the first time.
  void noteRoute(kit::ui::BuildContext& context);
  bool closing() const { return closing_; }
  // Marks the dialog closing and pops it, with `result` when given.
  void close(kit::ui::BuildContext& context);
  template <class T>
  void close(kit::ui::BuildContext& context, T result) {
    closing_ = true;
    kit::ui::material::Navigator::of(context).pop(std::move(result));
  }
  // Asks the discard question, its route held while it is open: true when the user discards. The caller
  // keeps its state (retain()) until the answer, as an async close() does.
  kit::Future<bool> askDiscard(kit::ui::BuildContext& context, YesNoQuestion question);
  // The context left: false when the dialog was closing already; else it is closing now, and `others` (the
  // sub-dialogs), the discard question and the dialog go after the frame.
  bool leave(kit::ui::BuildContext& context);
  bool leave(kit::ui::BuildContext& context, const std::vector<kit::ui::material::RoutePtr>& others);

 private:
  bool closing_ = false;
  kit::ui::material::RoutePtr discardRoute_;
  std::weak_ptr<kit::ui::material::Route> ownRoute_;
};

}  // namespace talvaris::shared::dialogs
