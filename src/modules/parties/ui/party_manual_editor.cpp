// The manual editor: its start values, its form and the draft it gives.
#include "src/modules/parties/ui/party_manual_editor.h"

#include <algorithm>

#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/key.h"
#include "kit/ui/material/form.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"
#include "src/shared/controls/app_fields.h"
#include "src/shared/values/postal_address.h"

namespace talvaris::parties {

namespace {

namespace ui = kit::ui;
namespace material = kit::ui::material;

// One address input: `key` is the name in the stored address and part of the element key, `label`
// is a text key and not the text itself, and `maxLength` is passed on to the text field.
struct ManualAddressField {
  const char* key;
  const char* label;
  int maxLength;
};

// The eight fields always shown, in order (line1 only for a legacy address).
constexpr ManualAddressField kManualAddressFields[] = {
    {"street", "postalStreet", 140},        {"buildingNumber", "postalBuildingNumber", 40},
    {"unitNumber", "postalUnitNumber", 30}, {"line2", "partyAddressLine2", 500},
    {"postalCode", "partyPostalCode", 50},  {"city", "partyCity", 240},
    {"region", "partyRegion", 240},         {"country", "partyAddressCountry", 2}};

std::string manualTrim(const std::string& text) {
  return std::string(kit::text::trim(text));
}

// An absent text is written as JSON null and not as an empty string, so the key stays present in
// the object.
kit::Json manualNullable(const std::optional<std::string>& text) {
  return text ? kit::Json(*text) : kit::Json();
}

// A linear search in which the first match wins. An absent key gives nothing, which the draft
// builder treats like an empty text.
std::optional<std::string> textOf(const std::vector<std::pair<std::string, std::string>>& texts,
                                  std::string_view key) {
  for (const auto& [k, v] : texts) {
    if (k == key) return v;
  }
  return std::nullopt;
}

ui::WidgetPtr manualColumn(ui::WidgetList children, double gap) {
  ui::WidgetList spaced = ui::withVerticalGaps(std::move(children), gap);
  return ui::make<ui::Column>(std::move(spaced),
                              ui::FlexOptions{.crossAxisAlignment = ui::CrossAxisAlignment::stretch,
                                              .mainAxisSize = ui::MainAxisSize::min});
}

// The notice above the form: a tinted band with an information icon.
ui::WidgetPtr manualWarningBand(ui::BuildContext& context, std::string message) {
  const material::ThemeData& theme = material::Theme::of(context);
  ui::TextStyle style = theme.textTheme.bodyMedium;
  style.color = theme.colorScheme.onSecondaryContainer;
  return ui::keyed<ui::DecoratedBox>(
      ui::Key("party-manual-warning"), ui::BoxDecoration{.color = theme.colorScheme.secondaryContainer},
      ui::make<ui::Padding>(
          ui::EdgeInsets::all(12),
          ui::make<ui::Row>(ui::WidgetList{ui::make<ui::Icon>("info", ui::IconOptions{.color = style.color}),
                                           ui::SizedBox::ofWidth(12),
                                           ui::make<ui::Expanded>(ui::make<ui::Text>(
                                               std::move(message), ui::TextOptions{.style = style}))})));
}

// Owns the text controllers, the chosen kind and the form. The owner of the editor reaches it
// through the link in the options, by which it calls validateAndRead when it wants a draft.
class ManualEditorState final : public PartyManualEditorState {
 public:
  // The controllers and the tax index are filled from the party once, here. A later widget with
  // another party does not refill them, while validateAndRead and build read the party of the
  // current widget. Showing another party therefore needs a new state, for instance through
  // another element key; otherwise the old texts and index would be combined with the new party.
  void initState() override {
    const PartyManualEditorOptions& options = widget().options;
    // The party's own kind wins over the initial one. Both may be absent; the dropdown then starts
    // empty and no draft is given until a kind is chosen.
    kind_ = options.party && options.party->kind ? options.party->kind : options.initialKind;
    PartyManualStart start = partyManualStart(options.party);
    taxIndex_ = start.taxIndex;
    name_ = std::make_shared<ui::TextEditingController>(start.texts.name);
    country_ = std::make_shared<ui::TextEditingController>(start.texts.country);
    tax_ = std::make_shared<ui::TextEditingController>(start.texts.tax);
    // Makes a controller for each address key, also for "line1" when its field is not shown, so
    // its text is read back with the others.
    for (const auto& [key, text] : start.texts.address) {
      address_.emplace_back(key, std::make_shared<ui::TextEditingController>(text));
    }
    if (options.link) options.link->state = this;
  }

