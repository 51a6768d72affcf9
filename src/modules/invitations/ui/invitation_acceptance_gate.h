// InvitationAcceptanceGate: the entry element of the activation address. Signed out it shows the
// activation page (or the login page once the person chose to continue with an existing account); signed
// in, the acceptance page, keyed by person, material and session epoch so that a change starts afresh.
//
//   make<InvitationAcceptanceGate>(invitationPersonInputFromActivationRoute(entryAddress), onOpened);
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "kit/ui/consumer.h"

namespace talvaris::invitations {

class InvitationAcceptanceGate final : public kit::ui::ConsumerStatefulWidget {
 public:
  explicit InvitationAcceptanceGate(std::optional<std::string> material,
                                    std::function<void()> onOrganizationOpened = {})
      : material(std::move(material)), onOrganizationOpened(std::move(onOrganizationOpened)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<std::string> material;
  const std::function<void()> onOrganizationOpened;
};

// The first non-blank of the gate's own material and the remembered one, trimmed; else the gate's own.
std::optional<std::string> invitationGateMaterial(const std::optional<std::string>& own,
                                                  const std::optional<std::string>& remembered);

}  // namespace talvaris::invitations
