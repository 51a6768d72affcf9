// The rental terms, action and option dialogs.
#include "src/modules/rentals/ui/rental_dialogs.h"

#include <any>
#include <functional>
#include <memory>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/async/request_clock.h"
#include "kit/intl/date_format.h"
#include "kit/text/case_mapping.h"
#include "kit/text/trim.h"
#include "kit/time/date.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/consumer.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/pickers.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/identity/session_state_providers.h"
#include "src/l10n/app_localizations.h"
#include "src/modules/rentals/logic/rental_terms.h"
#include "src/modules/rentals/texts/rental_strings.h"
#include "src/modules/rentals/texts/rentals_keyed_texts.h"
#include "src/organizations/scoped_module_load.h"
#include "src/shared/dialogs/dialog_context_guard.h"

namespace talvaris::rentals {
namespace {

using namespace kit::ui::widget_names;

// Stretch gives each child the full dialog width, and the minimum main size keeps the column as
// tall as its children. The option list passes a gap of 0 because its tiles follow each other
// directly.
WidgetPtr column(WidgetList children, double gap = 12) {
  return make<kit::ui::Column>(
      kit::ui::withVerticalGaps(std::move(children), gap),
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
}

WidgetPtr errorText(kit::ui::BuildContext& context, std::string text, const char* key) {
  const material::ThemeData& theme = material::Theme::of(context);
  kit::ui::TextStyle style = theme.textTheme.bodyMedium;
  style.color = theme.colorScheme.error;
  return keyed<kit::ui::Text>(Key(key), std::move(text), kit::ui::TextOptions{.style = style});
}

std::string languageOf(kit::ui::BuildContext& context) {
  return std::string(AppLocalizations::of(context).localeName());
}

// The time comes from the running event loop's clock and not from the system directly, so a loop
// must be current here. The false asks for local time, not UTC.
kit::DateTime nowLocal() {
  return kit::DateTime::fromMicrosecondsSinceEpoch(kit::EventLoop::current().wallClockMicros(), false);
}

// A local date-time as the locale writes a numeric date with hour and minute.
std::string localText(const kit::DateTime& time, const std::string& language) {
  // In this skeleton the j leaves the choice between a 12 and a 24 hour clock to the locale.
  return kit::intl::formatDateTime(time, "yMdjm", language);
}

// An empty function tells the button that it has no action, which shows it as disabled.
std::function<void()> enabledIf(bool enabled, std::function<void()> action) {
  return enabled ? std::move(action) : std::function<void()>();
}

// A date, then a time picker, each closed with the scope; the local date-time, or none when either was
// closed, the scope went stale, or the owner `alive` says no.
kit::Future<std::optional<kit::DateTime>> pickLocalDateTime(kit::ui::BuildContext& context, RentalScope scope,
                                                            kit::DateTime start, std::function<bool()> alive,
                                                            bool* skipped) {
  // The pickers work with plain calendar and clock fields, so these must be local ones. A start of
  // 07:00 UTC on a January day opens at 08:00 on a device in Warsaw.
  const kit::DateTime base = start.toLocal();
  material::DatePickerOptions dateOptions;
  dateOptions.initialDate = base.date();
  // The range is 1900 to 2200 but stretches to take in the year it starts from, because the
  // initial date must lie inside it. A start in 1850 gives a first date of 1 January 1850, and one
  // in 2300 a last date of 31 December 2300.
  dateOptions.firstDate = kit::Date(std::min(1900, base.year()), 1, 1);
  dateOptions.lastDate = kit::Date(std::max(2200, base.year()), 12, 31);
  // The builder holds copies of the scope and the options, so it can run again for as long as the
  // dialog's route lives.
  material::Route::Builder dateBuilder = [scope, dateOptions](kit::ui::BuildContext&) {
    return closeDialogWhenObsolete(scope, make<material::DatePickerDialog>(dateOptions));
  };
  material::DialogOptions dateDialog;
  std::optional<kit::Date> day =
      co_await material::showDialog<kit::Date>(context, std::move(dateBuilder), std::move(dateDialog));
  // The owner is asked before the context is used for the second dialog, since it may have been
  // unmounted while the first one was open.
  if (!day || !alive()) co_return std::nullopt;
  material::TimePickerOptions timeOptions;
  // The clock starts from the old hour and minute, whatever day was just picked, so changing only
  // the date takes one confirmation here.
  timeOptions.initialTime = material::TimeOfDay{base.hour(), base.minute()};
  material::Route::Builder timeBuilder = [scope, timeOptions](kit::ui::BuildContext&) {
    return closeDialogWhenObsolete(scope, make<material::TimePickerDialog>(timeOptions));
  };
  material::DialogOptions timeDialog;
  std::optional<material::TimeOfDay> time = co_await material::showDialog<material::TimeOfDay>(
      context, std::move(timeBuilder), std::move(timeDialog));
  if (!time || !alive()) co_return std::nullopt;
  std::optional<kit::DateTime> made =
      rentalLocalDateTime(day->year(), day->month(), day->day(), time->hour, time->minute);
  // Tells the caller that both pickers were answered but the fields gave no valid local time.
  // Without it this would look the same as a closed picker, as both return none.
  if (!made) *skipped = true;
  co_return made;
}

// ---------------------------------------------------------------------------------------------------
// The terms of a new or existing rental.

class RentalTermsDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  // A record makes this the edit form of that rental, and none makes it the form for a new one.
  RentalTermsDialog(RentalScope scope, std::optional<RentalRecord> record)
      : scope(std::move(scope)), record(std::move(record)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  // The scope the dialog was opened under. It never follows the session, so comparing it with the
  // current one shows whether the dialog still belongs there.
  const RentalScope scope;
  const std::optional<RentalRecord> record;
};

// Keeps the edits of the terms form until they are saved. The pickers and text fields change this
// state, build draws it, and submit turns it into the changes that the dialog returns. Nothing is
// written to the store from here.
class RentalTermsState final : public kit::ui::ConsumerState<RentalTermsDialog> {
 public:
  // Fills the form from an existing rental. The resource, customer and manual number stay unset,
  // because build offers those inputs for a new rental only. A new rental starts with everything
  // empty.
  void initState() override {
    if (const std::optional<RentalRecord>& record = widget().record) {
      startsAt_ = record->startsAt.toLocal();
      endsAt_ = record->endsAt.toLocal();
      // A missing amount becomes an empty field and not a zero, so the two stay distinct when the
      // form is read back.
      const auto edited = [](const std::optional<kit::Money>& amount) {
        return amount ? kit::intl::formatAmount(*amount, "") : std::string();
      };
      amount_->setText(edited(record->amount));
      deposit_->setText(edited(record->deposit));
      currency_->setText(record->currency.value_or(""));
      notes_->setText(record->notes.value_or(""));
    }
  }

  // True while the dialog is on screen and its scope is still the active one. Mounted is tested
  // first, because the container is reached through the mounted widget. Each method that waits
  // asks this again before it touches the state.
  bool current() { return mounted() && scopeRecordIsCurrent(ref().container(), widget().scope); }

  // Lets the user pick the start or the end and stores it in local time. The retained self keeps
  // this object alive while the pickers are open, even if the dialog is removed meanwhile.
  kit::Future<void> pickTime(bool start) {
    auto self = retain();
    // An end that is not set yet opens at the start, so the user need not page forward from today.
    // With neither set, the picker opens at the present time.
    const std::optional<kit::DateTime> from = start ? startsAt_ : (endsAt_ ? endsAt_ : startsAt_);
    // Lives in this coroutine's frame, so the pointer given to the picker stays valid until the
    // await returns.
    bool skipped = false;
    std::function<bool()> stillCurrent = [this] { return current(); };
    std::optional<kit::DateTime> picked = co_await pickLocalDateTime(
        context(), widget().scope, from.value_or(nowLocal()), std::move(stillCurrent), &skipped);
    if (!current()) co_return;
    // The earlier time is kept and the form is marked invalid, so the user sees that the pick was
    // not taken.
    if (skipped) {
      setState([this] { invalid_ = true; });
      co_return;
    }
    if (!picked) co_return;
    // A good pick clears the reasons of all fields, not just its own. They are worked out anew at
    // the next save.
    setState([this, start, picked] {
      (start ? startsAt_ : endsAt_) = picked;
      invalid_ = false;
      problems_.clear();
    });
  }

  // The kind is taken by value, since the coroutine goes on after the caller's string is gone. It
  // must be "resource" or "customer": anything other than "resource" lands in the customer.
  kit::Future<void> choose(std::string kind) {
    auto self = retain();
    std::optional<RentalOption> option =
        co_await chooseRentalOption(context(), widget().scope, kind, std::nullopt);
    if (!option || !current()) co_return;
    // The kind is also the field's name in the list of problems, so choosing a customer removes
    // the customer's reason and leaves the others standing.
    setState([this, kind, option] {
      (kind == "resource" ? resource_ : customer_) = option;
      std::erase_if(problems_, [&kind](const auto& problem) { return problem.first == kind; });
    });
  }

  // Closes the dialog with the changes as its result, or keeps it open with the reasons. A stale
  // scope makes the button do nothing.
  void submit() {
    if (!current()) return;
    RentalTermsInput input;
    // Whether this is a new rental follows from the record alone and is handed to the checks along
    // with the fields.
    input.isNew = !widget().record.has_value();
    input.startsAt = startsAt_;
    input.endsAt = endsAt_;
    input.resource = resource_;
    input.customer = customer_;
    input.amount = amount_->text();
    input.deposit = deposit_->text();
    input.currency = currency_->text();
    input.manualNumber = manualNumber_->text();
    input.notes = notes_->text();
    std::optional<kit::Json> changes = rentalTermsChanges(input);
    // No changes object means the input was refused. The reasons are then taken from the same
    // input, so they describe exactly what was checked.
    if (!changes) {
      setState([this, &input] {
        invalid_ = true;
        problems_ = rentalTermsProblems(input);
        // The count goes into the key of the revealed line. After the second refusal the key ends
        // in 2 instead of 1, so the line counts as a new widget and is brought into view again,
        // even if the same field is at fault.
        ++refusals_;
      });
      return;
    }
    material::Navigator::of(context()).pop(*changes);
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const RentalStrings strings = RentalStrings::of(context);
    const std::string language = languageOf(context);
    const std::optional<RentalRecord>& record = widget().record;
    WidgetList children;
    // The reason a refused save gives for a field; the first one is brought into view.
    const auto problem = [this](const std::string& field) -> std::optional<std::string> {
      // The first entry for a field wins, so a field with two reasons shows one at a time.
      for (const auto& [name, key] : problems_)
        if (name == field) return key;
      return std::nullopt;
    };
    // Adds the reason as a line of its own, for the buttons and tiles that have no error text. It
    // must be called right after the input is added, as the line goes to the end of the children.
    const auto mark = [&](const std::string& field) {
      const std::optional<std::string> key = problem(field);
      if (!key) return;
      WidgetPtr line = errorText(context, strings(*key), ("rental-terms-problem-" + field).c_str());
      // Only the field at the front of the list is revealed, so the view moves to one place when
      // several fields are refused.
      const bool first = !problems_.empty() && problems_.front().first == field;
      children.push_back(first ? keyed<material::RevealOnShow>(
                                     Key("rental-terms-reveal-" + std::to_string(refusals_)), std::move(line))
                               : std::move(line));
    };
    // The resource and customer can be chosen for a new rental only. An existing one shows them as
    // plain text.
    if (!record) {
      children.push_back(keyed<material::OutlinedButton>(
          Key("rental-terms-resource"), resource_ ? resource_->label : strings("resource"),
          material::ButtonOptions{.onPressed = [this] { kit::spawn(choose("resource")); }}));
      mark("resource");
      children.push_back(keyed<material::OutlinedButton>(
          Key("rental-terms-customer"), customer_ ? customer_->label : strings("customer"),
          material::ButtonOptions{.onPressed = [this] { kit::spawn(choose("customer")); }}));
      mark("customer");
    } else {
      children.push_back(make<kit::ui::Text>(record->displayLabel() + " · " + record->customerName));
    }
    children.push_back(make<kit::ui::Text>(strings("localTime")));
    // Builds the tile for either end of the period. The flag is kept by the tap handler and tells
    // pickTime which of the two times to set.
    const auto timeTile = [&](const char* key, const std::string& title,
                              const std::optional<kit::DateTime>& value, bool start) {
      return keyed<material::ListTile>(
          Key(key), material::ListTileOptions{.leading = make<kit::ui::Icon>("event"),
                                              .title = title,
                                              .subtitle = value ? localText(*value, language) : std::string(),
                                              .onTap = [this, start] { kit::spawn(pickTime(start)); }});
    };
    children.push_back(timeTile("rental-terms-start", strings("start"), startsAt_, true));
    mark("start");
    children.push_back(timeTile("rental-terms-end", strings("end"), endsAt_, false));
    mark("end");
    // Builds a text field and ties its reason to it, as mark does for the other inputs, but inside
    // the field's own decoration.
    const auto field = [&](const char* key, std::shared_ptr<kit::ui::TextEditingController> controller,
                           material::TextFieldOptions options) -> WidgetPtr {
      options.controller = std::move(controller);
      options.semanticsIdentifier = key;
      // The problem's name is the key without its 13 character prefix, so "rental-terms-amount"
      // looks up "amount". A new field must keep that prefix and end in the name that
      // rentalTermsProblems uses, or its reason will not show.
      const std::string name = std::string(key).substr(std::string("rental-terms-").size());
      const std::optional<std::string> reason = problem(name);
      if (reason) options.decoration.errorText = strings(*reason);
      WidgetPtr shown = keyed<material::TextField>(Key(key), std::move(options));
      // A reason was found, so the list has at least one entry and front is valid.
      if (reason && problems_.front().first == name)
        return keyed<material::RevealOnShow>(Key("rental-terms-reveal-" + std::to_string(refusals_)),
                                             std::move(shown));
      return shown;
    };
    children.push_back(field("rental-terms-amount", amount_,
                             {.decoration = {.labelText = strings("amount"), .counterText = ""},
                              .keyboardType = kit::ui::TextInputType::decimal,
                              .maxLength = 16}));
    children.push_back(field("rental-terms-deposit", deposit_,
                             {.decoration = {.labelText = strings("deposit"), .counterText = ""},
                              .keyboardType = kit::ui::TextInputType::decimal,
                              .maxLength = 16}));
    // Typing "pln" shows "PLN". Only ASCII letters are changed and the length stays the same, so
    // the cursor position copied from the new value still fits.
    children.push_back(field(
        "rental-terms-currency", currency_,
        {.decoration = {.labelText = strings("currency"), .hintText = "PLN", .counterText = ""},
         .maxLength = 3,
         .inputFormatters = {[](const kit::ui::TextEditingValue&, const kit::ui::TextEditingValue& next) {
           kit::ui::TextEditingValue upper = next;
           upper.text = kit::text::asciiUpper(next.text);
           return upper;
         }}}));
    // The number can be typed only while the rental is being created. For an existing one the
    // controller stays empty, and submit passes that empty text along.
    if (!record) {
      children.push_back(
          field("rental-terms-number", manualNumber_,
                {.decoration = {.labelText = strings("manualNumber"), .counterText = ""}, .maxLength = 64}));
    }
    children.push_back(field("rental-terms-notes", notes_,
                             {.decoration = {.labelText = strings("notes"), .counterText = ""},
                              .keyboardType = kit::ui::TextInputType::multiline,
                              .textInputAction = material::TextInputAction::newline,
                              .maxLines = 4,
                              .minLines = 2,
                              .maxLength = 2000}));
    // The general line appears next to any field reasons. It is also the only sign of a picked
    // time that was refused, as that adds no entry to the list.
    if (invalid_) children.push_back(errorText(context, strings("invalid"), "rental-terms-invalid"));
    // The back button pops without a value, so the caller gets none, the same as when the guard
    // closes the dialog.
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = strings(record ? "update" : "create"),
        .content = column(std::move(children)),
        .actions = {keyed<material::TextButton>(
                        Key("rental-terms-back"), strings("back"),
                        material::ButtonOptions{
                            .onPressed = [this] { material::Navigator::of(this->context()).pop(); }}),
                    keyed<material::FilledButton>(
                        Key("rental-terms-save"), strings("save"),
                        material::ButtonOptions{.onPressed = [this] { submit(); }})},
        .layout = {.width = 460, .semanticsIdentifier = "rental-terms-dialog"},
        .scrollable = true});
  }

