// ActiveOrganizationContextFingerprint: the identity of one organization context (who, where, in which
// role, with which access scope); a result computed for one fingerprint is never applied to another.
//
//   talvaris::ActiveOrganizationContextFingerprint fp{"profile-1", "org-1", "member", std::nullopt};
#pragma once

#include <optional>
#include <string>

#include "src/platform/organization_access_scope.h"

namespace talvaris {

class PlatformContext;

struct ActiveOrganizationContextFingerprint {
  // The fingerprint of a context with a consistent active membership (trimmed ids, a role without
  // surrounding blanks), else none.
  static std::optional<ActiveOrganizationContextFingerprint> tryFrom(const PlatformContext* context);
  bool matches(const PlatformContext* context) const;

  std::string identityId;
  std::string organizationId;
  std::string membershipRole;
  std::optional<OrganizationAccessScope> accessScope;

  friend bool operator==(const ActiveOrganizationContextFingerprint&,
                         const ActiveOrganizationContextFingerprint&) = default;
};

}  // namespace talvaris
