// The party card and the candidate preview.
#include "src/modules/parties/ui/party_card.h"

#include "kit/async/helpers.h"
#include "kit/core/weak_ref.h"
#include "kit/os/clipboard.h"
#include "kit/text/trim.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/snack_bar.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/core/platform_port_providers.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"
#include "src/modules/parties/ui/party_registry_lookup_panel.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_surfaces.h"
#include "src/shared/controls/section_parts.h"

namespace talvaris::parties {

namespace {

namespace ui = kit::ui;
namespace material = kit::ui::material;
using namespace shared::controls::button_names;

// Draws one party as a card and turns identifiers and addresses into lines of text. build collects
// chips, lines and buttons in lists and moves each list into its layout widget once it is
// complete, with small functions choosing the text key for a value. The two line helpers at the
// end sit outside the anonymous namespace and need no card. Copying the id is the asynchronous
// path: it runs from the button through copyId to copy and ends in a snack bar if the card is
// still there.
std::string_view kindKey(const std::optional<PartyKind>& kind) {
  if (!kind) return "partyUnresolvedKind";
  return *kind == PartyKind::person ? "partyPerson" : "partyOrganization";
}

// A source not listed, an empty one included, reads as legacy, so a new source shows the legacy
// text until it gets a line here.
std::string_view sourceKey(std::string_view source) {
  if (source == "profile") return "partySourceProfile";
  if (source == "billing_profile") return "partySourceBilling";
  if (source == "registry") return "partySourceRegistry";
  if (source == "manual") return "partySourceManual";
  return "partySourceLegacy";
}

class PartyCardState final : public ui::ConsumerState<PartyCard> {
 public:
  ui::WidgetPtr build(ui::BuildContext& context) override {
    const PartiesTexts strings = PartiesTexts::of(context);
    // Captures strings by reference, so it may be used only while build runs; a button callback
    // that needs a text has to look it up again, as copyId does.
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    const PartyProjection& party = widget().party;

    // The second chip's key is partyState followed by the state's name; a state without a text of
    // its own falls back to the provisional one.
    ui::WidgetList chips{ui::make<material::Chip>(text(kindKey(party.kind))),
                         ui::make<material::Chip>(std::string(strings.composedText(
                             "partyState", partySourceStateName(party.state), "partyStateprovisional")))};
    if (party.accountLinked) chips.push_back(ui::make<material::Chip>(text("partyAccountLinked")));

    ui::WidgetList lines{
        ui::keyed<material::SelectableText>(ui::Key("party-card-name"), party.displayName, 0,
                                            theme.textTheme.titleLarge),
        ui::make<ui::Wrap>(std::move(chips), ui::WrapOptions{.spacing = 8, .runSpacing = 8}),
        ui::make<ui::Text>(text(sourceKey(party.source))),
        ui::make<ui::Text>(text("partyRevision") + ": " + std::to_string(party.ref.revision())),
        ui::make<ui::Text>(text("partyObservedAt") + ": " +
                           registryDate(strings.languageCode(), party.observedAt))};
    // Shown as the stored code, not as a country name.
    if (party.countryCode)
      lines.push_back(ui::make<ui::Text>(text("partyCountry") + ": " + *party.countryCode));
    for (const PartyIdentifier& identifier : party.identifiers) {
      lines.push_back(
          ui::make<material::SelectableText>(partyIdentifierLine(identifier, strings.languageCode())));
    }
    const std::string address = partyRegisteredAddressLine(party.registeredAddress);
    // The heading depends on the joined line, so an address whose parts are all missing or blank
    // adds neither of them.
    if (!address.empty()) {
      lines.push_back(ui::make<ui::Text>(text("partyRegisteredAddress"),
                                         ui::TextOptions{.style = theme.textTheme.titleSmall}));
      lines.push_back(ui::keyed<material::SelectableText>(ui::Key("party-card-address"), address));
    }
    lines.push_back(ui::keyed<material::SelectableText>(
        ui::Key("party-card-id"), text("partyTalvarisId") + ": " + party.ref.id().value(), 0,
        theme.textTheme.bodySmall));
    ui::WidgetList actions{ui::keyed<AppButton>(ui::Key("party-card-copy-id"), text("partyCopyId"),
                                                AppButtonOptions{.onPressed = [this] { copyId(); },
                                                                 .icon = "content_copy",
                                                                 .variant = AppButtonVariant::secondary,
                                                                 .size = AppButtonSize::small})};
    // Without a callback the button is left out rather than shown disabled.
    if (widget().onEditManual) {
      actions.push_back(ui::keyed<AppButton>(ui::Key("party-card-edit-manual"), text("partyEditManual"),
                                             AppButtonOptions{.onPressed = widget().onEditManual,
                                                              .icon = "edit",
                                                              .variant = AppButtonVariant::ghost,
                                                              .size = AppButtonSize::small}));
    }
    lines.push_back(ui::make<ui::Wrap>(std::move(actions), ui::WrapOptions{.spacing = 8, .runSpacing = 8}));
    return ui::keyed<shared::controls::AppCard>(
        ui::Key("party-identity-card"),
        shared::controls::spacedColumn(std::move(lines), 8, ui::CrossAxisAlignment::start));
  }

