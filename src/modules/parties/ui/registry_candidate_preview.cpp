// The registry candidate preview.
#include "src/modules/parties/ui/registry_candidate_preview.h"

#include <algorithm>

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "src/modules/parties/texts/parties_keyed_texts.h"

namespace talvaris::parties {

namespace {

namespace ui = kit::ui;
namespace material = kit::ui::material;

// Draws a registry candidate as a left-aligned column of text lines. The build method collects the
// lines in reading order, leaving out those with nothing to say, and this helper adds the gaps and
// stacks them. Nothing is loaded or kept: the widget depends on its candidate, the theme and the
// texts of the context.
ui::WidgetPtr candidatePreviewColumn(ui::WidgetList children, double gap) {
  ui::WidgetList spaced = ui::withVerticalGaps(std::move(children), gap);
  return ui::make<ui::Column>(std::move(spaced),
                              ui::FlexOptions{.crossAxisAlignment = ui::CrossAxisAlignment::start,
                                              .mainAxisSize = ui::MainAxisSize::min});
}

}  // namespace

ui::WidgetPtr RegistryCandidatePreview::build(ui::BuildContext& context) const {
  const PartiesTexts strings = PartiesTexts::of(context);
  // Holds the texts by reference, so it must not outlive this build call.
  auto text = [&strings](std::string_view key) { return std::string(strings.text(key)); };
  ui::WidgetList lines{ui::make<material::SelectableText>(candidate.displayName, 0,
                                                          material::Theme::of(context).textTheme.titleSmall),
                       ui::make<ui::Text>(text(partyRegistryAddressMeaningKey(candidate.addressMeaning)))};
  std::string address;
  for (const auto& [key, value] : candidate.registeredAddress) {
    // Skips absent and empty parts before a separator is added: a street, an empty part and a city
    // give "street, city", with no doubled comma.
    if (!value || value->empty()) continue;
    if (!address.empty()) address += ", ";
    address += *value;
  }
  // With no usable part there is no address line at all, not a blank one.
  if (!address.empty()) lines.push_back(ui::make<ui::Text>(address));
  lines.push_back(ui::make<ui::Text>(std::string(strings.composedText(
      "partyRegistryStatus", candidate.registryStatus, "partyRegistryStatusstatus_not_provided"))));
  // Codes other than the two asked for below draw nothing.
  auto hasWarning = [this](std::string_view code) {
    return std::find(candidate.warnings.begin(), candidate.warnings.end(), code) != candidate.warnings.end();
  };
  if (hasWarning("tax_identifier_not_verified"))
    lines.push_back(ui::make<ui::Text>(text("partyRegistryTaxUnverified")));
  if (hasWarning("proprietor_record_not_civil_partnership")) {
    lines.push_back(ui::make<ui::Text>(text("partyRegistryProprietorNotPartnership")));
  }
  for (const PartyIdentifier& identifier : candidate.identifiers) {
    lines.push_back(ui::make<ui::Text>(text(partyRegistryRoleKey(identifier.role)) + " · " +
                                       identifier.namespace_ + ": " + identifier.value));
  }
  // Both flags are tested on their own, so a candidate can show both notes.
  if (!candidate.ready) lines.push_back(ui::make<ui::Text>(text("partyRegistryNeedsConfirmation")));
  if (!candidate.canBeDocumentParty)
    lines.push_back(ui::make<ui::Text>(text("partyRegistryNotDocumentParty")));
  return candidatePreviewColumn(std::move(lines), 4);
}

}  // namespace talvaris::parties
