// The worker's costs section, its rate editor, the approved-time cost rows and their confirmation.
#include "src/modules/workforce_costs/ui/workforce_costs_section.h"

#include "kit/async/helpers.h"
#include "kit/intl/money_format.h"
#include "kit/money/money.h"
#include "kit/state/page_cursor.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/text_input_formatter.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/modules/costs/logic/costs_providers.h"
#include "src/modules/costs/model/cost_values.h"
#include "src/modules/costs/model/costs_capabilities.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/modules/workforce/logic/workforce_operations_providers.h"
#include "src/modules/workforce/logic/workforce_providers.h"
#include "src/modules/workforce/model/workforce_capabilities.h"
#include "src/modules/workforce_costs/logic/workforce_cost_providers.h"
#include "src/modules/workforce_costs/texts/workforce_cost_strings.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/scoped_module_load.h"
#include "src/platform/pending_write.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::workforce_costs {
namespace {

using namespace kit::ui::widget_names;

// The amount validator, the currency validator and save() all run the currency text through this
// function, so the code that was checked is the code that gets sent: " pln " and "PLN" count as
// the same entry.
std::string upperTrimmed(std::string_view text) {
  return kit::text::asciiUpper(kit::text::trim(text));
}

// Reverses amountBasisWire by comparing against the three bases a user may choose.
// AmountBasis::unspecified is not a candidate, so unknown text gives nullopt, which the dropdown's
// validator reports as a missing choice.
std::optional<AmountBasis> basisOfWire(const std::string& wire) {
  for (AmountBasis basis : {AmountBasis::net, AmountBasis::gross, AmountBasis::notApplicable}) {
    if (amountBasisWire(basis) == wire) return basis;
  }
  return std::nullopt;
}

// Both write rights of the scope, watched: costs.manage and technicians.manage with both modules allowed.
bool watchWritable(kit::ui::WidgetRef& ref, const ScopeRecord& scope) {
  // Both results go into locals before they are combined. Written as one && expression, a false
  // costs right would skip the second watch, and the widget would then not rebuild when the
  // workforce right changes.
  const bool costs = ref.watch(costs::costsCanWriteProvider({.archive = false, .scope = scope}));
  const bool workforce = ref.watch(workforce::workforceCanWriteProvider({.archive = false, .scope = scope}));
  return costs && workforce;
}

WidgetPtr progressLine() {
  return make<material::LinearProgressIndicator>();
}

// --- The rate editor ---------------------------------------------------------------------------------------

class WorkforceRateEditor final : public kit::ui::ConsumerStatefulWidget {
 public:
  WorkforceRateEditor(ScopeRecord scope, workforce::WorkerId workerId, WorkforceCostRate rate)
      : scope(std::move(scope)), workerId(std::move(workerId)), rate(std::move(rate)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ScopeRecord scope;
  const workforce::WorkerId workerId;
  // The rate as it stood when the dialog opened. initState() copies it into the fields and save()
  // sends its revision, so the write refers to the version the user was looking at.
  const WorkforceCostRate rate;
};

// Moves between editing, asking whether to discard, sending, and holding a prepared write that can
// be sent again. saving_ and write_ together decide whether the fields are locked, and dirty_ and
// discardPrompt_ decide whether closing takes one step or two.
class WorkforceRateEditorState final : public kit::ui::ConsumerState<WorkforceRateEditor> {
 public:
  // Fills the fields without going through changed(), so a freshly opened editor is not dirty and
  // closes without a prompt.
  void initState() override {
    const WorkforceCostRate& rate = widget().rate;
    currency_->setText(rate.currency.value_or("PLN"));
    // An unspecified basis leaves basis_ empty. The dropdown then has no selection, and its
    // validator makes the user pick one before the first save.
    if (rate.amountBasis != AmountBasis::unspecified) basis_ = rate.amountBasis;
    if (rate.hourly) amount_->setText(kit::intl::formatAmount(*rate.hourly, ""));
  }

  // Tested before work starts and again after the write returns, because the dialog can go away or
  // the scope can change in the meantime. mounted() stands first so that the scope lookup is
  // skipped once the state has been unmounted.
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }
  // A pending write already holds its own copies of the values. The fields stay locked while it
  // exists, since an edit made then would appear on screen but not be part of what a retry sends.
  bool locked() const { return saving_ || write_.pending(); }

  // Every text field reports its edits here. Withdrawing the discard prompt means that someone who
  // goes on typing after the warning is asked again at the next attempt to close.
  void changed() {
    if (locked()) return;
    setState([this] {
      dirty_ = true;
      discardPrompt_ = false;
    });
  }

