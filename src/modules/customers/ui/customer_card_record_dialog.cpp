// The customer card record dialog: the entry form per kind or the confirmation text, and the one held
// write attempt.
#include "src/modules/customers/ui/customer_card_record_dialog.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/intl/date_format.h"
#include "kit/text/trim.h"
#include "kit/time/clock.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/pickers.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/visibility.h"
#include "src/core/platform_port_providers.h"
#include "src/core/request_ids.h"
#include "src/identity/session_state_providers.h"
#include "src/modules/customers/model/customer_capabilities.h"
#include "src/modules/customers/model/customers_definitions.h"
#include "src/modules/customers/texts/customers_keyed_texts.h"
#include "src/modules/customers/ui/customer_card_record_payload.h"
#include "src/modules/customers/ui/customer_card_write_attempt.h"
#include "src/modules/customers/ui/customer_dialog_support.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/platform/dashboard_module_data_revision.h"
#include "src/platform/module_access_decision.h"
#include "src/shared/controls/app_dialog.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/dialogs/app_dialog.h"

namespace talvaris::customers {
namespace {

using namespace kit::ui::widget_names;

// Reading the provider can throw StateError; the system clock then stands in, so opening the
// dialog does not fail for want of a clock. Other exceptions pass through.
kit::DateTime nowFrom(kit::ui::WidgetRef& ref) {
  try {
    return ref.read(appClockProvider)->now();
  } catch (const kit::StateError&) {
    return kit::SystemClock().now();
  }
}

// Holds one editing session. Input flows from the controllers and choices into draft_, payload()
// turns the draft into a command body, and submit() hands that to attempt_. The flags decide what
// build() offers: saving_ blocks a second send, locked_ ends editing after a conflict, and
// invalidated_ ends everything once the scope is lost.
class RecordDialogState final : public kit::ui::ConsumerState<CustomerCardRecordDialog> {
  const CustomerCardRecordDialogOptions& o() const { return widget().options; }
  // In this mode build() shows a question instead of the form, so payload() must return before it
  // reaches the form validation.
  bool confirmationMode() const { return o().relationship || o().archive; }
  // An absent kind counts as contact, which also decides the command name: archiving with no kind
  // set uses the contact kind's name plus ".archive".
  CustomerCardRecordKind kind() const { return o().kind.value_or(CustomerCardRecordKind::contact); }
  // Points into the widget's own options, so the result is borrowed and is null when a new entry
  // is being added.
  const CustomerCardRecord* record() const { return o().record ? &*o().record : nullptr; }

  void initState() override {
    // The draft must be filled first, because the loop below makes one controller for each text in
    // it. The draft holds the fields of contact, address and activity alike, so a controller
    // exists whichever kind is shown.
    draft_ = customerCardRecordDraftOf(record(), nowFrom(ref()));
    for (const auto& [name, text] : draft_.texts) {
      auto controller = std::make_shared<kit::ui::TextEditingController>();
      controller->setText(text);
      // Added after setText, so the initial text does not mark the dialog dirty. The controller is
      // captured weakly because a listener that owned its own controller would keep it alive
      // forever. A notification without a changed text is ignored.
      controller->addListener(
          [this, name = name, weak = std::weak_ptr<kit::ui::TextEditingController>(controller)] {
            auto c = weak.lock();
            if (!c || invalidated_ || draft_.texts[name] == c->text()) return;
            draft_.texts[name] = c->text();
            dirty_ = true;
          });
      controllers_[name] = std::move(controller);
    }
    // Ties the dialog to the snapshot and epoch it was opened under; when that context is lost,
    // invalidate() runs without any action by the user.
    invalidateOnCustomerContextLoss(ref(), o().scope.record.snapshot, o().scope.record.epoch,
                                    CustomerKeysDenial::closes, [this] { invalidate(); });
  }

  void dispose() override {
    // Comes before the base class teardown, so that a pop still waiting for the end of a frame no
    // longer reaches this state.
    alive_.invalidate();
    ConsumerState::dispose();
  }

