// The cost edit dialog: its form, validation, the one pending command and the context guard.
#include "src/modules/costs/ui/cost_edit_dialog.h"

#include "kit/async/helpers.h"
#include "kit/intl/money_format.h"
#include "kit/money/money.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/text_input_formatter.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/core/request_ids.h"
#include "src/modules/costs/logic/cost_command.h"
#include "src/modules/costs/model/costs_failure.h"
#include "src/modules/costs/texts/costs_strings.h"
#include "src/modules/projects/ui/project_dialog_scope_boundary.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/platform/pending_write.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/dialog_context_guard.h"
#include "src/shared/dialogs/yes_no_question.h"
#include "src/shared/values/amount_basis.h"

namespace talvaris::costs {
namespace {

using namespace kit::ui::widget_names;

// Brings typed currency codes to the form the checks expect: " pln " becomes "PLN".
std::string upperTrimmed(std::string_view text) {
  return kit::text::asciiUpper(kit::text::trim(text));
}

// The inverse of amountBasisWire, found by comparing each basis's wire text. An unknown text gives
// no basis, which the form then treats as not chosen.
std::optional<AmountBasis> basisOfWire(const std::string& wire) {
  for (AmountBasis basis :
       {AmountBasis::unspecified, AmountBasis::net, AmountBasis::gross, AmountBasis::notApplicable}) {
    if (amountBasisWire(basis) == wire) return basis;
  }
  return std::nullopt;
}

// How one of the four text fields looks and takes input.
struct CostFieldShape {
  int maxLines = 1;
  std::optional<int> maxLength{};
  bool upperCase = false;
  bool decimal = false;
};

// Holds the form and at most one write. save() validates, prepares a command under a request id,
// sends it and waits; the outcome closes the dialog, shows an error, or leaves the write
// unconfirmed. In that last state the fields are locked and the save button becomes a retry of the
// same command. build() checks the scope on every pass and takes the dialog away once it no longer
// holds.
class CostEditDialogState final : public kit::ui::ConsumerState<CostEditDialog> {
 public:
  // Fills the controllers once, before the first build; later rebuilds reuse them, so typed text
  // is not overwritten by the cost.
  void initState() override {
    const std::optional<CostEntry>& cost = widget().cost;
    if (cost) {
      description_->setText(cost->description);
      date_->setText(costDateValue(cost->occurredOn));
      currency_->setText(std::string(cost->amount.currency().code()));
      amount_->setText(kit::intl::formatAmount(cost->amount, ""));
      basis_ = cost->amountBasis;
      category_ = cost->category;
    } else {
      // A new cost starts with today's date alone. The basis stays empty on purpose of the
      // validator, which demands a choice.
      date_->setText(costDateValue(projects::todayOf(ref())));
    }
  }

  // Archive and restore show a hint in place of fields, so save() skips validation for them and
  // writeKey() asks for the archive permission.
  bool confirmation() const {
    return widget().command == CostCommandKind::archive || widget().command == CostCommandKind::restore;
  }
  // A conflict: the cost changed since it was read, so saving stays off for the dialog's life.
  bool changed() const { return error_ == WriteOutcome::conflict; }
  // Looks at the basis the cost was opened with, not the one now chosen, so "unspecified" stays on
  // offer after the user has picked another.
  bool legacyBasis() const { return widget().cost && widget().cost->amountBasis == AmountBasis::unspecified; }

  // Whether this dialog may still act. mounted() is tested first because the scope check needs
  // ref(), and a given cost must also belong to the scope's organization.
  bool current() {
    if (!mounted() || !scopeRecordIsCurrent(ref(), widget().scope)) return false;
    return !widget().cost || scopeRecordHolds(widget().scope, widget().cost->organizationId);
  }
  CostsWriteKey writeKey() const { return CostsWriteKey{.archive = confirmation(), .scope = widget().scope}; }
  // Asked at the moment of saving, with read() since this runs outside build. A cost owned by its
  // source is refused whatever the permission says.
  bool mayWrite() {
    if (!current() || (widget().cost && widget().cost->isSourceOwned())) return false;
    return ref().read(costsCanWriteProvider(writeKey()));
  }

  void markDirty() {
    // Edits during a send or before a retry do not count, since neither would use them.
    if (busy_ || unconfirmed_) return;
    setState([this] { dirty_ = true; });
  }