  // Closing with unsaved input takes two calls. After an edit, the first call finds dirty_ true
  // and discardPrompt_ false and just shows the hint; the second finds discardPrompt_ true, drops
  // any prepared write and pops. An untouched editor pops at once. While a write is being sent the
  // call does nothing, so the result still finds its dialog. The pop carries no value, which
  // openEditor() treats as not saved.
  void close() {
    if (saving_) return;
    if ((!dirty_ && !write_.pending()) || discardPrompt_) {
      closeAllowed_ = true;
      write_.drop();
      material::Navigator::of(context()).pop();
      return;
    }
    setState([this] { discardPrompt_ = true; });
  }

  // Serves both the first save and the retry. With no pending write it validates the form and
  // prepares one from the fields; with a pending write it skips both steps and sends the prepared
  // one again.
  kit::Future<void> save() {
    // Keeps this state alive until the coroutine ends. Without it, closing the dialog during the
    // wait could destroy the object that the code after co_await still uses.
    auto self = retain();
    if (!current() || saving_) co_return;
    const ScopeRecord scope = widget().scope;
    // The rights are read at the moment of the press, since they may have been lost after the
    // dialog opened. read is used instead of watch because this runs outside build(). A missing
    // right ends the call without a message.
    if (!ref().read(costs::costsCanWriteProvider({.archive = false, .scope = scope})) ||
        !ref().read(workforce::workforceCanWriteProvider({.archive = false, .scope = scope})))
      co_return;
    if (!write_.pending()) {
      if (!form_->validate()) {
        setState([] {});
        co_return;
      }
      // Everything the write needs is copied into locals first. The closure below therefore does
      // not touch the widget or the text controllers, and a later retry sends the same values
      // whatever has happened to the dialog.
      std::shared_ptr<WorkforceCostStore> store = ref().read(workforceCostStoreProvider);
      const OrganizationId organizationId = scopeOrganization(scope);
      const workforce::WorkerId workerId = widget().workerId;
      const std::int64_t revision = widget().rate.revision;
      const std::string currency = upperTrimmed(currency_->text());
      // costAmount throws on bad input, but the amount validator has just made the same call with
      // the same amount text and the same normalised currency, so a refusal has already been shown
      // at the field.
      const std::int64_t minor = *costs::costAmount(amount_->text(), currency).minorInt64();
      // Relies on the successful validation above: the dropdown's validator refuses an empty or
      // unknown selection, so a basis has been chosen by now.
      const AmountBasis basis = *basis_;
      const std::string reason(kit::text::trim(reason_->text()));
      write_.prepare([&](const std::string& requestId) {
        // The request id is captured by value along with the other arguments, so sending this
        // prepared write a second time carries the same id as the first attempt.
        return PendingWrite<WorkforceCostRate>::Write(
            [store, organizationId, workerId, revision, minor, currency, basis, reason, requestId] {
              return store->setRate(organizationId, workerId, revision, minor, currency, basis, reason,
                                    requestId);
            });
      });
    }
    // saving_ has to be set before the wait. It turns away a second save(), disables both buttons
    // and stops close() while the request is under way. The error of an earlier attempt is cleared
    // in the same rebuild.
    setState([this] {
      saving_ = true;
      error_.reset();
    });
    // The exception is kept and handled after the try block, so that the current() check below
    // comes before any state change for success and failure alike.
    std::exception_ptr failure;
    try {
      (void)co_await write_.send();
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    if (!failure) {
      write_.drop();
      // dirty_ is still true at this point, so closeAllowed_ is what marks the dialog as free to
      // close. The value true passed to pop() tells openEditor() to fetch the rate again.
      closeAllowed_ = true;
      material::Navigator::of(context()).pop(true);
      co_return;
    }
    // The argument is true when the failure is not decisive. For as long as the write stays
    // pending, the fields are locked, the button reads as a retry and save() resends the prepared
    // write; once it is no longer pending, the next save() validates and prepares a new one.
    write_.settle(!workforceCostWriteIsDecisive(failure));
    const std::string key = workforceCostWriteErrorKey(failure);
    // error_ stores a text key, not a finished sentence. build() looks the text up, so the message
    // follows the language in use at that time.
    setState([this, key] {
      error_ = key;
      saving_ = false;
    });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    (void)watchScopeRecord(ref());
    // The watch above is made for its subscription and its result is ignored: a scope change
    // triggers a rebuild, and this check then empties the dialog.
    if (!current()) return kit::ui::SizedBox::shrink();
    const WorkforceCostStrings s = WorkforceCostStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const bool editable = !locked();
    WidgetList fields{make<kit::ui::Text>(t("rateHint"))};
    // Each refusal says what is wrong with the amount, not only which field it is.
    const std::string amountFormat = t("amountFormat");
    const std::string amountPrecision = t("amountPrecision");
    const std::string amountRange = t("amountRange");
    const std::string currencyError = t("currencyInvalid");
    // The amount's validator holds the currency controller itself and not its present text, so
    // each validation judges the amount together with the currency as typed at that moment.
    const std::shared_ptr<kit::ui::TextEditingController> currency = currency_;
    fields.push_back(textField(
        "workforce-rate-amount", amount_, t("amount"), editable,
        [amountFormat, amountPrecision, amountRange, currencyError,
         currency](const std::string& value) -> std::optional<std::string> {
          try {
            (void)costs::costAmount(value, upperTrimmed(currency->text()));
          } catch (const kit::Error& error) {
            // The reason is recognised by the exact wording of the error from costAmount. If that
            // wording changes, the comparisons fail quietly and the user gets the general format
            // message, so both places must be changed together. An invalid currency is reported
            // here as well as at the currency field.
            const std::string_view why = error.what();
            if (why == "Invalid cost precision") return amountPrecision;
            if (why == "Invalid cost range") return amountRange;
            if (why == "Invalid cost currency") return currencyError;
            return amountFormat;
          }
          return std::nullopt;
        },
        kit::ui::TextInputType::decimal));
    fields.push_back(textField("workforce-rate-currency", currency_, t("currency"), editable,
                               [currencyError](const std::string& value) -> std::optional<std::string> {
                                 if (!costs::isCostCurrency(upperTrimmed(value))) return currencyError;
                                 return std::nullopt;
                               },
                               kit::ui::TextInputType::text, 3, {material::formatters::upperCase()}));
    std::vector<material::DropdownMenuItem<std::string>> bases;
    for (AmountBasis basis : {AmountBasis::net, AmountBasis::gross, AmountBasis::notApplicable})
      bases.push_back({std::string(amountBasisWire(basis)), std::string(s.basisText(basis))});
    const std::string basisRequired = t("basisRequired");
    // The dropdown works with wire strings while basis_ holds the enum. amountBasisWire converts
    // on the way in and basisOfWire on the way back.
    fields.push_back(kit::ui::keyed<material::DropdownButtonFormField<std::string>>(
        kit::ui::Key("workforce-rate-amount-basis"),
        material::DropdownFormFieldOptions<std::string>{
            .dropdown = {.items = std::move(bases),
                         .value = basis_ ? std::optional<std::string>(std::string(amountBasisWire(*basis_)))
                                         : std::nullopt,
                         .onChanged = editable ? std::function<void(const std::string&)>(
                                                     [this](const std::string& wire) {
                                                       // The callback was created during an earlier build
                                                       // and could still fire after a save has begun, so
                                                       // the lock is tested again here as it is in
                                                       // changed().
                                                       if (locked()) return;
                                                       setState([this, wire] {
                                                         basis_ = basisOfWire(wire);
                                                         dirty_ = true;
                                                         discardPrompt_ = false;
                                                       });
                                                     })
                                               : std::function<void(const std::string&)>(),
                         .decoration = material::InputDecoration{.labelText = t("amountBasis"),
                                                                 .hintText = basisRequired},
                         .semanticsIdentifier = "workforce-rate-amount-basis"},
            .validator =
                [basisRequired](const std::optional<std::string>& value) -> std::optional<std::string> {
              if (!value || !basisOfWire(*value)) return basisRequired;
              return std::nullopt;
            }}));
    fields.push_back(textField("workforce-rate-reason", reason_, t("reason"), editable,
                               shared::controls::requiredText(t("reason")), kit::ui::TextInputType::text,
                               1000));
    if (error_) fields.push_back(projects::errorLine(context, t(*error_), "workforce-rate-error"));
    if (discardPrompt_)
      fields.push_back(
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key("workforce-rate-discard-hint"), t("discardHint")));
    if (saving_) fields.push_back(progressLine());

    // The labels follow the state: the first button turns from cancel to discard once the prompt
    // is up, because its next press really closes, and the second turns into a retry while a
    // prepared write is waiting. Both call the same methods as before.
    WidgetList actions{
        kit::ui::keyed<material::TextButton>(
            kit::ui::Key("workforce-rate-cancel"), t(discardPrompt_ ? "discard" : "cancel"),
            material::ButtonOptions{.onPressed = projects::enabledIf(!saving_, [this] { close(); })}),
        kit::ui::keyed<material::FilledButton>(
            kit::ui::Key("workforce-rate-save"), t(write_.pending() ? "retryWrite" : "save"),
            material::ButtonOptions{.onPressed =
                                        projects::enabledIf(!saving_, [this] { kit::spawn(save()); })})};
    // Decides whether a back action may close the dialog directly. After an edit it is false, so
    // the back action arrives below with didPop false and goes to close(), which shows the prompt;
    // a second back action then discards. Back and the cancel button thus follow the same two
    // steps.
    const bool mayPop = closeAllowed_ || (!saving_ && !dirty_ && !write_.pending());
    return make<material::PopScope>(
        make<material::AlertDialog>(material::AlertDialogOptions{
            .title = t("rate"),
            .content = make<material::Form>(projects::spacedColumn(std::move(fields), 12),
                                            material::FormOptions{.controller = form_}),
            .actions = std::move(actions),
            .layout = {.width = 420, .maxHeightFactor = 0.9, .semanticsIdentifier = "workforce-rate-editor"},
            .scrollable = true}),
        material::PopScope::Options{.canPop = mayPop, .onPopInvoked = [this](bool didPop) {
                                      if (!didPop && !saving_) close();
                                    }});
  }

