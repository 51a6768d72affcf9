// OrganizationInvitationList: an organization's invitations (recipient, role, status, expiry) with the
// withdrawal of a pending one and the button that opens the person invite dialog. Only the newest list
// is shown; a withdrawal that lands in a moved context reads the list again only when the rule says so.
//
//   make<OrganizationInvitationList>(organizationId, organizationName);
#pragma once

#include <string>

#include "kit/ui/consumer.h"

namespace talvaris {

class OrganizationInvitationList final : public kit::ui::ConsumerStatefulWidget {
 public:
  OrganizationInvitationList(std::string organizationId, std::string organizationLabel)
      : organizationId(std::move(organizationId)), organizationLabel(std::move(organizationLabel)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::string organizationId;
  const std::string organizationLabel;
};

}  // namespace talvaris
