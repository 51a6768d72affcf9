// The dialog that invites a person into an organization: e-mail, the relationship (customer with portal
// access for one customer, or employee, collaborator, subcontractor with proposed permissions), sent by
// e-mail through the creation coordinator and the send loop. Bound to the organization context it was
// opened in: once that moves, every input turns read-only and the dialog asks to be opened again.
//
//   auto closed = co_await showOrganizationPersonInviteDialog(context, orgId, orgName, snapshot,
//   std::nullopt); if (closed && closed->managedRecipientEmail) openPerson(*closed->managedRecipientEmail);
#pragma once

#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/core/ids.h"
#include "src/organizations/active_organization_context_snapshot.h"

namespace talvaris::invitations {

// What the dialog answers after a creation; cancelling answers nothing.
struct OrganizationPersonInviteClose {
  std::optional<std::string> managedRecipientEmail{};  // the person the inviter wants to manage next
};

class OrganizationPersonInviteDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  OrganizationPersonInviteDialog(OrganizationId organizationId, std::string organizationLabel,
                                 ActiveOrganizationContextSnapshot originSnapshot,
                                 std::optional<OrganizationId> actingOrganizationId)
      : organizationId(std::move(organizationId)),
        organizationLabel(std::move(organizationLabel)),
        originSnapshot(std::move(originSnapshot)),
        actingOrganizationId(std::move(actingOrganizationId)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const OrganizationId organizationId;
  const std::string organizationLabel;
  const ActiveOrganizationContextSnapshot originSnapshot;
  const std::optional<OrganizationId> actingOrganizationId;
};

// The entry point for every screen that invites a person (the people section, the personal account's
// organization cards). Modal; tapping outside does not close it.
kit::Future<std::optional<OrganizationPersonInviteClose>> showOrganizationPersonInviteDialog(
    kit::ui::BuildContext& context, OrganizationId organizationId, std::string organizationLabel,
    ActiveOrganizationContextSnapshot originSnapshot, std::optional<OrganizationId> actingOrganizationId);

// The invite buttons' action (the personal home's organization cards, the people section): the dialog,
// completing with the e-mail of a person the inviter chose to manage.
kit::Future<std::optional<std::string>> invitePerson(kit::ui::BuildContext& context,
                                                     OrganizationId organizationId,
                                                     std::string organizationName,
                                                     const ActiveOrganizationContextSnapshot& snapshot);

}  // namespace talvaris::invitations