 private:
  // Both times are held as local times. For a new rental they are unset until picked, and they go
  // to the checks in that state too.
  std::optional<kit::DateTime> startsAt_;
  std::optional<kit::DateTime> endsAt_;
  std::optional<RentalOption> resource_;
  std::optional<RentalOption> customer_;
  // The controllers belong to the state and not to the fields, so typed text survives the rebuild
  // that each setState causes.
  std::shared_ptr<kit::ui::TextEditingController> amount_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> deposit_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> currency_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> manualNumber_ =
      std::make_shared<kit::ui::TextEditingController>();
  std::shared_ptr<kit::ui::TextEditingController> notes_ = std::make_shared<kit::ui::TextEditingController>();
  bool invalid_ = false;
  // Pairs of a field's name and the key of the text that explains its refusal. The order counts,
  // because the first entry is the one scrolled to.
  std::vector<std::pair<std::string, std::string>> problems_;
  // Counts refused saves and is never reset, so no reveal key comes back while the dialog is open.
  int refusals_ = 0;
};

std::unique_ptr<kit::ui::StateBase> RentalTermsDialog::createState() const {
  return std::make_unique<RentalTermsState>();
}

// ---------------------------------------------------------------------------------------------------
// Reserve, issue, return, settle and cancel.

class RentalActionDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  RentalActionDialog(RentalScope scope, std::string operation, RentalRecord record)
      : scope(std::move(scope)), operation(std::move(operation)), record(std::move(record)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const RentalScope scope;
  // Selects the inputs and also serves as the key of the title's text, so each operation needs an
  // entry in the rentals texts.
  const std::string operation;
  const RentalRecord record;
};

// Holds the inputs for all the actions, though build shows just those that the operation uses.
// submit passes every one of them to rentalActionChanges, which gets the operation too and returns
// the changes or a refusal.
class RentalActionState final : public kit::ui::ConsumerState<RentalActionDialog> {
 public:
  // Starts from what the record already says, so a settlement saved untouched submits the present
  // payment and deposit again.
  void initState() override {
    payment_ = widget().record.paymentRecorded;
    deposit_ = widget().record.depositStatus;
  }

