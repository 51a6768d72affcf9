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
#include <string>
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
//     if (!frame_.stays(context, current(), [this] { invalidate(); })) return SizedBox::shrink();
//     ...
//     return frame_.dialog({.title = ..., .content = ..., .keyPrefix = "cost", ...},
//                          [this] { kit::spawn(close()); }, [this] { kit::spawn(save()); });
//   }
//   void invalidate() { if (!mounted() || !frame_.leave(context())) return; write_.drop(); }
//   kit::Future<void> close() {
//     auto self = retain();
//     kit::Future<bool> closes = frame_.mayClose(*this, busy_, dirty_);   // current(), invalidate(), ...
//     if (co_await closes) frame_.close(context());
//   }

// What an edit dialog's close() goes through before it closes.
struct DialogCloseSteps {
  // Whether the dialog is mounted and still under the context it was opened in.
  std::function<bool()> current;
  // Called when it is not.
  std::function<void()> leave;
  // A write runs: the dialog stays.
  bool busy = false;
  // Set when there is something to lose: the question asked first.
  std::function<YesNoQuestion()> discardQuestion{};
};

// An edit dialog's face: the title, the content, and the cancel and save buttons, keyed
// "<keyPrefix>-cancel" and "<keyPrefix>-save".
struct EditDialogView {
  std::string title;
  kit::ui::WidgetPtr content;
  std::string keyPrefix;
  std::string cancelLabel;
  std::string saveText;
  kit::ui::WidgetPtr saveLabel{};  // instead of saveText when given
  bool busy = false;               // both buttons off
  bool mayWrite = true;            // else save is off
  bool saveLoadingWhileBusy = false;
  std::string saveSemanticsIdentifier{};
  double width = 520;
  std::string semanticsIdentifier;
  // The system's back closes it without asking (it always may while the dialog is closing).
  bool mayPop = false;
};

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

  // The top of the dialog's build: notes its route; when `current` is false, `leave` runs and the dialog
  // builds nothing more (false).
  bool stays(kit::ui::BuildContext& context, bool current, const std::function<void()>& leave);
  // The steps of a close: true when the dialog is to close now (still current, no write running, and the
  // discard question, when there was one, answered with discard).
  kit::Future<bool> mayClose(kit::ui::BuildContext& context, DialogCloseSteps steps);
  // The same for a dialog's state that has current(), invalidate() (called when the context left) and
  // discardQuestion() (asked when there is something to lose).
  template <class DialogState>
  kit::Future<bool> mayClose(DialogState& state, bool busy, bool somethingToLose) {
    std::function<YesNoQuestion()> question;
    if (somethingToLose) question = [&state] { return state.discardQuestion(); };
    return mayClose(state.context(), DialogCloseSteps{.current = [&state] { return state.current(); },
                                                      .leave = [&state] { state.invalidate(); },
                                                      .busy = busy,
                                                      .discardQuestion = std::move(question)});
  }
  // The dialog under a back guard: the system's back and cancel call `onClose`, save calls `onSave`.
  kit::ui::WidgetPtr dialog(EditDialogView view, std::function<void()> onClose,
                            std::function<void()> onSave) const;

 private:
  bool closing_ = false;
  kit::ui::material::RoutePtr discardRoute_;
  std::weak_ptr<kit::ui::material::Route> ownRoute_;
};

}  // namespace talvaris::shared::dialogs