  // Asked before work starts and again after an await, since the dialog can be unmounted or its
  // scope replaced while a coroutine is suspended.
  bool current() {
    if (!mounted() || invalidated_) return false;
    return scopeRecordIsCurrent(ref().container(), o().scope.record);
  }

  // Runs its body once; later calls return at the first test. invalidated_ has to be set before
  // the controllers are cleared, because clear() notifies the listeners from initState() and they
  // would otherwise mark the dialog dirty.
  void invalidate() {
    if (!mounted() || invalidated_) return;
    setState([this] {
      invalidated_ = true;
      saving_ = false;
      attempt_.drop();
      for (auto& [name, controller] : controllers_) controller->clear();
    });
    popOwnRouteAfterFrame(context(), false, alive_);
  }

  // allowPop_ reaches the frame as canPop only through a rebuild, so the route is popped after the
  // frame and not right here.
  void pop(bool result) {
    if (!mounted()) return;
    setState([this] { allowPop_ = true; });
    popOwnRouteAfterFrame(context(), result, alive_);
  }

  // The relationship case is tested first and wins over archive. A card read as archived gives
  // "relationship.restore", otherwise "relationship.archive"; an entry gives its kind name plus
  // ".archive" or ".upsert".
  std::string command() const {
    if (o().relationship) return o().read.archived ? "relationship.restore" : "relationship.archive";
    return std::string(customerCardRecordKindName(kind())) + (o().archive ? ".archive" : ".upsert");
  }

  // Returns nothing when the input is not valid. The form validators run first and mark their own
  // fields; customerCardRecordPayload() then applies the rules that span several fields, such as
  // needing a name, email or phone.
  std::optional<kit::Json> payload() {
    if (o().relationship) return kit::Json::object();
    if (o().archive) return kit::Json{{"recordId", o().record ? o().record->id.value() : std::string()}};
    if (!form_->validate()) return std::nullopt;
    return customerCardRecordPayload(kind(), record(), draft_);
  }

