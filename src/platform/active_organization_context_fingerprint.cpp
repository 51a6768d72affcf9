// The fingerprint of an organization context with a consistent active membership.
#include "src/platform/active_organization_context_fingerprint.h"

#include "kit/text/trim.h"
#include "src/platform/platform_context.h"

namespace talvaris {

std::optional<ActiveOrganizationContextFingerprint> ActiveOrganizationContextFingerprint::tryFrom(
    const PlatformContext* context) {
  if (!context) return std::nullopt;
  std::optional<ProfileId> identityId = ProfileId::from(context->identity().id);
  if (!identityId) return std::nullopt;
  if (!context->activeOrganizationId()) return std::nullopt;
  std::optional<OrganizationId> organizationId = OrganizationId::from(*context->activeOrganizationId());
  if (!organizationId) return std::nullopt;
  const OrganizationMembership* membership = context->activeMembership();
  if (!membership || !membership->isActive || !(*organizationId == membership->serviceCompanyId))
    return std::nullopt;
  if (membership->role.empty() || kit::text::trim(membership->role).size() != membership->role.size()) {
    return std::nullopt;
  }
  return ActiveOrganizationContextFingerprint{std::move(*identityId), std::move(*organizationId),
                                              membership->role, membership->accessScope};
}

bool ActiveOrganizationContextFingerprint::matches(const PlatformContext* context) const {
  std::optional<ActiveOrganizationContextFingerprint> other = tryFrom(context);
  return other && *other == *this;
}

}  // namespace talvaris