 private:
  // Builds the three text fields alike. The id serves as both widget key and semantics identifier,
  // and the onChanged hook to changed() is what marks the editor dirty, so a field added without
  // this helper has to call it itself.
  WidgetPtr textField(const char* id, std::shared_ptr<kit::ui::TextEditingController> controller,
                      std::string label, bool editable, material::Validator validator,
                      kit::ui::TextInputType keyboard, std::optional<int> maxLength = std::nullopt,
                      std::vector<kit::ui::TextInputFormatter> formatters = {}) {
    return kit::ui::keyed<material::TextFormField>(
        kit::ui::Key(id),
        material::TextFormFieldOptions{.field = {.controller = std::move(controller),
                                                 .decoration = {.labelText = std::move(label)},
                                                 .keyboardType = keyboard,
                                                 .enabled = editable,
                                                 .maxLines = 1,
                                                 .maxLength = maxLength,
                                                 .inputFormatters = std::move(formatters),
                                                 .onChanged = [this](const std::string&) { changed(); },
                                                 .semanticsIdentifier = id},
                                       .validator = std::move(validator)});
  }

  // Shared with the Form in build(), which is how save() can run the field validators from outside
  // the widget tree.
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> amount_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> currency_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> reason_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::optional<AmountBasis> basis_;
  bool saving_ = false;
  // Set on the first edit and not set back afterwards, so typing the old value in again still
  // counts as a change and still brings up the discard prompt.
  bool dirty_ = false;
  bool discardPrompt_ = false;
  bool closeAllowed_ = false;
  std::optional<std::string> error_;
  // Holds at most the one write this dialog is working on. The function passed in supplies the
  // request id that prepare() hands to the closure.
  PendingWrite<WorkforceCostRate> write_{[] { return newOperationRequestId(); }};
};

std::unique_ptr<kit::ui::StateBase> WorkforceRateEditor::createState() const {
  return std::make_unique<WorkforceRateEditorState>();
}

// --- One approved time entry
// ---------------------------------------------------------------------------------

class TimeCostRow final : public kit::ui::ConsumerStatefulWidget {
 public:
  TimeCostRow(ScopeRecord scope, workforce::WorkforceTimeEntry entry, WorkforceCostRate rate, bool editable)
      : scope(std::move(scope)), entry(std::move(entry)), rate(std::move(rate)), editable(editable) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ScopeRecord scope;
  const workforce::WorkforceTimeEntry entry;
  // The worker's present rate. effectiveCostRate() weighs it against the row's own cost status to
  // find the rate that is offered for confirmation.
  const WorkforceCostRate rate;
  const bool editable;
};

// A cost is written in two stages: reconcile() asks for confirmation and prepares the write, and
// save() sends it. The retry button calls save() directly, so a repeat needs no second
// confirmation.
class TimeCostRowState final : public kit::ui::ConsumerState<TimeCostRow> {
 public:
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }
  WorkforceTimeCostKey statusKey() const {
    return WorkforceTimeCostKey{.scope = widget().scope, .timeId = widget().entry.timeEntryId};
  }