  // Sends the prepared command, or prepares one first if none is held. Each early return before
  // the prepare step leaves attempt_ as it was.
  kit::Future<void> submit() {
    // Keeps this state alive until the coroutine ends, even if the dialog is removed while the
    // write is running.
    auto self = retain();
    // saving_ stops a second tap during a write, and locked_ stops any send after a revision
    // conflict.
    if (!current() || saving_ || locked_) co_return;
    kit::ui::WidgetRef& r = ref();
    const kit::AsyncValue<ModuleAccessDecision>& access =
        r.read(currentModuleAccessProvider(customersModuleKey));
    const kit::AsyncValue<CustomerCardRead>& card = r.read(customerCardReadProvider(o().scope));
    // Access must be fully loaded, without error, and allowed. A decision that is still loading
    // counts as a refusal for this tap, which then does nothing.
    const bool allowed = !access.isLoading() && !access.hasError() && access.valueOrNull() &&
                         access.valueOrNull()->isAllowed();
    if (!allowed || card.isLoading() || card.hasError() || !card.valueOrNull()) co_return;
    // Permission is read again at the moment of sending, because it may have changed since the
    // button was built.
    if (!r.read(customerCardCanWriteProvider({.archive = o().relationship, .scope = o().scope}))) co_return;
    // A held attempt skips the revision check and the payload, so a retry sends the command
    // exactly as first prepared instead of building a second one from the draft.
    if (!attempt_.held()) {
      // Catches a card that changed while the dialog was open. Opened at revision 7 with the
      // provider now at 8, the form locks and nothing is sent.
      if (card.valueOrNull()->revision != o().read.revision) {
        setState([this] {
          locked_ = true;
          message_ = "customerRevisionConflict";
        });
        co_return;
      }
      std::optional<kit::Json> body = payload();
      if (!body) {
        // No attempt has been prepared yet, so the fields stay enabled and the user can correct
        // them and save again.
        setState([this] { message_ = "customerFieldInvalid"; });
        co_return;
      }
      // Kept in a member so that a retry, which skips this block, goes through the same store as
      // the first try.
      store_ = r.read(customerCardStoreProvider);
      // The request id is created here once per attempt, so it stays the same across retries.
      // expectedRevision is the revision the user was looking at, which lets a later change be
      // detected as a conflict.
      attempt_.prepare(CustomerCardCommand{.command = command(),
                                           .customerId = o().read.customer.id,
                                           .expectedRevision = o().read.revision,
                                           .organizationId = o().read.customer.serviceCompanyId,
                                           .payload = std::move(*body),
                                           .requestId = newOperationRequestId()});
    }
    // Set before the await, so the rebuilt Save button has no handler while the write is running.
    setState([this] { saving_ = true; });
    // The exception is carried out of the handler so that the current() test below comes first for
    // success and failure alike.
    std::exception_ptr failure;
    try {
      kit::Future<CustomerCardWriteResult> write = attempt_.run(*store_);
      (void)co_await std::move(write);
    } catch (...) {
      failure = std::current_exception();
    }
    // If the scope was lost during the write, invalidate() has already reset the state and
    // scheduled the close, so nothing more is touched here.
    if (!current()) co_return;
    if (failure) {
      // The raw failure is reported with the snapshot and epoch of the opening, so a denial is
      // matched to the session it belongs to and not to a later one.
      ref().read(customerCardAuthorizationDenialReporterProvider)(failure, o().scope.record.snapshot,
                                                                  o().scope.record.epoch);
      // settle() sorts the failure into an outcome and is what decides whether the attempt stays
      // held. If it does, the form remains disabled and Save sends the same command again.
      const CustomerCardWriteOutcome outcome = attempt_.settle(failure);
      setState([this, outcome] {
        saving_ = false;
        message_ = customerCardWriteMessageKey(outcome);
        // A conflict cannot be cured by sending again, since the dialog keeps the old revision;
        // locking removes the Save button and leaves Close.
        if (outcome == CustomerCardWriteOutcome::conflict) locked_ = true;
      });
      co_return;
    }
    attempt_.confirm();
    dirty_ = false;
    markDashboardModuleChanged(kit::ui::providerContainerOf(context()), customersModuleKey,
                               o().read.customer.serviceCompanyId);
    // Drops the cached card, so the screens that show it read the new revision instead of the one
    // this dialog was opened on.
    ref().invalidate(customerCardReadProvider(o().scope));
    // Set without its own setState because pop() rebuilds right after.
    saving_ = false;
    pop(true);
  }

  // Closes at once when there is nothing to lose or the scope is gone. A held attempt asks for
  // confirmation even when no field was edited, as with a relationship change whose outcome is
  // unknown.
  kit::Future<void> close() {
    auto self = retain();
    if (!current() || (!dirty_ && !attempt_.held())) {
      pop(false);
      co_return;
    }
    kit::Future<bool> discard = confirmCustomerDiscard(context(), attempt_.held());
    const bool confirmed = co_await std::move(discard);
    // Tests mounted() and not current(): a user who agreed to discard gets the dialog closed even
    // if the scope was lost while the question was open.
    if (confirmed && mounted()) pop(false);
  }

  kit::Future<void> pickTime() {
    auto self = retain();
    const kit::DateTime at = draft_.occurredAt.toLocal();
    // The range is widened to take in the stored year, so the initial date lies inside it. A date
    // in 1850 starts the range at 1850-01-01; one in 2020 gives 1900 to 2100.
    material::DatePickerOptions dateOptions{.initialDate = kit::Date(at.year(), at.month(), at.day()),
                                            .firstDate = kit::Date(std::min(at.year(), 1900), 1, 1),
                                            .lastDate = kit::Date(std::max(at.year(), 2100), 12, 31)};
    kit::Future<std::optional<kit::Date>> dateAnswer =
        material::showDatePicker(context(), std::move(dateOptions));
    const std::optional<kit::Date> day = co_await std::move(dateAnswer);
    // Cancelling either picker leaves the draft untouched, because day and time are written
    // together after both answers are in.
    if (!day || !current()) co_return;
    material::TimePickerOptions timeOptions{.initialTime = {at.hour(), at.minute()}};
    kit::Future<std::optional<material::TimeOfDay>> timeAnswer =
        material::showTimePicker(context(), std::move(timeOptions));
    const std::optional<material::TimeOfDay> time = co_await std::move(timeAnswer);
    if (!time || !current()) co_return;
    // Only day, hour and minute are passed on. A value of 14:30:45 confirmed without change loses
    // its 45 seconds.
    setState([&] {
      draft_.occurredAt =
          kit::DateTime::local(day->year(), day->month(), day->day(), time->hour, time->minute);
      dirty_ = true;
    });
  }

