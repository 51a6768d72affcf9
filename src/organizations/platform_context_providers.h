// The chain from the signed-in person to the platform context: memberships, the explicit organization
// choice, the resolved context, its resolution state, and the context of the active organization.
//
//   const auto& state = ref.watch(talvaris::platformContextResolutionStateProvider);
//   std::optional<talvaris::PlatformContext> active =
//   ref.watch(talvaris::activeOrganizationPlatformContextProvider);
#pragma once
#include <optional>
#include <vector>

#include "kit/state/async_provider.h"
#include "kit/state/notifier_provider.h"
#include "src/platform/active_organization_selection.h"
#include "src/platform/organization_membership.h"
#include "src/platform/platform_context.h"
#include "src/platform/resolved_platform_context_state.h"

namespace talvaris {

kit::Future<std::vector<OrganizationMembership>> buildCurrentOrganizationMemberships(kit::Ref ref);
kit::Future<std::optional<PlatformContext>> buildResolvedPlatformContext(kit::Ref ref);

// Empty without a signed-in user; a late answer for an earlier user is dropped (empty).
extern const kit::FutureProvider<std::vector<OrganizationMembership>> currentOrganizationMembershipsProvider;

extern const kit::NotifierProvider<ActiveOrganizationSelectionController> activeOrganizationSelectionProvider;

extern const kit::FutureProvider<std::optional<PlatformContext>> resolvedPlatformContextProvider;

ResolvedPlatformContextState buildPlatformContextResolutionState(kit::Ref& ref);

extern const kit::Provider<ResolvedPlatformContextState> platformContextResolutionStateProvider;

// The state's context only while an organization is active and consistent.
std::optional<PlatformContext> activeOrganizationPlatformContextFrom(
    const ResolvedPlatformContextState& state);

extern const kit::Provider<std::optional<PlatformContext>> activeOrganizationPlatformContextProvider;

// The context of any resolved state, whatever its availability.
extern const kit::Provider<std::optional<PlatformContext>> resolvedGlobalPlatformContextProvider;

}  // namespace talvaris
