// The locked registry lookup panel and the registry screens' shared helpers.
#include "src/modules/parties/ui/party_registry_lookup_panel.h"

#include "kit/intl/date_format.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "kit/ui/text_editing.h"
#include "src/core/request_ids.h"
#include "src/identity/session_providers.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/shared/controls/app_button.h"
#include "src/shared/controls/app_surfaces.h"

namespace talvaris::parties {

namespace {

namespace ui = kit::ui;
namespace material = kit::ui::material;

// Stacks the children with the same gap between them. They stretch to the full width, while the
// column takes only the height it needs.
ui::WidgetPtr lookupColumn(ui::WidgetList children, double gap) {
  ui::WidgetList spaced = ui::withVerticalGaps(std::move(children), gap);
  return ui::make<ui::Column>(std::move(spaced),
                              ui::FlexOptions{.crossAxisAlignment = ui::CrossAxisAlignment::stretch,
                                              .mainAxisSize = ui::MainAxisSize::min});
}

// Builds the identity of the form from everything it was opened for. When any part changes the key
// changes too, so the framework drops the old form state and creates a new one, which runs the
// prefill again.
std::string lookupContextKey(const PartyRegistryLookupPanelOptions& options, const std::string& userId,
                             const ActiveOrganizationContextSnapshot& snapshot, int epoch) {
  // User p1 with snapshot epoch 4, sign-in epoch 2 and organization o1 gives
  // "registry-lookup-form|p1|4|2|o1". A dash stands in when no organization was asked for.
  std::string key = "registry-lookup-form|" + userId + "|" + std::to_string(snapshot.epoch) + "|" +
                    std::to_string(epoch) + "|" +
                    (options.organizationId ? options.organizationId->value() : "-");
  // The role is part of the key as well, so a changed membership in the same organization also
  // starts a new form.
  if (snapshot.fingerprint) {
    key += "|" + snapshot.fingerprint->identityId.value() + "|" +
           snapshot.fingerprint->organizationId.value() + "|" +
           std::string(membershipRoleWire(snapshot.fingerprint->membershipRole));
  }
  // Adds the party with its revision, for example "#3" at the end. A newer revision of the same
  // party therefore gets a fresh form.
  if (options.existingRef) {
    key += "|" + options.existingRef->id().value() + "#" + std::to_string(options.existingRef->revision());
  }
  return key;
}

// Holds the values the locked form displays. None of the controls gets a change handler, so the
// values stay as initState left them.
class RegistryLookupFormState final : public ui::State<RegistryLookupForm> {
 public:
  // Prefills once, when the state object is created; a rebuild under the same key does not run it
  // again. Without an existing state the member defaults remain.
  void initState() override {
    if (const std::optional<PartyRegistryState>& state = widget().existingState) {
      provider_ = state->provider;
      // The anchor of an existing state is shown as a REGON whichever provider it came from, so a
      // CEIDG state also gets this type.
      identifierType_ = "regon";
      identifier_->setText(state->anchor.value);
    }
  }

  ui::WidgetPtr build(ui::BuildContext& context) override {
    const PartiesTexts strings = PartiesTexts::of(context);
    // Captures strings by reference and is used only during this build. It returns an owned
    // string, as the widgets keep their text longer than the call.
    auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
    const material::ThemeData& theme = material::Theme::of(context);
    return ui::keyed<shared::controls::AppCard>(
        ui::Key("registry-lookup-form"),
        lookupColumn(
            {ui::make<ui::Text>(
                 text(widget().existingRef ? "partyRefreshRegistry" : "partyRegistryOptionalTitle"),
                 ui::TextOptions{.style = theme.textTheme.titleMedium}),
             ui::make<ui::Text>(text("partyRegistryDeferred")),
             ui::make<ui::Text>(text("partyRegistryExistingCardNotice")),
             ui::keyed<material::DropdownButton<PartyRegistryProvider>>(
                 ui::Key("registry-lookup-provider"),
                 material::DropdownOptions<PartyRegistryProvider>{
                     .items = {{PartyRegistryProvider::gus, text("partyRegistryGus")},
                               {PartyRegistryProvider::ceidg, text("partyRegistryCeidg")}},
                     .value = provider_,
                     .decoration = material::InputDecoration{.labelText = text("partyRegistryProvider")}}),
             ui::keyed<material::TextField>(
                 ui::Key("registry-lookup-country"),
                 material::TextFieldOptions{.controller = country_,
                                            .decoration = {.labelText = text("partyCountry")},
                                            .readOnly = true,
                                            .maxLength = 2}),
             ui::keyed<material::DropdownButton<std::string>>(
                 ui::Key("registry-lookup-type"),
                 material::DropdownOptions<std::string>{
                     .items = {{"nip", text("partyRegistryNip")}, {"regon", text("partyRegistryRegon")}},
                     .value = identifierType_,
                     .decoration =
                         material::InputDecoration{.labelText = text("partyRegistryIdentifierType")}}),
             ui::keyed<material::TextField>(
                 ui::Key("registry-lookup-identifier"),
                 material::TextFieldOptions{.controller = identifier_,
                                            .decoration = {.labelText = text("partyRegistryIdentifier")},
                                            .readOnly = true,
                                            .maxLength = 64}),
             ui::make<ui::Align>(ui::keyed<shared::controls::AppButton>(
                                     ui::Key("registry-lookup-fetch"), text("partyRegistryLookup"),
                                     shared::controls::AppButtonOptions{.icon = "search"}),
                                 ui::Alignment::centerLeft())},
            12));
  }

