// The invoice draft dialog: its form, the buyer and counterparties, the one pending save and closing.
#include "src/modules/finance/ui/finance_draft_dialog.h"

#include "kit/async/helpers.h"
#include "kit/json/readers.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dialogs.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/navigator.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/widget_names.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "kit/ui/wrap.h"
#include "src/core/request_ids.h"
#include "src/modules/finance/logic/finance_operations.h"
#include "src/modules/finance/model/finance_capabilities.h"
#include "src/modules/finance/model/finance_draft_form.h"
#include "src/modules/finance/texts/finance_strings.h"
#include "src/modules/finance/ui/finance_dialog_guard.h"
#include "src/modules/parties/data/party_directory.h"
#include "src/modules/parties/ui/party_picker.h"
#include "src/modules/projects/ui/project_ui_support.h"
#include "src/organizations/scoped_module_load.h"
#include "src/platform/pending_write.h"
#include "src/shared/controls/section_parts.h"
#include "src/shared/dialogs/yes_no_question.h"

namespace talvaris::finance {
namespace {

using namespace kit::ui::widget_names;
using Controller = std::shared_ptr<kit::ui::TextEditingController>;

// Runs the invoice draft form from its first values to the saved document it answers. The state
// object holds the text controllers and flags: initState fills them from the stored draft or from
// defaults, build draws them, and save() gathers them into a payload when it prepares a write.
// busy_ and unconfirmed_ lock the inputs, and the coroutines check current() after a wait before
// they touch the state, since the scope may have changed meanwhile. A save with an unknown outcome
// keeps the form locked until a later save gets a definite answer.
Controller controllerWith(const std::string& text) {
  auto controller = std::make_shared<kit::ui::TextEditingController>();
  controller->setText(text);
  return controller;
}

// One line item's five texts.
struct DraftLineControls {
  explicit DraftLineControls(const FinanceDraftLine& line)
      : name(controllerWith(line.name)),
        quantity(controllerWith(line.quantity)),
        unit(controllerWith(line.unit)),
        unitPrice(controllerWith(line.unitPrice)),
        taxRate(controllerWith(line.taxRate)) {}
  FinanceDraftLine value() const {
    return FinanceDraftLine{.name = name->text(),
                            .quantity = quantity->text(),
                            .unit = unit->text(),
                            .unitPrice = unitPrice->text(),
                            .taxRate = taxRate->text()};
  }
  // The controllers belong to this object and not to the widgets, so typed text outlives a rebuild
  // and stays with its line when another line is removed.
  Controller name, quantity, unit, unitPrice, taxRate;
};

// Tells whether a failed save may still have taken effect. A FinanceFailure is definite unless its
// code is "unconfirmed"; an exception of another type says nothing about the outcome and therefore
// counts as unconfirmed.
bool unconfirmedOutcome(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const FinanceFailure& finance) {
    return finance.code() == "unconfirmed";
  } catch (...) {
    return true;
  }
}

class FinanceDraftDialogState final : public kit::ui::ConsumerState<FinanceDraftDialog> {
 public:
  void initState() override {
    // A new draft reads from an empty object, so the lookups below fall through to their defaults:
    // blank currency and payment due, today as issue and sale date, and net prices.
    const kit::Json fields = widget().document ? widget().document->fields() : kit::Json::object({});
    const std::string today = projects::todayOf(ref()).toIsoString();
    currency_ = controllerWith(kit::json::textMemberIfText(fields, "currency").value_or(""));
    issueDate_ = controllerWith(kit::json::textMemberIfText(fields, "issueDate").value_or(today));
    saleDate_ = controllerWith(kit::json::textMemberIfText(fields, "saleDate").value_or(today));
    due_ = controllerWith(kit::json::textMemberIfText(fields, "paymentDue").value_or(""));
    if (kit::json::textMemberIfText(fields, "priceBasis") == "gross") basis_ = "gross";
    external_ = kit::json::textMemberIfText(fields, "externalBuyerId");
    try {
      // draftLinesOf returns the whole list before the loop starts, so when it throws FormatError
      // nothing has been pushed yet and the handler leaves the form with exactly one blank line.
      for (const FinanceDraftLine& line : draftLinesOf(fields))
        lines_.push_back(std::make_shared<DraftLineControls>(line));
    } catch (const kit::FormatError&) {
      // A stored draft whose lines cannot be read is shown, never overwritten.
      unreadable_ = true;
      error_ = "error";
      lines_.push_back(std::make_shared<DraftLineControls>(FinanceDraftLine{}));
    }
    if (widget().document) {
      const kit::Json* party = widget().document->json().find("partyRef");
      // The draft holds the buyer as an id and a revision, while the form needs the projection
      // with its name. Until that arrives buyer_ is empty, which keeps Save disabled.
      if (party && party->isObject())
        kit::spawn(loadStoredBuyer(
            PartyRef(std::string((*party)["partyId"].asString()), (*party)["revision"].asInt())));
    }
  }

