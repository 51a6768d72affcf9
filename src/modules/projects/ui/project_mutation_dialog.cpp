// The generic project mutation dialog.
#include "src/modules/projects/ui/project_mutation_dialog.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "src/modules/projects/logic/project_providers.h"
#include "src/modules/projects/model/project_failure.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/platform/pending_write.h"
#include "src/shared/dialogs/yes_no_question.h"

namespace talvaris::projects {
namespace {

using namespace kit::ui::widget_names;

// Frames a caller's form and carries its write from button to result. save() passes through
// validate, prepare and send, then pops the route with the result or has failureKey turn the
// exception into a text key. That key also steers the state: "unconfirmed" keeps the write pending
// and the form locked, another key opens the form for a fresh write. close() serves the cancel
// button and a refused pop alike, and asks through confirmDiscard when input or an unconfirmed
// write would be left behind.
std::string failureKey(const std::exception_ptr& error) {
  if (isProjectFailure(error, "projects.stage_has_tasks")) return "workStageHasTasks";
  return projectErrorKey(error);
}

// A yes/no question under the scope boundary: false for "cancel", a stale scope or a dismissal.
kit::Future<bool> confirmDiscard(kit::ui::BuildContext& context, ProjectScope scope, bool unconfirmed,
                                 std::function<void(kit::ui::BuildContext&)> ownRoute,
                                 std::string keyPrefix) {
  shared::dialogs::YesNoQuestion question{
      .title = projectText(context, "discard"),
      .content = projectText(context, unconfirmed ? "discardUnconfirmedHint" : "discardHint"),
      .cancel = projectText(context, "cancel"),
      .confirm = projectText(context, "discard"),
      .keyPrefix = keyPrefix + "-discard",
      .wrap =
          [scope](WidgetPtr dialog) { return make<ProjectDialogScopeBoundary>(scope, std::move(dialog)); },
      .onBuild = std::move(ownRoute)};
  return shared::dialogs::askYesNo(context, std::move(question), nullptr);
}

class ProjectMutationDialogState final : public kit::ui::ConsumerState<ProjectMutationDialog> {
 public:
  // The mounted test comes first because the later ones reach through the widget and its ref. The
  // caller's isCurrent is optional and can only narrow the answer: the scope record must match in
  // either case.
  bool current() {
    if (!mounted()) return false;
    const ProjectMutationDialogOptions& o = widget().options;
    if (o.isCurrent && !o.isCurrent()) return false;
    return scopeRecordIsCurrent(ref(), o.scope);
  }
  // A missing canWrite callback counts as no permission, so the form is then shown disabled and
  // save() does nothing.
  bool canWrite() { return widget().options.canWrite && widget().options.canWrite(ref()); }

  void changed() {
    if (!current()) return;
    setState([this] {
      dirty_ = true;
      error_.reset();
    });
  }

  kit::Future<void> save() {
    // Holds the state object while the coroutine is suspended, since the dialog can be removed
    // during the send.
    auto self = retain();
    if (!current() || saving_ || !canWrite()) co_return;
    const ProjectMutationDialogOptions& o = widget().options;
    // Skipped on a resend: with a write still pending, neither validate nor prepare runs and
    // send() below repeats the stored one.
    if (!write_.pending()) {
      if (o.validate && !o.validate()) {
        // The empty update only forces a rebuild, which calls the caller's builder again so that
        // it can show what validate found.
        setState([] {});
        co_return;
      }
      try {
        write_.prepare([&o](const std::string& id) { return o.prepare(id); });
      } catch (...) {
        // Nothing has been sent when prepare throws, so the form stays editable with the "invalid"
        // message and saving_ is never set.
        setState([this] { error_ = "invalid"; });
        co_return;
      }
    }
    setState([this] {
      saving_ = true;
      error_.reset();
    });
    std::exception_ptr failure;
    std::any result;
    try {
      result = co_await write_.send();
    } catch (...) {
      // The exception is carried out of the handler, so that success and failure both pass the
      // currency check below before they touch the dialog.
      failure = std::current_exception();
    }
    if (!mounted() || !current()) co_return;
    if (!failure) {
      write_.drop();
      closing_ = true;
      // An empty result becomes true, which lets the caller tell a save that returned nothing from
      // a cancel, which pops no value.
      std::any answer = result.has_value() ? result : std::any(true);
      // make_any<std::any> nests the answer one level deeper, to match showDialog<std::any>, whose
      // result type is itself std::any. Passing the answer to a plain std::any constructor would
      // move it without nesting.
      material::Navigator::of(context()).pop(std::make_any<std::any>(std::move(answer)));
      co_return;
    }
    if (isProjectFailure(failure, "projects.access_denied"))
      ref().read(projectDenialReporterProvider)(o.scope);
    const std::string key = failureKey(failure);
    write_.settle(key == "unconfirmed");
    // One update sets all three fields: for "unconfirmed" the save button is live again with its
    // retry label while the fields stay disabled; for another key both are usable.
    setState([this, key] {
      error_ = key;
      unconfirmed_ = key == "unconfirmed";
      saving_ = false;
    });
  }