  // Does nothing while a write is being sent or is still pending, because preparing another would
  // take the place of one whose retry is on offer.
  kit::Future<void> reconcile(WorkforceCostStatus status) {
    auto self = retain();
    if (!current() || saving_ || write_.pending() || !widget().editable) co_return;
    // The same rate object feeds the confirmation text and supplies the revision that is sent, so
    // the user confirms the rate the store is asked to apply. The usable() test comes before the
    // dialog because the text there reads the hourly amount without a further check.
    const EffectiveCostRate rate = effectiveCostRate(status, widget().rate);
    if (!rate.usable()) co_return;
    const ScopeRecord scope = widget().scope;
    // Used for display alone. An entry with 90 approved minutes shows "90 min" with the hourly
    // rate on the next line, and no total is worked out here. The store receives revisions and not
    // minutes. A missing value is shown as 0.
    const std::int64_t minutes = widget().entry.approvedMinutes.value_or(0);
    material::Route::Builder builder = [scope, minutes, rate](kit::ui::BuildContext& c) -> WidgetPtr {
      const WorkforceCostStrings s = WorkforceCostStrings::of(c);
      kit::ui::BuildContext* ctx = &c;
      const std::string content = std::string(s.text("source")) + ": " + std::to_string(minutes) + " min\n" +
                                  kit::intl::formatAmount(*rate.hourly, s.language(), kTimeCostAmountShown) +
                                  " / h";
      // Turns false when the scope changes or a write right is lost while the question is open.
      // The scope is watched first and the rights second, without short-circuiting, so the guard
      // is subscribed to both.
      shared::dialogs::DialogContextGuardOptions guard{.contextMatches = [scope](kit::ui::WidgetRef& ref) {
        const bool live = watchScopeRecord(ref) == scope;
        return watchWritable(ref, scope) && live;
      }};
      return make<shared::dialogs::DialogContextGuard>(
          make<material::AlertDialog>(material::AlertDialogOptions{
              .title = std::string(s.text("reconcile")),
              .contentText = content,
              .actions = {kit::ui::keyed<material::TextButton>(
                              kit::ui::Key("time-cost-cancel"), std::string(s.text("cancel")),
                              material::ButtonOptions{
                                  .onPressed = [ctx] { material::Navigator::of(*ctx).pop(false); }}),
                          kit::ui::keyed<material::FilledButton>(
                              kit::ui::Key("time-cost-confirm"), std::string(s.text("confirm")),
                              material::ButtonOptions{
                                  .onPressed = [ctx] { material::Navigator::of(*ctx).pop(true); }})},
              .layout = {.width = 420, .semanticsIdentifier = "time-cost-confirmation"}}),
          std::move(guard));
    };
    material::DialogOptions options{};
    kit::Future<std::optional<bool>> asked =
        material::showDialog<bool>(context(), std::move(builder), std::move(options));
    const std::optional<bool> answer = co_await asked;
    // A dialog closed without an answer gives no value and counts as a refusal. The state is
    // checked again because the question may have been open for a long time.
    if (!answer.value_or(false) || !current()) co_return;
    std::shared_ptr<WorkforceCostStore> store = ref().read(workforceCostStoreProvider);
    const OrganizationId organizationId = scopeOrganization(scope);
    const workforce::WorkforceTimeEntryId timeId = widget().entry.timeEntryId;
    // The list puts the entry's revision into this row's key, so an entry with a newer revision
    // gets a row state of its own and this one keeps the revision that was on screen.
    const std::int64_t entryRevision = widget().entry.revision;
    const std::int64_t rateRevision = rate.revision;
    write_.prepare([&](const std::string& requestId) {
      // As in the rate editor, the closure owns copies of all its arguments, including the request
      // id, so a retry repeats the same request.
      return PendingWrite<WorkforceCostStatus>::Write(
          [store, organizationId, timeId, entryRevision, rateRevision, requestId] {
            return store->reconcile(organizationId, timeId, entryRevision, rateRevision, requestId);
          });
    });
    co_await save();
  }

