// The operation editor: its form over the draft, the right to write, the save, the close with its discard
// question and the removal on a context change.
#include "src/modules/workforce/ui/workforce_operation_editor.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/text_input.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/texts/workforce_strings.h"
#include "src/organizations/scoped_module_load.h"
#include "src/shared/dialogs/dialog_context_guard.h"
#include "src/shared/dialogs/yes_no_question.h"

namespace talvaris::workforce {
namespace {

using namespace kit::ui::widget_names;

using Controller = std::shared_ptr<kit::ui::TextEditingController>;

// These three are the commands a reader may give on own time without the manage or archive right;
// selfServiceApplies adds the other conditions. "approve", "correct" and "reject" fail here, so
// for them canWrite depends on workforceCanWriteProvider alone.
bool selfServiceCommand(const std::string& command) {
  return command == "create" || command == "update" || command == "withdraw";
}

// The text controllers hold what is typed and the draft holds the rest: syncDraft copies the four
// texts over just before a new request, while status and target go into the draft at once. Each
// way out passes through frame_, and code that resumes after a wait asks current() and
// frame_.closing() before it touches the dialog.
class WorkforceOperationEditorState final : public kit::ui::ConsumerState<WorkforceOperationEditor> {
 public:
  void initState() override {
    // The draft comes first because the controllers take their starting texts from it. Filling
    // them here, before any field is built, leaves dirty_ false, so an untouched editor closes
    // without the discard question.
    draft_ =
        std::make_shared<WorkforceOperationDraft>(widget().inputs, [] { return newOperationRequestId(); });
    date_->setText(draft_->workDate);
    description_->setText(draft_->description);
    minutes_->setText(draft_->minutes);
    reason_->setText(draft_->reason);
  }

  void dispose() override {
    // Covers a removal that did not go through frame_, such as the whole page being torn down.
    // When frame_ is already closing, the path that closed it has dealt with the draft: close()
    // and invalidate() abandon it themselves, and a confirmed save has nothing left to abandon.
    if (draft_ && !frame_.closing()) draft_->abandon();
  }

  // True while this state is in the tree and the scope it was opened for is still the reader's.
  // Mounted is tested first, so ref() is not used after removal.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }

  const std::string& command() const { return widget().inputs.command; }
  // Archive and restore ask for the archive right and the other commands for the manage right,
  // both within the editor's own scope.
  WorkforceWriteKey writeKey() const {
    return WorkforceWriteKey{.archive = command() == "archive" || command() == "restore",
                             .scope = widget().scope};
  }
  // Three conditions must hold together: a time record, a section that allows self-service, and a
  // command from the short list. Creating own time with allowSelfService passes; approving the
  // same entry does not.
  bool selfServiceApplies() const {
    return widget().inputs.forTime && widget().allowSelfService && selfServiceCommand(command());
  }

  // The right to write, read now (before a save) or watched (in build).
  bool canWrite() {
    // The scope is tested before any right, so a right held in a newly active organization can't
    // authorize a write to the old one.
    if (!current()) return false;
    if (ref().read(workforceCanWriteProvider(writeKey()))) return true;
    return selfServiceApplies() && ref().read(workforceCanSelfServeProvider(widget().scope));
  }
  bool watchCanWrite() {
    // Both providers are watched before the first return, so that every build subscribes to both.
    // An early return ahead of them would drop a subscription, and a later change of that right
    // would not rebuild the dialog.
    const bool write = ref().watch(workforceCanWriteProvider(writeKey()));
    const bool self = ref().watch(workforceCanSelfServeProvider(widget().scope));
    if (!current()) return false;
    return write || (selfServiceApplies() && self);
  }

  void markDirty() {
    // Runs on each keystroke but rebuilds just for the first one, which is enough to turn mayPop
    // off.
    if (!dirty_) setState([this] { dirty_ = true; });
  }

