// RegistryCandidatePreview: a competing registry record as a possible field source: its name, address
// meaning and address, activity status, the warnings that have texts, identifiers, and whether it needs
// confirmation or cannot stand as a contracting party.
//
//   make<talvaris::RegistryCandidatePreview>(conflict.candidate);
#pragma once

#include "kit/ui/widget.h"
#include "src/modules/parties/model/party_registry_state.h"

namespace talvaris::parties {

class RegistryCandidatePreview final : public kit::ui::StatelessWidget {
 public:
  explicit RegistryCandidatePreview(PartyRegistryCandidate candidate) : candidate(std::move(candidate)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const PartyRegistryCandidate candidate;
};

}  // namespace talvaris::parties