  // Sends what reconcile() prepared and returns at once if nothing is pending; unlike the editor's
  // save() it does not prepare a write itself.
  kit::Future<void> save() {
    auto self = retain();
    if (!current() || saving_ || !write_.pending() || !widget().editable) co_return;
    setState([this] {
      saving_ = true;
      error_.reset();
    });
    std::exception_ptr failure;
    try {
      (void)co_await write_.send();
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    if (!failure) {
      write_.drop();
      // The finished write is dropped first, so the retry button is gone when the refreshed status
      // arrives and the row is rebuilt.
      refreshAfterTimeCost(ref().container(), statusKey());
    } else {
      write_.settle(!workforceCostWriteIsDecisive(failure));
    }
    const std::optional<std::string> key =
        failure ? std::optional<std::string>(workforceCostWriteErrorKey(failure)) : std::nullopt;
    // Runs for both outcomes, since the row stays on screen after a success whereas the editor
    // closes. On success the key is empty, which also clears the message.
    setState([this, key] {
      error_ = key;
      saving_ = false;
    });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    (void)watchScopeRecord(ref());
    if (!current()) return kit::ui::SizedBox::shrink();
    const WorkforceCostStrings s = WorkforceCostStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const std::string id = widget().entry.timeEntryId.value();
    const kit::AsyncValue<WorkforceCostStatus>& status =
        ref().watch(workforceTimeCostStatusProvider(statusKey()));
    // Separates three cases. With neither value nor error the row shows progress. An error shows
    // the retry button if there is no value or if loading has stopped. A value that is being
    // reloaded passes through, so the row keeps its last known status during a refresh.
    if (!status.hasValue() || (status.hasError() && !status.isLoading())) {
      if (!status.hasError()) return progressLine();
      // The callback works with the container and a copied key, so it does not go through this
      // state when pressed.
      kit::ProviderContainer* container = &ref().container();
      const WorkforceTimeCostKey key = statusKey();
      return make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              kit::ui::Key("time-cost-read-error-" + id), t("readError"),
              material::ButtonOptions{
                  .onPressed = [container,
                                key] { container->invalidate(workforceTimeCostStatusProvider(key)); }}),
          kit::ui::Alignment::centerLeft());
    }
    const WorkforceCostStatus value = status.requireValue();
    const workforce::WorkforceTimeEntry& entry = widget().entry;
    // Reads, for example, as the date followed by "90 min" and the approved description. Missing
    // minutes appear as 0 and a missing description leaves the last part blank, so the title keeps
    // its three parts.
    const std::string title = projects::mediumIsoDate(context, entry.workDate) + " · " +
                              std::to_string(entry.approvedMinutes.value_or(0)) + " min · " +
                              entry.approvedDescription.value_or("");
    // The status's state is itself the text key, so a new state needs a matching entry in
    // WorkforceCostStrings.
    WidgetList lines{kit::ui::keyed<kit::ui::Text>(kit::ui::Key("time-cost-state-" + id), t(value.state))};
    if (value.amount) {
      lines.push_back(kit::ui::keyed<kit::ui::Text>(
          kit::ui::Key("time-cost-amount-" + id),
          kit::intl::formatAmount(*value.amount, s.language(), kTimeCostAmountShown) + " · " +
              std::string(s.basisText(value.amountBasis))));
    }
    if (error_) lines.push_back(projects::errorLine(context, t(*error_), "time-cost-error-" + id));
    if (saving_) lines.push_back(progressLine());
    WidgetList buttons;
    // Retry and reconcile exclude each other: the first needs a pending write and the second needs
    // none. This matches the guards at the top of save() and reconcile().
    if (write_.pending()) {
      buttons.push_back(kit::ui::keyed<material::TextButton>(
          kit::ui::Key("time-cost-retry-" + id), t("retryWrite"),
          material::ButtonOptions{.onPressed =
                                      projects::enabledIf(!saving_, [this] { kit::spawn(save()); })}));
    }
    // The status value is copied into the callback, so reconcile() works from the status the user
    // saw when pressing the button.
    if (widget().editable && !write_.pending() && costStatusCanReconcile(value, widget().rate)) {
      buttons.push_back(kit::ui::keyed<material::TextButton>(
          kit::ui::Key("time-cost-reconcile-" + id), t("reconcile"),
          material::ButtonOptions{
              .onPressed = projects::enabledIf(!saving_, [this, value] { kit::spawn(reconcile(value)); })}));
    }
    if (!buttons.empty())
      lines.push_back(
          make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 4}));
    return kit::ui::keyed<material::ListTile>(
        kit::ui::Key("time-cost-" + id),
        material::ListTileOptions{.title = title,
                                  .semanticsIdentifier = "time-cost-" + id,
                                  .subtitleWidget = projects::spacedColumn(std::move(lines), 4),
                                  .contentPadding = kit::ui::EdgeInsets::symmetric(0, 0)});
  }

 private:
  bool saving_ = false;
  std::optional<std::string> error_;
  PendingWrite<WorkforceCostStatus> write_{[] { return newOperationRequestId(); }};
};

