// PartyCard: one party as an identity card (name, kind, state, source, revision, observation date,
// country, identifiers, registered address and its Talvaris ID) with the copy-id action and, when the host
// gives one, the action that edits the manual data. Its key is "party-identity-card".
//
//   make<talvaris::parties::PartyCard>(party, [this] { openManualEditor(); });
#pragma once

#include <functional>
#include <memory>

#include "kit/ui/consumer.h"
#include "src/parties/model/party_model.h"

namespace talvaris::parties {

class PartyCard final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit PartyCard(PartyProjection party, std::function<void()> onEditManual = {})
      : party(std::move(party)), onEditManual(std::move(onEditManual)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;

  const PartyProjection party;
  const std::function<void()> onEditManual;
};

// The identifier's line: label (the tax text for "tax", else the namespace), value and whether verified.
std::string partyIdentifierLine(const PartyIdentifier& identifier, std::string_view languageCode);
// The registered address's non-blank components among line1, line2, postalCode, city, region, country,
// joined with ", "; empty when none.
std::string partyRegisteredAddressLine(const PartyAddress& address);

}  // namespace talvaris::parties