  // Must run before validate() and draft_->save(), which work on the draft and not on the
  // controllers.
  void syncDraft() {
    draft_->workDate = date_->text();
    draft_->description = description_->text();
    draft_->minutes = minutes_->text();
    draft_->reason = reason_->text();
  }

  kit::Future<void> save() {
    // Holds this state across the co_await below, so the members are still there when the answer
    // arrives even if the dialog has gone.
    auto self = retain();
    if (!canWrite() || draft_->saving()) co_return;
    // With an unconfirmed request pending, neither the texts nor the validation run again: the
    // retry must carry the same content and request id as the first attempt, or it could be taken
    // for a second command.
    if (!draft_->unconfirmed()) {
      syncDraft();
      const WorkforceOperationFieldErrors errors = draft_->validate();
      if (errors.any()) {
        // The field errors replace the general error line, so a message from an earlier attempt
        // does not stand beside them. Nothing has been sent at this point.
        setState([this, errors] {
          fieldErrors_ = errors;
          errorKey_.reset();
        });
        co_return;
      }
    }
    // A local share of the draft, so the request and the reading of its error key do not depend on
    // the member.
    std::shared_ptr<WorkforceOperationDraft> draft = draft_;
    std::shared_ptr<WorkforceOperationsStore> store = ref().read(workforceOperationsStoreProvider);
    kit::Future<bool> sent = draft->save(std::move(store), scopeOrganization(widget().scope));
    // The request is started before this rebuild, so build reads the draft's saving() after the
    // call and not before it. Errors of the previous attempt are cleared in the same step.
    setState([this] {
      fieldErrors_ = {};
      errorKey_.reset();
    });
    const bool saved = co_await sent;
    // An answer that comes after the scope was left or the dialog began to close is dropped: no
    // result, no error and no denial report.
    if (!current() || frame_.closing()) co_return;
    if (saved) {
      frame_.close(context(), true);
      co_return;
    }
    if (draft->errorKey() == "denied") ref().read(workforceDenialReporterProvider)(widget().scope);
    // The rebuild also picks up unconfirmed() from the draft, which locks the fields and turns the
    // save label into "retrySame".
    setState([this, draft] { errorKey_ = draft->errorKey(); });
  }

  kit::Future<void> pick() {
    auto self = retain();
    const std::optional<WorkforceWorkTargetPicker> picker = ref().read(workforceWorkTargetPickerProvider);
    // The target is part of the request, so it can't be changed while one is running or awaits a
    // retry.
    if (!picker || !canWrite() || draft_->saving() || draft_->unconfirmed()) co_return;
    const WorkforceScope scope = widget().scope;
    std::optional<WorkTargetRef> chosen = co_await (*picker)(context(), draft_->target, scope);
    // The conditions are tested again because the picker may stay open for long: meanwhile the
    // right scope may be gone or a save may have started. An empty choice leaves the present
    // target as it was; removing it is the clear button's work.
    if (!chosen || !current() || frame_.closing() || draft_->saving() || draft_->unconfirmed()) co_return;
    // A target of another organization is refused with the "denied" text, and the draft keeps the
    // target it had.
    if (!scopeRecordHolds(scope, chosen->organizationId)) {
      setState([this] { errorKey_ = "denied"; });
      co_return;
    }
    setState([this, chosen] {
      draft_->target = chosen;
      dirty_ = true;
      errorKey_.reset();
    });
  }

  shared::dialogs::YesNoQuestion discardQuestion() {
    const WorkforceScope scope = widget().scope;
    const WorkforceOperationsStrings s = WorkforceOperationsStrings::of(context());
    return {.title = std::string(s.text("discard")),
            .content = std::string(s.text("discardHint")),
            .cancel = std::string(s.text("cancel")),
            .confirm = std::string(s.text("discard")),
            .keyPrefix = "workforce-discard",
            .semanticsIdentifier = "workforce-discard-dialog",
            .wrap = [scope](WidgetPtr dialog) {
              // The question is a dialog of its own, so it gets the same scope boundary as the
              // editor. The scope is captured by value and does not depend on this state.
              return make<projects::ProjectDialogScopeBoundary>(scope, std::move(dialog));
            }};
  }