 private:
  // The controllers belong to the state, not to a build, so the text fields keep the same ones
  // across rebuilds.
  std::shared_ptr<ui::TextEditingController> country_ = std::make_shared<ui::TextEditingController>("PL");
  std::shared_ptr<ui::TextEditingController> identifier_ = std::make_shared<ui::TextEditingController>();
  PartyRegistryProvider provider_ = PartyRegistryProvider::gus;
  std::string identifierType_ = "nip";
};

}  // namespace

// Formats the date and the time separately and joins them with a space: in Polish "31 gru 2025"
// and "13:00" become "31 gru 2025 13:00".
std::string registryDate(std::string_view languageCode, const kit::DateTime& time) {
  return kit::intl::formatDateTime(time, "yMMMd", languageCode) + " " +
         kit::intl::formatDateTime(time, "Hm", languageCode);
}

// Rethrows the stored error to find out its type, as an exception_ptr cannot be inspected
// directly. No exception from the rethrow leaves this function.
std::string registryFailureKey(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const PartyRegistryFailure& failure) {
    // The code is appended unchanged, capitals and underscores included: REGISTRY_RATE_LIMITED
    // gives partyRegistryREGISTRY_RATE_LIMITED. A new code needs a text under the key built this
    // way.
    return "partyRegistry" + failure.code();
  } catch (...) {
  }
  return "partyRegistryUnconfirmed";
}

// The default implementation refuses at once without asking the user. A caller that goes on only
// after true is therefore stopped until another step-up is supplied.
const kit::Provider<PartyRegistryStepUp> partyRegistryVerificationProvider =
    kit::Provider<PartyRegistryStepUp>([](kit::Ref&) -> PartyRegistryStepUp {
      return [](ui::BuildContext&) { return kit::Future<bool>::ready(false); };
    }).named("partyRegistryVerificationProvider");

// Watches the organization snapshot, the sign-in epoch and the user, so a change in one of them
// rebuilds the panel. It then shows either the access text or a form keyed to the current context.
ui::WidgetPtr PartyRegistryLookupPanel::build(ui::BuildContext& context, ui::WidgetRef& ref) const {
  const ActiveOrganizationContextSnapshot& snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const int epoch = ref.watch(sessionAuthEpochProvider);
  const std::optional<AppUser>& user = ref.watch(currentUserProvider);
  const PartiesTexts strings = PartiesTexts::of(context);
  // Stays empty when the snapshot has no fingerprint, that is, when no organization is active.
  const std::optional<OrganizationId> active =
      snapshot.fingerprint ? std::optional<OrganizationId>(snapshot.fingerprint->organizationId)
                           : std::nullopt;
  // A requested organization must equal the active one, and no active organization counts as
  // different. For example, o2 requested while o1 is active shows the access text.
  if (!user || (options.organizationId && options.organizationId != active)) {
    return ui::keyed<ui::Text>(ui::Key("registry-lookup-access-required"),
                               std::string(strings.text("partyRegistryAccessRequired")));
  }
  return ui::keyed<RegistryLookupForm>(ui::Key(lookupContextKey(options, user->id.value(), snapshot, epoch)),
                                       options.existingRef, options.existingState);
}

std::unique_ptr<ui::StateBase> RegistryLookupForm::createState() const {
  return std::make_unique<RegistryLookupFormState>();
}

}  // namespace talvaris::parties
