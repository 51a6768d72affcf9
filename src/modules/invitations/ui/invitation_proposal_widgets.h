// What an invitation is about, as three small elements without state: the preview of a creation
// (organization, recipient, role), the choice among allowed roles, and the proposal summary (with the
// proposed permissions grouped by module).
//
//   make<OrganizationInvitationProposalSummary>(proposal, /*alreadyMember=*/false);
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/widget.h"
#include "src/platform/membership_role.h"

namespace talvaris {
class InvitationStrings;
}  // namespace talvaris

namespace talvaris::invitations {

// A capability's action as a short label ("view": "Podgląd" / "View" / "Ansehen").
std::string invitationCapabilityActionLabel(const InvitationStrings& strings, const std::string& action);

class InvitationCreatePreview final : public kit::ui::StatelessWidget {
 public:
  InvitationCreatePreview(std::string organizationLabel, std::string recipient,
                          std::optional<MembershipRole> role)
      : organizationLabel(std::move(organizationLabel)), recipient(std::move(recipient)), role(role) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::string organizationLabel;
  const std::string recipient;
  const std::optional<MembershipRole> role;  // none: no role chosen yet
};

class InvitationAllowedRoleChoice final : public kit::ui::StatelessWidget {
 public:
  InvitationAllowedRoleChoice(std::vector<MembershipRole> roles, std::optional<MembershipRole> selected,
                              bool enabled, std::function<void(const MembershipRole&)> onChanged)
      : roles(std::move(roles)),
        selected(std::move(selected)),
        enabled(enabled),
        onChanged(std::move(onChanged)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::vector<MembershipRole> roles;
  const std::optional<MembershipRole> selected;
  const bool enabled;
  const std::function<void(const MembershipRole&)> onChanged;
};

struct OrganizationInvitationProposal {
  std::string organizationLabel{};
  std::optional<std::string> recipientEmail{};
  std::optional<MembershipRole> role{};
  bool otherRole = false;  // a role text no MembershipRole names (shown as another role)
  std::optional<std::string> relationship{};
  std::vector<std::string> capabilityKeys{};
  bool showPermissions = false;  // set by callers for a member
};

class OrganizationInvitationProposalSummary final : public kit::ui::StatelessWidget {
 public:
  OrganizationInvitationProposalSummary(OrganizationInvitationProposal proposal, bool alreadyMember)
      : proposal(std::move(proposal)), alreadyMember(alreadyMember) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const OrganizationInvitationProposal proposal;
  const bool alreadyMember;
};

// The presentation modules of the proposed keys in display order, each with its capability keys in the
// proposal's order (unknown keys dropped).
std::vector<std::pair<std::string, std::vector<std::string>>> groupInvitationProposalCapabilities(
    const std::vector<std::string>& keys);

}  // namespace talvaris::invitations
