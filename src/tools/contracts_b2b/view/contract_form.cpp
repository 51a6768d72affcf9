// The classic contract form.
#include "src/tools/contracts_b2b/view/contract_form.h"

#include "kit/core/errors.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "src/tools/contracts_b2b/texts/contract_texts.h"
#include "src/tools/contracts_b2b/view/contract_identity_picker.h"
#include "src/tools/contracts_b2b/view/contract_layout.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::contracts_b2b {

namespace {

using namespace screen_names;

// Builds the name shared by a party field's controller, widget key and semantics identifier.
// initState, values, imported and partySection must all build it here, or the lookup finds no
// controller.
std::string formKey(std::size_t role, const char* name) {
  return std::string(kContractRoles[role]) + "." + name;
}

}  // namespace

std::unique_ptr<kit::ui::StateBase> ContractForm::createState() const {
  return std::make_unique<ContractFormState>();
}

// Registers the controller under its name; a second call with the same name replaces the first
// controller, and the text typed there no longer reaches values().
std::shared_ptr<kit::ui::TextEditingController> ContractFormState::make(const std::string& name,
                                                                        const std::string& text) {
  auto controller = std::make_shared<kit::ui::TextEditingController>(text);
  controllers_[name] = controller;
  return controller;
}

// Returns null for an unknown name. values() and imported() use the result unchecked, so each name
// they ask for has to be created in initState.
std::shared_ptr<kit::ui::TextEditingController> ContractFormState::controller(const std::string& name) const {
  const auto found = controllers_.find(name);
  return found == controllers_.end() ? nullptr : found->second;
}

// Copies the draft into controllers and plain members, which hold the form's content from then on.
// didUpdateWidget does not repeat this, so another draft reaches the fields only through a new
// state.
void ContractFormState::initState() {
  const ContractFormValues values = ContractFormValues::of(widget().options.draft);
  for (std::size_t role = 0; role < kContractRoles.size(); ++role) {
    const ContractFormParty& party = values.parties[role];
    kinds_[role] = party.kind;
    partyIds_[role] = party.partyId;
    imports_[role] = party.imported;
    make(formKey(role, "displayName"), party.displayName);
    make(formKey(role, "addressLines"), party.addressLines);
    make(formKey(role, "registrationIdentifier"), party.registrationIdentifier);
    make(formKey(role, "contact"), party.contact);
  }
  for (const auto& [description, deliverable] : values.services) {
    services_.push_back({std::make_shared<kit::ui::TextEditingController>(description),
                         std::make_shared<kit::ui::TextEditingController>(deliverable)});
    // Rows get a serial number that is never reused. With rows 0, 1 and 2, removing the middle one
    // leaves 0 and 2, and the next added row is 3. Keys made from positions would give the last
    // row the identity of the removed one. services_ and serviceKeys_ must keep the same length
    // and order.
    serviceKeys_.push_back(serviceSerial_++);
  }
  indefinite_ = values.indefinite;
  confidentiality_ = values.confidentiality;
  termination_ = values.termination;
  make("startDate", values.startDate);
  make("endDate", values.endDate);
  make("amountDecimal", values.amountDecimal);
  make("currency", values.currency);
  make("taxFacts", values.taxFacts);
  make("paymentDays", values.paymentDays);
  make("paymentMethod", values.paymentMethod);
  make("criterion", values.criterion);
  make("acceptanceDays", values.acceptanceDays);
  make("notes", values.notes);
}

void ContractFormState::didUpdateWidget(const ContractForm&) {
  // The host answered the save press (a run started or was refused): the form may save again.
  busy_ = false;
}

void ContractFormState::dispose() {
  controllers_.clear();
  services_.clear();
}

std::string ContractFormState::t(std::string_view name) const {
  return contractText(name, widget().options.locale);
}

// The reverse of initState: collects the current texts, kinds, cards and switches without checking
// them. Bad input shows up only when save() passes the result to contractFormRequest. A field
// added to one of the two methods is needed in the other as well, or its text is lost on saving.
ContractFormValues ContractFormState::values() const {
  ContractFormValues values;
  const auto text = [this](const std::string& name) { return controller(name)->text(); };
  for (std::size_t role = 0; role < kContractRoles.size(); ++role) {
    ContractFormParty& party = values.parties[role];
    party.kind = kinds_[role];
    party.partyId = partyIds_[role];
    party.imported = imports_[role];
    party.displayName = text(formKey(role, "displayName"));
    party.addressLines = text(formKey(role, "addressLines"));
    party.registrationIdentifier = text(formKey(role, "registrationIdentifier"));
    party.contact = text(formKey(role, "contact"));
  }
  for (const auto& row : services_) values.services.emplace_back(row[0]->text(), row[1]->text());
  values.startDate = text("startDate");
  values.endDate = text("endDate");
  values.indefinite = indefinite_;
  values.amountDecimal = text("amountDecimal");
  values.currency = text("currency");
  values.taxFacts = text("taxFacts");
  values.paymentDays = text("paymentDays");
  values.paymentMethod = text("paymentMethod");
  values.criterion = text("criterion");
  values.acceptanceDays = text("acceptanceDays");
  values.confidentiality = confidentiality_;
  values.termination = termination_;
  values.notes = text("notes");
  return values;
}