  void didUpdateWidget(const PartyManualEditor& old) override {
    // The old link is cleared only while it still points here. Another editor may have registered
    // in it meanwhile, and clearing it then would cut that one off.
    if (old.options.link && old.options.link != widget().options.link && old.options.link->state == this) {
      old.options.link->state = nullptr;
    }
    if (widget().options.link) widget().options.link->state = this;
  }

  void dispose() override {
    // The same ownership check as on an update. Without the reset the link would keep a pointer to
    // a destroyed state.
    if (widget().options.link && widget().options.link->state == this) widget().options.link->state = nullptr;
    name_.reset();
    country_.reset();
    tax_.reset();
    address_.clear();
  }

  std::optional<PartyManualDraft> validateAndRead() override {
    // The form is validated before the kind is looked at, so the fields can show their errors in
    // any case. The kind test then also guards the dereference below.
    const bool valid = form_->validate();
    if (!valid || !kind_) return std::nullopt;
    PartyManualTexts texts{name_->text(), country_->text(), tax_->text(), {}};
    for (const auto& [key, controller] : address_) texts.address.emplace_back(key, controller->text());
    return buildPartyManualDraft(widget().options.party, *kind_, texts, taxIndex_);
  }

  ui::WidgetPtr build(ui::BuildContext& context) override {
    const PartiesTexts strings = PartiesTexts::of(context);
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    // Takes `strings` by copy, because the validators keep this function and run long after build
    // has returned. `text` above may hold a reference, as it is called only during build.
    auto messageOf = [strings](const std::optional<std::string>& key) -> std::optional<std::string> {
      if (!key) return std::nullopt;
      return std::string(strings.text(*key));
    };
    // Copied for the same reason: the field callbacks outlive this call. It may be empty and is
    // tested before each use.
    const std::function<void()> changed = widget().options.onChanged;
    auto field = [&](const std::string& key, const std::shared_ptr<ui::TextEditingController>& controller,
                     const std::string& label, int maxLength, material::Validator validator) {
      return ui::keyed<material::TextFormField>(
          ui::Key("party-manual-" + key),
          material::TextFormFieldOptions{.field = {.controller = controller,
                                                   .decoration = {.labelText = label},
                                                   .textInputAction = material::TextInputAction::next,
                                                   .maxLength = maxLength,
                                                   .onChanged =
                                                       [changed](const std::string&) {
                                                         if (changed) changed();
                                                       }},
                                         .validator = std::move(validator)});
    };
    // One rule for both country inputs, the party's own and the one in the address.
    auto countryRule = [messageOf](const std::string& v) { return messageOf(partyManualCountryError(v)); };

    ui::WidgetList children{
        manualWarningBand(context, text("partyManualWarning")),
        ui::keyed<shared::controls::AppDropdown<PartyKind>>(
            ui::Key("party-manual-kind"),
            shared::controls::AppDropdownOptions<PartyKind>{
                .label = text("partyKind"),
                .items = {{PartyKind::person, text("partyPerson")},
                          {PartyKind::organization, text("partyOrganization")}},
                .initialValue = kind_,
                .onChanged =
                    [this](const PartyKind& kind) {
                      // The kind is stored before the owner is told, so an owner that reads the
                      // editor from its callback sees the new choice.
                      setState([this, kind] { kind_ = kind; });
                      if (widget().options.onChanged) widget().options.onChanged();
                    },
                .validator = [this, strings](const std::optional<PartyKind>&) -> std::optional<std::string> {
                  // Ignores the value it is given and checks `kind_`, the same field
                  // validateAndRead uses, so the message and the draft cannot disagree.
                  if (kind_) return std::nullopt;
                  return std::string(strings.text("partyChooseKind"));
                }}),
        field("name", name_, text("partyLegalOrPersonalName"), 300,
              [messageOf](const std::string& v) { return messageOf(partyManualNameError(v)); }),
        field("country", country_, text("partyCountryOptional"), 2, countryRule),
        field("tax", tax_, text("partyTaxOptional"), 128, {}),
        ui::make<ui::Text>(text("partyRegisteredAddressOptional"),
                           ui::TextOptions{.style = material::Theme::of(context).textTheme.titleSmall})};
    const std::optional<PartyProjection>& party = widget().options.party;
    // The single-line field is offered only for an address that has a "line1" but no street line
    // of its own from the structured parts. Otherwise "line1" is composed from street and numbers,
    // and a second input for it would compete with them.
    if (party && partyAddressValue(party->registeredAddress, "line1") && !partyAddressHasStreetLine(*party)) {
      children.push_back(field("address-line1", controller("line1"), text("partyAddressLine1"), 500, {}));
    }
    for (const ManualAddressField& f : kManualAddressFields) {
      children.push_back(field(
          std::string("address-") + f.key, controller(f.key), text(f.label), f.maxLength,
          std::string_view(f.key) == "country" ? material::Validator(countryRule) : material::Validator()));
    }
    // The form controller belongs to the state and not to this build, so validateAndRead reaches
    // the form that is shown now.
    return ui::make<material::Form>(manualColumn(std::move(children), 12),
                                    material::FormOptions{.controller = form_});
  }