  // For the inputs without a text controller: the change and the dirty mark share one rebuild.
  // Text fields set dirty_ through their listeners.
  void changed(const std::function<void()>& change) {
    setState([&] {
      change();
      dirty_ = true;
    });
  }

  WidgetPtr textField(const CustomersTexts& s, const CustomerCardRecordField& field, bool enabled) {
    material::Validator validator;
    // Only the activity table has a field of this name, so the other kinds get no field validator
    // and rely on the checks in the payload builder.
    if (field.name == "body") {
      const std::string invalid(s.text("customerFieldInvalid"));
      validator = [invalid](const std::string& text) -> std::optional<std::string> {
        // Trimmed before the test, so a body of blanks fails here just as it does when the payload
        // is built.
        if (std::string(kit::text::trim(text)).empty()) return invalid;
        return std::nullopt;
      };
    }
    // at() throws for a name without a controller, so a field added to the tables must also be
    // seeded into the draft.
    return kit::ui::keyed<material::TextFormField>(
        kit::ui::Key("customer-record-" + field.name),
        material::TextFormFieldOptions{
            .field = {.controller = controllers_.at(field.name),
                      .decoration = {.labelText = std::string(s.text(field.labelKey))},
                      .enabled = enabled,
                      .maxLines = field.lines,
                      .minLines = field.lines,
                      .maxLength = field.limit},
            .validator = std::move(validator)});
  }

  // Builds a dropdown from pairs of stored value and label. With enabled false it gets an empty
  // callback.
  template <class Choice>
  WidgetPtr choice(const std::string& key, const std::string& label,
                   const std::vector<std::pair<std::string, std::string>>& items, const std::string& value,
                   bool enabled, Choice onChoose) {
    std::vector<material::DropdownMenuItem<std::string>> entries;
    bool known = false;
    for (const auto& [wire, text] : items) {
      entries.push_back({wire, text});
      known = known || wire == value;
    }
    // A stored value outside the list gets an entry of its own, so it can be shown and is kept on
    // save. A preferred channel of "fax" would appear as a fourth choice labelled "fax".
    if (!known) entries.push_back({value, value});
    return kit::ui::keyed<shared::controls::AppDropdown<std::string>>(
        kit::ui::Key(key), shared::controls::AppDropdownOptions<std::string>{
                               .label = label,
                               .items = std::move(entries),
                               .initialValue = value,
                               .onChanged = enabled ? std::function<void(const std::string&)>(onChoose)
                                                    : std::function<void(const std::string&)>()});
  }