  // A snapshot of the fields as typed, without trimming or upper-casing. basis may be empty.
  CostForm form() const {
    return CostForm{.category = category_,
                    .description = description_->text(),
                    .date = date_->text(),
                    .currency = currency_->text(),
                    .amount = amount_->text(),
                    .basis = basis_};
  }

  // Sends the command, or sends an unconfirmed one again. The steps depend on their order:
  // permission, validation, preparation, busy flag, send, scope check, and then the outcome.
  kit::Future<void> save() {
    // Keeps this state alive until the coroutine ends, as the dialog can be removed while the
    // reply is awaited.
    auto self = retain();
    // A second press during a send stops here. So does any press after a conflict, and because
    // error_ is reset further down, the conflict cannot be cleared.
    if (!mayWrite() || busy_ || changed()) co_return;
    // A retry skips validation because it resends the prepared command and does not read the
    // fields.
    if (!confirmation() && !unconfirmed_) {
      if (!form_->validate()) {
        // Changes no field; it asks for a rebuild after the failed validation.
        setState([] {});
        co_return;
      }
    }
    // With a write still pending nothing is prepared again, so the retry carries the same payload
    // and request id. A fresh id would make it a different request, and a first attempt that did
    // reach the backend could be applied twice.
    if (!write_.pending()) {
      // The store and all inputs are copied into locals before preparation, so the command is
      // built from one consistent set of values.
      std::shared_ptr<CostsStore> store = ref().read(costsStoreProvider);
      const CostsScope scope = widget().scope;
      const std::optional<CostEntry> cost = widget().cost;
      const std::optional<CostTargetRef> target = widget().target;
      const CostCommandKind command = widget().command;
      const CostForm values = form();
      try {
        write_.prepare([&](const std::string& requestId) {
          const CostCommand prepared = prepareCostCommand(scope, cost, target, command, values, requestId);
          // Captures by value: the stored write may run again long after this call has returned,
          // and must then send exactly the same arguments.
          return PendingWrite<CostEntry>::Write([store, prepared] {
            return store->command(prepared.organizationId, prepared.costId, prepared.expectedRevision,
                                  prepared.command, prepared.payload, prepared.requestId);
          });
        });
      } catch (...) {
        // Preparation failed, so nothing was sent. busy_ is not yet set here, and the form stays
        // open for correction.
        setState([this] { error_ = WriteOutcome::invalid; });
        co_return;
      }
    }
    // Set before the await, so the guard at the top turns away another save, and the last error
    // disappears while the new attempt runs.
    setState([this] {
      busy_ = true;
      error_.reset();
    });
    kit::Future<PendingWrite<CostEntry>::Sent> sending = write_.sendCaught();
    // A failed send comes back in sent.failure instead of being thrown, so success and failure
    // continue on one path.
    PendingWrite<CostEntry>::Sent sent = co_await sending;
    // The scope may have changed during the wait. Then nothing more is touched, not even busy_:
    // the state may be unmounted, and otherwise build() sees to closing the dialog.
    if (!current()) co_return;
    if (sent.value) {
      // A reply counts as success after requireSavedCost has compared it with the scope and the
      // edited cost. The write is dropped before the dialog closes with the saved cost as its
      // result.
      try {
        (void)requireSavedCost(*sent.value, widget().scope, widget().cost);
        write_.drop();
        frame_.close(context(), *sent.value);
        co_return;
      } catch (...) {
        // A reply that fails the check is handled like a failed send, so the dialog stays open and
        // shows an error.
        sent.failure = std::current_exception();
      }
    }
    const WriteOutcome outcome = costsWriteOutcome(sent.failure);
    // Passes the refusal on for this scope, so access can be judged again outside the dialog.
    if (outcome == WriteOutcome::denied) ref().read(costsDenialReporterProvider)(widget().scope);
    // unavailable means the result is unknown: the backend may or may not have applied the
    // command. The other outcomes are definite, and settle() is told which kind it was.
    const bool unconfirmed = outcome == WriteOutcome::unavailable;
    write_.settle(unconfirmed);
    // The three fields change in one step, so no build sees an error while the dialog still counts
    // as busy.
    setState([this, outcome, unconfirmed] {
      error_ = outcome;
      unconfirmed_ = unconfirmed;
      busy_ = false;
    });
  }