 private:
  // Reads all that the copy needs at the moment of the press: the clipboard, the id and the
  // message in the current language. A rebuild with another party during the write therefore
  // changes neither the copied id nor the message.
  void copyId() {
    std::shared_ptr<kit::Clipboard> clipboard = ref().read(appClipboardProvider);
    const std::string message(PartiesTexts::of(context()).text("partyIdCopied"));
    kit::spawn(copy(std::move(clipboard), widget().party.ref.id().value(), message));
  }

  // The parameters are taken by value so that they live in the coroutine's frame across the await;
  // references to copyId's locals would dangle once it returned.
  kit::Future<void> copy(std::shared_ptr<kit::Clipboard> clipboard, std::string id, std::string message) {
    // Taken before the await, while the state still exists; afterwards the state may have been
    // destroyed.
    kit::WeakRef<PartyCardState> self = weak_.get();
    co_await clipboard->setText(id);
    // The order matters: mounted() is a call on this state, so it may run only once the weak
    // reference has shown that the state is alive. A card removed during the write ends here, with
    // the id copied but no snack bar.
    if (self.get() == nullptr || !mounted()) co_return;
    material::ScaffoldMessenger::of(context()).showSnackBar({.content = std::move(message)});
  }

  // Source of the weak reference that copy holds. Members are destroyed in reverse order, so a new
  // member belongs above this one if the references are to expire before it goes.
  kit::WeakFactory<PartyCardState> weak_{this};
};

}  // namespace

std::unique_ptr<ui::StateBase> PartyCard::createState() const {
  return std::make_unique<PartyCardState>();
}

// Only the tax namespace has a translated label; any other is shown as it is stored. An unverified
// identifier with namespace "abc" and value "42" gives "abc: 42 · " followed by the text for a
// declared identifier.
std::string partyIdentifierLine(const PartyIdentifier& identifier, std::string_view languageCode) {
  const PartiesTexts strings{std::string(languageCode)};
  const std::string label = identifier.namespace_ == "tax" ? std::string(strings.text("partyTaxIdentifier"))
                                                           : identifier.namespace_;
  return label + ": " + identifier.value + " · " +
         std::string(
             strings.text(identifier.verified ? "partyVerifiedIdentifier" : "partyDeclaredIdentifier"));
}

// Joins the parts in the fixed order of the list, whatever order the address holds them in. The
// separator is added only when something precedes it, so a line1 of "Main 1", a blank line2 and
// the city "Berlin" give "Main 1, Berlin". Parts are tested for blankness but not trimmed, and an
// address with nothing to show gives an empty string.
std::string partyRegisteredAddressLine(const PartyAddress& address) {
  std::string line;
  for (const char* key : {"line1", "line2", "postalCode", "city", "region", "country"}) {
    std::optional<std::string> value = partyAddressValue(address, key);
    if (!value || kit::text::isBlank(*value)) continue;
    if (!line.empty()) line += ", ";
    line += *value;
  }
  return line;
}

}  // namespace talvaris::parties