  bool current() { return mounted() && scopeRecordIsCurrent(ref().container(), widget().scope); }

  // Opens the document picker over this dialog and adds the choice. Unlike the pickers of the
  // terms form, it passes on the rental's resource.
  kit::Future<void> attach() {
    auto self = retain();
    std::optional<RentalOption> option =
        co_await chooseRentalOption(context(), widget().scope, "document", widget().record.resourceId);
    // The limit is tested again after the wait, because the list may have grown since the button
    // was drawn.
    if (!option || !current() || attached_.size() >= kMaxRentalAttachments) co_return;
    // A document that is already attached is ignored, so ids stay unique. The tile keys and the
    // delete button rely on that.
    for (const RentalOption& existing : attached_) {
      if (existing.id == option->id) co_return;
    }
    setState([this, option] { attached_.push_back(*option); });
  }

  void submit() {
    if (!current()) return;
    std::optional<kit::Json> changes =
        rentalActionChanges(widget().operation, condition_->text(), attached_, payment_, deposit_);
    if (!changes) {
      // The refusal appears as the error of the condition field.
      setState([this] { invalid_ = true; });
      return;
    }
    material::Navigator::of(context()).pop(*changes);
  }

  // Draws one of three forms: a condition note with attachments for the protocol operations,
  // payment and deposit for settling, and for the rest just the rental's label with the two
  // buttons.
  WidgetPtr build(kit::ui::BuildContext& context) override {
    const RentalStrings strings = RentalStrings::of(context);
    const std::string& operation = widget().operation;
    const RentalRecord& record = widget().record;
    WidgetList children;
    children.push_back(make<kit::ui::Text>(record.displayLabel()));
    if (isRentalProtocolOperation(operation)) {
      children.push_back(keyed<material::TextField>(
          Key("rental-action-condition"),
          material::TextFieldOptions{
              .controller = condition_,
              .decoration = {.labelText = strings("condition"),
                             .errorText =
                                 invalid_ ? std::optional<std::string>(strings("invalid")) : std::nullopt,
                             .counterText = ""},
              .keyboardType = kit::ui::TextInputType::multiline,
              .textInputAction = material::TextInputAction::newline,
              .maxLines = 4,
              .minLines = 2,
              .maxLength = 2000,
              .semanticsIdentifier = "rental-action-condition"}));
      for (std::size_t i = 0; i < attached_.size(); ++i) {
        // The callback keeps the id and not the index, since positions shift. With A, B and C
        // attached, deleting A moves B to index 0, and a stored index would then remove the wrong
        // document.
        const std::string id = attached_[i].id;
        children.push_back(keyed<material::ListTile>(
            Key("rental-attached-" + id),
            material::ListTileOptions{
                .title = attached_[i].label,
                .trailing = make<material::IconButton>(
                    "delete",
                    material::IconButtonOptions{
                        .onPressed =
                            [this, id] {
                              setState([this, id] {
                                std::erase_if(attached_, [&](const RentalOption& o) { return o.id == id; });
                              });
                            },
                        .tooltip = std::string(RentalsTexts::of(context).text("commonDialogDelete"))}),
                .dense = true}));
      }
      // At the limit the button stays visible but disabled, until a document is deleted.
      children.push_back(keyed<material::OutlinedButton>(
          Key("rental-action-attach"), strings("attachments"),
          material::ButtonOptions{.onPressed = enabledIf(attached_.size() < kMaxRentalAttachments,
                                                         [this] { kit::spawn(attach()); }),
                                  .icon = make<kit::ui::Icon>("attach_file")}));
    } else if (operation == "settle") {
      // When the payment may not be edited, the box gets an empty callback. It still shows the
      // recorded value, and that value is still submitted.
      const bool editable = rentalPaymentEditable(record);
      children.push_back(keyed<material::CheckboxListTile>(
          Key("rental-action-paid"), strings("paid"),
          material::CheckboxOptions{
              .value = payment_,
              .onChanged = editable ? std::function<void(std::optional<bool>)>([this](std::optional<bool> v) {
                // The checkbox may report no value, which counts as not paid.
                setState([this, v] { payment_ = v.value_or(false); });
              })
                                    : std::function<void(std::optional<bool>)>(),
              .semanticsIdentifier = "rental-action-paid"}));
      std::vector<material::DropdownMenuItem<RentalDepositStatus>> items;
      // The record decides which deposit states are offered, and each one is shown with its own
      // text. A status that is neither none nor held is labelled as returned.
      for (RentalDepositStatus choice : rentalDepositChoices(record)) {
        const char* label = choice == RentalDepositStatus::none   ? "depositNone"
                            : choice == RentalDepositStatus::held ? "depositHeld"
                                                                  : "depositReturned";
        items.push_back({choice, strings(label)});
      }
      // A dropdown's value has to be one of its items. If the current status is not offered, the
      // field shows its hint and deposit_ stays as it is until the user picks. This must be worked
      // out before the items are moved into the options below.
      const bool offered =
          std::any_of(items.begin(), items.end(), [&](const auto& i) { return i.value == deposit_; });
      children.push_back(keyed<material::DropdownButton<RentalDepositStatus>>(
          Key("rental-action-deposit"),
          material::DropdownOptions<RentalDepositStatus>{
              .items = std::move(items),
              .value = offered ? std::optional(deposit_) : std::nullopt,
              .onChanged = [this](const RentalDepositStatus& d) { setState([this, d] { deposit_ = d; }); },
              .hint = strings("deposit"),
              .decoration = material::InputDecoration{.labelText = strings("deposit")},
              .semanticsIdentifier = "rental-action-deposit"}));
    }
    // Reserve and cancel have no inputs, so their button names the act itself. Issue, return and
    // settle fill in a form, and their button says save.
    const bool named = operation == "reserve" || operation == "cancel";
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = strings(operation),
        .content = column(std::move(children)),
        .actions = {keyed<material::TextButton>(
                        Key("rental-action-back"), strings("back"),
                        material::ButtonOptions{
                            .onPressed = [this] { material::Navigator::of(this->context()).pop(); }}),
                    keyed<material::FilledButton>(
                        Key("rental-action-submit"), strings(named ? operation : "save"),
                        material::ButtonOptions{.onPressed = [this] { submit(); }})},
        .layout = {.width = 450, .semanticsIdentifier = "rental-action-dialog"},
        .scrollable = true});
  }

 private:
  std::shared_ptr<kit::ui::TextEditingController> condition_ =
      std::make_shared<kit::ui::TextEditingController>();
  // Holds no id twice and never more than kMaxRentalAttachments entries. attach enforces both.
  std::vector<RentalOption> attached_;
  bool payment_ = false;
  RentalDepositStatus deposit_ = RentalDepositStatus::none;
  bool invalid_ = false;
};