  WidgetPtr form(const CustomersTexts& s, bool enabled) {
    WidgetList children;
    const CustomerCardRecordKind k = kind();
    // True for an existing entry whose address has no street components. Such an address exists
    // only as free lines, so those must stay editable; a new entry has none.
    const bool legacyLines = record() && !customerRecordHasStreetAddress(record()->fields);
    // Builds the text key from prefix and value, so a value added to one of the lists also needs a
    // text under that key.
    auto labelled = [&s](const std::string& prefix, const std::vector<std::string>& values) {
      std::vector<std::pair<std::string, std::string>> out;
      for (const std::string& v : values) out.emplace_back(v, std::string(s.text(prefix + v)));
      return out;
    };
    if (k == CustomerCardRecordKind::activity) {
      children.push_back(make<kit::ui::Text>(std::string(s.text("customerActivityHint"))));
      children.push_back(choice("customer-record-kind", std::string(s.text("customerActivityKind")),
                                labelled("customerActivity_", kCustomerActivityKinds), draft_.activityKind,
                                enabled,
                                [this](const std::string& v) { changed([&] { draft_.activityKind = v; }); }));
    }
    if (k == CustomerCardRecordKind::address)
      children.push_back(choice("customer-record-role", std::string(s.text("customerAddressRole")),
                                labelled("customerAddress_", kCustomerAddressRoles), draft_.addressRole,
                                enabled,
                                [this](const std::string& v) { changed([&] { draft_.addressRole = v; }); }));
    for (const CustomerCardRecordField& field : customerCardRecordFields(k)) {
      // The two free-text lines are hidden when the payload derives them from the components. They
      // appear for an entry without a street address, and then only those the entry has.
      if ((field.name == "formatted" || field.name == "line1") &&
          !(legacyLines && record()->fields.find(field.name) != nullptr))
        continue;
      children.push_back(textField(s, field, enabled));
    }
    if (k == CustomerCardRecordKind::contact)
      children.push_back(choice(
          "customer-record-preferredChannel", std::string(s.text("customerPreferredChannel")),
          {{"", std::string(s.text("customerNoPreference"))},
           {"email", std::string(s.text("customerEmail"))},
           {"phone", std::string(s.text("customerPhone"))}},
          draft_.channel, enabled, [this](const std::string& v) { changed([&] { draft_.channel = v; }); }));
    // An activity has a time where the other kinds have the primary mark; the payload makes the
    // same split.
    if (k == CustomerCardRecordKind::activity) {
      const std::string when =
          kit::intl::formatDateTime(draft_.occurredAt.toLocal(), "yMdHm", s.languageCode());
      children.push_back(kit::ui::keyed<material::OutlinedButton>(
          kit::ui::Key("customer-record-occurredAt"), std::string(s.text("customerOccurredAt")) + ": " + when,
          material::ButtonOptions{.onPressed = enabled
                                                   ? std::function<void()>([this] { kit::spawn(pickTime()); })
                                                   : std::function<void()>()}));
    }
    if (k != CustomerCardRecordKind::activity)
      children.push_back(kit::ui::keyed<material::CheckboxListTile>(
          kit::ui::Key("customer-record-primary"), std::string(s.text("customerPrimary")),
          material::CheckboxOptions{
              .value = draft_.primary,
              .onChanged = enabled ? std::function<void(std::optional<bool>)>([this](std::optional<bool> v) {
                // The checkbox may report no value, which counts as not primary.
                changed([&] { draft_.primary = v.value_or(false); });
              })
                                   : std::function<void(std::optional<bool>)>()}));
    WidgetList spaced = kit::ui::withVerticalGaps(std::move(children), 12);
    return make<material::Form>(
        make<kit::ui::Column>(std::move(spaced),
                              kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                   .mainAxisSize = kit::ui::MainAxisSize::min}),
        material::FormOptions{.controller = form_});
  }

