// AuthenticatedAppSurface: what the signed-in shell shows, projected from the platform context's
// resolution state and the person's surface choice.
//
//   const auto& surface = ref.watch(talvaris::authenticatedAppSurfaceProvider);
//   using Workspace = talvaris::AuthenticatedAppSurfaceOrganizationWorkspace;
//   if (auto* w = std::get_if<Workspace>(&surface)) open(w->organizationId);
#pragma once
#include <optional>
#include <string>
#include <variant>

#include "kit/state/provider.h"
#include "src/app/platform_surface_selection.h"
#include "src/core/ids.h"
#include "src/platform/resolved_platform_context_state.h"

namespace talvaris {

struct AuthenticatedAppSurfacePersonalAccount {
  friend bool operator==(const AuthenticatedAppSurfacePersonalAccount&,
                         const AuthenticatedAppSurfacePersonalAccount&) = default;
};
struct AuthenticatedAppSurfacePlatformAdministration {
  friend bool operator==(const AuthenticatedAppSurfacePlatformAdministration&,
                         const AuthenticatedAppSurfacePlatformAdministration&) = default;
};
struct AuthenticatedAppSurfaceOrganizationWorkspace {
  OrganizationId organizationId;
  friend bool operator==(const AuthenticatedAppSurfaceOrganizationWorkspace&,
                         const AuthenticatedAppSurfaceOrganizationWorkspace&) = default;
};
struct AuthenticatedAppSurfaceCustomerPortal {
  OrganizationId organizationId;
  friend bool operator==(const AuthenticatedAppSurfaceCustomerPortal&,
                         const AuthenticatedAppSurfaceCustomerPortal&) = default;
};
struct AuthenticatedAppSurfaceSelectionRequired {
  friend bool operator==(const AuthenticatedAppSurfaceSelectionRequired&,
                         const AuthenticatedAppSurfaceSelectionRequired&) = default;
};
struct AuthenticatedAppSurfaceForbidden {
  friend bool operator==(const AuthenticatedAppSurfaceForbidden&,
                         const AuthenticatedAppSurfaceForbidden&) = default;
};
struct AuthenticatedAppSurfaceFailure {
  friend bool operator==(const AuthenticatedAppSurfaceFailure&,
                         const AuthenticatedAppSurfaceFailure&) = default;
};
struct AuthenticatedAppSurfaceLoading {
  friend bool operator==(const AuthenticatedAppSurfaceLoading&,
                         const AuthenticatedAppSurfaceLoading&) = default;
};
struct AuthenticatedAppSurfaceSignedOut {
  friend bool operator==(const AuthenticatedAppSurfaceSignedOut&,
                         const AuthenticatedAppSurfaceSignedOut&) = default;
};

using AuthenticatedAppSurface =
    std::variant<AuthenticatedAppSurfacePersonalAccount, AuthenticatedAppSurfacePlatformAdministration,
                 AuthenticatedAppSurfaceOrganizationWorkspace, AuthenticatedAppSurfaceCustomerPortal,
                 AuthenticatedAppSurfaceSelectionRequired, AuthenticatedAppSurfaceForbidden,
                 AuthenticatedAppSurfaceFailure, AuthenticatedAppSurfaceLoading,
                 AuthenticatedAppSurfaceSignedOut>;

// The organization a workspace or customer-portal surface shows; none for the others.
std::optional<OrganizationId> organizationIdOfSurface(const AuthenticatedAppSurface& surface);

// The surface of an active organization's membership: workspace, customer portal or forbidden.
AuthenticatedAppSurface surfaceOfActiveMembership(const OrganizationMembership& membership);

// While loading or failed the selection's profile is not compared; once resolved a selection of another
// profile counts as none.
AuthenticatedAppSurface projectAuthenticatedAppSurface(
    const ResolvedPlatformContextState& state, const std::optional<PlatformSurfaceSelection>& selection);

AuthenticatedAppSurface buildAuthenticatedAppSurface(kit::Ref& ref);

extern const kit::Provider<AuthenticatedAppSurface> authenticatedAppSurfaceProvider;

}  // namespace talvaris