// The common path for an edit. It raises the generation handed to both identity pickers, removes
// the error of the last failed save, and then tells the host, if it listens.
void ContractFormState::changed() {
  setState([this] {
    ++editGeneration_;
    error_.reset();
  });
  if (widget().options.onChanged) widget().options.onChanged();
}

void ContractFormState::save() {
  const ContractForm::Options& options = widget().options;
  // Without onRun the form is read-only. busy_ blocks a second press until the host answers
  // through didUpdateWidget.
  if (!options.onRun || busy_) return;
  Json request;
  try {
    // The request is built before busy_ is set, so input that throws leaves the form editable,
    // with the error text shown and onRun not called.
    request = contractFormRequest(values(), options.draft, options.draftRef);
  } catch (const std::exception&) {
    setState([this] { error_ = t("error"); });
    return;
  }
  // Set before the host is called, so the form is already locked when the run begins; the fields
  // and buttons read the same flag.
  setState([this] { busy_ = true; });
  options.onRun(request);
}

// Attaches the card to the party and overwrites name, address and identifier with its data; the
// contact field keeps what was typed. The old party id is set to null, because it belonged to the
// party before the import.
void ContractFormState::imported(std::size_t role, const ContractIdentityImport& card) {
  setState([&] {
    imports_[role] = card;
    partyIds_[role] = Json();
    // A card whose "kind" is not a string leaves the chosen kind as it is.
    kinds_[role] = std::string(
        card.identity().json()["kind"].isString() ? card.identity().json()["kind"].asString() : kinds_[role]);
    controller(formKey(role, "displayName"))->setText(card.identity().name());
    std::string lines;
    // Puts a line break between lines but not at the ends: "A" and "B" become "A\nB", and a card
    // without address lines clears the field.
    for (const std::string& line : card.identity().addressLines())
      lines += (lines.empty() ? "" : "\n") + line;
    controller(formKey(role, "addressLines"))->setText(lines);
    controller(formKey(role, "registrationIdentifier"))->setText(contractImportIdentifier(card.identity()));
  });
  changed();
}

// A card or party id belongs to the kind it came with, so both are dropped when the user picks
// another one. The typed texts stay. An import sets kinds_ itself and does not come through here,
// which would remove the card just attached.
void ContractFormState::setKind(std::size_t role, const std::string& kind) {
  changed();
  setState([&] {
    kinds_[role] = kind;
    imports_[role].reset();
    partyIds_[role] = Json();
  });
}

void ContractFormState::addService() {
  // build() hides the button at the limit; this check keeps the limit for a call that arrives
  // anyway.
  if (services_.size() >= kContractServiceLimit) return;
  changed();
  setState([this] {
    services_.push_back({std::make_shared<kit::ui::TextEditingController>(),
                         std::make_shared<kit::ui::TextEditingController>()});
    serviceKeys_.push_back(serviceSerial_++);
  });
}

void ContractFormState::removeService(std::size_t index) {
  // The last row cannot be removed, so a form that has a service keeps at least one. An index past
  // the end is ignored.
  if (index >= services_.size() || services_.size() < 2) return;
  changed();
  setState([&] {
    // Both vectors lose the same index; erasing from only one would shift the keys of the rows
    // after it.
    services_.erase(services_.begin() + static_cast<std::ptrdiff_t>(index));
    serviceKeys_.erase(serviceKeys_.begin() + static_cast<std::ptrdiff_t>(index));
  });
}

// Draws one text field. Service rows pass their own controller in given, because they are not in
// controllers_; other fields are found by name. A field is editable only if the caller allows it,
// the host can run and no save is pending.
WidgetPtr ContractFormState::field(const std::string& name, std::string_view label, int lines, bool enabled,
                                   std::shared_ptr<kit::ui::TextEditingController> given) {
  const bool on = enabled && static_cast<bool>(widget().options.onRun) && !busy_;
  material::TextFieldOptions options{
      .controller = given ? given : controller(name),
      .decoration = material::InputDecoration{.labelText = t(label)},
      .keyboardType = lines > 1 ? kit::ui::TextInputType::multiline : kit::ui::TextInputType::text,
      .enabled = on,
      .maxLines = lines,
      .semanticsIdentifier = "contract-field:" + name};
  // The new text is ignored here because the controller already has it; the callback only reports
  // that something changed.
  options.onChanged = [this](const std::string&) { changed(); };
  return kit::ui::make<kit::ui::Padding>(
      kit::ui::EdgeInsets::symmetric(0, 4),
      keyed<material::TextField>(Key("contract-field:" + name), std::move(options)));
}