std::unique_ptr<kit::ui::StateBase> TimeCostRow::createState() const {
  return std::make_unique<TimeCostRowState>();
}

// --- The approved time of the worker
// ---------------------------------------------------------------------------

class WorkerTimeCosts final : public kit::ui::ConsumerStatefulWidget {
 public:
  WorkerTimeCosts(ScopeRecord scope, workforce::WorkerId workerId, WorkforceCostRate rate, bool editable)
      : scope(std::move(scope)), workerId(std::move(workerId)), rate(std::move(rate)), editable(editable) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ScopeRecord scope;
  const workforce::WorkerId workerId;
  const WorkforceCostRate rate;
  const bool editable;
};

class WorkerTimeCostsState final : public kit::ui::ConsumerState<WorkerTimeCosts> {
 public:
  // The cursor position is part of the key. Moving to another page therefore needs no explicit
  // fetch: setState rebuilds, the key differs, and build() watches the provider for that page.
  workforce::WorkforceOperationsKey pageKey() const {
    return workforce::WorkforceOperationsKey{.afterId = pages_.at(),
                                             .archived = false,
                                             .scope = widget().scope,
                                             .status = std::string("approved"),
                                             .workerId = widget().workerId};
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const WorkforceCostStrings s = WorkforceCostStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const auto& page = ref().watch(workforce::workforceTimeEntriesProvider(pageKey()));
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList column{
        make<kit::ui::Text>(t("timeCosts"), kit::ui::TextOptions{.style = theme.textTheme.titleSmall})};
    if (!page.hasValue() || (page.hasError() && !page.isLoading())) {
      if (!page.hasError()) {
        column.push_back(progressLine());
      } else {
        // Captured when the button is built, so pressing it reloads the page that failed and not
        // whatever page the cursor points to later.
        const workforce::WorkforceOperationsKey key = pageKey();
        column.push_back(make<kit::ui::Align>(
            kit::ui::keyed<material::TextButton>(
                kit::ui::Key("time-costs-read-error"), t("readError"),
                material::ButtonOptions{.onPressed =
                                            [this, key] {
                                              if (mounted())
                                                ref().invalidate(
                                                    workforce::workforceTimeEntriesProvider(key));
                                            }}),
            kit::ui::Alignment::centerLeft()));
      }
      return projects::spacedColumn(std::move(column), 4);
    }
    const auto& result = page.requireValue();
    // The text for no time belongs to an empty first page. A later page can also come back empty,
    // and it then shows just the button leading back.
    if (result.items.empty() && !pages_.hasPrevious())
      column.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("time-costs-empty"), t("noTime")));
    for (const workforce::WorkforceTimeEntry& entry : result.items) {
      // The revision in the key gives a changed entry a fresh row state, which leaves behind the
      // error, the saving flag and any prepared write that belonged to the older revision. Without
      // it, a retry could send a revision that no longer matches the entry on screen.
      column.push_back(kit::ui::keyed<TimeCostRow>(
          kit::ui::Key("time-cost-row|" + scopeRecordKey(widget().scope) + "|" + entry.timeEntryId.value() +
                       "|" + std::to_string(entry.revision)),
          widget().scope, entry, widget().rate, widget().editable));
    }
    WidgetList paging;
    // Copied out because the button's callback runs later, when the page that result refers to may
    // have been replaced.
    const std::optional<std::string> next = result.nextCursor;
    if (next) {
      paging.push_back(kit::ui::keyed<material::TextButton>(
          kit::ui::Key("time-costs-next"), t("next"),
          material::ButtonOptions{
              .onPressed = [this, next] { setState([this, next] { pages_.next(*next); }); },
              .icon = make<kit::ui::Icon>("arrow_forward")}));
    }
    if (pages_.hasPrevious()) {
      paging.push_back(kit::ui::keyed<material::TextButton>(
          kit::ui::Key("time-costs-previous"), t("previous"),
          material::ButtonOptions{.onPressed = [this] { setState([this] { pages_.previous(); }); },
                                  .icon = make<kit::ui::Icon>("arrow_back")}));
    }
    if (!paging.empty())
      column.push_back(make<kit::ui::Wrap>(std::move(paging), kit::ui::WrapOptions{.spacing = 8}));
    return projects::spacedColumn(std::move(column), 4);
  }

 private:
  // Lives as long as this state, whose key is made of scope and worker. Another worker therefore
  // starts on the first page, while a new rate for the same worker keeps the page.
  kit::PageCursor<> pages_;
};

