// The create dialog of a customer case.
#include "src/modules/customer_cases/ui/customer_case_create_dialog.h"

#include "kit/async/helpers.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/modules/customer_cases/logic/customer_case_quantity.h"
#include "src/modules/customer_cases/texts/customer_cases_strings.h"
#include "src/modules/customer_cases/ui/customer_case_screen_parts.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::customer_cases {
namespace {

using namespace parts;

// Shows the form for a new customer case and sends it as one "create" command. The first send
// turns the input into a payload with a request id and holds both in pending_; the fields stay
// locked while it is held, and a retry sends the same pair again. Choosing the complaint kind also
// loads a paged list of targets, one of which must be picked. Loading and sending check the scope
// again after their wait and drop a late result. The dialog pops with the created case, or with
// nothing when it is closed.
class CreateCaseDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  CreateCaseDialog(ScopeRecord scope, std::optional<CustomerId> customerId)
      : scope(std::move(scope)), customerId(std::move(customerId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ScopeRecord scope;
  const std::optional<CustomerId> customerId;
};

// One attempt to create a case. Payload and request id are made together and dropped together, so
// a retry can never pair an old id with edited input.
struct PendingCreate {
  kit::Json payload;
  std::string requestId;
};

class CreateCaseDialogState final : public kit::ui::ConsumerState<CreateCaseDialog> {
 public:
  // True while this state is mounted and the scope it was opened for is still the live one.
  // mounted() comes first, so ref() and widget() are not used after the state has left the tree.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }

  // Loads one page of targets. With more false it starts at the beginning and replaces the list;
  // with more true it continues at targetsCursor_ and appends, so 20 rows and a further page of 20
  // give 40. A failure leaves list and cursor as they were, so the same page can be asked for
  // again.
  kit::Future<void> loadTargets(bool more) {
    auto self = retain();
    // A second call during a running load ends here; otherwise two loads could start from the same
    // cursor and append the same rows twice.
    if (targetsLoading_ || !current()) co_return;
    setState([this] { targetsLoading_ = true; });
    std::optional<ProjectId> after = more ? targetsCursor_ : std::nullopt;
    // The exception is carried out of the handler so that success and failure share the scope
    // check and the state update below.
    std::exception_ptr failure;
    CasePage<CaseTarget> page;
    try {
      std::shared_ptr<CustomerCaseStore> store = ref().read(customerCaseStoreProvider);
      OrganizationId organizationId = caseOrganizationOf(widget().scope);
      page = co_await store->targets(std::move(organizationId), widget().customerId, after);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    // The closure takes failure and page by reference and moves the rows out of page, so it has to
    // run before this coroutine ends.
    setState([this, &failure, &page, more] {
      if (failure) {
        lastError_ = failure;
      } else {
        // Clearing waits until the new page has arrived, so a failed reload does not empty the
        // list.
        if (!more) targets_.clear();
        for (CaseTarget& target : page.items) targets_.push_back(std::move(target));
        targetsCursor_ = page.nextCursor;
      }
      targetsLoading_ = false;
    });
  }

  // Turns the input into the command's payload. Nothing comes back when a validator rejects a
  // field, or when a complaint has no chosen target among the loaded rows; send() then stops
  // before it makes a request id.
  std::optional<kit::Json> buildPayload() {
    if (!form_->validate()) return std::nullopt;
    kit::JsonObjectBuilder payload;
    payload.set("kind", kind_);
    payload.set("subject", std::string(kit::text::trim(subject_->text())));
    payload.set("description", std::string(kit::text::trim(description_->text())));
    if (widget().customerId) payload.set("customerId", widget().customerId->value());
    if (kind_ == "order") {
      // The quantity and unit controllers keep their text when the kind changes, so they are read
      // for an order alone. An empty quantity leaves out both keys, which means a unit is never
      // sent by itself.
      std::optional<CaseQuantity> quantity = readCaseQuantity(quantity_->text(), unit_->text());
      if (quantity && !quantity->quantity.empty()) {
        payload.set("quantity", quantity->quantity);
        payload.set("unit", quantity->unit);
      }
    }
    if (kind_ == "complaint") {
      const CaseTarget* chosen = chosenTarget();
      if (chosen == nullptr) return std::nullopt;
      payload.set("targetId", chosen->id().value());
      // This is the revision from the loaded row, so it names the state of the target that the
      // user picked from the list, not one read again at sending.
      payload.set("targetRevision", chosen->revision());
    }
    return payload.build();
  }

  // Finds the chosen id among the loaded rows. No choice, or an id that is not in the list, gives
  // nullptr. The pointer leads into targets_ and holds until that list next changes.
  const CaseTarget* chosenTarget() const {
    for (const CaseTarget& target : targets_) {
      if (chosenTargetId_ && target.id() == *chosenTargetId_) return &target;
    }
    return nullptr;
  }

  // Sends the case, or repeats the held attempt. Without pending_ it builds a payload and draws a
  // new id; with pending_ it skips both and sends what is stored.
  kit::Future<void> send() {
    auto self = retain();
    // The button was enabled by an earlier build, so scope and write right are checked again at
    // the press. sending_ stops a second press that arrives before the rebuild.
    if (sending_ || !current() || !ref().read(customerCaseCanWriteProvider(widget().scope))) co_return;
    if (!pending_) {
      std::optional<kit::Json> payload = buildPayload();
      if (!payload) {
        // No member changes here; the empty update just asks for a rebuild after the rejected
        // input.
        setState([] {});
        co_return;
      }
      // The id is drawn once per attempt and not once per press, so two retries of a held attempt
      // carry the same id as the first send.
      pending_ = PendingCreate{std::move(*payload), newOperationRequestId()};
    }
    setState([this] {
      sending_ = true;
      lastError_ = nullptr;
    });
    std::exception_ptr failure;
    std::optional<CustomerCase> created;
    try {
      std::shared_ptr<CustomerCaseStore> store = ref().read(customerCaseStoreProvider);
      // Payload and id are copied, because the call below moves its arguments and pending_ has to
      // stay whole for a retry.
      kit::Json payload = pending_->payload;
      std::string requestId = pending_->requestId;
      OrganizationId organizationId = caseOrganizationOf(widget().scope);
      // A new case has no id yet, so the command goes out with an empty id and 0 as its expected
      // revision.
      std::optional<CustomerCaseId> noCase;
      created = co_await store->command(std::move(organizationId), std::move(noCase), 0, "create",
                                        std::move(payload), std::move(requestId));
    } catch (...) {
      failure = std::current_exception();
    }
    // A result that comes after a scope change is dropped without a pop. The dialog guard closes
    // the dialog in that case, and a second pop could take away the page beneath.
    if (!current()) co_return;
    if (created) {
      material::Navigator::of(context()).pop(*created);
      co_return;
    }
    setState([this, &failure] {
      lastError_ = failure;
      // Dropping the attempt unlocks the fields, and the next press builds a new payload with a
      // new id. If it is kept, the fields stay locked and the send button reads "retry".
      if (!caseAttemptStaysPending(failure)) pending_.reset();
      sending_ = false;
    });
  }

  // The cancel button and the back action both end here. A stale scope closes at once without the
  // discard question, and nothing closes while a send is running.
  kit::Future<void> close() {
    auto self = retain();
    if (!current()) {
      material::Navigator::of(context()).pop();
      co_return;
    }
    if (sending_) co_return;
    // Subject, description and a held attempt are what counts as unsaved. Spaces count too, since
    // the text is not trimmed here. A dialog where just the kind was changed closes without a
    // question.
    const bool dirty = !subject_->text().empty() || !description_->text().empty() || pending_.has_value();
    if (dirty) {
      const bool discard =
          co_await confirmInScope(context(), widget().scope, text(context(), "discard"),
                                  text(context(), "cancel"), text(context(), "discardConfirm"));
      // The dialog may have gone while the question was open, so the pop below needs mounted()
      // once more.
      if (!discard || !mounted()) co_return;
    }
    material::Navigator::of(context()).pop();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    (void)watchScopeRecord(ref());
    kit::ui::BuildContext* ctx = &context;
    // Covers the time between a scope change and the closing by the guard: the form and its input
    // are not shown for a scope that is no longer live.
    if (!scopeRecordIsCurrent(ref(), widget().scope)) {
      return make<material::AlertDialog>(material::AlertDialogOptions{
          .contentText = text(context, "stale"),
          .actions = {kit::ui::keyed<material::TextButton>(
              kit::ui::Key("case-cancel"), text(context, "cancel"),
              material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(); }})}});
    }
    const bool canWrite = ref().watch(customerCaseCanWriteProvider(widget().scope));
    // A held attempt locks the fields even when nothing is being sent, so the text on screen stays
    // the text that a retry sends.
    const bool fieldsEnabled = !sending_ && !pending_ && canWrite;
    const std::string required = text(context, "required");
    const material::Validator requiredField = shared::controls::requiredText(required);
    WidgetList fields;
    std::vector<material::DropdownMenuItem<std::string>> kinds;
    // Each string serves twice: it is the "kind" value of the payload and the key of its label.
    for (const char* kind : {"inquiry", "order", "complaint"}) kinds.push_back({kind, text(context, kind)});
    fields.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(
        kit::ui::Key("case-kind"), material::DropdownOptions<std::string>{
                                       .items = std::move(kinds),
                                       .value = kind_,
                                       .onChanged = fieldsEnabled ? std::function<void(const std::string&)>(
                                                                        [this](const std::string& kind) {
                                                                          setState([this, kind] {
                                                                            kind_ = kind;
                                                                            // A chosen target belongs to the complaint kind, so
                                                                            // any change of kind forgets it, together with the
                                                                            // last error.
                                                                            chosenTargetId_.reset();
                                                                            lastError_ = nullptr;
                                                                          });
                                                                          // Going back to "complaint" loads the first page
                                                                          // afresh. If an earlier load is still running, this
                                                                          // call returns at once and the earlier one fills the
                                                                          // list.
                                                                          if (kind == "complaint")
                                                                            kit::spawn(loadTargets(false));
                                                                        })
                                                                  : std::function<void(const std::string&)>(),
                                       .decoration = material::InputDecoration{},
                                       .semanticsIdentifier = "case-kind"}));
    fields.push_back(make<material::TextFormField>(
        material::TextFormFieldOptions{.field = {.controller = subject_,
                                                 .decoration = {.labelText = text(context, "subject")},
                                                 .enabled = fieldsEnabled,
                                                 .maxLength = 300,
                                                 .semanticsIdentifier = "case-subject"},
                                       .validator = requiredField}));
    fields.push_back(make<material::TextFormField>(
        material::TextFormFieldOptions{.field = {.controller = description_,
                                                 .decoration = {.labelText = text(context, "description")},
                                                 .keyboardType = kit::ui::TextInputType::multiline,
                                                 .enabled = fieldsEnabled,
                                                 .maxLines = 8,
                                                 .minLines = 3,
                                                 .maxLength = 12000,
                                                 .semanticsIdentifier = "case-description"},
                                       .validator = requiredField}));
    // The quantity field exists for an order alone, so its validator cannot block the other two
    // kinds.
    if (kind_ == "order") {
      const std::string invalid = text(context, "invalidQuantity");
      // The validator holds its own share of the unit controller and reads it when it runs.
      // Quantity and unit are judged as a pair, with the unit as typed at that moment.
      auto unitController = unit_;
      fields.push_back(make<material::TextFormField>(material::TextFormFieldOptions{
          .field = {.controller = quantity_,
                    .decoration = {.labelText = text(context, "quantity")},
                    .keyboardType = kit::ui::TextInputType::decimal,
                    .enabled = fieldsEnabled,
                    .semanticsIdentifier = "case-quantity"},
          .validator = [invalid, unitController](const std::string& value) -> std::optional<std::string> {
            if (!readCaseQuantity(value, unitController->text())) return invalid;
            return std::nullopt;
          }}));
      fields.push_back(make<material::TextFormField>(
          material::TextFormFieldOptions{.field = {.controller = unit_,
                                                   .decoration = {.labelText = text(context, "unit")},
                                                   .enabled = fieldsEnabled,
                                                   .maxLength = 40,
                                                   .semanticsIdentifier = "case-unit"}}));
    }
    if (kind_ == "complaint") {
      if (targetsLoading_) fields.push_back(make<material::LinearProgressIndicator>());
      // The hint waits until no load is running, so it does not flash up beside the progress bar
      // while the first page is on its way.
      if (targets_.empty() && !targetsLoading_) {
        fields.push_back(
            kit::ui::keyed<kit::ui::Text>(kit::ui::Key("case-no-targets"), text(context, "noTargets")));
      }
      std::vector<material::DropdownMenuItem<std::string>> items;
      for (const CaseTarget& target : targets_) items.push_back({target.id().value(), target.label()});
      const std::string requiredText = required;
      // The key contains the row count and the chosen id, so a change in either creates the field
      // anew and it takes its value from chosenTargetId_ again. With nothing chosen, growing from
      // 20 to 40 rows changes the key from "case-target-20" to "case-target-40".
      fields.push_back(kit::ui::keyed<material::DropdownButtonFormField<std::string>>(
          kit::ui::Key("case-target-" + std::to_string(targets_.size()) + chosenTargetId_.value_or("")),
          material::DropdownFormFieldOptions<std::string>{
              .dropdown = {.items = std::move(items),
                           .value = chosenTargetId_,
                           .onChanged = fieldsEnabled ? std::function<void(const std::string&)>(
                                                            [this](const std::string& id) {
                                                              setState([this, id] { chosenTargetId_ = id; });
                                                            })
                                                      : std::function<void(const std::string&)>(),
                           .decoration = material::InputDecoration{.labelText = text(context, "target")},
                           .semanticsIdentifier = "case-target"},
              .validator =
                  [requiredText](const std::optional<std::string>& value) -> std::optional<std::string> {
                if (!value) return requiredText;
                return std::nullopt;
              }}));
      WidgetList targetActions;
      // A cursor from the last page means that more rows can be asked for; without one the button
      // is left out.
      if (targetsCursor_) {
        targetActions.push_back(kit::ui::keyed<material::TextButton>(
            kit::ui::Key("case-targets-more"), text(context, "more"),
            material::ButtonOptions{
                .onPressed = enabledIf(!targetsLoading_, [this] { kit::spawn(loadTargets(true)); })}));
      }
      // This retry loads the targets again from the first page. A held create is repeated with the
      // send button instead.
      if (lastError_) {
        targetActions.push_back(kit::ui::keyed<material::TextButton>(
            kit::ui::Key("case-targets-retry"), text(context, "retry"),
            material::ButtonOptions{
                .onPressed = enabledIf(!targetsLoading_, [this] { kit::spawn(loadTargets(false)); })}));
      }
      if (!targetActions.empty())
        fields.push_back(make<kit::ui::Wrap>(std::move(targetActions), kit::ui::WrapOptions{.spacing = 8}));
    }
    const material::ThemeData& theme = material::Theme::of(context);
    kit::ui::TextStyle muted = theme.textTheme.bodySmall;
    muted.color = theme.colorScheme.onSurfaceVariant;
    fields.push_back(make<kit::ui::Text>(text(context, "fileHint"), kit::ui::TextOptions{.style = muted}));
    if (lastError_) fields.push_back(errorText(context, caseError(context, lastError_), "case-create-error"));

    // Three faces of one button: a spinner during a send, "retry" while an attempt is held, and
    // "send" otherwise.
    WidgetPtr sendLabel = sending_
                              ? WidgetPtr(make<material::CircularProgressIndicator>(
                                    std::nullopt, material::ProgressOptions{.strokeWidth = 2, .size = 20}))
                              : make<kit::ui::Text>(text(context, pending_ ? "retry" : "send"));
    WidgetList actions{
        kit::ui::keyed<material::TextButton>(
            kit::ui::Key("case-cancel"), text(context, "cancel"),
            material::ButtonOptions{.onPressed = enabledIf(!sending_, [this] { kit::spawn(close()); })}),
        kit::ui::keyed<material::FilledButton>(
            kit::ui::Key("case-send"), std::move(sendLabel),
            material::ButtonOptions{.onPressed =
                                        enabledIf(!sending_ && canWrite, [this] { kit::spawn(send()); })})};
    // canPop is false, so a back action does not close the dialog by itself; it reports didPop as
    // false and leads to close() and its question. A pop made by close() or send() reports true
    // and must not start close() again.
    return make<material::PopScope>(
        make<material::AlertDialog>(material::AlertDialogOptions{
            .title = text(context, "new"),
            .content = make<material::Form>(spacedColumn(std::move(fields), 12),
                                            material::FormOptions{.controller = form_}),
            .actions = std::move(actions),
            .layout = {.width = 540, .maxHeightFactor = 0.9, .semanticsIdentifier = "case-create-dialog"},
            .scrollable = true}),
        material::PopScope::Options{.canPop = false, .onPopInvoked = [this](bool didPop) {
                                      if (!didPop) kit::spawn(close());
                                    }});
  }