  kit::Future<void> close() {
    auto self = retain();
    if (!current() || saving_) co_return;
    // unconfirmed_ counts by itself, because a form saved without an edit has dirty_ false and its
    // write may still have taken effect.
    if (dirty_ || unconfirmed_) {
      const ProjectMutationDialogOptions& o = widget().options;
      const bool discard = co_await confirmDiscard(context(), o.scope, unconfirmed_, o.ownRoute, o.keyPrefix);
      // The answer may arrive after the dialog or its scope has gone, so both are tested again
      // before the pop.
      if (!discard || !mounted() || !current()) co_return;
    }
    closing_ = true;
    material::Navigator::of(context()).pop();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    (void)watchScopeRecord(ref());
    const ProjectMutationDialogOptions& o = widget().options;
    const bool live = current();
    const bool writable = live && canWrite();
    // Stricter than the save button's condition, which leaves out unconfirmed_: after an
    // unconfirmed save the fields are locked but the resend stays possible.
    const bool enabled = writable && !saving_ && !unconfirmed_;
    kit::ui::WidgetList content{o.builder(enabled, [this] { changed(); })};
    if (error_) content.push_back(errorLine(context, projectText(context, *error_), o.keyPrefix + "-error"));
    if (saving_) content.push_back(make<material::LinearProgressIndicator>());
    kit::ui::WidgetList actions{
        kit::ui::keyed<material::TextButton>(
            kit::ui::Key(o.keyPrefix + "-cancel"), projectText(context, "cancel"),
            material::ButtonOptions{.onPressed = enabledIf(!saving_, [this] { kit::spawn(close()); })}),
        kit::ui::keyed<material::FilledButton>(
            kit::ui::Key(o.keyPrefix + "-save"),
            projectText(context, unconfirmed_ ? "workRetrySave" : "save"),
            material::ButtonOptions{.onPressed =
                                        enabledIf(!saving_ && writable, [this] { kit::spawn(save()); })})};
    return make<material::PopScope>(
        make<material::AlertDialog>(material::AlertDialogOptions{
            .title = o.title,
            .content = spacedColumn(std::move(content), 12),
            .actions = std::move(actions),
            .layout = {.width = 620, .maxHeightFactor = 0.9, .semanticsIdentifier = o.keyPrefix + "-dialog"},
            .scrollable = true}),
        material::PopScope::Options{.canPop = closing_, .onPopInvoked = [this](bool didPop) {
                                      // A refused pop is sent through close(), so it meets the
                                      // same discard question as the cancel button; a pop that did
                                      // happen needs nothing more.
                                      if (!didPop) kit::spawn(close());
                                    }});
  }

 private:
  bool saving_ = false;
  bool dirty_ = false;
  bool closing_ = false;
  bool unconfirmed_ = false;
  std::optional<std::string> error_;
  PendingWrite<std::any> write_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> ProjectMutationDialog::createState() const {
  return std::make_unique<ProjectMutationDialogState>();
}

kit::Future<std::optional<std::any>> showProjectMutationDialog(kit::ui::BuildContext& context,
                                                               ProjectMutationDialogOptions options) {
  // Copied before options is moved from on the next line; the boundary needs the scope at each
  // build.
  const ProjectScope scope = options.scope;
  // Shared ownership keeps the options alive for as long as the route can call its builder, after
  // this function has returned; each build copies them into a new widget.
  auto dialog = std::make_shared<ProjectMutationDialogOptions>(std::move(options));
  material::Route::Builder builder = [scope, dialog](kit::ui::BuildContext& c) -> WidgetPtr {
    if (dialog->ownRoute) dialog->ownRoute(c);
    return make<ProjectDialogScopeBoundary>(scope, make<ProjectMutationDialog>(*dialog));
  };
  material::DialogOptions shown{.barrierDismissible = false};
  return material::showDialog<std::any>(context, std::move(builder), std::move(shown));
}

}  // namespace talvaris::projects
