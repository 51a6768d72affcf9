// The fingerprint of an organization context with a consistent active membership.
#include "src/platform/active_organization_context_fingerprint.h"

#include "src/platform/platform_context.h"

namespace talvaris {

// Reduces a platform context to the profile, organization, role and access scope that identify it.
// It gives none for a null context, no active organization, or a membership that is absent,
// inactive or for another organization.
std::optional<ActiveOrganizationContextFingerprint> ActiveOrganizationContextFingerprint::tryFrom(
    const PlatformContext* context) {
  if (!context) return std::nullopt;
  const std::optional<OrganizationId>& organizationId = context->activeOrganizationId();
  if (!organizationId) return std::nullopt;
  const OrganizationMembership* membership = context->activeMembership();
  if (!membership || !membership->isActive || *organizationId != membership->serviceCompanyId)
    return std::nullopt;
  return ActiveOrganizationContextFingerprint{context->identity().id, *organizationId, membership->role,
                                              membership->accessScope};
}

// Compares all four fields, so a changed role alone breaks the match. A context without a
// fingerprint never matches.
bool ActiveOrganizationContextFingerprint::matches(const PlatformContext* context) const {
  std::optional<ActiveOrganizationContextFingerprint> other = tryFrom(context);
  return other && *other == *this;
}

}  // namespace talvaris
