// The customer cases page, the list section, the create dialog and the detail page.
#include "src/modules/customer_cases/ui/customer_cases_screens.h"

#include <regex>

#include "kit/async/helpers.h"
#include "kit/json/document.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/customer_cases/texts/customer_cases_strings.h"
#include "src/modules/customer_cases/ui/customer_case_documents.h"
#include "src/platform/membership_role.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::customer_cases {
namespace {

namespace material = kit::ui::material;
using kit::ui::make;
using kit::ui::WidgetList;
using kit::ui::WidgetPtr;

// Returns an owned std::string rather than a view, so callers can capture the result in widget
// callbacks that run after this build has ended.
std::string text(kit::ui::BuildContext& context, std::string_view key) {
  return std::string(CustomerCasesStrings::of(context).text(key));
}

// Compares by read, not watch, so it can be called from event handlers and after an await, but it
// registers no rebuild. A build method that relies on it must also watch the same two providers.
// Both parts have to match: a new auth epoch under the same snapshot already makes the scope
// stale, and so does the reverse.
bool scopeIsLive(kit::ui::WidgetRef& ref, const ScopeRecord& scope) {
  return ref.read(sessionAuthEpochProvider) == scope.epoch &&
         ref.read(activeOrganizationContextSnapshotProvider) == scope.snapshot;
}

using shared::controls::enabledIf;
using shared::controls::spacedColumn;

WidgetPtr errorText(kit::ui::BuildContext& context, std::string message, const char* key) {
  return shared::controls::errorLine(context, std::move(message), key);
}

// The dialog guard's options for a scope: the dialog closes once the auth epoch or the snapshot moves on.
shared::dialogs::DialogContextGuardOptions scopeGuard(const ScopeRecord& scope) {
  // The scope is captured by copy because the guard calls this lambda long after scopeGuard has
  // returned. It uses watch where scopeIsLive uses read, so that a change in either provider makes
  // the guard test the scope again.
  return shared::dialogs::DialogContextGuardOptions{.contextMatches = [scope](kit::ui::WidgetRef& ref) {
    return ref.watch(sessionAuthEpochProvider) == scope.epoch &&
           ref.watch(activeOrganizationContextSnapshotProvider) == scope.snapshot;
  }};
}

// A confirmation under the dialog guard: closes (false) when the scope it was asked in goes.
kit::Future<bool> confirmInScope(kit::ui::BuildContext& context, ScopeRecord scope, std::string message,
                                 std::string cancel, std::string confirm) {
  // A tap outside the box must not count as an answer, so the barrier is not dismissible and the
  // two buttons deliver true or false.
  material::DialogOptions options{.barrierDismissible = false};
  kit::Future<std::optional<bool>> shown = material::showDialog<bool>(
      context,
      [scope, message, cancel, confirm](kit::ui::BuildContext&) -> WidgetPtr {
        return make<shared::dialogs::DialogContextGuard>(
            make<kit::ui::Builder>([message, cancel, confirm](kit::ui::BuildContext& c) -> WidgetPtr {
              // This is the inner Builder's context, which sits inside the dialog, so the pops
              // below act on the navigator seen from the dialog itself. The pointer is used later,
              // when a button is pressed.
              kit::ui::BuildContext* ctx = &c;
              return make<material::AlertDialog>(material::AlertDialogOptions{
                  .contentText = message,
                  .actions = {
                      kit::ui::keyed<material::TextButton>(
                          kit::ui::Key("case-confirm-cancel"), cancel,
                          material::ButtonOptions{
                              .onPressed = [ctx] { material::Navigator::of(*ctx).pop(false); }}),
                      kit::ui::keyed<material::FilledButton>(kit::ui::Key("case-confirm-ok"), confirm,
                                                             material::ButtonOptions{.onPressed = [ctx] {
                                                               material::Navigator::of(*ctx).pop(true);
                                                             }})}});
            }),
            scopeGuard(scope));
      },
      std::move(options), nullptr);
  std::optional<bool> answer = co_await shown;
  // A dialog that closes without a value, as when the guard removes it, yields an empty optional
  // and is read as a refusal. Callers can therefore act on true without a further case for "no
  // answer".
  co_return answer.value_or(false);
}

// ---------------------------------------------------------------------------------------------------
// The create dialog.

class CreateCaseDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  CreateCaseDialog(ScopeRecord scope, std::optional<CustomerId> customerId)
      : scope(std::move(scope)), customerId(std::move(customerId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  // The scope as it was when the dialog was opened. It never follows the live session; the state
  // keeps comparing the two and stops working once they differ.
  const ScopeRecord scope;
  // Set when the case is created for a given customer. It then narrows the list of complaint
  // targets and is sent along in the payload; when empty, the payload has no customerId at all.
  const std::optional<CustomerId> customerId;
};

// One create attempt, frozen at the first send. Payload and request id stay together so that a
// retry repeats exactly the same request under the same id instead of starting a second one.
struct PendingCreate {
  kit::Json payload;
  std::string requestId;
};

// Holds the form between rebuilds and runs the store calls. Two flags keep the calls apart:
// targetsLoading_ covers the target list and sending_ covers the create command, so loading
// targets does not lock the text fields.
class CreateCaseDialogState final : public kit::ui::ConsumerState<CreateCaseDialog> {
 public:
  // Asked before a coroutine starts work and again after each store call, because the user may
  // have closed the dialog or switched organization while the call was running. The mounted() test
  // comes first so that ref() is not touched on a state that has left the tree.
  bool current() { return mounted() && scopeIsLive(ref(), widget().scope); }

  // Loads one page of cases' targets. With more false it starts from the beginning and replaces
  // the list; with more true it continues from the stored cursor and appends. For example, a first
  // page of 20 and a second of 5 leave 25 entries, and an empty nextCursor then hides the "more"
  // button.
  kit::Future<void> loadTargets(bool more) {
    // Held for the length of the coroutine, so the state object still exists when execution
    // resumes after the await, even if the dialog has been closed meanwhile.
    auto self = retain();
    // The flag is set before the first suspension, so a second call made during loading returns
    // here and cannot append the same page twice.
    if (targetsLoading_ || !current()) co_return;
    setState([this] { targetsLoading_ = true; });
    std::optional<ProjectId> after = more ? targetsCursor_ : std::nullopt;
    std::exception_ptr failure;
    CasePage<CaseTarget> page;
    try {
      std::shared_ptr<CustomerCaseStore> store = ref().read(customerCaseStoreProvider);
      OrganizationId organizationId = caseOrganizationOf(widget().scope);
      page = co_await store->targets(std::move(organizationId), widget().customerId, after);
    } catch (...) {
      failure = std::current_exception();
    }
    // A result for a scope that is gone is dropped without touching the state, so targets of one
    // organization never show up under another.
    if (!current()) co_return;
    setState([this, &failure, &page, more] {
      if (failure) {
        lastError_ = failure;
      } else {
        // The old list is cleared only once its replacement has arrived. If the load fails, the
        // branch above leaves the targets and the cursor as they were.
        if (!more) targets_.clear();
        for (CaseTarget& target : page.items) targets_.push_back(std::move(target));
        targetsCursor_ = page.nextCursor;
      }
      targetsLoading_ = false;
    });
  }

  // Builds the create payload from the form, or returns nothing when the form does not validate or
  // a complaint has no valid target. The validators run first, so the code below can assume that
  // subject, description and quantity have passed them.
  std::optional<kit::Json> buildPayload() {
    if (!form_->validate()) return std::nullopt;
    kit::JsonObjectBuilder payload;
    payload.set("kind", kind_);
    payload.set("subject", std::string(kit::text::trim(subject_->text())));
    payload.set("description", std::string(kit::text::trim(description_->text())));
    if (widget().customerId) payload.set("customerId", widget().customerId->value());
    if (kind_ == "order") {
      // The validator has already accepted the pair, but an accepted pair may be empty, since an
      // order does not need a quantity. Only a filled pair is sent: "2,5" with "kg" goes out as
      // quantity "2.5" and unit "kg", while two blank fields add neither key.
      std::optional<CaseQuantity> quantity = readCaseQuantity(quantity_->text(), unit_->text());
      if (quantity && !quantity->quantity.empty()) {
        payload.set("quantity", quantity->quantity);
        payload.set("unit", quantity->unit);
      }
    }
    if (kind_ == "complaint") {
      const CaseTarget* chosen = chosenTarget();
      // The chosen id may no longer be in the list after it was reloaded. Without this test the
      // lines below would dereference a null pointer.
      if (chosen == nullptr) return std::nullopt;
      payload.set("targetId", chosen->id().value());
      // The revision comes from the same list entry as the id, so the command states which version
      // of the target the user was looking at.
      payload.set("targetRevision", chosen->revision());
    }
    return payload.build();
  }

  // Looks the choice up by id because the dropdown stores a string, not a target. The pointer
  // refers into targets_ and is valid until that vector next changes, so use it at once and do not
  // keep it across an await.
  const CaseTarget* chosenTarget() const {
    for (const CaseTarget& target : targets_) {
      if (chosenTargetId_ && target.id() == *chosenTargetId_) return &target;
    }
    return nullptr;
  }

  // Sends the form, or repeats the attempt that is still pending. Success closes the dialog with
  // the new case as its result; failure keeps it open, and caseAttemptStaysPending decides whether
  // the next press is a retry of the same request or a fresh one built from the form.
  kit::Future<void> send() {
    auto self = retain();
    // The button's enabled state dates from the last build, so scope and write permission are read
    // again here at the moment of sending.
    if (sending_ || !current() || !ref().read(customerCaseCanWriteProvider(widget().scope))) co_return;
    // With an attempt pending, the form is not read again and no new request id is made. Building
    // a new payload here would put different content under a request that may already have been
    // carried out.
    if (!pending_) {
      std::optional<kit::Json> payload = buildPayload();
      if (!payload) {
        // Nothing changes in the state itself; the empty setState asks for a rebuild after the
        // form was turned down.
        setState([] {});
        co_return;
      }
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
      // Copies are moved into the call, not the members of pending_, because a failed attempt
      // needs both again for the retry.
      kit::Json payload = pending_->payload;
      std::string requestId = pending_->requestId;
      OrganizationId organizationId = caseOrganizationOf(widget().scope);
      std::optional<CustomerCaseId> noCase;
      // There is no case yet, so the command goes out without a case id and with 0 as the expected
      // revision.
      created = co_await store->command(std::move(organizationId), std::move(noCase), 0, "create",
                                        std::move(payload), std::move(requestId));
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    if (created) {
      material::Navigator::of(context()).pop(*created);
      co_return;
    }
    setState([this, &failure] {
      lastError_ = failure;
      // The attempt is dropped only for failures that settle it. Dropping it unlocks the fields,
      // and the next send builds a new payload with a new request id; keeping it leaves them
      // locked and turns the button label to "retry".
      if (!caseAttemptStaysPending(failure)) pending_.reset();
      sending_ = false;
    });
  }

  kit::Future<void> close() {
    auto self = retain();
    if (!current()) {
      material::Navigator::of(context()).pop();
      co_return;
    }
    if (sending_) co_return;
    // A pending attempt counts as unsaved work along with the two texts. The kind, the quantity
    // and the chosen target do not, so a dialog where just those were changed closes without a
    // question.
    const bool dirty = !subject_->text().empty() || !description_->text().empty() || pending_.has_value();
    if (dirty) {
      const bool discard =
          co_await confirmInScope(context(), widget().scope, text(context(), "discard"),
                                  text(context(), "cancel"), text(context(), "discardConfirm"));
      // The confirmation is itself an await, so the dialog may have been removed by the guard in
      // the meantime. Popping then would act on a context that is no longer mounted.
      if (!discard || !mounted()) co_return;
    }
    material::Navigator::of(context()).pop();
  }

  // The watch on the first line is there for its subscription, not its value: scopeIsLive merely
  // reads, so without it a scope change would not bring the "stale" view up. That view replaces
  // the whole form and offers nothing but a way out.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    (void)watchScopeRecord(ref());
    kit::ui::BuildContext* ctx = &context;
    if (!scopeIsLive(ref(), widget().scope)) {
      return make<material::AlertDialog>(material::AlertDialogOptions{
          .contentText = text(context, "stale"),
          .actions = {kit::ui::keyed<material::TextButton>(
              kit::ui::Key("case-cancel"), text(context, "cancel"),
              material::ButtonOptions{.onPressed = [ctx] { material::Navigator::of(*ctx).pop(); }})}});
    }
    const bool canWrite = ref().watch(customerCaseCanWriteProvider(widget().scope));
    // A pending attempt locks the fields as well, since a retry sends the stored payload and edits
    // made now would be silently ignored.
    const bool fieldsEnabled = !sending_ && !pending_ && canWrite;
    const std::string required = text(context, "required");
    const material::Validator requiredField = shared::controls::requiredText(required);
    WidgetList fields;
    std::vector<material::DropdownMenuItem<std::string>> kinds;
    // The same word serves as the value sent to the store, as the key of its label, and in the
    // comparisons with kind_ in this class. A new kind needs a string under that name too.
    for (const char* kind : {"inquiry", "order", "complaint"}) kinds.push_back({kind, text(context, kind)});
    fields.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(
        kit::ui::Key("case-kind"), material::DropdownOptions<std::string>{
                                       .items = std::move(kinds),
                                       .value = kind_,
                                       .onChanged = fieldsEnabled ? std::function<void(const std::string&)>(
                                                                        [this](const std::string& kind) {
                                                                          // The chosen target belongs to complaints and the
                                                                          // error to the previous kind, so both are reset. The
                                                                          // texts typed so far survive the switch, because
                                                                          // their controllers are members of the state.
                                                                          setState([this, kind] {
                                                                            kind_ = kind;
                                                                            chosenTargetId_.reset();
                                                                            lastError_ = nullptr;
                                                                          });
                                                                          // Targets are fetched on demand, when the user picks
                                                                          // the complaint kind, and always from the first
                                                                          // page. Choosing it again reloads the list.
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
    if (kind_ == "order") {
      const std::string invalid = text(context, "invalidQuantity");
      // The validator keeps the unit's controller, not its text, and so reads the unit as it
      // stands when the form is validated. The two fields are judged as a pair and the message
      // appears under the quantity, even when the unit is the one missing.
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
      // While a load is running an empty list means nothing yet, so the "no targets" text waits
      // until it has ended.
      if (targets_.empty() && !targetsLoading_) {
        fields.push_back(
            kit::ui::keyed<kit::ui::Text>(kit::ui::Key("case-no-targets"), text(context, "noTargets")));
      }
      std::vector<material::DropdownMenuItem<std::string>> items;
      for (const CaseTarget& target : targets_) items.push_back({target.id().value(), target.label()});
      const std::string requiredText = required;
      // The key contains the list length and the choice, so a change in either gives the field a
      // new identity, and it starts again from the current items and value. With two targets it is
      // "case-target-2", and after choosing id "p7" it is "case-target-2p7".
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
      if (targetsCursor_) {
        targetActions.push_back(kit::ui::keyed<material::TextButton>(
            kit::ui::Key("case-targets-more"), text(context, "more"),
            material::ButtonOptions{
                .onPressed = enabledIf(!targetsLoading_, [this] { kit::spawn(loadTargets(true)); })}));
      }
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
    // The route may not pop on its own, so a back gesture arrives here with didPop false and goes
    // through close(), which can ask before discarding. When the route did pop, as after a
    // successful send, there is nothing left to close.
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
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> subject_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> description_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> quantity_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> unit_ = std::make_shared<kit::ui::TextEditingController>();
  std::string kind_ = "inquiry";
  std::optional<std::string> chosenTargetId_;
  std::vector<CaseTarget> targets_;
  // Where the next page of targets starts; empty before the first load and after the last page.
  std::optional<ProjectId> targetsCursor_;
  bool targetsLoading_ = false;
  bool sending_ = false;
  std::exception_ptr lastError_;
  // Present from the first send until the attempt is settled. Its presence locks the form and
  // changes what send() and the button label do.
  std::optional<PendingCreate> pending_;
};

std::unique_ptr<kit::ui::StateBase> CreateCaseDialog::createState() const {
  return std::make_unique<CreateCaseDialogState>();
}

// ---------------------------------------------------------------------------------------------------
// The list section.

class CustomerCasesSectionState final : public kit::ui::ConsumerState<CustomerCasesSection> {
 public:
  bool current() { return mounted() && scopeIsLive(ref(), widget().scope); }

  // Shows one case on its own page and waits until the user comes back. The list is then
  // invalidated, because the case may have changed state there; if the scope has moved on
  // meanwhile, the list is left alone.
  kit::Future<void> open(CustomerCaseId caseId) {
    auto self = retain();
    if (!current()) co_return;
    // Copied out of the widget, because the route's builder runs later and must not depend on this
    // state.
    ScopeRecord scope = widget().scope;
    material::RoutePtr route = material::pageRoute(
        [scope, caseId](kit::ui::BuildContext&) { return make<CustomerCaseDetailPage>(scope, caseId); });
    kit::Future<std::optional<std::monostate>> shown =
        material::Navigator::of(context()).push(std::move(route));
    co_await shown;
    if (current()) ref().invalidate(customerCasesProvider);
  }

  // Runs the create dialog and goes straight on to the new case. A closed dialog gives an empty
  // result and ends here. The list is invalidated before the case is opened, so it does not wait
  // for the user's return to include the new entry.
  kit::Future<void> create() {
    auto self = retain();
    if (!current()) co_return;
    ScopeRecord scope = widget().scope;
    std::optional<CustomerId> customerId = widget().customerId;
    kit::Future<std::optional<CustomerCase>> dialog =
        showCreateCustomerCaseDialog(context(), scope, customerId);
    std::optional<CustomerCase> created = co_await dialog;
    if (!created || !current()) co_return;
    ref().invalidate(customerCasesProvider);
    co_await open(created->id());
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ScopeRecord live = watchScopeRecord(ref());
    // A section built for an old scope shows a notice and requests nothing, because the return
    // comes before the list provider is watched.
    if (live != widget().scope)
      return kit::ui::keyed<kit::ui::Text>(kit::ui::Key("customer-cases-stale"), text(context, "stale"));
    // The cursor is part of the provider key, so moving to another page means watching another
    // entry, and the customer and the scope keep lists of different owners apart.
    const CaseListKey key{.afterId = cursor_, .customerId = widget().customerId, .scope = widget().scope};
    const kit::AsyncValue<CasePage<CustomerCase>>& page = ref().watch(customerCasesProvider(key));
    const bool canWrite = ref().watch(customerCaseCanWriteProvider(widget().scope));
    const bool customerRole = widget().scope.role() == MembershipRole::customer;
    // The button callbacks below capture this container and the key instead of this state, and so
    // invalidate exactly the page that was on screen when they were built.
    kit::ProviderContainer* container = &ref().container();
    WidgetList actions;
    // Customers may create cases directly. Other roles need a customer to create one for, so
    // without a customerId they get no button, but the "createFromCard" text further down.
    if (customerRole || widget().customerId) {
      actions.push_back(kit::ui::keyed<material::FilledButton>(
          kit::ui::Key("customer-case-new"), text(context, "new"),
          material::ButtonOptions{.onPressed = enabledIf(canWrite, [this] { kit::spawn(create()); }),
                                  .icon = make<kit::ui::Icon>("add")}));
    }
    actions.push_back(kit::ui::keyed<material::TextButton>(
        kit::ui::Key("customer-cases-refresh"), text(context, "refresh"),
        material::ButtonOptions{
            .onPressed = [container, key] { container->invalidate(customerCasesProvider(key)); },
            .icon = make<kit::ui::Icon>("refresh")}));
    WidgetList children{
        make<kit::ui::Wrap>(std::move(actions), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8})};
    if (!customerRole && !widget().customerId)
      children.push_back(make<kit::ui::Text>(text(context, "createFromCard")));
    if (!canWrite)
      children.push_back(
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key("customer-cases-read-only"), text(context, "readOnly")));
    // The spinner is for the first load alone. During a refresh the earlier value is still there,
    // so the list stays visible. An error, by contrast, takes precedence over an earlier value and
    // replaces the list with a message and a retry button.
    if (page.isLoading() && !page.hasValue() && !page.hasError()) {
      children.push_back(make<kit::ui::Center>(make<material::CircularProgressIndicator>()));
    } else if (page.hasError()) {
      children.push_back(errorText(context, caseError(context, page.error()), "customer-cases-error"));
      children.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              kit::ui::Key("customer-cases-retry"), text(context, "retry"),
              material::ButtonOptions{
                  .onPressed = [container, key] { container->invalidate(customerCasesProvider(key)); }}),
          kit::ui::Alignment::centerLeft()));
    } else if (const CasePage<CustomerCase>* cases = page.valueOrNull()) {
      if (cases->items.empty())
        children.push_back(
            kit::ui::keyed<kit::ui::Text>(kit::ui::Key("customer-cases-empty"), text(context, "empty")));
      for (const CustomerCase& item : cases->items) {
        const CustomerCaseId id = item.id();
        // Kind, state and source are stored codes that double as string keys, so they go through
        // text(); the customer's name is shown as it is.
        const std::string subtitle = item.text("customerName") + " · " + text(context, item.text("kind")) +
                                     " · " + text(context, item.text("state")) + " · " +
                                     text(context, item.text("source"));
        children.push_back(
            kit::ui::keyed<material::Card>(kit::ui::Key("customer-case-" + id.value()),
                                           make<material::ListTile>(material::ListTileOptions{
                                               .title = item.text("number") + " · " + item.text("subject"),
                                               .subtitle = subtitle,
                                               .trailing = make<kit::ui::Icon>("chevron_right"),
                                               .onTap = [this, id] { kit::spawn(open(id)); }}),
                                           material::CardOptions{.margin = kit::ui::EdgeInsets::all(0)}));
      }
      const std::optional<CustomerCaseId>& next = cases->nextCursor;
      // A null handler marks a direction that leads nowhere. The id of the next page is copied
      // into the callback, since next refers into the provider's value, which may be replaced
      // before the tap. The previous button clears the cursor and so shows the first page.
      if (WidgetPtr paging = shared::controls::pageButtons(
              {{"customer-cases-previous", text(context, "previous"),
                cursor_ ? std::function<void()>([this] { setState([this] { cursor_.reset(); }); }) : nullptr},
               {"customer-cases-more", text(context, "more"),
                next ? std::function<void()>([this, id = *next] { setState([this, id] { cursor_ = id; }); })
                     : nullptr}}))
        children.push_back(std::move(paging));
    }
    return spacedColumn(std::move(children), 12);
  }

 private:
  // Where the page on display starts; empty means the first page.
  std::optional<CustomerCaseId> cursor_;
};

// ---------------------------------------------------------------------------------------------------
// The detail page.

struct PendingCommand {
  // A command on an existing case, frozen at its first attempt so that a retry repeats it
  // unchanged. The revision is stored with it: if the detail reloads in between, the retry still
  // names the revision the user acted on, not the newer one.
  std::string command;
  kit::Json payload;
  std::int64_t expectedRevision = 0;
  std::string requestId;
};

// The actions on the page (state change, conversion, cancelling, reply) share one path through
// command(), with one busy flag and at most one pending command. An unsettled command blocks the
// others until it is retried or dropped.
class CustomerCaseDetailPageState final : public kit::ui::ConsumerState<CustomerCaseDetailPage> {
 public:
  bool current() { return mounted() && scopeIsLive(ref(), widget().scope); }

  // Sends a new command, or repeats the pending one. When pending_ is set, name and payload are
  // ignored, which is why the retry button can pass an empty name and an empty object.
  kit::Future<void> command(CustomerCase item, std::string name, kit::Json payload) {
    auto self = retain();
    if (busy_ || !current() || !ref().read(customerCaseCanWriteProvider(widget().scope))) co_return;
    // For a retry the name argument says nothing, so the stored command decides. Conversion can
    // become unavailable after the first attempt, and then a retry has to stop here too.
    const bool converting = pending_ ? pending_->command == "convert" : name == "convert";
    if (converting && !ref().read(customerCaseConversionAvailableProvider)) co_return;
    // The revision and the request id are fixed here, once per command. Doing this on each attempt
    // would turn a retry into a different request.
    if (!pending_)
      pending_ = PendingCommand{name, std::move(payload), item.revision(), newOperationRequestId()};
    setState([this] {
      busy_ = true;
      lastError_ = nullptr;
    });
    std::exception_ptr failure;
    // A copy, because the handler below resets pending_ and the name of the sent command must
    // outlive the await unchanged.
    const PendingCommand sent = *pending_;
    try {
      std::shared_ptr<CustomerCaseStore> store = ref().read(customerCaseStoreProvider);
      std::optional<CustomerCaseId> caseId = item.id();
      kit::Json body = sent.payload;
      std::string commandName = sent.command;
      std::string requestId = sent.requestId;
      (void)co_await store->command(item.organizationId(), std::move(caseId), sent.expectedRevision,
                                    std::move(commandName), std::move(body), std::move(requestId));
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    setState([this, &failure, &sent] {
      if (failure) {
        lastError_ = failure;
        // The same rule as in the create dialog: a settled refusal frees the page for a new
        // command, and an unclear outcome keeps the command for the retry button.
        if (!caseAttemptStaysPending(failure)) pending_.reset();
      } else {
        // The reply field is emptied only after success, so a failed reply does not cost the user
        // the text.
        if (sent.command == "reply") reply_->setText("");
        pending_.reset();
      }
      busy_ = false;
    });
    // Both providers are invalidated without a key, unlike in the refresh button, which passes the
    // key of its own page. The reloaded detail also supplies the revision that the next command
    // will carry.
    if (!failure) {
      ref().invalidate(customerCaseDetailProvider);
      ref().invalidate(customerCasesProvider);
    }
  }

  // Conversion is the one command that asks first. The scope is checked again after the answer,
  // and command() then repeats its own checks, since permission or availability may have changed
  // while the question was open.
  kit::Future<void> convert(CustomerCase item) {
    auto self = retain();
    const bool confirmed =
        co_await confirmInScope(context(), widget().scope, text(context(), "convertConfirm"),
                                text(context(), "cancel"), text(context(), "convert"));
    if (!confirmed || !current()) co_return;
    co_await command(std::move(item), "convert", kit::Json::object());
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ScopeRecord live = watchScopeRecord(ref());
    const material::ThemeData& theme = material::Theme::of(context);
    // The page stays in place with a bare app bar and a notice, and the detail provider is not
    // watched for the old scope.
    if (live != widget().scope) {
      return make<material::Scaffold>(
          material::ScaffoldOptions{.appBar = make<material::AppBar>(material::AppBarOptions{}),
                                    .body = make<kit::ui::Center>(kit::ui::keyed<kit::ui::Text>(
                                        kit::ui::Key("customer-case-stale"), text(context, "stale")))});
    }
    // The cursor here pages through the messages; the case itself comes with each page as part of
    // the same detail.
    const CaseDetailKey key{.afterId = messageCursor_, .id = widget().caseId, .scope = widget().scope};
    const kit::AsyncValue<CaseDetail>& detail = ref().watch(customerCaseDetailProvider(key));
    const bool canWrite = ref().watch(customerCaseCanWriteProvider(widget().scope));
    const bool conversion = ref().watch(customerCaseConversionAvailableProvider);
    kit::ProviderContainer* container = &ref().container();
    WidgetPtr body;
    if (detail.isLoading() && !detail.hasValue() && !detail.hasError()) {
      body = make<kit::ui::Center>(make<material::CircularProgressIndicator>());
    } else if (detail.hasError() && !detail.hasValue()) {
      body = make<kit::ui::Center>(spacedColumn(
          {errorText(context, caseError(context, detail.error()), "customer-case-load-error"),
           kit::ui::keyed<material::TextButton>(
               kit::ui::Key("customer-case-retry-load"), text(context, "retry"),
               material::ButtonOptions{
                   .onPressed = [container,
                                 key] { container->invalidate(customerCaseDetailProvider(key)); }})},
          8, kit::ui::CrossAxisAlignment::center));
    } else {
      body = content(context, theme, detail.requireValue(), canWrite, conversion, key);
    }
    return make<material::Scaffold>(material::ScaffoldOptions{
        .appBar = make<material::AppBar>(material::AppBarOptions{.title = text(context, "title")}),
        .body = std::move(body)});
  }

  WidgetPtr content(kit::ui::BuildContext& context, const material::ThemeData& theme,
                    const CaseDetail& detail, bool canWrite, bool conversion, const CaseDetailKey& key) {
    const CustomerCase& item = detail.item;
    const std::string state = item.text("state");
    const bool terminal = isTerminalCaseState(state);
    // Write access is needed from the scope and from the loaded case. A pending command also
    // disables the actions, because command() would resend the pending one in place of whatever
    // was pressed.
    const bool actionsEnabled = canWrite && detail.canWrite && !busy_ && !pending_;
    kit::ProviderContainer* container = &ref().container();
    kit::ui::TextStyle muted = theme.textTheme.bodyMedium;
    muted.color = theme.colorScheme.onSurfaceVariant;
    WidgetList children{make<kit::ui::Text>(item.text("number") + " · " + item.text("subject"),
                                            kit::ui::TextOptions{.style = theme.textTheme.titleLarge}),
                        make<kit::ui::Text>(item.text("customerName"), kit::ui::TextOptions{.style = muted}),
                        make<kit::ui::Text>(text(context, item.text("kind")) + " · " + text(context, state)),
                        make<kit::ui::Padding>(kit::ui::EdgeInsets::only(0, 4, 0, 0),
                                               make<kit::ui::Text>(item.text("description")))};
    const kit::Json& json = item.json();
    // The quantity is optional, and an explicit null counts as none. A string is printed without
    // its JSON quotes, so "2.5" with unit "kg" reads 2.5 kg; other values are printed in compact
    // JSON form.
    if (const kit::Json* quantity = json.find("quantity"); quantity != nullptr && !quantity->isNull()) {
      const std::string amount =
          quantity->isString() ? std::string(quantity->asString()) : kit::json::compact(*quantity);
      children.push_back(make<kit::ui::Text>(amount + " " + item.text("unit")));
    }
    if (item.target()) children.push_back(make<kit::ui::Text>(item.target()->label()));
    const kit::Json* project = json.find("projectId");
    // A missing key and a null both mean that no project exists yet. This drives the
    // "projectCreated" notice and, below, hides the convert button once there is one.
    const bool hasProject = project != nullptr && !project->isNull();
    if (hasProject)
      children.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("customer-case-project-created"),
                                                       text(context, "projectCreated")));
    if (!detail.canWrite || !canWrite)
      children.push_back(
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key("customer-case-read-only"), text(context, "readOnly")));
    WidgetList stateButtons;
    if (detail.canManage && !terminal) {
      // An accepted case can only be closed from here. In the other open states the four targets
      // are offered minus the current one, so a case in "under_review" gets change_requested,
      // accepted and rejected.
      std::vector<std::string> targets =
          state == "accepted"
              ? std::vector<std::string>{"closed"}
              : std::vector<std::string>{"under_review", "change_requested", "accepted", "rejected"};
      for (const std::string& next : targets) {
        if (next == state) continue;
        // The item is captured by copy because detail refers to the provider's value, which a
        // reload can replace before the button is pressed. The other action buttons do the same.
        stateButtons.push_back(kit::ui::keyed<material::OutlinedButton>(
            kit::ui::Key("case-state-" + next), text(context, next),
            material::ButtonOptions{.onPressed = enabledIf(actionsEnabled, [this, item, next] {
                                      kit::spawn(command(item, "state", kit::Json{{"state", next}}));
                                    })}));
      }
    }
    // Conversion is offered for an accepted order without a project, so the button goes away once
    // the detail reports a projectId.
    if (conversion && item.text("kind") == "order" && state == "accepted" && !hasProject) {
      stateButtons.push_back(kit::ui::keyed<material::FilledButton>(
          kit::ui::Key("case-convert"), text(context, "convert"),
          material::ButtonOptions{
              .onPressed = enabledIf(actionsEnabled, [this, item] { kit::spawn(convert(item)); })}));
    }
    if (!stateButtons.empty())
      children.push_back(
          make<kit::ui::Wrap>(std::move(stateButtons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    // Cancelling ends with acceptance: an accepted case has no cancel button, although it is not
    // terminal yet.
    if (!terminal && state != "accepted") {
      children.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              kit::ui::Key("case-cancel-case"), text(context, "cancel"),
              material::ButtonOptions{.onPressed = enabledIf(actionsEnabled,
                                                             [this, item] {
                                                               kit::spawn(command(item, "cancel",
                                                                                  kit::Json::object()));
                                                             })}),
          kit::ui::Alignment::centerLeft()));
    }
    children.push_back(make<material::Divider>());
    for (const kit::Json& message : detail.messages) {
      // The author kind is a code and is used as the key of its label; the message body below is
      // printed as it was received.
      const std::string author(message["authorKind"].asString());
      children.push_back(kit::ui::keyed<material::Card>(
          kit::ui::Key("case-message-" + std::string(message["messageId"].asString())),
          spacedColumn({make<kit::ui::Text>(text(context, author),
                                            kit::ui::TextOptions{.style = theme.textTheme.labelMedium}),
                        make<kit::ui::Text>(std::string(message["body"].asString()))},
                       4),
          material::CardOptions{.margin = kit::ui::EdgeInsets::all(0),
                                .padding = kit::ui::EdgeInsets::all(12)}));
    }
    const std::optional<CaseMessageId>& next = detail.nextCursor;
    if (WidgetPtr paging = shared::controls::pageButtons(
            {{"case-messages-previous", text(context, "previous"),
              messageCursor_ ? std::function<void()>([this] { setState([this] { messageCursor_.reset(); }); })
                             : nullptr},
             {"case-messages-more", text(context, "more"),
              next ? std::function<void()>(
                         [this, id = *next] { setState([this, id] { messageCursor_ = id; }); })
                   : nullptr}}))
      children.push_back(std::move(paging));
    // A terminal case takes no more replies, so the field and its button are left out instead of
    // being shown disabled.
    if (!terminal) {
      children.push_back(make<material::TextField>(
          material::TextFieldOptions{.controller = reply_,
                                     .decoration = {.labelText = text(context, "reply")},
                                     .keyboardType = kit::ui::TextInputType::multiline,
                                     .enabled = actionsEnabled,
                                     .maxLines = 5,
                                     .minLines = 2,
                                     .maxLength = 12000,
                                     .semanticsIdentifier = "case-reply"}));
      children.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::FilledButton>(
              kit::ui::Key("case-send-reply"), text(context, "sendReply"),
              material::ButtonOptions{
                  .onPressed = enabledIf(actionsEnabled,
                                         [this, item] {
                                           // Trimmed before the test, so a reply of nothing but
                                           // spaces or line breaks is not sent. The text is read
                                           // at the time of the press, not of the build.
                                           const std::string body(kit::text::trim(reply_->text()));
                                           if (body.empty()) return;
                                           kit::spawn(command(item, "reply", kit::Json{{"body", body}}));
                                         })}),
          kit::ui::Alignment::centerLeft()));
    }
    // The key joins the case id with both epochs, so a change of case or scope gives the documents
    // part a new identity and no state carries over. Changes to files are allowed under the same
    // conditions as the actions above, and not on a terminal case.
    children.push_back(
        kit::ui::keyed<CustomerCaseDocuments>(kit::ui::Key("case-files-" + widget().caseId.value() + "-" +
                                                           std::to_string(widget().scope.snapshot.epoch) +
                                                           "-" + std::to_string(widget().scope.epoch)),
                                              widget().scope, widget().caseId, actionsEnabled && !terminal));
    if (lastError_)
      children.push_back(errorText(context, caseError(context, lastError_), "customer-case-error"));
    WidgetList footer;
    // The retry button exists only while a command is pending. The empty name and object passed to
    // command() are placeholders that it ignores in that case.
    if (pending_) {
      footer.push_back(kit::ui::keyed<material::FilledButton>(
          kit::ui::Key("case-retry"), text(context, "retry"),
          material::ButtonOptions{.onPressed = enabledIf(!busy_, [this, item] {
                                    kit::spawn(command(item, "", kit::Json::object()));
                                  })}));
    }
    footer.push_back(kit::ui::keyed<material::TextButton>(
        kit::ui::Key("case-refresh"), text(context, "refresh"),
        material::ButtonOptions{.onPressed = enabledIf(!busy_, [container, key] {
                                  container->invalidate(customerCaseDetailProvider(key));
                                })}));
    children.push_back(make<kit::ui::Wrap>(std::move(footer), kit::ui::WrapOptions{.spacing = 8}));
    return make<kit::ui::SingleChildScrollView>(
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24), spacedColumn(std::move(children), 8)));
  }

 private:
  std::shared_ptr<kit::ui::TextEditingController> reply_ = std::make_shared<kit::ui::TextEditingController>();
  bool busy_ = false;
  std::exception_ptr lastError_;
  std::optional<CaseMessageId> messageCursor_;
  std::optional<PendingCommand> pending_;
};

}  // namespace

