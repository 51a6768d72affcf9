// Projection of the platform context's loading state and the organization availability rule.
#include "src/platform/resolved_platform_context_state.h"

#include <algorithm>

namespace talvaris {

// Derives the shell's state from four inputs by testing them in a fixed order, where the first
// match wins. Only a context that passes each test is resolved, and only then is the organization
// availability worked out from its memberships.
OrganizationAvailability organizationAvailabilityFor(const PlatformContext& context) {
  const auto& memberships = context.memberships();
  if (memberships.empty()) return OrganizationAvailabilityNone{};
  if (std::none_of(memberships.begin(), memberships.end(), [](const auto& m) { return m.isActive; })) {
    return OrganizationAvailabilityInactiveOnly{};
  }
  // At least one membership is active here, but the selected one may still be missing or inactive.
  const OrganizationMembership* active = context.activeMembership();
  if (!active || !active->isActive) return OrganizationAvailabilitySelectionRequired{};
  return OrganizationAvailabilityActive{*active};
}

ResolvedPlatformContextState projectResolvedPlatformContextState(
    const std::optional<PlatformContext>& context, const std::optional<ProfileId>& signedInUserId,
    std::exception_ptr loadingError, bool isLoading) {
  if (!signedInUserId) return PlatformContextSignedOut{};
  // Loading is tested before the error, so a reload that still carries an earlier error shows as
  // loading.
  if (isLoading) return PlatformContextLoading{};
  if (loadingError) return PlatformContextFailure{};
  if (!context || context->identity().id != *signedInUserId) return PlatformContextLoading{};
  return PlatformContextResolved{*context, organizationAvailabilityFor(*context)};
}

}  // namespace talvaris