  // The question closes itself too when the context leaves the scope.
  shared::dialogs::YesNoQuestion discardQuestion() {
    // The question depends on the state: with an unconfirmed write it uses the text for that case,
    // since discarding then may leave a cost that was in fact saved.
    const CostsStrings s = CostsStrings::of(context());
    const CostsScope scope = widget().scope;
    return {.title = std::string(s.text("discard")),
            .content = std::string(s.text(unconfirmed_ ? "discardUnconfirmedHint" : "discardHint")),
            .cancel = std::string(s.text("cancel")),
            .confirm = std::string(s.text("discard")),
            .keyPrefix = "cost-discard",
            .semanticsIdentifier = "cost-discard-dialog",
            .wrap = [scope](WidgetPtr dialog) {
              return make<projects::ProjectDialogScopeBoundary>(scope, std::move(dialog));
            }};
  }

  // Handles the cancel button. frame_ decides with the busy flag and whether there is something to
  // lose; an unconfirmed write counts as such even if no field was edited.
  kit::Future<void> close() {
    auto self = retain();
    kit::Future<bool> closes = frame_.mayClose(*this, busy_, dirty_ || unconfirmed_);
    if (co_await closes) frame_.close(context());
  }

  // The context left the scope: the discard question and the dialog go after the frame, without a result.
  void invalidate() {
    // Does nothing when the state is unmounted or frame_.leave() returns false. Otherwise the
    // pending write is dropped, as its scope is gone.
    if (!mounted() || !frame_.leave(context())) return;
    write_.drop();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    (void)watchScopeRecord(ref());
    // Comes before any field is built, so a cost from a scope that was left is no longer shown,
    // not even for the frame in which the dialog closes.
    if (!frame_.stays(context, current(), [this] { invalidate(); })) return kit::ui::SizedBox::shrink();
    const bool sourceOwned = widget().cost && widget().cost->isSourceOwned();
    // Watched, so losing the permission while the dialog is open locks the fields and shows the
    // read-only line at once.
    const bool writable = ref().watch(costsCanWriteProvider(writeKey())) && !sourceOwned;
    // The fields lock during a send and until an unconfirmed write is resolved. Edits made then
    // would not be part of the retry and would mislead the user.
    const bool editable = writable && !busy_ && !unconfirmed_;
    const CostsStrings s = CostsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    kit::ui::WidgetList fields;
    if (confirmation()) {
      fields.push_back(
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key("cost-confirmation-hint"),
                                        t(sourceOwned                                    ? "sourceOwned"
                                          : widget().command == CostCommandKind::archive ? "archiveHint"
                                                                                         : "restoreHint")));
    } else {
      formFields(context, fields, editable);
    }
    if (!writable)
      fields.push_back(kit::ui::keyed<kit::ui::Text>(kit::ui::Key("cost-read-only"), t("readOnly")));
    // Stays until the next attempt resets error_, or for good after a conflict.
    if (error_)
      fields.push_back(projects::errorLine(context, t(costsOutcomeKey(*error_)), "cost-write-error"));
    if (busy_) fields.push_back(make<material::LinearProgressIndicator>());
    // After a conflict saving is off although the permission holds; the user has to close and open
    // the cost again. The button reads "retry" while a write is unconfirmed.
    return frame_.dialog(
        {.title = confirmation() ? t(costCommandName(widget().command)) : t(widget().cost ? "edit" : "new"),
         .content = make<material::Form>(projects::spacedColumn(std::move(fields), 12),
                                         material::FormOptions{.controller = form_}),
         .keyPrefix = "cost",
         .cancelLabel = t("cancel"),
         .saveText = t(unconfirmed_ ? "retry" : "save"),
         .busy = busy_,
         .mayWrite = writable && !changed(),
         .semanticsIdentifier = "cost-edit-dialog"},
        [this] { kit::spawn(close()); }, [this] { kit::spawn(save()); });
  }