  kit::Future<void> close() {
    auto self = retain();
    // An unconfirmed request counts as something to lose even when no field was touched. For
    // example, an archive whose outcome is unknown has dirty_ false but still passes true here.
    kit::Future<bool> closes = frame_.mayClose(*this, draft_->saving(), dirty_ || draft_->unconfirmed());
    if (!co_await closes) co_return;
    // The draft is abandoned before the frame closes, since dispose() skips that step once frame_
    // is closing.
    draft_->abandon();
    frame_.close(context(), false);
  }

  // The context left the scope: nothing kept, and the discard question and the editor go after the frame
  // without a result.
  void invalidate() {
    // leave() answers whether this call is the one to clean up; when it says no, the draft and the
    // texts are left alone.
    if (!mounted() || !frame_.leave(context())) return;
    draft_->abandon();
    draft_->target.reset();
    // The controllers hold their own copies of the texts, so emptying the draft alone would leave
    // the old organization's data in the fields.
    for (const Controller& field : {date_, description_, minutes_, reason_}) field->setText("");
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    (void)watchScopeRecord(ref());
    // Comes before anything is drawn, so a build for a scope that is no longer current shows an
    // empty box instead of the record.
    if (!frame_.stays(context, current(), [this] { invalidate(); })) return kit::ui::SizedBox::shrink();
    const bool writable = watchCanWrite();
    const bool saving = draft_->saving();
    const bool unconfirmed = draft_->unconfirmed();
    // Locks the inputs, not the save button: with an unconfirmed request the fields are disabled
    // while "retrySame" can still be pressed, since busy and mayWrite are passed separately.
    const bool locked = saving || unconfirmed || !writable;
    const WorkforceOperationsStrings s = WorkforceOperationsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };

    WidgetList body;
    if (draft_->showsForm()) form(context, body, locked);
    if (draft_->showsReason()) {
      body.push_back(
          field("workforce-operation-reason", reason_, t("reason"), !locked,
                fieldErrors_.reason ? std::optional<std::string>(t(*fieldErrors_.reason)) : std::nullopt));
    }
    if (draft_->showsConfirmation())
      body.push_back(keyed<kit::ui::Text>(Key("workforce-operation-confirm"), t("confirmAction")));
    if (errorKey_) body.push_back(projects::errorLine(context, t(*errorKey_), "workforce-operation-error"));
    if (saving) body.push_back(make<material::LinearProgressIndicator>());

    // mayPop lets the route go by itself only when there is nothing to lose; otherwise leaving has
    // to run through close(). An untouched "create" gives true, and one typed letter gives false.
    return frame_.dialog(
        {.title = t(draft_->titleKey()),
         .content = projects::spacedColumn(std::move(body), 12),
         .keyPrefix = "workforce-operation",
         .cancelLabel = t("cancel"),
         .saveText = t(unconfirmed ? "retrySame" : "save"),
         .busy = saving,
         .mayWrite = writable,
         .saveSemanticsIdentifier = "workforce-operation-save",
         .width = 560,
         .semanticsIdentifier = "workforce-operation-editor",
         .mayPop = !dirty_ && !unconfirmed && !saving},
        [this] { kit::spawn(close()); }, [this] { kit::spawn(save()); });
  }

