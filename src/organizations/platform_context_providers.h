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
inline const auto currentOrganizationMembershipsProvider =
    kit::FutureProvider<std::vector<OrganizationMembership>>(buildCurrentOrganizationMemberships)
        .named("currentOrganizationMembershipsProvider")
        .autoDispose();

inline const auto activeOrganizationSelectionProvider =
    kit::NotifierProvider<ActiveOrganizationSelectionController>().named(
        "activeOrganizationSelectionProvider");

inline const auto resolvedPlatformContextProvider =
    kit::FutureProvider<std::optional<PlatformContext>>(buildResolvedPlatformContext)
        .named("resolvedPlatformContextProvider")
        .autoDispose();

ResolvedPlatformContextState buildPlatformContextResolutionState(kit::Ref& ref);

inline const auto platformContextResolutionStateProvider =
    kit::Provider<ResolvedPlatformContextState>(buildPlatformContextResolutionState)
        .named("platformContextResolutionStateProvider");

// The state's context only while an organization is active and consistent.
std::optional<PlatformContext> activeOrganizationPlatformContextFrom(
    const ResolvedPlatformContextState& state);

inline const auto activeOrganizationPlatformContextProvider =
    kit::Provider<std::optional<PlatformContext>>([](kit::Ref& ref) {
      return activeOrganizationPlatformContextFrom(ref.watch(platformContextResolutionStateProvider));
    }).named("activeOrganizationPlatformContextProvider");

// The context of any resolved state, whatever its availability.
inline const auto resolvedGlobalPlatformContextProvider =
    kit::Provider<std::optional<PlatformContext>>([](kit::Ref& ref) -> std::optional<PlatformContext> {
      const ResolvedPlatformContextState& state = ref.watch(platformContextResolutionStateProvider);
      if (const auto* resolved = std::get_if<PlatformContextResolved>(&state)) return resolved->context;
      return std::nullopt;
    }).named("resolvedGlobalPlatformContextProvider");

}  // namespace talvaris
