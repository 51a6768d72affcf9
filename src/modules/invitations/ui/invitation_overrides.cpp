// The invitation screens' bindings.
#include "src/modules/invitations/ui/invitation_overrides.h"

#include "src/app/cmms_app.h"
#include "src/modules/invitations/ui/invitation_acceptance_gate.h"

namespace talvaris::invitations {

// Overrides the entry gate provider with a builder that makes an InvitationAcceptanceGate, so code
// reading the provider needs no include of the gate. The material and the callback are moved into
// it.
std::vector<kit::Override> invitationProviderOverrides() {
  return {invitationEntryGateProvider.overrideWithValue(
      InvitationEntryGateBuilder([](std::optional<std::string> material,
                                    std::function<void()> onOrganizationOpened) -> kit::ui::WidgetPtr {
        return kit::ui::make<InvitationAcceptanceGate>(std::move(material), std::move(onOrganizationOpened));
      }))};
}

}  // namespace talvaris::invitations