  // True while the widget is mounted and its scope is still the current one. mounted() comes first
  // so that ref() is not used for a widget that has left the tree.
  bool current() { return mounted() && financeWidgetCurrent(ref().container(), widget().scope); }
  // Reads the permission at the moment of an action. build() watches the same key to redraw the
  // button, but a tap can follow a change that has not been drawn yet, so save() and loadBuyers()
  // ask again.
  bool allowed() {
    return ref().read(financeCanPerformProvider(
        FinancePerformKey{.capability = kManageCapability, .scope = widget().scope}));
  }
  // False while a request runs and while a save is unconfirmed. In the second case the inputs must
  // keep showing what was sent, because the next save may send that same payload again.
  bool editable() const { return !busy_ && !unconfirmed_; }
  void markDirty() {
    if (!editable()) return;
    setState([this] { dirty_ = true; });
  }

  // Fetches the stored buyer by its exact reference. On failure buyer_ stays as it was and the
  // error line appears; the person can still choose a buyer in the picker.
  kit::Future<void> loadStoredBuyer(PartyRef party) {
    auto self = retain();
    std::exception_ptr failure;
    std::optional<PartyProjection> loaded;
    try {
      std::shared_ptr<parties::PartyDirectory> directory = ref().read(parties::partyDirectoryProvider);
      const std::optional<OrganizationId> organization = scopeOrganization(widget().scope);
      kit::Future<PartyProjection> pending = directory->get(organization, party);
      loaded = co_await std::move(pending);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    setState([this, loaded, failure] {
      if (loaded) buyer_ = loaded;
      if (failure) error_ = FinanceStrings::errorKey(failure);
    });
  }

  // Loads one page of the provider's counterparties and merges it into the list. The first call
  // sends no cursor; if the page comes back with one, the next call sends it to continue from
  // there, and a page without one ends the list. busy_ is set before the wait, so a second tap
  // returns early instead of asking for the same page twice.
  kit::Future<void> loadBuyers() {
    auto self = retain();
    if (!current() || busy_ || !allowed()) co_return;
    setState([this] { busy_ = true; });
    kit::JsonObjectBuilder input(widget().connection.operationRef());
    if (counterpartyCursor_) input.set("cursor", *counterpartyCursor_);
    const kit::Json sent = input.build();
    const OrganizationId organizationId = scopeOrganization(widget().scope);
    const std::string requestId = newOperationRequestId();
    std::exception_ptr failure;
    std::optional<FinanceCounterpartyPage> page;
    try {
      std::shared_ptr<FinanceStore> store = ref().read(financeStoreProvider);
      kit::Future<kit::Json> pending =
          store->providerOperation(organizationId, "counterparties", sent, requestId);
      const kit::Json result = co_await std::move(pending);
      // Checked before the merge as well, since a result that arrives after the scope has changed
      // must not be combined with this dialog's list. The check after the handler covers the path
      // where the request threw.
      if (!current()) co_return;
      page = mergeFinanceCounterparties(counterparties_, result);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    setState([this, page, failure] {
      // The list and the cursor change together. After a failure, in the request or in the merge,
      // both keep their old values, so the next tap asks for the same page again.
      if (page) {
        counterparties_ = page->counterparties;
        counterpartyCursor_ = page->nextCursor;
        counterpartiesLoaded_ = true;
      }
      if (failure) error_ = FinanceStrings::errorKey(failure);
      busy_ = false;
    });
  }

  FinanceDraftForm formValues() const {
    FinanceDraftForm form{.currency = currency_->text(),
                          .issueDate = issueDate_->text(),
                          .saleDate = saleDate_->text(),
                          .paymentDue = due_->text(),
                          .priceBasis = basis_,
                          .externalBuyerId = external_.value_or(""),
                          .lines = {}};
    for (const auto& line : lines_) form.lines.push_back(line->value());
    return form;
  }

  kit::Future<void> save() {
    auto self = retain();
    if (!current() || busy_ || unreadable_ || !allowed()) co_return;
    // Runs as its own statement, ahead of the buyer checks, so that the fields show their messages
    // even when a buyer is missing too. Folded into the condition after those checks, it could be
    // skipped.
    const bool valid = form_->validate();
    if (!valid || !buyer_ || !external_) {
      setState([] {});
      co_return;
    }
    // A write left over from an unconfirmed save is sent again as it was, with its request id and
    // payload. Preparing a new one here would give the repeat a different id, and the same draft
    // could be stored twice.
    if (!write_.pending()) {
      std::shared_ptr<FinanceStore> store = ref().read(financeStoreProvider);
      const OrganizationId organizationId = scopeOrganization(widget().scope);
      const FinanceConnection connection = widget().connection;
      const std::optional<FinanceDocument> document = widget().document;
      const kit::Json payload = draftPayload(formValues());
      const PartyRef party = buyer_->ref;
      write_.prepare([&](const std::string& requestId) {
        // The write owns copies of the payload, the buyer reference and the connection, and does
        // not refer to this state. Sending it again therefore repeats the same input, whatever the
        // form holds by then.
        return PendingWrite<FinanceDocument>::Write(
            [store, organizationId, connection, document, payload, party, requestId] {
              return store->saveDraft(organizationId, connection, document, payload, party, requestId);
            });
      });
    }
    setState([this] {
      busy_ = true;
      error_.reset();
    });
    std::exception_ptr failure;
    std::optional<FinanceDocument> saved;
    try {
      saved = co_await write_.send();
    } catch (...) {
      failure = std::current_exception();
    }
    if (!current()) co_return;
    // On success the write is dropped and the documents provider is invalidated, so lists that
    // watch it load the new draft. busy_ stays true up to the pop, which prevents a second save
    // from this dialog.
    if (saved) {
      write_.drop();
      ref().invalidate(financeDocumentsProvider);
      closing_ = true;
      material::Navigator::of(context()).pop(*saved);
      co_return;
    }
    // Both the write and the form follow this one answer. If the first try times out with an
    // unknown exception, the form locks and Save repeats the write; if the repeat then gets a
    // definite FinanceFailure, unconfirmed_ turns false and the inputs open for correction.
    const bool unconfirmed = unconfirmedOutcome(failure);
    write_.settle(unconfirmed);
    setState([this, failure, unconfirmed] {
      error_ = FinanceStrings::errorKey(failure);
      unconfirmed_ = unconfirmed;
      busy_ = false;
    });
  }

  // Closes without a result, after a question if something was edited. It does nothing while a
  // request runs, so the dialog does not disappear from under a save in progress.
  kit::Future<void> close() {
    auto self = retain();
    if (busy_) co_return;
    if (dirty_) {
      const FinanceStrings s = FinanceStrings::of(context());
      const FinanceScope scope = widget().scope;
      shared::dialogs::YesNoQuestion question{
          .title = std::string(s.text("discard")),
          .cancel = std::string(s.text("cancel")),
          .confirm = std::string(s.text("close")),
          .keyPrefix = "finance-discard",
          .semanticsIdentifier = "finance-discard-dialog",
          .wrap = [scope](WidgetPtr dialog) { return make<FinanceDialogGuard>(scope, std::move(dialog)); }};
      kit::Future<bool> asked = shared::dialogs::askYesNo(context(), std::move(question), nullptr);
      const bool confirmed = co_await asked;
      if (!confirmed) co_return;
    }
    // The question can stay open for a long time, and the scope may have changed before the
    // answer; in that case this route is the guard's to remove, and popping here could close
    // another one.
    if (!current()) co_return;
    closing_ = true;
    material::Navigator::of(context()).pop();
  }

  WidgetPtr build(kit::ui::BuildContext& context) override {
    const FinanceStrings s = FinanceStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    // Watched, so that losing or gaining the permission redraws the Save button while the dialog
    // is open.
    const bool mayManage = ref().watch(financeCanPerformProvider(
        FinancePerformKey{.capability = kManageCapability, .scope = widget().scope}));
    const bool edit = editable();
    WidgetList fields{
        kit::ui::keyed<kit::ui::Text>(Key("finance-draft-company"), widget().connection.companyName(),
                                      kit::ui::TextOptions{.style = theme.textTheme.titleMedium}),
        make<kit::ui::Text>(t("paymentMethod"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall}),
        make<kit::ui::Text>(t("buyer"), kit::ui::TextOptions{.style = theme.textTheme.titleSmall})};
    if (buyer_)
      fields.push_back(kit::ui::keyed<kit::ui::Text>(Key("finance-draft-buyer"), buyer_->displayName));
    fields.push_back(kit::ui::SizedBox::ofWidth(
        240,
        kit::ui::keyed<material::DropdownButton<std::string>>(
            Key("finance-draft-party-kind"),
            material::DropdownOptions<std::string>{
                .items = {{"organization", t("organization")}, {"person", t("person")}},
                .value = std::string(kind_ == PartyKind::person ? "person" : "organization"),
                .onChanged = edit ? std::function<void(const std::string&)>([this](const std::string& value) {
                  // Switches which kind of party the picker offers. It does not mark the form as
                  // edited, because kind_ is not part of the payload and the chosen buyer_ stays
                  // in place.
                  setState([this, value] {
                    kind_ = value == "person" ? PartyKind::person : PartyKind::organization;
                  });
                })
                                  : std::function<void(const std::string&)>(),
                .decoration = material::InputDecoration{},
                .semanticsIdentifier = "finance-draft-party-kind"})));
    // The picker is in the tree only while the form can be edited; the chosen name above it
    // remains visible. Its key contains the kind, so a switch from organization to person creates
    // a fresh picker instead of reusing the old one's state.
    if (edit) {
      const std::optional<OrganizationId> organization = scopeOrganization(widget().scope);
      fields.push_back(kit::ui::keyed<parties::PartyPicker>(
          Key(std::string("finance-draft-party-picker-") +
              (kind_ == PartyKind::person ? "person" : "organization")),
          parties::PartyPickerOptions{.kind = kind_,
                                      .organizationId = organization,
                                      .onSelected = [this](const PartyProjection& party) {
                                        // A selection can arrive after a save has started, when it
                                        // would no longer match what was sent.
                                        if (!editable()) return;
                                        setState([this, party] {
                                          buyer_ = party;
                                          dirty_ = true;
                                        });
                                      }}));
    }
    // A missing cursor means the end only after a page has loaded; before the first load it is
    // missing as well, and the button must stay enabled.
    const bool exhausted = counterpartiesLoaded_ && !counterpartyCursor_;
    fields.push_back(make<kit::ui::Align>(
        kit::ui::keyed<material::OutlinedButton>(
            Key("finance-draft-load-buyers"), t(counterparties_.empty() ? "loadBuyers" : "more"),
            material::ButtonOptions{
                .onPressed = projects::enabledIf(edit && !exhausted, [this] { kit::spawn(loadBuyers()); })}),
        kit::ui::Alignment::centerLeft()));
    if (counterpartiesLoaded_ || external_) {
      // The dropdown's value needs an entry of its own. If the stored id is "77" and no loaded
      // page contains it, "77" is added in front with the id as its label; once a page brings that
      // counterparty, its name is shown instead and the extra entry goes.
      std::vector<material::DropdownMenuItem<std::string>> items;
      bool known = false;
      for (const FinanceChoice& choice : counterparties_)
        known = known || (external_ && choice.id == *external_);
      if (external_ && !known) items.push_back({*external_, *external_});
      for (const FinanceChoice& choice : counterparties_) items.push_back({choice.id, choice.name});
      fields.push_back(kit::ui::keyed<material::DropdownButton<std::string>>(
          Key("finance-draft-external-buyer"),
          material::DropdownOptions<std::string>{
              .items = std::move(items),
              .value = external_,
              .onChanged = edit ? std::function<void(const std::string&)>([this](const std::string& id) {
                setState([this, id] {
                  external_ = id;
                  dirty_ = true;
                });
              })
                                : std::function<void(const std::string&)>(),
              .decoration = material::InputDecoration{.labelText = t("externalBuyer")},
              .semanticsIdentifier = "finance-draft-external-buyer"}));
    }
    const std::string required = t("required");
    const material::Validator notBlank = shared::controls::requiredText(required);
    // A text that isFinanceDecimal rejects gets the same message as a blank field.
    const material::Validator decimal = [required](const std::string& value) -> std::optional<std::string> {
      if (!isFinanceDecimal(value)) return required;
      return std::nullopt;
    };
    fields.push_back(make<kit::ui::Wrap>(
        WidgetList{textField("finance-draft-currency", currency_, t("currency"), edit, notBlank, 140),
                   textField("finance-draft-issue-date", issueDate_, t("issueDate"), edit, notBlank, 160),
                   textField("finance-draft-sale-date", saleDate_, t("saleDate"), edit, notBlank, 160),
                   textField("finance-draft-payment-due", due_, t("paymentDue"), edit, notBlank, 160),
                   kit::ui::SizedBox::ofWidth(
                       200, kit::ui::keyed<material::DropdownButton<std::string>>(
                                Key("finance-draft-price-basis"),
                                material::DropdownOptions<std::string>{
                                    .items = {{"net", t("net")}, {"gross", t("gross")}},
                                    .value = basis_,
                                    .onChanged = edit ? std::function<void(const std::string&)>(
                                                            [this](const std::string& value) {
                                                              setState([this, value] {
                                                                basis_ = value;
                                                                dirty_ = true;
                                                              });
                                                            })
                                                      : std::function<void(const std::string&)>(),
                                    .decoration = material::InputDecoration{.labelText = t("priceBasis")},
                                    .semanticsIdentifier = "finance-draft-price-basis"}))},
        kit::ui::WrapOptions{.spacing = 12, .runSpacing = 12}));
    for (std::size_t index = 0; index < lines_.size(); ++index)
      fields.push_back(lineCard(context, index, edit, notBlank, decimal));
    fields.push_back(make<kit::ui::Align>(
        kit::ui::keyed<material::TextButton>(
            Key("finance-draft-add-line"), t("addLine"),
            material::ButtonOptions{
                .onPressed = projects::enabledIf(edit && lines_.size() < kFinanceDraftMaxLines,
                                                 [this] {
                                                   // The count is checked again at the tap: with one
                                                   // place left, two taps before a rebuild would
                                                   // otherwise add two lines and pass the limit.
                                                   if (!editable() || lines_.size() >= kFinanceDraftMaxLines)
                                                     return;
                                                   setState([this] {
                                                     lines_.push_back(std::make_shared<DraftLineControls>(
                                                         FinanceDraftLine{}));
                                                     dirty_ = true;
                                                   });
                                                 }),
                .icon = make<kit::ui::Icon>("add")}),
        kit::ui::Alignment::centerLeft()));
    if (busy_) fields.push_back(make<material::LinearProgressIndicator>());
    if (error_) fields.push_back(projects::errorLine(context, t(*error_), "finance-draft-error"));

    // Uses busy_ and not edit: after an unconfirmed save the inputs are locked, yet Save has to
    // stay enabled, since sending again is the way to a definite answer. The invoice needs both
    // buyer_, the party from the directory, and external_, the buyer's id at the provider.
    const bool canSave = !busy_ && !unreadable_ && buyer_ && external_ && mayManage;
    WidgetList actions{kit::ui::keyed<material::TextButton>(
                           Key("finance-draft-cancel"), t("cancel"),
                           material::ButtonOptions{
                               .onPressed = projects::enabledIf(!busy_, [this] { kit::spawn(close()); })}),
                       kit::ui::keyed<material::FilledButton>(
                           Key("finance-draft-save"), t("saveDraft"),
                           material::ButtonOptions{
                               .onPressed = projects::enabledIf(canSave, [this] { kit::spawn(save()); })})};
    return make<material::PopScope>(
        make<material::AlertDialog>(material::AlertDialogOptions{
            .title = t("newDraft"),
            .content = make<material::Form>(projects::spacedColumn(std::move(fields), 12),
                                            material::FormOptions{.controller = form_}),
            .actions = std::move(actions),
            .layout = {.width = 720, .maxHeightFactor = 0.9, .semanticsIdentifier = "finance-draft-dialog"},
            .scrollable = true}),
        material::PopScope::Options{.canPop = closing_ || (!dirty_ && !busy_)});
  }

 private:
  WidgetPtr lineCard(kit::ui::BuildContext& context, std::size_t index, bool edit,
                     const material::Validator& notBlank, const material::Validator& decimal) {
    const FinanceStrings s = FinanceStrings::of(context);
    const auto t = [&s](std::string_view key) { return std::string(s.text(key)); };
    const std::shared_ptr<DraftLineControls> line = lines_[index];
    const std::string n = std::to_string(index + 1);
    WidgetList column{
        make<kit::ui::Text>(t("line") + " " + n,
                            kit::ui::TextOptions{.style = material::Theme::of(context).textTheme.titleSmall}),
        textField("finance-line-name-" + n, line->name, t("name"), edit, notBlank),
        make<kit::ui::Wrap>(
            WidgetList{textField("finance-line-quantity-" + n, line->quantity, t("quantity"), edit, decimal,
                                 130, true),
                       textField("finance-line-unit-" + n, line->unit, t("unit"), edit, notBlank, 120),
                       textField("finance-line-unit-price-" + n, line->unitPrice, t("unitPrice"), edit,
                                 decimal, 150, true),
                       textField("finance-line-tax-rate-" + n, line->taxRate, t("taxRate"), edit, decimal,
                                 150, true)},
            kit::ui::WrapOptions{.spacing = 12, .runSpacing = 12})};
    // The last line has no remove button, and the callback checks the count again, so two quick
    // taps on a two-line draft leave one line. The callback holds the line itself and not its
    // index, which could point at another line after a removal.
    if (lines_.size() >= 2) {
      column.push_back(make<kit::ui::Align>(
          kit::ui::keyed<material::TextButton>(
              Key("finance-line-remove-" + n), t("remove"),
              material::ButtonOptions{.onPressed = projects::enabledIf(edit,
                                                                       [this, line] {
                                                                         if (!editable() || lines_.size() < 2)
                                                                           return;
                                                                         setState([this, line] {
                                                                           std::erase(lines_, line);
                                                                           dirty_ = true;
                                                                         });
                                                                       }),
                                      .icon = make<kit::ui::Icon>("delete")}),
          kit::ui::Alignment::centerLeft()));
    }
    // The card is keyed by the address of its line object, not by position, so its element follows
    // the line when the numbering shifts. The address is unique as long as lines_ keeps the object
    // alive.
    return kit::ui::keyed<material::Card>(
        Key("finance-line-" + std::to_string(reinterpret_cast<std::uintptr_t>(line.get()))),
        make<kit::ui::Padding>(kit::ui::EdgeInsets::all(12), projects::spacedColumn(std::move(column), 8)),
        material::CardOptions{.margin = kit::ui::EdgeInsets::all(0)});
  }

  // Builds a field whose id serves both as its key and as its semantics identifier. The decimal
  // flag selects the keyboard and nothing more; what is accepted depends on the validator passed
  // in. Without a width the field is returned unwrapped.
  WidgetPtr textField(const std::string& id, Controller controller, std::string label, bool edit,
                      material::Validator validator, std::optional<double> width = std::nullopt,
                      bool decimal = false) {
    WidgetPtr field = kit::ui::keyed<material::TextFormField>(
        Key(id),
        material::TextFormFieldOptions{.field = {.controller = std::move(controller),
                                                 .decoration = {.labelText = std::move(label)},
                                                 .keyboardType = decimal ? kit::ui::TextInputType::decimal
                                                                         : kit::ui::TextInputType::text,
                                                 .enabled = edit,
                                                 .onChanged = [this](const std::string&) { markDirty(); },
                                                 .semanticsIdentifier = id},
                                       .validator = std::move(validator)});
    return width ? kit::ui::SizedBox::ofWidth(*width, std::move(field)) : field;
  }

  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  Controller currency_, issueDate_, saleDate_, due_;
  std::string basis_ = "net";
  // The buyer's id at the provider, kept apart from buyer_; choosing one does not set the other.
  std::optional<std::string> external_;
  std::vector<std::shared_ptr<DraftLineControls>> lines_;
  std::optional<PartyProjection> buyer_;
  PartyKind kind_ = PartyKind::organization;
  std::vector<FinanceChoice> counterparties_;
  std::optional<std::string> counterpartyCursor_;
  bool counterpartiesLoaded_ = false;
  // Shared by loading counterparties and saving, so the two cannot run at the same time.
  bool busy_ = false;
  bool dirty_ = false;
  bool unconfirmed_ = false;
  // Set once in initState and not cleared afterwards; it blocks saving for the life of the dialog.
  bool unreadable_ = false;
  // Set just before the dialog pops itself. dirty_ or busy_ can still be true then, and canPop
  // would otherwise refuse in a build that follows.
  bool closing_ = false;
  std::optional<std::string> error_;  // a text key
  // Carries the prepared save from one tap to the next, which is what makes a repeat with the same
  // request id possible.
  PendingWrite<FinanceDocument> write_;
};

}  // namespace

std::unique_ptr<kit::ui::StateBase> FinanceDraftDialog::createState() const {
  return std::make_unique<FinanceDraftDialogState>();
}

kit::Future<std::optional<FinanceDocument>> showFinanceDraftDialog(kit::ui::BuildContext& context,
                                                                   FinanceScope scope,
                                                                   FinanceConnection connection,
                                                                   std::optional<FinanceDocument> document,
                                                                   material::RoutePtr* route) {
  // The builder holds its own copies of the scope, connection and document, because it runs after
  // this function has returned and may run again on a rebuild.
  material::Route::Builder content = [scope, connection, document](kit::ui::BuildContext&) -> WidgetPtr {
    return make<FinanceDraftDialog>(scope, connection, document);
  };
  return showFinanceDialog<FinanceDocument>(context, scope, std::move(content), route);
}

}  // namespace talvaris::finance