kit::Future<std::optional<CustomerCase>> showCreateCustomerCaseDialog(kit::ui::BuildContext& context,
                                                                      ScopeRecord scope,
                                                                      std::optional<CustomerId> customerId) {
  // A tap beside the form must not throw the input away; leaving goes through the dialog's own
  // close() with its question.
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

// Reads both halves of the scope with watch, so the calling widget is rebuilt when either changes.
// Call it from build methods; handlers should compare with scopeIsLive instead.
ScopeRecord watchScopeRecord(kit::ui::WidgetRef& ref) {
  return ScopeRecord{.epoch = ref.watch(sessionAuthEpochProvider),
                     .snapshot = ref.watch(activeOrganizationContextSnapshotProvider)};
}

std::string caseError(kit::ui::BuildContext& context, std::exception_ptr error) {
  return text(context, caseErrorKey(error));
}

// Tells whether a failed attempt should be kept for a retry with the same request id. The codes
// "denied", "conflict" and "invalid" are definite refusals, so repeating the request would not
// help and it is dropped. Any other failure, including exceptions of other types, leaves open
// whether the command took effect, so it is kept. A null error means there was no failure and
// nothing to keep.
bool caseAttemptStaysPending(std::exception_ptr error) {
  if (!error) return false;
  try {
    // Rethrowing is the way to look inside an exception_ptr; the empty catch-all below lets
    // foreign types fall through to the final true.
    std::rethrow_exception(error);
  } catch (const CustomerCaseFailure& failure) {
    return failure.code() != "denied" && failure.code() != "conflict" && failure.code() != "invalid";
  } catch (...) {
  }
  return true;
}

// Returns nothing for invalid input and an empty CaseQuantity when both fields are blank, so
// callers must tell the two apart. The form's validator and buildPayload share this function and
// thus accept the same input.
std::optional<CaseQuantity> readCaseQuantity(std::string_view quantity, std::string_view unit) {
  std::string amount(kit::text::trim(quantity));
  for (char& c : amount) {
    // Either mark is taken as the decimal separator. "1,5" becomes "1.5", and "1.234,5" becomes
    // "1.234.5", which the pattern below rejects.
    if (c == ',') c = '.';
  }
  const std::string unitText(kit::text::trim(unit));
  if (amount.empty()) {
    // A unit without an amount is an error, not a blank pair.
    if (!unitText.empty()) return std::nullopt;
    return CaseQuantity{};
  }
  // One to twelve digits, then optionally a point and one to six decimals; signs, exponents and
  // forms such as ".5" or "5." do not match. The object is static so that the pattern is compiled
  // once and not on each validation.
  static const std::regex form("^[0-9]{1,12}(\\.[0-9]{1,6})?$");
  if (!std::regex_match(amount, form) || unitText.empty()) return std::nullopt;
  // Zero has passed the pattern, so it is caught here: "0" and "0.00" contain nothing but zeros
  // and points and are refused, while "0.05" has a 5 and passes.
  if (amount.find_first_not_of("0.") == std::string::npos) return std::nullopt;
  // The amount stays text, with its digits as typed, so no rounding can creep in: "1,50" gives
  // "1.50".
  return CaseQuantity{amount, unitText};
}

kit::ui::WidgetPtr CustomerCasesPage::build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const {
  // The page watches the scope and hands it to the section. With a snapshot epoch of 3 and an auth
  // epoch of 5 the section's key is "customer-cases-3-5"; when either number changes, the section
  // starts anew, and its page cursor goes with the old state.
  const ScopeRecord scope = watchScopeRecord(ref);
  return make<material::Scaffold>(material::ScaffoldOptions{
      .appBar = make<material::AppBar>(material::AppBarOptions{.title = text(context, "title")}),
      .body = make<kit::ui::SingleChildScrollView>(
          make<kit::ui::Padding>(kit::ui::EdgeInsets::all(24),
                                 kit::ui::keyed<CustomerCasesSection>(
                                     kit::ui::Key("customer-cases-" + std::to_string(scope.snapshot.epoch) +
                                                  "-" + std::to_string(scope.epoch)),
                                     scope, std::nullopt)))});
}

std::unique_ptr<kit::ui::StateBase> CustomerCasesSection::createState() const {
  return std::make_unique<CustomerCasesSectionState>();
}

std::unique_ptr<kit::ui::StateBase> CustomerCaseDetailPage::createState() const {
  return std::make_unique<CustomerCaseDetailPageState>();
}

}  // namespace talvaris::customer_cases
