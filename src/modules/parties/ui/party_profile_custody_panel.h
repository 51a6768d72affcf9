// PartyProfileCustodyPanel: the custodian's side of a profile link on an organization's person card that
// is not linked to an account yet. It prepares a link after a step-up (the one-time code reaches the
// custodian only through the clipboard), shows the claim with its deadline, and approves (step-up),
// rejects or cancels it. Bound to the card, the context and the session it was built for.
//
//   make<talvaris::parties::PartyProfileCustodyPanel>(PartyProfileCustodyPanelOptions{
//       .party = party, .organizationId = org, .onChanged = [this] { reload(); }});
#pragma once

#include <functional>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"
#include "src/parties/model/party_model.h"

namespace talvaris::parties {

struct PartyProfileCustodyPanelOptions {
  PartyProjection party;
  OrganizationId organizationId;
  bool readOnly = false;              // the host's record may not change: no issuing or approving
  std::function<void()> onChanged{};  // the host reloads after an approval
  std::function<void()> onDenied{};   // the host reports an authorization denial
};

class PartyProfileCustodyPanel final : public kit::ui::ConsumerWidget {
 public:
  explicit PartyProfileCustodyPanel(PartyProfileCustodyPanelOptions options) : options(std::move(options)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const PartyProfileCustodyPanelOptions options;
};

}  // namespace talvaris::parties
