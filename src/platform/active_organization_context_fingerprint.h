// ActiveOrganizationContextFingerprint: the identity of one organization context (who, where, in which
// role, with which access scope); a result computed for one fingerprint is never applied to another.
//
//   auto fp = talvaris::ActiveOrganizationContextFingerprint::tryFrom(&context);
//   if (fp) load(fp->organizationId);  // a checked OrganizationId
#pragma once

#include <optional>
#include <string>

#include "src/core/ids.h"
#include "src/platform/membership_role.h"
#include "src/platform/organization_access_scope.h"

namespace talvaris {

class PlatformContext;

struct ActiveOrganizationContextFingerprint {
  // The fingerprint of a context with a consistent active membership (the ids checked here, where the
  // context's text becomes typed ids), else none.
  static std::optional<ActiveOrganizationContextFingerprint> tryFrom(const PlatformContext* context);
  bool matches(const PlatformContext* context) const;

  ProfileId identityId;
  OrganizationId organizationId;
  MembershipRole membershipRole = MembershipRole::member;
  std::optional<OrganizationAccessScope> accessScope;

  friend bool operator==(const ActiveOrganizationContextFingerprint&,
                         const ActiveOrganizationContextFingerprint&) = default;
};

}  // namespace talvaris
