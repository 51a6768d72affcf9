// PartyIdentityVerificationSection: on an organization's person card, whether an account is linked to the
// person and the state of a civil identity verification by a trusted source (none is connected, so the
// verify button stays disabled), read again one millisecond after a verification runs out. While the
// card has no account it also holds the profile-link custody panel.
//
//   make<talvaris::parties::PartyIdentityVerificationSection>(PartyIdentityVerificationSectionOptions{
//       .party = person, .organizationId = org, .onChanged = [this] { reload(); }});
#pragma once

#include <functional>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"
#include "src/parties/model/party_model.h"

namespace talvaris::parties {

struct PartyIdentityVerificationSectionOptions {
  PartyProjection party;
  OrganizationId organizationId;
  std::function<void()> onChanged{};  // the host reloads after a link change
  bool readOnly = false;              // passed to the custody panel
};

class PartyIdentityVerificationSection final : public kit::ui::ConsumerWidget {
 public:
  explicit PartyIdentityVerificationSection(PartyIdentityVerificationSectionOptions options)
      : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const PartyIdentityVerificationSectionOptions options;
};

}  // namespace talvaris::parties
