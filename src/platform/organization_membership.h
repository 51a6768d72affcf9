// OrganizationMembership: one person's membership in one organization (an owner, a member or a customer;
// customers carry a customer-portal access scope).
#pragma once
#include <optional>
#include <string>

#include "src/core/ids.h"
#include "src/platform/membership_role.h"

#include "src/platform/organization_access_scope.h"

namespace talvaris {

struct OrganizationMembership {
  OrganizationId serviceCompanyId;
  MembershipRole role = MembershipRole::member;
  bool isActive = false;
  std::optional<OrganizationAccessScope> accessScope{};

  friend bool operator==(const OrganizationMembership&, const OrganizationMembership&) = default;
};

}  // namespace talvaris