 private:
  // Appends to body in display order: date, description, minutes, status, target. The draft's
  // shows… methods decide which of the last three appear.
  void form(kit::ui::BuildContext& context, WidgetList& body, bool locked) {
    const WorkforceOperationsStrings s = WorkforceOperationsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const auto error = [&t](const std::optional<std::string>& key) -> std::optional<std::string> {
      if (!key) return std::nullopt;
      return t(*key);
    };
    // The date has a second lock besides the common one, because the draft can fix the day for a
    // command while the other fields stay open.
    body.push_back(field("workforce-operation-date", date_, t("workDate"),
                         !locked && draft_->workDateEditable(), error(fieldErrors_.workDate)));
    // Three lines with a counter. The limit is shown but not enforced while typing, so a longer
    // text can be entered and reaches validate().
    body.push_back(field("workforce-operation-description", description_, t("brief"), !locked,
                         error(fieldErrors_.description), 3, static_cast<int>(kMaxOperationDescription)));
    if (draft_->showsMinutes()) {
      body.push_back(field("workforce-operation-minutes", minutes_, t("minutes"), !locked,
                           error(fieldErrors_.minutes), 1, std::nullopt, kit::ui::TextInputType::number));
    } else {
      body.push_back(keyed<kit::ui::Text>(Key("workforce-operation-no-estimate"), t("noEstimatedTime")));
    }
    if (draft_->showsStatus()) {
      std::vector<material::DropdownMenuItem<std::string>> statuses;
      for (const char* status : {"assigned", "completed", "cancelled"})
        statuses.push_back({status, t(status)});
      // The key contains the status, so a change from "assigned" to "completed" gives the dropdown
      // a new identity and it starts afresh from the draft's value. While locked, the empty
      // callback leaves it without a handler.
      body.push_back(keyed<material::DropdownButton<std::string>>(
          Key("workforce-operation-status-" + draft_->status),
          material::DropdownOptions<std::string>{
              .items = std::move(statuses),
              .value = draft_->status,
              .onChanged = locked ? std::function<void(const std::string&)>()
                                  : std::function<void(const std::string&)>([this](const std::string& value) {
                                      setState([this, value] {
                                        draft_->status = value;
                                        dirty_ = true;
                                      });
                                    }),
              .decoration = material::InputDecoration{.labelText = t("status")},
              .semanticsIdentifier = "workforce-operation-status"}));
    }
    if (draft_->showsTarget()) {
      const std::optional<WorkTargetRef>& target = draft_->target;
      // Three cases: no target gives "noTarget", a target with a label shows it, and a target
      // without one gives "targetUnavailable", so the reader can still see that a target is set.
      const std::string label = !target         ? t("noTarget")
                                : target->label ? *target->label
                                                : t("targetUnavailable");
      WidgetList line{keyed<kit::ui::Text>(Key("workforce-operation-target"), label)};
      // Choosing needs a registered picker, but clearing below does not, so an existing target can
      // be removed even where none can be chosen.
      if (ref().watch(workforceWorkTargetPickerProvider)) {
        line.push_back(keyed<material::TextButton>(
            Key("workforce-operation-choose-target"), t("chooseTarget"),
            material::ButtonOptions{.onPressed =
                                        projects::enabledIf(!locked, [this] { kit::spawn(pick()); })}));
      }
      if (target) {
        line.push_back(keyed<material::TextButton>(
            Key("workforce-operation-clear-target"), t("clearTarget"),
            material::ButtonOptions{.onPressed = projects::enabledIf(!locked, [this] {
                                      setState([this] {
                                        draft_->target.reset();
                                        dirty_ = true;
                                      });
                                    })}));
      }
      body.push_back(make<kit::ui::Wrap>(
          std::move(line),
          kit::ui::WrapOptions{
              .spacing = 8, .runSpacing = 4, .crossAxisAlignment = kit::ui::WrapCrossAlignment::center}));
    }
  }