std::unique_ptr<kit::ui::StateBase> WorkerTimeCosts::createState() const {
  return std::make_unique<WorkerTimeCostsState>();
}

// The section's content for a reader who may view it: the rate, the edit button, the time costs.
class WorkforceCostsBody final : public kit::ui::ConsumerStatefulWidget {
 public:
  WorkforceCostsBody(ScopeRecord scope, workforce::WorkerId workerId, bool active)
      : scope(std::move(scope)), workerId(std::move(workerId)), active(active) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const ScopeRecord scope;
  const workforce::WorkerId workerId;
  // An inactive worker's rate and time costs can still be read; this flag just takes away the edit
  // and reconcile actions.
  const bool active;
};

class WorkforceCostsBodyState final : public kit::ui::ConsumerState<WorkforceCostsBody> {
 public:
  bool current() { return mounted() && scopeRecordIsCurrent(ref(), widget().scope); }
  WorkforceCostRateKey rateKey() const {
    return WorkforceCostRateKey{.scope = widget().scope, .workerId = widget().workerId};
  }

  kit::Future<void> openEditor(WorkforceCostRate rate) {
    auto self = retain();
    if (!current()) co_return;
    kit::Future<std::optional<bool>> shown =
        showWorkforceRateEditor(context(), widget().scope, widget().workerId, std::move(rate));
    const std::optional<bool> saved = co_await shown;
    // Only a pop(true) from the editor leads here. Cancelling or discarding returns no value, and
    // the rate that is already loaded stays in place.
    if (saved.value_or(false) && current()) ref().invalidate(workforceCostRateProvider(rateKey()));
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const ScopeRecord& scope = widget().scope;
    const WorkforceCostStrings s = WorkforceCostStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const kit::AsyncValue<WorkforceCostRate>& rate = ref().watch(workforceCostRateProvider(rateKey()));
    // For an inactive worker the rights are not watched at all. That loses no update, because
    // active can change only through a new widget, which rebuilds this state anyway.
    const bool editable = widget().active && watchWritable(ref(), scope);
    // Unlike in the time rows, an error that is being reloaded does not keep its button: without a
    // value the next check shows progress, and with one the old rate stays visible.
    if (rate.hasError() && !rate.isLoading()) {
      return make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              kit::ui::Key("workforce-rate-read-error"), t("readError"),
              material::ButtonOptions{.onPressed =
                                          [this] {
                                            if (current())
                                              ref().invalidate(workforceCostRateProvider(rateKey()));
                                          }}),
          kit::ui::Alignment::centerLeft());
    }
    if (!rate.hasValue()) return progressLine();
    // A copy, because the edit button's callback and the child list keep it beyond this build,
    // while rate refers to the provider's own value.
    const WorkforceCostRate value = rate.requireValue();
    const material::ThemeData& theme = material::Theme::of(context);
    WidgetList column{
        make<kit::ui::Text>(t("rate"), kit::ui::TextOptions{.style = theme.textTheme.titleMedium}),
        make<kit::ui::Text>(t("rateHint"))};
    // configured() guards the access to the hourly amount just below; a rate without one is shown
    // as missing and can still be opened in the editor.
    if (value.configured()) {
      column.push_back(kit::ui::keyed<kit::ui::Text>(
          kit::ui::Key("workforce-rate-value"),
          kit::intl::formatAmount(*value.hourly, s.language(), kTimeCostAmountShown) + " / h · " +
              std::string(s.basisText(value.amountBasis))));
    } else {
      column.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("workforce-rate-missing"), t("missing")));
    }
    if (editable) {
      column.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              kit::ui::Key("workforce-rate-edit"), t("edit"),
              material::ButtonOptions{.onPressed = [this, value] { kit::spawn(openEditor(value)); },
                                      .icon = make<kit::ui::Icon>("edit")}),
          kit::ui::Alignment::centerLeft()));
    }
    // The rate is passed as a property and left out of the key. After an edit the rows receive the
    // new rate while the list keeps its page and any pending write in its rows.
    column.push_back(kit::ui::keyed<WorkerTimeCosts>(
        kit::ui::Key("worker-time-costs|" + scopeRecordKey(scope) + "|" + widget().workerId.value()), scope,
        widget().workerId, value, editable));
    return projects::spacedColumn(std::move(column), 8);
  }
};