 private:
  // Builds the fields for create and update from the current state. Values live in the
  // controllers, basis_ and category_, so the widgets can be remade on each build.
  void formFields(kit::ui::BuildContext& context, kit::ui::WidgetList& fields, bool editable) {
    const CostsStrings s = CostsStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const std::optional<CostEntry>& cost = widget().cost;
    if (cost && cost->targetLabel())
      fields.push_back(
          kit::ui::keyed<kit::ui::Text>(kit::ui::Key("cost-target-label"), *cost->targetLabel()));
    if (cost && cost->isSourceOwned()) fields.push_back(make<kit::ui::Text>(t("sourceOwned")));
    // Amount basis: unspecified only for an old entry that has it.
    std::vector<material::DropdownMenuItem<std::string>> bases;
    for (AmountBasis basis : {AmountBasis::net, AmountBasis::gross, AmountBasis::notApplicable})
      bases.push_back(
          {std::string(amountBasisWire(basis)), t("basis_" + std::string(amountBasisWire(basis)))});
    // Offered just for a cost opened with that basis, so an old entry can be saved without being
    // forced to choose.
    if (legacyBasis()) bases.push_back({"unspecified", t("basis_unspecified")});
    const bool isNew = !cost;
    const std::string basisRequired = t("basisRequired");
    // The key contains the chosen basis, for example "cost-amount-basis-net" or
    // "cost-amount-basis-none", so a new choice gives the field a new identity and it starts from
    // the current value.
    fields.push_back(kit::ui::keyed<material::DropdownButtonFormField<std::string>>(
        kit::ui::Key("cost-amount-basis-" +
                     (basis_ ? std::string(amountBasisWire(*basis_)) : std::string("none"))),
        material::DropdownFormFieldOptions<std::string>{
            .dropdown = {.items = std::move(bases),
                         .value = basis_ ? std::optional<std::string>(std::string(amountBasisWire(*basis_)))
                                         : std::nullopt,
                         .onChanged = editable ? std::function<void(const std::string&)>(
                                                     [this](const std::string& wire) {
                                                       // Dropdowns set dirty_ themselves in the same step
                                                       // as the value; the text fields do it through
                                                       // markDirty().
                                                       setState([this, wire] {
                                                         basis_ = basisOfWire(wire);
                                                         dirty_ = true;
                                                       });
                                                     })
                                               : std::function<void(const std::string&)>(),
                         .decoration = material::InputDecoration{.labelText = t("amountBasis")},
                         .semanticsIdentifier = "cost-amount-basis"},
            .validator = [isNew, basisRequired](
                             const std::optional<std::string>& value) -> std::optional<std::string> {
              // An empty choice is refused for every cost, "unspecified" for a new one alone. An
              // old entry that has it passes.
              if (!value || (isNew && *value == "unspecified")) return basisRequired;
              return std::nullopt;
            }}));
    if (legacyBasis())
      fields.push_back(kit::ui::keyed<kit::ui::Text>(
          kit::ui::Key("cost-legacy-basis-hint"), t("legacyBasisHint"), kit::ui::TextOptions{.maxLines = 4}));
    // Category.
    std::vector<material::DropdownMenuItem<std::string>> categories;
    for (CostCategory category : kCostCategories)
      categories.push_back({std::string(wireValue(category)), t(wireValue(category))});
    // Has no validator, since category_ holds a value from the start: material for a new cost.
    fields.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(
        kit::ui::Key("cost-category-" + std::string(wireValue(category_))),
        material::DropdownOptions<std::string>{
            .items = std::move(categories),
            .value = std::string(wireValue(category_)),
            .onChanged = editable ? std::function<void(const std::string&)>([this](const std::string& wire) {
              setState([this, wire] {
                // The wire text comes from the items above, made with wireValue, so parsing it
                // leads back to the same category.
                category_ = parseCostCategory(kit::Json(wire));
                dirty_ = true;
              });
            })
                                  : std::function<void(const std::string&)>(),
            .decoration = material::InputDecoration{.labelText = t("category")},
            .semanticsIdentifier = "cost-category"}));
    // The four texts.
    const std::string required = t("required");
    fields.push_back(textField("cost-description", description_, t("description"), editable,
                               shared::controls::requiredText(required), {.maxLines = 2, .maxLength = 4000}));
    const std::string invalidDate = t("invalidDate");
    // Tries the real date parser on the trimmed text, so the field and the model agree on what a
    // date is. Just FormatError becomes a message; other exceptions pass through.
    fields.push_back(textField("cost-date", date_, t("date"), editable,
                               [invalidDate](const std::string& value) -> std::optional<std::string> {
                                 try {
                                   (void)costDate(kit::Json(std::string(kit::text::trim(value))));
                                 } catch (const kit::FormatError&) {
                                   return invalidDate;
                                 }
                                 return std::nullopt;
                               }));
    const std::string invalidCurrency = t("invalidCurrency");
    fields.push_back(textField("cost-currency", currency_, t("currency"), editable,
                               [invalidCurrency](const std::string& value) -> std::optional<std::string> {
                                 // Checked in trimmed upper case, so text set without the
                                 // formatter is judged in the same form.
                                 if (!isCostCurrency(upperTrimmed(value))) return invalidCurrency;
                                 return std::nullopt;
                               },
                               {.maxLength = 3, .upperCase = true}));
    const std::string invalidAmount = t("invalidAmount");
    // The amount's validator shares the currency controller and reads it when it runs, so the
    // amount is judged against the currency typed by then, not the one present when the field was
    // built.
    const std::shared_ptr<kit::ui::TextEditingController> currency = currency_;
    fields.push_back(
        textField("cost-amount", amount_, t("amount"), editable,
                  [invalidAmount, currency](const std::string& value) -> std::optional<std::string> {
                    try {
                      (void)costAmount(value, upperTrimmed(currency->text()));
                    } catch (const kit::FormatError&) {
                      return invalidAmount;
                    }
                    return std::nullopt;
                  },
                  {.decimal = true}));
  }