 private:
  // The keys asked for in build all come from the nine address keys, so the search finds them. The
  // fallback to the first controller needs a non-empty list, which initState provides; a new field
  // whose key is missing there would silently edit the street.
  const std::shared_ptr<ui::TextEditingController>& controller(std::string_view key) const {
    for (const auto& [k, c] : address_) {
      if (k == key) return c;
    }
    return address_.front().second;
  }

  std::shared_ptr<material::FormController> form_ = std::make_shared<material::FormController>();
  std::optional<PartyKind> kind_;
  // The position of the tax identifier in the party's list, which the draft replaces. Empty when
  // the party had none.
  std::optional<std::size_t> taxIndex_;
  std::shared_ptr<ui::TextEditingController> name_, country_, tax_;
  std::vector<std::pair<std::string, std::shared_ptr<ui::TextEditingController>>> address_;
};

}  // namespace

// The one list of address keys: it sets which texts the editor starts with and which keys the
// draft writes. An input added to the form must have its key here too, or its text is lost.
const std::vector<std::string>& partyManualAddressKeys() {
  static const std::vector<std::string> keys{"street",     "buildingNumber", "unitNumber", "line1",  "line2",
                                             "postalCode", "city",           "region",     "country"};
  return keys;
}

// Rebuilds the stored address as JSON and lets PostalAddress decide whether it yields a street
// line. False also when the address cannot be read at all.
bool partyAddressHasStreetLine(const PartyProjection& party) {
  kit::JsonObjectBuilder stored;
  for (const auto& [key, value] : party.registeredAddress) stored.set(key, manualNullable(value));
  std::optional<PostalAddress> address = PostalAddress::fromJson(stored.build());
  return address && address->streetLine();
}

// Without a party each text is empty and there is no tax index, but the address still lists all
// its keys.
PartyManualStart partyManualStart(const std::optional<PartyProjection>& party) {
  PartyManualStart start;
  if (party) {
    start.texts.name = party->displayName;
    start.texts.country = party->countryCode.value_or("");
    for (std::size_t i = 0; i < party->identifiers.size(); ++i) {
      const PartyIdentifier& id = party->identifiers[i];
      // The first match is taken and the search ends. With identifiers in the namespaces "other",
      // "PL:NIP" and "tax" the index is 1; the third is not shown in the form and passes into the
      // draft as a kept identifier.
      if (id.namespace_ == "tax" || id.namespace_ == "PL:NIP") {
        start.texts.tax = id.value;
        start.taxIndex = i;
        break;
      }
    }
  }
  const bool structured = party && partyAddressHasStreetLine(*party);
  for (const std::string& key : partyManualAddressKeys()) {
    std::string value;
    // "line1" starts empty for a structured address, because the draft composes it again from the
    // parts. Showing the stored line would let an outdated copy return after the street was
    // edited.
    if (party && !(key == "line1" && structured)) {
      value = partyAddressValue(party->registeredAddress, key).value_or("");
    }
    start.texts.address.emplace_back(key, std::move(value));
  }
  return start;
}

std::optional<std::string> partyManualNameError(const std::string& text) {
  if (kit::text::isBlank(text)) return std::string("partyNameRequired");
  return std::nullopt;
}

// Empty is allowed, since the country is optional. Surrounding blanks are ignored: " PL " passes,
// "pl" and "POL" do not.
std::optional<std::string> partyManualCountryError(const std::string& text) {
  const std::string_view trimmed = kit::text::trim(text);
  if (trimmed.empty()) return std::nullopt;
  const bool valid = trimmed.size() == 2 &&
                     std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  if (valid) return std::nullopt;
  return std::string("partyCountryInvalid");
}

// Builds the complete set of fields and not only the changes, and checks nothing itself: the name
// and country rules are applied by the form before. `taxIndex` must come from the same party,
// because it is compared with positions in that party's list.
PartyManualDraft buildPartyManualDraft(const std::optional<PartyProjection>& party, PartyKind kind,
                                       const PartyManualTexts& texts, std::optional<std::size_t> taxIndex) {
  std::string country = manualTrim(texts.country);
  // Shifts only a to z, by 32, so "pl" becomes "PL" whatever the locale; other characters stay as
  // they are.
  std::transform(country.begin(), country.end(), country.begin(),
                 [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; });
  const kit::Json countryCode = country.empty() ? kit::Json() : kit::Json(country);

  kit::JsonArrayBuilder identifiers;
  if (party) {
    for (std::size_t i = 0; i < party->identifiers.size(); ++i) {
      // Leaves out the identifier whose text was in the tax field. With index 1 of three, entries
      // 0 and 2 are kept and the new one is added last; if the field was cleared, the old one is
      // simply gone.
      if (taxIndex && *taxIndex == i) continue;
      const PartyIdentifier& id = party->identifiers[i];
      kit::JsonObjectBuilder kept;
      // Kept identifiers go out with `verified` false whatever the party held, as this draft is a
      // manual declaration.
      kept.set("country", manualNullable(id.country))
          .set("namespace", id.namespace_)
          .set("role", id.role)
          .set("value", id.value)
          .set("verified", false);
      // Set only when present, unlike the country above, which is written as null when absent.
      if (id.recordKind) kept.set("recordKind", *id.recordKind);
      identifiers.push(kept.build());
    }
  }
  const std::string tax = manualTrim(texts.tax);
  // The new entry takes the party's country from this form and always the namespace "tax", also
  // when the text was read from a "PL:NIP" entry.
  if (!tax.empty()) {
    identifiers.push(kit::JsonObjectBuilder()
                         .set("country", countryCode)
                         .set("namespace", "tax")
                         .set("role", "declared_tax_identifier")
                         .set("value", tax)
                         .set("verified", false)
                         .build());
  }

  std::vector<std::pair<std::string, std::string>> structured;
  kit::JsonObjectBuilder address;
  bool anyValue = false;
  for (const std::string& key : partyManualAddressKeys()) {
    // A key missing from the texts counts as empty, so each address key is written, as a text or
    // as null.
    const std::string value = manualTrim(textOf(texts.address, key).value_or(""));
    address.set(key, value.empty() ? kit::Json() : kit::Json(value));
    anyValue = anyValue || !value.empty();
    // Only these three parts go into the composed street line; the remaining parts keep their own
    // keys.
    if (key == "street" || key == "buildingNumber" || key == "unitNumber")
      structured.emplace_back(key, value);
  }
  std::optional<PostalAddress> postal = PostalAddress::fromComponents(structured);
  // Has to come after the loop: the composed line takes the place of the "line1" text written
  // there. "line1" keeps its typed text only when the parts give no street line, as with a legacy
  // address.
  if (std::optional<std::string> streetLine = postal ? postal->streetLine() : std::nullopt) {
    address.set("line1", *streetLine);
  }
  kit::Json registeredAddress = address.build();
  // With nothing entered the address becomes null, except when the party had a street line. Then
  // the object with its empty keys is sent, so clearing a structured address differs from never
  // having had one.
  if (!anyValue && !(party && partyAddressHasStreetLine(*party))) registeredAddress = kit::Json();

  kit::JsonObjectBuilder fields;
  fields.set("displayName", manualTrim(texts.name))
      .set("countryCode", countryCode)
      .set("registeredAddress", registeredAddress)
      .set("identifiers", std::move(identifiers).build());
  // The registry status has no input in the form, so it is carried over from the party, and left
  // out when there is none.
  if (party && party->registryStatus) fields.set("registryStatus", *party->registryStatus);
  return PartyManualDraft{kind, immutablePartyObject(fields.build())};
}

std::unique_ptr<ui::StateBase> PartyManualEditor::createState() const {
  return std::make_unique<ManualEditorState>();
}

}  // namespace talvaris::parties
