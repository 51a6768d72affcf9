// PartyRegistryCardSection: under the card of a registry-sourced party, its registry source and freshness,
// and for a platform owner the unresolved conflicts with the choice to keep the current field source or
// take the competing record (after a confirmation and a step-up). Bound to the identity and organization
// context it was built for: any change starts a fresh card.
//
//   make<talvaris::parties::PartyRegistryCardSection>(party, organizationId, [this] { reload(); });
#pragma once

#include <functional>
#include <optional>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"
#include "src/parties/model/party_model.h"

namespace talvaris::parties {

class PartyRegistryCardSection final : public kit::ui::ConsumerWidget {
 public:
  PartyRegistryCardSection(PartyProjection party, std::optional<OrganizationId> organizationId,
                           std::function<void()> onChanged)
      : party(std::move(party)), organizationId(std::move(organizationId)), onChanged(std::move(onChanged)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;

  const PartyProjection party;
  const std::optional<OrganizationId> organizationId;
  const std::function<void()> onChanged;
};

}  // namespace talvaris::parties
