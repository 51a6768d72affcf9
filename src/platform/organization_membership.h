// OrganizationMembership: one person's membership in one organization (role "owner", "member" or
// "customer"; customers carry a customer-portal access scope).
#pragma once
#include <optional>
#include <string>

#include "src/core/ids.h"

#include "src/platform/organization_access_scope.h"

namespace talvaris {

struct OrganizationMembership {
  OrganizationId serviceCompanyId;
  std::string role;
  bool isActive = false;
  std::optional<OrganizationAccessScope> accessScope{};

  friend bool operator==(const OrganizationMembership&, const OrganizationMembership&) = default;
};

}  // namespace talvaris
