// Test surroundings of the acting context: the shared test world, with the platform context state and the
// confirmed directory set by hand.
#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/async/manual_event_loop.h"
#include "kit/state/provider_container.h"
#include "src/app/acting_context_coordinator.h"
#include "src/app/authenticated_app_surface.h"
#include "src/app/platform_administration_landing.h"
#include "src/app/platform_surface_selection.h"
#include "src/identity/session_providers.h"
#include "src/organizations/confirmed_active_organization_directory.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"
#include "src/testing/test_ids.h"
#include "src/testing/test_world.h"

namespace talvaris::testing {

// Lets a test put the acting context into a chosen state and then read what the real providers
// make of it. The environment overrides two providers with hand-set sources, so a setState on a
// source reaches whatever watches the overridden provider. A test signs in first, because resolve
// and a non-empty setDirectory need the user's id, then sets the context and the directory, makes
// choices and reads the selections or the surface. This helper builds the memberships: for the
// customer role it adds an access scope, "c-o1" for organization "o1", and other roles get none.
inline OrganizationMembership membershipOf(std::string org, MembershipRole role = MembershipRole::member,
                                           bool active = true) {
  OrganizationMembership m{OrganizationId::require(org), role, active, std::nullopt};
  if (m.role == MembershipRole::customer)
    m.accessScope = OrganizationAccessScope(CustomerId::require("c-" + org));
  return m;
}

// The hand-set sources, a base of their own so that they exist before the world's container.
struct ActingContextSources {
  // Starts signed out, so a test that never calls resolve sees no platform context.
  kit::StateProvider<ResolvedPlatformContextState> contextState{
      [](kit::Ref&) { return ResolvedPlatformContextState(PlatformContextSignedOut{}); }};
  // Starts as nullopt, meaning that no directory has been confirmed yet.
  kit::StateProvider<std::optional<ConfirmedActiveOrganizationDirectory>> directory{
      [](kit::Ref&) { return std::optional<ConfirmedActiveOrganizationDirectory>(); }};
};

struct ActingContextEnv : ActingContextSources, TestWorld {
  ActingContextEnv()
      : TestWorld({
            platformContextResolutionStateProvider.overrideWith(
                [this](kit::Ref& ref) { return ref.watch(contextState); }),
            confirmedActiveOrganizationDirectoryProvider.overrideWith(
                [this](kit::Ref& ref) { return ref.watch(directory); }),
        }) {}
  // A resolved context of the signed-in user.
  void resolve(std::vector<OrganizationMembership> memberships, std::optional<std::string> active,
               bool platformOwner = false) {
    PlatformIdentity identity{userId(), "Ala", "Nowak", "", {}};
    // Ownership is carried by a role key on the identity, so it has to be inserted before the
    // context is built from that identity.
    if (platformOwner) identity.systemRoleKeys.insert("platform_owner");
    std::optional<OrganizationId> activeId;
    // The active id isn't compared with the memberships here, so a test can pass one that the user
    // doesn't belong to.
    if (active) activeId = OrganizationId::require(*active);
    PlatformContext context(identity, std::move(memberships), std::move(activeId));
    // The availability is computed from the same context that is published with it, so the two
    // agree.
    container.read(contextState.notifier())
        ->setState(PlatformContextResolved{context, organizationAvailabilityFor(context)});
  }
  // The set gives each organization once and in order; "o1" becomes "Firma o1" with an active
  // plain membership. The result is bound to the user and the session epoch at the time of the
  // call, so a directory built before a new sign-in keeps the old values.
  ConfirmedActiveOrganizationDirectory directoryOf(const std::set<OrganizationId>& organizations) {
    std::vector<ActiveOrganizationSelectorOption> options;
    for (const OrganizationId& organization : organizations) {
      options.push_back(
          {OrganizationPublicIdentity{organization, "Firma " + organization.value(), std::nullopt, 0, true},
           membershipOf(organization.value())});
    }
    return confirmActiveOrganizationDirectory(userId(), epoch(), options);
  }
  // nullopt and an empty set differ: the first withdraws the directory, the second confirms one
  // without organizations. Only the second needs a signed-in user.
  void setDirectory(const std::optional<std::set<OrganizationId>>& organizations) {
    container.read(directory.notifier())
        ->setState(organizations ? std::optional(directoryOf(*organizations)) : std::nullopt);
  }

  // The signed-in user's id; a test that asks before signing in fails with std::bad_optional_access.
  ProfileId userId() { return signedInUserId().value(); }
  int epoch() { return container.read(sessionAuthEpochProvider); }
  std::shared_ptr<ActingContextCoordinator> coordinator() {
    return container.read(actingContextCoordinatorProvider);
  }
  std::optional<ActiveOrganizationSelection> selection() {
    return container.read(activeOrganizationSelectionProvider);
  }
  std::optional<PlatformSurfaceSelection> surfaceSelection() {
    return container.read(platformSurfaceSelectionProvider);
  }
  std::optional<PlatformAdministrationLanding> landing() {
    return container.read(platformAdministrationLandingProvider);
  }
  AuthenticatedAppSurface surface() { return container.read(authenticatedAppSurfaceProvider); }

  // The profile is passed in rather than taken from the session, so a test can also record a
  // choice that belongs to somebody other than the signed-in user. The next two methods work the
  // same way.
  void chooseOrganization(const std::string& org, const std::string& profile) {
    container.read(activeOrganizationSelectionProvider.notifier())
        ->select(OrganizationId::require(org), ProfileId::require(profile));
  }
  void chooseSurface(PlatformSurfaceKind kind, const std::string& profile) {
    container.read(platformSurfaceSelectionProvider.notifier())->select(kind, ProfileId::require(profile));
  }
  void chooseLanding(const std::string& profile) {
    container.read(platformAdministrationLandingProvider.notifier())
        ->select(ProfileId::require(profile), PlatformAdministrationSection::operations);
  }
};

}  // namespace talvaris::testing