  // Shared by the four text fields. The id serves as widget key and semantics identifier, and each
  // edit goes to markDirty().
  WidgetPtr textField(const char* id, std::shared_ptr<kit::ui::TextEditingController> controller,
                      std::string label, bool editable, material::Validator validator,
                      CostFieldShape shape = {}) {
    std::vector<kit::ui::TextInputFormatter> formatters;
    if (shape.upperCase) formatters.push_back(material::formatters::upperCase());
    return kit::ui::keyed<material::TextFormField>(
        kit::ui::Key(id),
        material::TextFormFieldOptions{
            .field = {.controller = std::move(controller),
                      .decoration = {.labelText = std::move(label)},
                      .keyboardType = shape.decimal        ? kit::ui::TextInputType::decimal
                                      : shape.maxLines > 1 ? kit::ui::TextInputType::multiline
                                                           : kit::ui::TextInputType::text,
                      .enabled = editable,
                      .maxLines = shape.maxLines,
                      .maxLength = shape.maxLength,
                      .inputFormatters = std::move(formatters),
                      .onChanged = [this](const std::string&) { markDirty(); },
                      .semanticsIdentifier = id},
            .validator = std::move(validator)});
  }

  // Shared with the form widget, which is made anew on each build, so save() can run the
  // validators of the fields now shown.
  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::shared_ptr<kit::ui::TextEditingController> description_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> date_ = std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> currency_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> amount_ =
      std::make_shared<kit::ui::TextEditingController>();
  // Empty until chosen on a new cost. With an existing cost it starts from the cost's basis, which
  // may be unspecified.
  std::optional<AmountBasis> basis_;
  CostCategory category_ = CostCategory::material;
  bool busy_ = false;
  bool dirty_ = false;
  // Set when the last send ended as unavailable, and cleared by the next definite outcome.
  bool unconfirmed_ = false;
  std::optional<WriteOutcome> error_;  // the last write's refusal; unavailable: unconfirmed
  // The function supplies the request id that prepare() hands to its callback; resending does not
  // go through prepare().
  PendingWrite<CostEntry> write_{[] { return newOperationRequestId(); }};
  shared::dialogs::DialogCloseFrame frame_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> CostEditDialog::createState() const {
  return std::make_unique<CostEditDialogState>();
}

kit::Future<std::optional<CostEntry>> showCostEditDialog(kit::ui::BuildContext& context, CostsScope scope,
                                                         std::optional<CostEntry> cost,
                                                         std::optional<CostTargetRef> target,
                                                         CostCommandKind command) {
  // Captures copies, as the route can build after this function has returned and its arguments are
  // gone. The boundary wraps the dialog with the same scope.
  material::Route::Builder builder = [scope, cost, target, command](kit::ui::BuildContext&) -> WidgetPtr {
    return make<projects::ProjectDialogScopeBoundary>(scope,
                                                      make<CostEditDialog>(scope, cost, target, command));
  };
  // A click beside the dialog does not close it, so unsaved input or an unconfirmed write is not
  // lost without the discard question.
  material::DialogOptions options{.barrierDismissible = false};
  // The future yields the saved cost, or nothing when the dialog goes away without a successful
  // save.
  return material::showDialog<CostEntry>(context, std::move(builder), std::move(options));
}

}  // namespace talvaris::costs
