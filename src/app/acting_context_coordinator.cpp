// The acting-context switches and the reconciliation with the confirmed directory.
#include "src/app/acting_context_coordinator.h"

#include "src/app/acting_context_options.h"
#include "src/app/authenticated_app_surface.h"
#include "src/identity/session_providers.h"
#include "src/organizations/active_organization_directory_request_clock.h"
#include "src/organizations/confirmed_active_organization_directory.h"
#include "src/organizations/platform_context_providers.h"

namespace talvaris {

// Carries out switches of the acting context by raising a revision and then writing selections
// tied to a profile. Each switch checks its conditions before bumpRevision, so a refused one
// leaves both the revision and the selections alone. The directory request clock is invalidated
// together with the revision, which voids requests started under the former context.
// Reconciliation takes the revision, epoch and key its caller worked from, and acts only if they
// still hold.
void ActingContextCoordinator::bumpRevision() {
  revisions_.invalidate();
  ref_.read(activeOrganizationDirectoryRequestClockProvider)->invalidate();
}

// Only the surface changes; the chosen organization stays selected for a later return.
void ActingContextCoordinator::selectPersonalAccount(const ProfileId& profileId) {
  bumpRevision();
  ref_.read(platformSurfaceSelectionProvider.notifier())
      ->select(PlatformSurfaceKind::personalAccount, profileId);
}

bool ActingContextCoordinator::selectOrganization(const OrganizationId& organizationId,
                                                  const ProfileId& profileId,
                                                  const std::set<OrganizationId>& selectableOrganizationIds) {
  // Must stay ahead of bumpRevision: a refusal may not void directory requests in flight.
  if (!selectableOrganizationIds.contains(organizationId)) return false;
  bumpRevision();
  // Both writes are needed: this one names the organization, the next one brings its surface to
  // the front.
  ref_.read(activeOrganizationSelectionProvider.notifier())->select(organizationId, profileId);
  ref_.read(platformSurfaceSelectionProvider.notifier())
      ->select(PlatformSurfaceKind::organization, profileId);
  return true;
}

void ActingContextCoordinator::selectPlatformAdministration(bool isPlatformOwner, const ProfileId& profileId,
                                                            PlatformAdministrationSection section) {
  if (!isPlatformOwner) return;
  bumpRevision();
  // The landing is written before the surface, so the section is already in place when
  // administration is selected. The organization selection is untouched.
  ref_.read(platformAdministrationLandingProvider.notifier())->select(profileId, section);
  ref_.read(platformSurfaceSelectionProvider.notifier())
      ->select(PlatformSurfaceKind::platformAdministration, profileId);
}

// Refusals are silent here: the result of selectOrganization is dropped, and an organization
// option without an id does nothing. Administration opens at the default section.
void ActingContextCoordinator::selectOption(bool isPlatformOwner, const ActingContextOption& option,
                                            const ProfileId& profileId,
                                            const std::set<OrganizationId>& selectableOrganizationIds) {
  switch (option.kind) {
    case ActingContextKind::platformAdministration:
      selectPlatformAdministration(isPlatformOwner, profileId);
      return;
    case ActingContextKind::organization:
      if (option.organizationId)
        (void)selectOrganization(*option.organizationId, profileId, selectableOrganizationIds);
      return;
    case ActingContextKind::personalAccount:
      selectPersonalAccount(profileId);
      return;
  }
}

bool ActingContextCoordinator::reconcileActiveOrganizationWithSelectableDirectory(
    std::int64_t revision, int authEpoch, std::int64_t directoryKey, const ProfileId& profileId,
    const std::set<OrganizationId>& selectableOrganizationIds) {
  // Equality is required, so a revision of 3 is refused when the current one is 4, and also when
  // it is 2.
  if (revision != revisions_.generation() || authEpoch != ref_.read(sessionAuthEpochProvider)) return false;
  // The key is compared only when a confirmed directory exists; without one this check passes.
  if (const auto& directory = ref_.read(confirmedActiveOrganizationDirectoryProvider);
      directory && directory->key != directoryKey) {
    return false;
  }
  const std::optional<AppUser>& user = ref_.read(currentUserProvider);
  if (!user || user->id != profileId) return false;
  const ProfileId profile = user->id;

  const std::optional<ActiveOrganizationSelection> selection = ref_.read(activeOrganizationSelectionProvider);
  // Someone who chose to have no organization has nothing to fall back from, even if an
  // organization surface is selected. The same holds after forgetOrganization has run.
  if (selection && selection->isExplicitNoOrganizationFor(profile)) return false;
  const std::optional<OrganizationId> preferred =
      selection ? selection->preferredOrganizationIdFor(profile) : std::nullopt;
  std::optional<OrganizationId> contextOrganization;
  if (const auto* resolved =
          std::get_if<PlatformContextResolved>(&ref_.read(platformContextResolutionStateProvider)))
    contextOrganization = resolved->context.activeOrganizationId();
  // Held by value and read before any write, so the branches below judge the state as it was on
  // entry.
  const AuthenticatedAppSurface surface = ref_.read(authenticatedAppSurfaceProvider);
  const std::optional<OrganizationId> surfaceOrganization = organizationIdOfSurface(surface);

  // An absent id does not count as missing; only an id that is present and not selectable does.
  auto missing = [&](const std::optional<OrganizationId>& id) {
    return id && !selectableOrganizationIds.contains(*id);
  };
  const bool stale = missing(preferred) || missing(contextOrganization) || missing(surfaceOrganization);
  auto forgetOrganization = [&] {
    bumpRevision();
    ref_.read(activeOrganizationSelectionProvider.notifier())->selectNone(profile);
  };

  // While an organization is shown, it alone decides. With o1 shown and {o2} selectable, the
  // selection is cleared and the personal account opens, under a single revision step.
  if (surfaceOrganization) {
    if (!missing(surfaceOrganization)) return false;
    forgetOrganization();
    ref_.read(platformSurfaceSelectionProvider.notifier())
        ->select(PlatformSurfaceKind::personalAccount, profile);
    return true;
  }
  // Administration does not depend on an organization, so the surface stays. Either a preferred or
  // a resolved organization that left the directory is enough to clear the selection.
  if (std::holds_alternative<AuthenticatedAppSurfacePlatformAdministration>(surface)) {
    if (!stale) return false;
    forgetOrganization();
    return true;
  }
  // On the remaining surfaces only the person's own choice counts: a resolved o1 outside {o2}
  // changes nothing if no organization was chosen.
  if (!missing(preferred)) return false;
  forgetOrganization();
  return true;
}

const kit::Provider<std::shared_ptr<ActingContextCoordinator>> actingContextCoordinatorProvider =
    kit::Provider<std::shared_ptr<ActingContextCoordinator>>([](kit::Ref& ref) {
      return std::make_shared<ActingContextCoordinator>(ref);
    }).named("actingContextCoordinatorProvider");

}  // namespace talvaris
