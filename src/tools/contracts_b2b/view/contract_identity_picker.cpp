// The party card search of the contract form.
#include "src/tools/contracts_b2b/view/contract_identity_picker.h"

#include "kit/async/helpers.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/tools/contracts_b2b/texts/contract_texts.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::contracts_b2b {

namespace {

using namespace screen_names;

}  // namespace

// Draws the party card search and turns its events into calls on one ContractIdentitySearch, which
// holds the query, results, selection, consent and error. A control's handler calls the flow, the
// flow reports a change through the first callback given in initState, and setState makes build
// read the flow afresh. An imported card comes back through the second callback and goes on to the
// widget's onImported. initState has to run before the other methods, since they use flow_ without
// a null check.
std::unique_ptr<kit::ui::StateBase> ContractIdentityPicker::createState() const {
  return std::make_unique<ContractIdentityPickerState>();
}

// Used both at creation and on later updates, so a setting added here reaches the flow in both
// cases. The role, locale and expanded state stay out because only the drawing needs them.
ContractIdentitySearch::Settings ContractIdentityPickerState::settingsOf(
    const ContractIdentityPicker::Options& options) const {
  return {.directory = options.directory,
          .sessionFingerprint = options.sessionFingerprint,
          .formGeneration = options.formGeneration,
          .enabled = options.enabled};
}

void ContractIdentityPickerState::initState() {
  query_ = std::make_shared<kit::ui::TextEditingController>();
  // The callbacks below hold a raw this, while the flow is shared with the controls' handlers and
  // can outlive this state. The weak reference lets a late callback notice that.
  std::weak_ptr<kit::ui::StateBase> self = retain();
  flow_ = std::make_shared<ContractIdentitySearch>(
      settingsOf(widget().options),
      [this, self] {
        // expired() has to be tested first: mounted() is itself a call on this, which is invalid
        // once the state is gone.
        if (self.expired() || !mounted()) return;
        // The flow's query wins, so a change the flow makes itself shows up in the field. When
        // both texts already agree, the field is not written to.
        if (query_->text() != flow_->query()) query_->setText(flow_->query());
        setState();
      },
      [this, self](const ContractIdentityImport& imported) {
        if (self.expired() || !mounted()) return;
        // Read from the current widget at the time of the call, so a callback replaced by a later
        // rebuild is the one that runs.
        if (widget().options.onImported) widget().options.onImported(imported);
      });
}

void ContractIdentityPickerState::didUpdateWidget(const ContractIdentityPicker&) {
  // Passes the settings on whether or not they changed; comparing them is left to the flow. This
  // is how a new formGeneration, raised by edits in the form, reaches a search already under way.
  flow_->reconfigure(settingsOf(widget().options));
}

void ContractIdentityPickerState::dispose() {
  ContractIdentitySearch::Settings settings = flow_->settings();
  // Releasing flow_ alone would not empty the search, because handlers may still share ownership
  // of it.
  flow_->clear();
  (void)settings;
}