std::unique_ptr<kit::ui::StateBase> WorkforceCostsBody::createState() const {
  return std::make_unique<WorkforceCostsBodyState>();
}

}  // namespace

kit::ui::WidgetPtr WorkforceCostsSection::build(kit::ui::BuildContext&, kit::ui::WidgetRef& ref) const {
  const ScopeRecord live = watchScopeRecord(ref);
  // The section was built for one scope record. If the live one differs, or the snapshot has no
  // fingerprint, nothing is shown and no rate is requested.
  if (live != scope || !scope.snapshot.fingerprint) return kit::ui::SizedBox::shrink();
  // The two view rights are both required, and both are watched before the test so that gaining or
  // losing either one rebuilds the section.
  const bool mayViewCosts = ref.watch(currentPersonCanPerformProvider(costs::kViewCapability));
  const bool mayViewWorkforce = ref.watch(currentPersonCanPerformProvider(workforce::kViewCapability));
  if (!mayViewCosts || !mayViewWorkforce) return kit::ui::SizedBox::shrink();
  // The key on the body combines scope and worker, so switching to another worker creates new
  // state and does not carry over the previous worker's page or open messages.
  return make<kit::ui::Semantics>(
      kit::ui::SemanticsProperties{.identifier = "workforce-costs-section"},
      kit::ui::keyed<WorkforceCostsBody>(
          kit::ui::Key("workforce-costs|" + scopeRecordKey(scope) + "|" + workerId.value()), scope, workerId,
          active));
}

// Yields true after a successful save and no value when the editor was closed in another way, so
// callers should treat an empty result as unchanged.
kit::Future<std::optional<bool>> showWorkforceRateEditor(kit::ui::BuildContext& context, ScopeRecord scope,
                                                         workforce::WorkerId workerId,
                                                         WorkforceCostRate rate) {
  // Captures copies because the route may build the dialog after this function has returned, and
  // may build it more than once.
  material::Route::Builder builder = [scope, workerId, rate](kit::ui::BuildContext&) -> WidgetPtr {
    return make<projects::ProjectDialogScopeBoundary>(scope,
                                                      make<WorkforceRateEditor>(scope, workerId, rate));
  };
  // A tap outside the dialog must not close it, as that would bypass the discard prompt and could
  // lose typed input or a write waiting to be retried.
  material::DialogOptions options{.barrierDismissible = false};
  return material::showDialog<bool>(context, std::move(builder), std::move(options));
}

}  // namespace talvaris::workforce_costs
