// OrganizationInvitationList: an organization's invitations (recipient, role, status, expiry) with the
// withdrawal of a pending one and the button that opens the person invite dialog. Only the newest list
// is shown; a withdrawal that lands in a moved context reads the list again only when the rule says so.
// A host that loads the list itself (the people section) hands over its result and actions instead: the
// rows then show each proposal and status, and withdrawal is the host's.
//
//   make<OrganizationInvitationList>(organizationId, organizationName);
//   make<OrganizationInvitationList>(organizationId, organizationName, OrganizationInvitationListHost{...});
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"

namespace talvaris {
struct AccessInvitation;
struct AccessInvitationListResult;
}  // namespace talvaris

namespace talvaris::invitations {

struct OrganizationInvitationListHost {
  std::shared_ptr<const AccessInvitationListResult> result{};  // none before the first load
  bool loading = false;                                        // disables retry
  std::function<void()> retry{};
  std::function<void(const AccessInvitation&)> revoke{};  // offered for pending, unexpired invitations
};

class OrganizationInvitationList final : public kit::ui::ConsumerStatefulWidget {
 public:
  OrganizationInvitationList(OrganizationId organizationId, std::string organizationLabel,
                             std::optional<OrganizationInvitationListHost> host = std::nullopt)
      : organizationId(std::move(organizationId)),
        organizationLabel(std::move(organizationLabel)),
        host(std::move(host)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OrganizationId organizationId;
  const std::string organizationLabel;
  const std::optional<OrganizationInvitationListHost> host;
};

}  // namespace talvaris::invitations