  // Shared by all text inputs, so each of them marks the editor dirty in the same way. More than
  // one line overrides the keyboard argument: the description with lines = 3 gets the multiline
  // type, the minutes with 1 keep the number type.
  WidgetPtr field(const char* id, const Controller& controller, std::string label, bool enabled,
                  std::optional<std::string> error, int lines = 1, std::optional<int> counter = std::nullopt,
                  kit::ui::TextInputType keyboard = kit::ui::TextInputType::text) {
    return keyed<material::TextField>(
        Key(id), material::TextFieldOptions{
                     .controller = controller,
                     .decoration = {.labelText = std::move(label), .errorText = std::move(error)},
                     .keyboardType = lines > 1 ? kit::ui::TextInputType::multiline : keyboard,
                     .enabled = enabled,
                     .maxLines = lines,
                     .minLines = lines,
                     .maxLength = counter,
                     .maxLengthEnforced = false,
                     .onChanged = [this](const std::string&) { markDirty(); },
                     .semanticsIdentifier = id});
  }

  std::shared_ptr<WorkforceOperationDraft> draft_;
  Controller date_ = std::make_shared<kit::ui::TextEditingController>();
  Controller description_ = std::make_shared<kit::ui::TextEditingController>();
  Controller minutes_ = std::make_shared<kit::ui::TextEditingController>();
  Controller reason_ = std::make_shared<kit::ui::TextEditingController>();
  // Holds text keys, not texts, and is replaced as a whole by each failed validation, so a
  // corrected field loses its message at the next save.
  WorkforceOperationFieldErrors fieldErrors_;
  // The text key of the line under the form, set by a failed save or a refused target.
  std::optional<std::string> errorKey_;
  // Goes from false to true once and is not reset: typing a text back to its first value still
  // counts as a change.
  bool dirty_ = false;
  shared::dialogs::DialogCloseFrame frame_;
};

kit::Future<std::optional<bool>> showEditor(kit::ui::BuildContext& context, WorkforceScope scope,
                                            WorkforceOperationInputs inputs, bool allowSelfService) {
  // The builder copies its captures on each call instead of moving them, so the route can build
  // the editor again with the same inputs.
  material::Route::Builder builder = [scope, inputs, allowSelfService](kit::ui::BuildContext&) -> WidgetPtr {
    return make<projects::ProjectDialogScopeBoundary>(
        scope, make<WorkforceOperationEditor>(scope, inputs, allowSelfService));
  };
  material::DialogOptions options{.barrierDismissible = false};
  return material::showDialog<bool>(context, std::move(builder), std::move(options));
}

}  // namespace

std::unique_ptr<kit::ui::StateBase> WorkforceOperationEditor::createState() const {
  return std::make_unique<WorkforceOperationEditorState>();
}

kit::Future<std::optional<bool>> showWorkforceTimeEditor(kit::ui::BuildContext& context,
                                                         bool allowSelfService, WorkforceScope scope,
                                                         WorkerId workerId, WorkforceEditorOptions options) {
  WorkforceOperationInputs inputs{.workerId = std::move(workerId),
                                  .command = std::move(options.command),
                                  .forTime = true,
                                  .assignment = std::move(options.assignment),
                                  .entry = std::move(options.entry),
                                  .target = std::move(options.target),
                                  .initialWorkDate = std::move(options.initialWorkDate)};
  return showEditor(context, std::move(scope), std::move(inputs), allowSelfService);
}

kit::Future<std::optional<bool>> showWorkforceAssignmentEditor(kit::ui::BuildContext& context,
                                                               WorkforceScope scope, WorkerId workerId,
                                                               WorkforceEditorOptions options) {
  // An entry given in the options is not passed on, because an assignment command works on the
  // assignment alone.
  WorkforceOperationInputs inputs{.workerId = std::move(workerId),
                                  .command = std::move(options.command),
                                  .forTime = false,
                                  .assignment = std::move(options.assignment),
                                  .entry = std::nullopt,
                                  .target = std::move(options.target),
                                  .initialWorkDate = std::move(options.initialWorkDate)};
  return showEditor(context, std::move(scope), std::move(inputs), false);
}

}  // namespace talvaris::workforce
