// Sharing of the signed-in person's own account card. MyAccountPartySharing (a section of the personal
// account page) shows the card, makes a private sharing code valid for a short time (it reaches the user
// only through the clipboard and lives only in memory), invalidates it, lists the readers and revokes one;
// it also hosts the share acceptance and the profile-link inbox. PartyShareAcceptance takes a code
// received from someone else and, after consent, accepts the shared card.
//
//   make<talvaris::MyAccountPartySharing>(user.id);
//   make<talvaris::parties::PartyShareAcceptance>(PartyShareAcceptanceOptions{.onAccepted = select,
//                                                                   .kind = PartyKind::organization});
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"
#include "src/parties/model/party_model.h"

namespace talvaris::parties {

class MyAccountPartySharing final : public kit::ui::ConsumerWidget {
 public:
  explicit MyAccountPartySharing(ProfileId profileId) : profileId(std::move(profileId)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const ProfileId profileId;
};

struct PartyShareAcceptanceOptions {
  std::function<void(const PartyProjection&)> onAccepted{};
  std::optional<PartyKind> kind{};                 // the kind the host expects; none: any
  std::optional<OrganizationId> organizationId{};  // the organization the host works in
};

class PartyShareAcceptance final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit PartyShareAcceptance(PartyShareAcceptanceOptions options) : options(std::move(options)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const PartyShareAcceptanceOptions options;
};

}  // namespace talvaris::parties