  // Tests the modes in the same order as command(), so the title matches what Save will send.
  std::string title(const CustomersTexts& s) const {
    if (o().relationship)
      return std::string(s.text(o().read.archived ? "customerRestore" : "customerArchive"));
    if (o().archive) return std::string(s.text("customerArchive"));
    return std::string(s.text(o().record ? "customerEditRecord" : "customerAddRecord"));
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const CustomersTexts s = CustomersTexts::of(context);
    kit::ui::WidgetRef& r = ref();
    (void)r.watch(activeOrganizationContextSnapshotProvider);
    (void)r.watch(sessionAuthEpochProvider);
    const bool canView = r.watch(currentPersonCanPerformProvider(customers::kViewCapability));
    // The two watches above rebuild the dialog when the active organization or the session epoch
    // changes, so this test is made afresh each time.
    const bool isCurrent = current();
    const bool canWrite =
        r.watch(customerCardCanWriteProvider({.archive = o().relationship, .scope = o().scope}));
    WidgetList body;
    // Takes the place of the whole content, messages included, so no customer data stays on screen
    // once viewing is no longer allowed.
    if (!isCurrent || !canView) {
      body.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("customer-record-unavailable"),
                                                   std::string(s.text("customerUnavailable"))));
    } else {
      if (!canWrite)
        body.push_back(make<kit::ui::Text>(
            std::string(s.text(o().read.readOnly ? "customerReadOnly" : "customerSaveRefused"))));
      // A held attempt disables the fields too: the command is already fixed, and edits made now
      // would not be part of the retry.
      const bool enabled = canWrite && !saving_ && !attempt_.held() && !locked_;
      WidgetPtr content;
      if (confirmationMode()) {
        const char* key = o().relationship
                              ? (o().read.archived ? "customerRestoreConfirm" : "customerArchiveConfirm")
                              : "customerArchiveRecordConfirm";
        content = make<kit::ui::Text>(std::string(s.text(key)));
      } else {
        content = form(s, enabled);
      }
      body.push_back(
          make<kit::ui::IgnorePointer>(!enabled, make<kit::ui::Opacity>(enabled ? 1.0 : 0.6, content)));
      if (message_)
        body.push_back(
            customerDialogMessage(context, "customer-record-message", std::string(s.text(*message_))));
    }
    std::vector<WidgetPtr> actions{kit::ui::keyed<material::TextButton>(
        kit::ui::Key("customer-record-close"), std::string(s.text("customerClose")),
        material::ButtonOptions{.onPressed = [this] { kit::spawn(close()); }})};
    // Save stays while an attempt is held, although the form is disabled, because it is the way to
    // retry. A locked dialog offers Close alone.
    if (isCurrent && canView && canWrite && !locked_) {
      actions.push_back(kit::ui::keyed<material::FilledButton>(
          kit::ui::Key("customer-record-save"),
          std::string(s.text(customerSaveLabelKey(saving_, attempt_.held()))),
          material::ButtonOptions{.onPressed =
                                      saving_ ? std::function<void()>()
                                              : std::function<void()>([this] { kit::spawn(submit()); })}));
    }
    // The frame's close request runs the same close() as the button, so neither way skips the
    // discard question.
    return customerDialogFrame({.title = title(s),
                                .body = std::move(body),
                                .gap = 12,
                                .actions = std::move(actions),
                                .maxWidth = 620,
                                .canPop = allowPop_,
                                .onClose = [this] { kit::spawn(close()); }});
  }

  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::map<std::string, std::shared_ptr<kit::ui::TextEditingController>> controllers_;
  CustomerCardRecordDraft draft_;
  // Holds at most one prepared command. While it is held, the fields are disabled and Save repeats
  // it.
  CustomerCardWriteAttempt attempt_;
  std::shared_ptr<CustomerCardStore> store_;
  bool saving_ = false;
  bool dirty_ = false;
  bool invalidated_ = false;
  bool allowPop_ = false;
  // Not reset anywhere in this class; the user has to reopen the dialog to continue from the new
  // revision.
  bool locked_ = false;
  // A text key, not a finished text; build() looks it up in the current language.
  std::optional<std::string> message_;
  kit::WeakFactory<RecordDialogState> alive_{this};  // last member, so it dies first
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> CustomerCardRecordDialog::createState() const {
  return std::make_unique<RecordDialogState>();
}

kit::Future<bool> showCustomerCardRecordDialog(kit::ui::BuildContext& context,
                                               CustomerCardRecordDialogOptions options) {
  material::DialogOptions dialogOptions{.barrierDismissible = false};
  kit::Future<std::optional<bool>> shown = material::showDialog<bool>(
      context,
      [options = std::move(options)](kit::ui::BuildContext&) -> WidgetPtr {
        return customerCardDialogGuard(make<CustomerCardRecordDialog>(options), options.scope.record.snapshot,
                                       options.scope.record.epoch);
      },
      std::move(dialogOptions));
  return customerDialogResult(std::move(shown));
}

}  // namespace talvaris::customers