std::unique_ptr<kit::ui::StateBase> RentalActionDialog::createState() const {
  return std::make_unique<RentalActionState>();
}

// ---------------------------------------------------------------------------------------------------
// The option picker.

class RentalOptionPicker final : public kit::ui::ConsumerStatefulWidget {
 public:
  RentalOptionPicker(RentalScope scope, std::string kind, std::optional<ResourceId> resourceId)
      : scope(std::move(scope)), kind(std::move(kind)), resourceId(std::move(resourceId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const RentalScope scope;
  // Passed to the store to say which options to load, and used as the key of the title's text. The
  // dialogs here ask for "resource", "customer" and "document".
  const std::string kind;
  // Handed to the store unchanged with each search. It is set when documents are picked for a
  // rental, and none for a resource or customer.
  const std::optional<ResourceId> resourceId;
};

// Loads options for the typed query and closes the dialog with the tapped one. load replaces the
// loading flag, the failure and the options together, and build picks one of five views from them.
class RentalOptionPickerState final : public kit::ui::ConsumerState<RentalOptionPicker> {
 public:
  // The first load runs without waiting for a search, with the query still empty.
  void initState() override { kit::spawn(load()); }

  // Runs one search, whether it comes from opening, the search icon, the keyboard or the retry
  // button. Searches may overlap, and just the latest one may change what is shown.
  kit::Future<void> load() {
    auto self = retain();
    // The ticket is taken before the wait, so a later search outdates this one. If "a" is still
    // running when "ab" is sent, the answer for "a" is dropped, whichever arrives first.
    const kit::RequestClock<>::Ticket generation = clock_.begin();
    setState([this] {
      loading_ = true;
      failure_.reset();
    });
    std::vector<RentalOption> options;
    std::optional<WriteOutcome> failure;
    // With a stale scope the store is not asked at all. The result is then an empty list without a
    // failure.
    if (scopeRecordIsCurrent(ref().container(), widget().scope)) {
      try {
        std::shared_ptr<RentalsStore> store = ref().read(rentalsStoreProvider);
        options = co_await store->options(scopeOrganization(widget().scope), widget().kind,
                                          std::string(kit::text::trim(query_->text())), widget().resourceId);
      } catch (const WriteFailure& e) {
        // The kind of failure is kept, because build shows a denial differently from the rest.
        failure = e.kind();
      } catch (...) {
        // Any other exception counts as unavailable, which offers a retry. If it escaped, the
        // loading flag would stay set and the progress circle would never end.
        failure = WriteOutcome::unavailable;
      }
    }
    // The widget may have gone, or a newer search may have begun, while the store was answering.
    // In both cases the result must not reach the state.
    if (!mounted() || !clock_.isLatest(generation)) co_return;
    setState([this, options, failure] {
      loading_ = false;
      options_ = options;
      failure_ = failure;
    });
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const RentalStrings strings = RentalStrings::of(context);
    WidgetPtr result;
    // The order of these cases matters. Loading comes first because the rows of the last search
    // are still held, and a failure comes before the empty case because a failed load leaves no
    // options and would otherwise read as nothing found.
    if (loading_) {
      result = make<kit::ui::Center>(make<material::CircularProgressIndicator>());
    } else if (failure_ == WriteOutcome::denied) {
      // A denial is plain text without a retry, while the other failures are shown as a button
      // that loads again.
      result = make<kit::ui::Center>(keyed<kit::ui::Text>(Key("rental-options-denied"), strings("denied")));
    } else if (failure_) {
      result = make<kit::ui::Center>(
          keyed<material::TextButton>(Key("rental-options-unavailable"), strings("unavailable"),
                                      material::ButtonOptions{.onPressed = [this] { kit::spawn(load()); }}));
    } else if (options_.empty()) {
      result = make<kit::ui::Center>(keyed<kit::ui::Text>(Key("rental-options-empty"), strings("noOptions")));
    } else {
      WidgetList rows;
      // Each row keeps its own copy of the option, as options_ is replaced by the next search.
      for (const RentalOption& option : options_) {
        rows.push_back(keyed<material::ListTile>(
            Key("rental-option-" + option.id),
            material::ListTileOptions{.title = option.label, .onTap = [this, option] {
                                        // The scope is tested at the moment of the tap, so a row
                                        // of an obsolete list cannot be returned.
                                        if (scopeRecordIsCurrent(ref().container(), widget().scope))
                                          material::Navigator::of(this->context()).pop(option);
                                      }}));
      }
      result = make<kit::ui::SingleChildScrollView>(column(std::move(rows), 0));
    }
    // Typing alone does not search. The icon and the keyboard's search action both start a load,
    // which reads the text from the controller.
    WidgetPtr search = keyed<material::TextField>(
        Key("rental-options-search"),
        material::TextFieldOptions{
            .controller = query_,
            .decoration = {.labelText = strings("search"),
                           .counterText = "",
                           .suffixIcon = make<material::IconButton>(
                               "search",
                               material::IconButtonOptions{.onPressed = [this] { kit::spawn(load()); },
                                                           .tooltip = strings("search")})},
            .textInputAction = material::TextInputAction::search,
            .maxLength = 120,
            .onSubmitted = [this](const std::string&) { kit::spawn(load()); },
            .semanticsIdentifier = "rental-options-search"});
    // The fixed size keeps the dialog from jumping between the progress circle, a message and the
    // rows. It also gives the expanded part a bounded height, which the scrolling list needs.
    WidgetPtr content = make<kit::ui::SizedBox>(
        440, 310,
        make<kit::ui::Column>(
            WidgetList{search, make<kit::ui::SizedBox>(-1, 8), make<kit::ui::Expanded>(result)},
            kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch}));
    return make<material::AlertDialog>(material::AlertDialogOptions{
        .title = strings(widget().kind),
        .content = content,
        .actions = {keyed<material::TextButton>(
            Key("rental-options-back"), strings("back"),
            material::ButtonOptions{
                .onPressed = [this] { material::Navigator::of(this->context()).pop(); }})},
        .layout = {.semanticsIdentifier = "rental-options-dialog"}});
  }

 private:
  std::shared_ptr<kit::ui::TextEditingController> query_ = std::make_shared<kit::ui::TextEditingController>();
  std::vector<RentalOption> options_;
  std::optional<WriteOutcome> failure_;
  // Starts as true, so the first frame shows the progress circle and not the message for an empty
  // list.
  bool loading_ = true;
  // Numbers the searches, so that load can tell whether its own is still the latest.
  kit::RequestClock<> clock_;
};

std::unique_ptr<kit::ui::StateBase> RentalOptionPicker::createState() const {
  return std::make_unique<RentalOptionPickerState>();
}

}  // namespace

