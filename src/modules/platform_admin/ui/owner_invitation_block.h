// OwnerInvitationBlock: the end of the details page's owner card: the state of the organization's latest
// owner invitation (read after the first frame), with resend and cancel for the open one and the send
// button (ServiceCompanyOwnerInvitationDialog) otherwise. Customer-portal invitations and other
// organizations' are left out; a pending one whose time ran out reads "Wygasłe" and is not open.
//
//   make<OwnerInvitationBlock>(company.id, company.name, company.email);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/time/date_time.h"
#include "kit/ui/consumer.h"
#include "src/core/ids.h"
#include "src/invitations/invitation_lifecycle.h"
#include "src/modules/platform_admin/ui/service_company_owner_invitation_dialog.h"

namespace talvaris::platform_admin {

// The owner invitations of `organization` among `invitations`, as listed (newest first).
std::vector<AccessInvitation> ownerInvitationsOf(const std::vector<AccessInvitation>& invitations,
                                                 const OrganizationId& organization);
// The first of them that is pending and not expired at `now`.
std::optional<AccessInvitation> openOwnerInvitation(const std::vector<AccessInvitation>& owners,
                                                    const kit::DateTime& now);
// The text key of an invitation's state at `now` ("ownerInvitationExpired" for a pending one past its time).
const char* ownerInvitationStatusKey(const AccessInvitation& invitation, const kit::DateTime& now);

class OwnerInvitationBlock final : public OwnerInvitationWidget {
 public:
  using OwnerInvitationWidget::OwnerInvitationWidget;
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

}  // namespace talvaris::platform_admin
