// ServiceCompanyOwnerInvitationDialog: the operator's invitation of an organization's owner by e-mail: the
// recipient, the one allowed role ("owner"), optional names, a preview, sent through the creation
// coordinator and its send loop (the result dialog offers to resend a delivery that failed). It closes
// with true once the invitation stands and its mail went out; a business refusal stays in the dialog.
//
//   co_await showOperatorDialog(context, opened, make<ServiceCompanyOwnerInvitationDialog>(id, name, email));
#pragma once

#include <optional>
#include <string>

#include "kit/ui/consumer.h"
#include "src/core/ids.h"
#include "src/invitations/invitation_create.h"

namespace talvaris::platform_admin {

// The e-mail field's rule: its trimmed text must not be empty and must hold "@"; the text key of the
// refusal, or nothing.
std::optional<std::string> ownerInvitationEmailRefusal(std::string_view text);

// One owner invitation through the creation coordinator's send loop, without an acting organization: the
// result dialog over `context` offers to resend a failed delivery while `shown()` holds.
kit::Future<std::optional<InvitationCreateSendLoopResult>> sendOwnerInvitation(
    std::shared_ptr<AccessInvitationCreateCoordinator> coordinator, ProfileId profile,
    AccessInvitationCreateRequest request, bool retryDelivery, kit::ui::BuildContext* context,
    std::function<bool()> shown);

// A widget about one organization's owner invitation: the organization, its name and the e-mail known.
class OwnerInvitationWidget : public kit::ui::ConsumerStatefulWidget {
 public:
  OwnerInvitationWidget(OrganizationId organizationId, std::string organizationName,
                        std::optional<std::string> email)
      : organizationId(std::move(organizationId)),
        organizationName(std::move(organizationName)),
        email(std::move(email)) {}
  const OrganizationId organizationId;
  const std::string organizationName;
  const std::optional<std::string> email;
};

class ServiceCompanyOwnerInvitationDialog final : public OwnerInvitationWidget {
 public:
  using OwnerInvitationWidget::OwnerInvitationWidget;
  std::unique_ptr<kit::ui::StateBase> createState() const override;
};

}  // namespace talvaris::platform_admin