 private:
  // Form and text controllers live in the state, not in build(), so the input survives each
  // rebuild.
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> subject_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> description_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> quantity_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> unit_ = std::make_shared<kit::ui::TextEditingController>();
  // Has to be one of the three kinds listed in build(), as it is also the dropdown's value.
  std::string kind_ = "inquiry";
  // An id and not a pointer or index, since loading replaces or grows targets_.
  std::optional<std::string> chosenTargetId_;
  std::vector<CaseTarget> targets_;
  // Empty before the first page has loaded and after a page that has no successor.
  std::optional<ProjectId> targetsCursor_;
  bool targetsLoading_ = false;
  bool sending_ = false;
  // Shared by loading and sending. Null means no error; a new send or a change of kind clears it.
  std::exception_ptr lastError_;
  // Set from the first send until the case is created or a failure settles the attempt.
  std::optional<PendingCreate> pending_;
};

std::unique_ptr<kit::ui::StateBase> CreateCaseDialog::createState() const {
  return std::make_unique<CreateCaseDialogState>();
}

}  // namespace

// The builder holds its own copies of scope and customer id, because it can run after this
// function has returned.
kit::Future<std::optional<CustomerCase>> showCreateCustomerCaseDialog(kit::ui::BuildContext& context,
                                                                      ScopeRecord scope,
                                                                      std::optional<CustomerId> customerId) {
  material::DialogOptions options{.barrierDismissible = false};
  return material::showDialog<CustomerCase>(
      context,
      [scope, customerId](kit::ui::BuildContext&) -> WidgetPtr {
        // The guard closes the dialog (no case) once the scope goes; its own "stale" text covers the
        // frames before that.
        return make<shared::dialogs::DialogContextGuard>(make<CreateCaseDialog>(scope, customerId),
                                                         scopeGuard(scope));
      },
      std::move(options));
}

}  // namespace talvaris::customer_cases