kit::ui::WidgetPtr ContractIdentityPickerState::build(kit::ui::BuildContext& context) {
  const material::ThemeData& theme = material::Theme::of(context);
  const ContractIdentityPicker::Options& options = widget().options;
  const std::string& locale = options.locale;
  const std::string suffix = ":" + options.role;
  const auto t = [&](const std::string& key) { return contractText(key, locale); };
  const ContractIdentitySearch& flow = *flow_;
  kit::ui::WidgetList column;
  column.push_back(
      make<kit::ui::Text>(t("identityHint"), kit::ui::TextOptions{.style = theme.textTheme.bodySmall}));
  // Without a directory the method ends here with the hint and the notice, so none of the search
  // controls exist, not even disabled ones.
  if (options.directory == nullptr) {
    column.push_back(kit::ui::SizedBox::ofHeight(4));
    column.push_back(keyed<kit::ui::Text>(Key("identity-unavailable" + suffix), t("identityUnavailable"),
                                          kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}));
    return make<kit::ui::Column>(
        std::move(column), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                                .mainAxisSize = kit::ui::MainAxisSize::min});
  }
  const bool controls = flow.controlsEnabled();
  // The handlers capture this shared pointer instead of this, so one that runs after the state has
  // gone still has a live flow.
  std::shared_ptr<ContractIdentitySearch> shared = flow_;
  kit::ui::WidgetList section;
  material::TextFieldOptions field{.controller = query_,
                                   .decoration = material::InputDecoration{.labelText = t("identityQuery")},
                                   .textInputAction = material::TextInputAction::search,
                                   .enabled = controls,
                                   .maxLength = static_cast<int>(kIdentityQueryLimit),
                                   .semanticsIdentifier = "identity-query" + suffix};
  // Typing only hands the text to the flow; no search starts from here.
  field.onChanged = [shared](const std::string& text) { shared->editQuery(text); };
  field.onSubmitted = [shared](const std::string&) { kit::spawn(shared->search()); };
  section.push_back(keyed<material::TextField>(Key("identity-query" + suffix), std::move(field)));
  material::ButtonOptions searchOptions{
      .icon = make<kit::ui::Icon>("search", kit::ui::IconOptions{.size = 18}),
      .semanticsIdentifier = "identity-search" + suffix};
  // A button without onPressed is disabled. With one character typed canSearch() is false and the
  // button stays off; with two it turns on.
  if (flow.canSearch()) searchOptions.onPressed = [shared] { kit::spawn(shared->search()); };
  section.push_back(kit::ui::SizedBox::ofHeight(8));
  section.push_back(
      make<kit::ui::Align>(keyed<material::OutlinedButton>(Key("identity-search" + suffix),
                                                           t("identitySearch"), std::move(searchOptions)),
                           kit::ui::Alignment::centerLeft()));
  if (flow.busy()) {
    section.push_back(kit::ui::SizedBox::ofHeight(8));
    section.push_back(make<material::LinearProgressIndicator>());
  }
  // searched() separates "nothing found" from "not searched yet"; testing the empty list alone
  // would show the notice before the first search.
  if (flow.searched() && flow.results().empty()) {
    section.push_back(kit::ui::SizedBox::ofHeight(8));
    section.push_back(keyed<kit::ui::Text>(Key("identity-empty" + suffix), t("identityEmpty"),
                                           kit::ui::TextOptions{.style = theme.textTheme.bodyMedium}));
  }
  for (const ContractIdentity& card : flow.results()) {
    const kit::Json& snapshot = card.json();
    // Reads for example "Organization · Draft revision 2 · registry · verified registry source".
    // The source and state are part of the text key, so a new value of either needs its own text.
    const std::string subtitle = t(std::string(snapshot["kind"].asString())) + " · " + t("revision") + " " +
                                 std::to_string(card.revision()) + " · " +
                                 t("identitySource_" + card.source()) + " · " +
                                 t("identityState_" + std::string(snapshot["state"].asString()));
    material::ListTileOptions tile{
        .title = card.name(),
        .subtitle = subtitle,
        .enabled = controls,
        .selected = flow.selected() && flow.selected()->partyId() == card.partyId(),
        .dense = true,
        .semanticsIdentifier = "identity-card:" + card.partyId()};
    // Captures a copy of the card, because the loop's reference points into the result list, which
    // a later search or clear can change before the tap.
    tile.onTap = [shared, card] { shared->select(card); };
    section.push_back(keyed<material::ListTile>(Key("identity-card:" + card.partyId()), std::move(tile)));
  }
  // A value in afterId() means there is a further page to ask for. The button stays visible but
  // disabled while the controls are off.
  if (flow.afterId()) {
    material::ButtonOptions more{.semanticsIdentifier = "identity-more" + suffix};
    if (controls) more.onPressed = [shared] { kit::spawn(shared->search(true)); };
    section.push_back(make<kit::ui::Align>(
        keyed<material::TextButton>(Key("identity-more" + suffix), t("identityMore"), std::move(more)),
        kit::ui::Alignment::centerLeft()));
  }
  // The name, address and identifiers come before the consent box, so the person sees what is
  // about to be imported before confirming it.
  if (flow.selected()) {
    const ContractIdentity& card = *flow.selected();
    section.push_back(kit::ui::SizedBox::ofHeight(12));
    section.push_back(
        make<kit::ui::Text>(card.name(), kit::ui::TextOptions{.style = theme.textTheme.titleSmall}));
    for (const std::string& line : card.addressLines()) section.push_back(make<kit::ui::Text>(line));
    for (const std::string& line : card.identifiers()) section.push_back(make<kit::ui::Text>(line));
    material::CheckboxOptions consent{.value = flow.consent(),
                                      .semanticsIdentifier = "identity-consent" + suffix};
    // The box reports an optional value, and only a definite true counts as consent; an empty one
    // is taken as false.
    if (controls)
      consent.onChanged = [shared](std::optional<bool> ticked) { shared->setConsent(ticked == true); };
    section.push_back(keyed<material::CheckboxListTile>(Key("identity-consent" + suffix),
                                                        t("identityConsent"), std::move(consent)));
    material::ButtonOptions importOptions{.semanticsIdentifier = "identity-import" + suffix};
    // Import is offered only when the flow allows a capture, which needs the consent box ticked,
    // not just a selected card.
    if (flow.canCapture()) importOptions.onPressed = [shared] { kit::spawn(shared->capture()); };
    material::ButtonOptions cancel{.semanticsIdentifier = "identity-cancel" + suffix};
    // Depends on busy() alone and not on controls, unlike the consent box. Clearing drops the
    // found cards as well as the selection.
    if (!flow.busy()) cancel.onPressed = [shared] { shared->clear(); };
    section.push_back(make<kit::ui::Wrap>(
        kit::ui::WidgetList{
            keyed<material::FilledButton>(Key("identity-import" + suffix),
                                          t(flow.unconfirmed() ? "identityRetry" : "identityImport"),
                                          std::move(importOptions)),
            keyed<material::TextButton>(Key("identity-cancel" + suffix), t("identityCancel"),
                                        std::move(cancel))},
        kit::ui::WrapOptions{.spacing = 12, .runSpacing = 8}));
  }
  // The flow reports a text key, not a finished message, so it is translated here. This stands
  // outside the selection block, so a failed search with no card picked can show its error too.
  if (flow.error()) {
    kit::ui::TextStyle style = theme.textTheme.bodyMedium;
    style.color = theme.colorScheme.error;
    section.push_back(kit::ui::SizedBox::ofHeight(8));
    section.push_back(keyed<kit::ui::Text>(Key("identity-error" + suffix), t(*flow.error()),
                                           kit::ui::TextOptions{.style = style}));
  }
  column.push_back(make<material::ExpansionTile>(
      t("identitySearch"), std::move(section),
      material::ExpansionTileOptions{.initiallyExpanded = options.initiallyExpanded,
                                     .maintainState = true,
                                     .semanticsIdentifier = "identity-section" + suffix}));
  return make<kit::ui::Column>(
      std::move(column), kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                                              .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace talvaris::contracts_b2b