WidgetPtr ContractFormState::partySection(kit::ui::BuildContext& context, std::size_t role) {
  const ContractForm::Options& options = widget().options;
  const material::ThemeData& theme = material::Theme::of(context);
  const bool on = static_cast<bool>(options.onRun) && !busy_;
  WidgetList out;
  out.push_back(kit::ui::make<kit::ui::Padding>(
      kit::ui::EdgeInsets::only(0, 16, 0, 4),
      kit::ui::make<kit::ui::Text>(t(kContractRoles[role]),
                                   kit::ui::TextOptions{.style = theme.textTheme.titleMedium})));
  out.push_back(kit::ui::make<ContractIdentityPicker>(ContractIdentityPicker::Options{
      .directory = options.identityDirectory,
      .sessionFingerprint = options.sessionFingerprint,
      .formGeneration = editGeneration_,
      .enabled = on,
      .locale = options.locale,
      .onImported = [this, role](const ContractIdentityImport& card) { imported(role, card); },
      .role = kContractRoles[role]}));
  if (imports_[role]) {
    const ContractIdentity& card = imports_[role]->identity();
    out.push_back(keyed<kit::ui::Text>(Key(std::string("contract-import:") + kContractRoles[role]),
                                       t("identityBasis") + " " + card.partyId() + " · " + t("revision") +
                                           " " + std::to_string(card.revision())));
    out.push_back(kit::ui::make<kit::ui::Text>(t("identityDocumentEdits"),
                                               kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
    const std::vector<std::string> identifiers = card.identifiers();
    // With one identifier there is nothing to choose. From two on they are listed as plain text,
    // and the user types the wanted one into the identifier field below.
    if (identifiers.size() > 1) {
      out.push_back(kit::ui::make<kit::ui::Text>(t("identityChooseIdentifier")));
      for (const std::string& identifier : identifiers)
        out.push_back(kit::ui::make<kit::ui::Text>(identifier));
    }
    material::ButtonOptions detach{.semanticsIdentifier =
                                       std::string("contract-detach:") + kContractRoles[role]};
    // When the form is locked the button is still drawn, but without an action.
    if (on) {
      detach.onPressed = [this, role] {
        // Detaching cuts the link to the card and clears the party id, while the texts copied from
        // the card stay as ordinary input.
        setState([&] {
          imports_[role].reset();
          partyIds_[role] = Json();
        });
        changed();
      };
    }
    out.push_back(contractLeft(kit::ui::make<material::TextButton>(t("identityDetach"), std::move(detach))));
  }
  material::DropdownOptions<std::string> kind{
      .value = kinds_[role], .semanticsIdentifier = std::string("contract-kind:") + kContractRoles[role]};
  kind.items = {{"person", t("person")}, {"organization", t("organization")}};
  kind.decoration = material::InputDecoration{.labelText = t("kind")};
  if (on) kind.onChanged = [this, role](const std::string& chosen) { setKind(role, chosen); };
  // The kind is part of the key, so when an import switches a party from person to organization
  // the dropdown is replaced by one that starts with the new value.
  out.push_back(keyed<material::DropdownButton<std::string>>(
      Key(std::string(kContractRoles[role]) + ":" + kinds_[role]), std::move(kind)));
  out.push_back(field(formKey(role, "displayName"), "nameField"));
  out.push_back(field(formKey(role, "addressLines"), "address", 3));
  out.push_back(field(formKey(role, "registrationIdentifier"), "identifier"));
  out.push_back(field(formKey(role, "contact"), "contact"));
  return contractColumn(std::move(out));
}

WidgetPtr ContractFormState::build(kit::ui::BuildContext& context) {
  const ContractForm::Options& options = widget().options;
  const material::ThemeData& theme = material::Theme::of(context);
  const bool on = static_cast<bool>(options.onRun) && !busy_;
  const auto heading = [&](std::string_view name) {
    return kit::ui::make<kit::ui::Padding>(
        kit::ui::EdgeInsets::only(0, 16, 0, 4),
        kit::ui::make<kit::ui::Text>(t(name), kit::ui::TextOptions{.style = theme.textTheme.titleMedium}));
  };
  // Language and jurisdiction come from the contract template, not from the locale of the screen:
  // a form shown in another language still names the language of the contract.
  const Json descriptor = builtInContractTemplate();
  WidgetList out;
  out.push_back(kit::ui::make<kit::ui::Text>(t("notice")));
  out.push_back(kit::ui::make<kit::ui::Text>(
      t("language") + ": " + std::string(descriptor["language"].asString()) + " | " + t("jurisdiction") +
      ": " + std::string(descriptor["jurisdiction"].asString())));
  for (std::size_t role = 0; role < kContractRoles.size(); ++role) out.push_back(partySection(context, role));
  out.push_back(heading("services"));
  for (std::size_t i = 0; i < services_.size(); ++i) {
    // The key uses the row's serial number and not i, so a row keeps its field state when one
    // above it is removed.
    const std::string row = std::to_string(serviceKeys_[i]);
    WidgetList card{field("service:" + row, "service", 2, true, services_[i][0]),
                    field("deliverable:" + row, "deliverable", 2, true, services_[i][1])};
    if (services_.size() > 1) {
      material::ButtonOptions remove{.semanticsIdentifier = "contract-service-remove:" + row};
      // Captures the position, which is correct only until the list changes; removeService goes
      // through setState, so the remaining rows are rebuilt with new positions.
      if (on) remove.onPressed = [this, i] { removeService(i); };
      card.push_back(contractLeft(kit::ui::make<material::TextButton>(t("remove"), std::move(remove))));
    }
    out.push_back(keyed<material::Card>(
        Key("contract-service:" + row),
        kit::ui::make<kit::ui::Padding>(kit::ui::EdgeInsets::all(8), contractColumn(std::move(card)))));
  }
  if (services_.size() < kContractServiceLimit) {
    material::ButtonOptions add{.icon = kit::ui::make<kit::ui::Icon>("add", kit::ui::IconOptions{.size = 18}),
                                .semanticsIdentifier = "contract-add-service"};
    if (on) add.onPressed = [this] { addService(); };
    out.push_back(contractLeft(kit::ui::make<material::TextButton>(t("addService"), std::move(add))));
  }
  out.push_back(heading("term"));
  out.push_back(field("startDate", "start"));
  material::SwitchOptions indefinite{.value = indefinite_, .semanticsIdentifier = "contract-indefinite"};
  if (on) {
    indefinite.onChanged = [this](bool value) {
      setState([&] { indefinite_ = value; });
      changed();
    };
  }
  out.push_back(kit::ui::make<material::SwitchListTile>(t("indefinite"), std::move(indefinite)));
  // An indefinite term locks the end date but does not clear it. Turning the switch off brings the
  // old date back, and values() passes on both the text and the flag.
  out.push_back(field("endDate", "end", 1, !indefinite_));
  out.push_back(heading("money"));
  out.push_back(field("amountDecimal", "amount"));
  out.push_back(field("currency", "currency"));
  out.push_back(field("taxFacts", "taxFacts", 3));
  out.push_back(field("paymentDays", "paymentDays"));
  out.push_back(field("paymentMethod", "paymentMethod"));
  out.push_back(heading("acceptance"));
  out.push_back(field("criterion", "acceptanceCriterion", 3));
  out.push_back(field("acceptanceDays", "acceptanceDays"));
  // Takes the member by reference, because the callback writes to it long after build() has
  // returned. Passing a local variable here would leave the callback with a dangling reference.
  const auto box = [&](const char* name, bool& value) {
    material::CheckboxOptions options{.value = value, .semanticsIdentifier = std::string("contract-") + name};
    if (on) {
      options.onChanged = [this, &value](std::optional<bool> ticked) {
        // An empty optional counts as not ticked, the same as false.
        setState([&] { value = ticked == true; });
        changed();
      };
    }
    return kit::ui::make<material::CheckboxListTile>(t(name), std::move(options));
  };
  out.push_back(box("confidentiality", confidentiality_));
  out.push_back(box("termination", termination_));
  out.push_back(field("notes", "notes", 3));
  if (error_) {
    kit::ui::TextStyle style = theme.textTheme.bodyMedium;
    style.color = theme.colorScheme.error;
    out.push_back(
        keyed<kit::ui::Text>(Key("contract-form-error"), *error_, kit::ui::TextOptions{.style = style}));
  }
  material::ButtonOptions save{.semanticsIdentifier = "contract-save"};
  // The local options variable hides the method of the same name, so this-> is needed to reach
  // save().
  if (on) save.onPressed = [this] { this->save(); };
  // The label depends on whether the host passed a draft: save for an existing one, create for a
  // new contract.
  out.push_back(kit::ui::make<kit::ui::Padding>(
      kit::ui::EdgeInsets::only(0, 12, 0, 0),
      contractLeft(keyed<material::FilledButton>(Key("contract-save"),
                                                 options.draft ? t("save") : t("create"), std::move(save)))));
  return contractColumn(std::move(out));
}

}  // namespace talvaris::contracts_b2b