// Wraps a dialog so that it closes itself once the session or the active organization is no longer
// the one it was opened for. The dialogs and both pickers of date and time pass through here.
WidgetPtr closeDialogWhenObsolete(const RentalScope& scope, WidgetPtr dialog) {
  return make<shared::dialogs::DialogContextGuard>(
      std::move(dialog),
      shared::dialogs::DialogContextGuardOptions{
          .contextMatches =
              [scope](kit::ui::WidgetRef& ref) {
                // Both values are watched and not just read, so a change in either runs this
                // comparison again while the dialog is open. The scope is captured by value
                // because the guard outlives this call.
                return scope == RentalScope{.epoch = ref.watch(sessionAuthEpochProvider),
                                            .snapshot = ref.watch(activeOrganizationContextSnapshotProvider)};
              },
          .closeResult = std::any()});
}

// Asks for the input of one operation and returns the changes, or none when the user goes back or
// the guard closes the dialog. It sends nothing itself, so acting on the result is up to the
// caller.
kit::Future<std::optional<kit::Json>> showRentalCommandDialog(kit::ui::BuildContext& context,
                                                              std::string operation,
                                                              std::optional<RentalRecord> record,
                                                              RentalScope scope) {
  WidgetPtr dialog;
  if (operation == "create" || operation == "update") {
    // A record passed with "create" is dropped, so the form always starts empty for that
    // operation.
    dialog = make<RentalTermsDialog>(scope, operation == "create" ? std::nullopt : record);
  } else {
    // The other operations act on an existing rental, so without one the answer is none and no
    // dialog opens.
    if (!record) co_return std::nullopt;
    dialog = make<RentalActionDialog>(scope, operation, *record);
  }
  WidgetPtr guarded = closeDialogWhenObsolete(scope, dialog);
  material::DialogOptions options;
  // A tap outside must not throw away a half-filled form, so the dialog has to be left through its
  // buttons.
  options.barrierDismissible = false;
  std::optional<kit::Json> changes =
      co_await material::showDialog<kit::Json>(context, guarded, std::move(options));
  co_return changes;
}

// Opens the picker and returns the tapped option, or none if it is closed in another way. The
// terms and action dialogs call it from their own coroutines and test their scope again
// afterwards.
kit::Future<std::optional<RentalOption>> chooseRentalOption(kit::ui::BuildContext& context, RentalScope scope,
                                                            std::string kind,
                                                            std::optional<ResourceId> resourceId) {
  WidgetPtr guarded = closeDialogWhenObsolete(scope, make<RentalOptionPicker>(scope, kind, resourceId));
  material::DialogOptions options;
  // The picker holds nothing but a search text, so a tap outside may close it, and that counts as
  // no choice.
  options.barrierDismissible = true;
  std::optional<RentalOption> chosen =
      co_await material::showDialog<RentalOption>(context, guarded, std::move(options));
  co_return chosen;
}

}  // namespace talvaris::rentals
