// The surface projection.
#include "src/app/authenticated_app_surface.h"

#include "kit/core/overloaded.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"

namespace talvaris {

// Each alternative that carries an organization id needs its own branch here. A new one added to
// the variant still compiles without it, but yields nullopt.
std::optional<OrganizationId> organizationIdOfSurface(const AuthenticatedAppSurface& surface) {
  if (const auto* workspace = std::get_if<AuthenticatedAppSurfaceOrganizationWorkspace>(&surface))
    return workspace->organizationId;
  if (const auto* portal = std::get_if<AuthenticatedAppSurfaceCustomerPortal>(&surface))
    return portal->organizationId;
  return std::nullopt;
}

AuthenticatedAppSurface surfaceOfActiveMembership(const OrganizationMembership& membership) {
  // Activity is checked before the role, so an inactive owner is forbidden just like an inactive
  // customer.
  if (!membership.isActive) return AuthenticatedAppSurfaceForbidden{};
  if (membership.role == MembershipRole::owner || membership.role == MembershipRole::member)
    return AuthenticatedAppSurfaceOrganizationWorkspace{membership.serviceCompanyId};
  // The role alone does not open the portal. A customer membership without an access scope falls
  // through to forbidden, while owners and members need no scope.
  if (membership.role == MembershipRole::customer && membership.accessScope) {
    return AuthenticatedAppSurfaceCustomerPortal{membership.serviceCompanyId};
  }
  return AuthenticatedAppSurfaceForbidden{};  // also "platform_owner" and unknown roles
}

namespace {

// Loading and failure: the choice decides without comparing its profile.
AuthenticatedAppSurface unresolvedSurface(const std::optional<PlatformSurfaceSelection>& selection,
                                          AuthenticatedAppSurface organizationSurface) {
  // No choice means the personal account at once, so a person who never chose a surface sees
  // neither the loading nor the failure surface.
  if (!selection) return AuthenticatedAppSurfacePersonalAccount{};
  switch (selection->kind()) {
    case PlatformSurfaceKind::platformAdministration:
      return AuthenticatedAppSurfacePlatformAdministration{};
    case PlatformSurfaceKind::organization:
      // The caller passes loading or failure here. Only an organization choice has to wait for the
      // context, because its surface depends on the membership.
      return organizationSurface;
    case PlatformSurfaceKind::personalAccount:
      break;
  }
  return AuthenticatedAppSurfacePersonalAccount{};
}

AuthenticatedAppSurface resolvedSurface(const PlatformContextResolved& resolved,
                                        const std::optional<PlatformSurfaceSelection>& selection) {
  const PlatformContext& context = resolved.context;
  // The test for an empty selection must stay first, since appliesTo and the switch below
  // dereference it.
  if (!selection || !selection->appliesTo(context.identity().id))
    return AuthenticatedAppSurfacePersonalAccount{};
  switch (selection->kind()) {
    case PlatformSurfaceKind::personalAccount:
      return AuthenticatedAppSurfacePersonalAccount{};
    case PlatformSurfaceKind::platformAdministration:
      // Ownership is known only from a resolved context. An administration choice shown while
      // loading therefore turns into the personal account here when the profile lacks the role.
      if (context.isPlatformOwner()) return AuthenticatedAppSurfacePlatformAdministration{};
      return AuthenticatedAppSurfacePersonalAccount{};
    case PlatformSurfaceKind::organization:
      break;
  }
  // Only the organization choice gets this far. The generic lambda takes every availability not
  // named before it, so a new kind of availability silently becomes the personal account.
  return std::visit(
      kit::overloaded{
          [](const OrganizationAvailabilityActive& active) -> AuthenticatedAppSurface {
            return surfaceOfActiveMembership(active.membership);
          },
          [](const OrganizationAvailabilitySelectionRequired&) -> AuthenticatedAppSurface {
            return AuthenticatedAppSurfaceSelectionRequired{};
          },
          [](const auto&) -> AuthenticatedAppSurface { return AuthenticatedAppSurfacePersonalAccount{}; },
      },
      resolved.availability);
}

}  // namespace

AuthenticatedAppSurface projectAuthenticatedAppSurface(
    const ResolvedPlatformContextState& state, const std::optional<PlatformSurfaceSelection>& selection) {
  // There is no generic lambda here, so a new resolution state fails to compile until it is
  // handled. Signed out ignores the choice.
  return std::visit(
      kit::overloaded{
          [](const PlatformContextSignedOut&) -> AuthenticatedAppSurface {
            return AuthenticatedAppSurfaceSignedOut{};
          },
          [&](const PlatformContextLoading&) {
            return unresolvedSurface(selection, AuthenticatedAppSurfaceLoading{});
          },
          [&](const PlatformContextFailure&) {
            return unresolvedSurface(selection, AuthenticatedAppSurfaceFailure{});
          },
          [&](const PlatformContextResolved& resolved) { return resolvedSurface(resolved, selection); },
      },
      state);
}

AuthenticatedAppSurface buildAuthenticatedAppSurface(kit::Ref& ref) {
  // Both providers are watched before projecting, so a change of either the context or the choice
  // recomputes the surface, even when the present state ignores the choice.
  const ResolvedPlatformContextState& state = ref.watch(platformContextResolutionStateProvider);
  const std::optional<PlatformSurfaceSelection>& selection = ref.watch(platformSurfaceSelectionProvider);
  return projectAuthenticatedAppSurface(state, selection);
}

const kit::Provider<AuthenticatedAppSurface> authenticatedAppSurfaceProvider =
    kit::Provider<AuthenticatedAppSurface>(buildAuthenticatedAppSurface)
        .named("authenticatedAppSurfaceProvider");

}  // namespace talvaris
