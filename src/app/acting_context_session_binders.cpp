// The session binder and the directory reconciliation binder.
#include "src/app/acting_context_session_binders.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "kit/async/event_loop.h"
#include "src/app/acting_context_coordinator.h"
#include "src/app/platform_administration_landing.h"
#include "src/app/platform_surface_selection.h"
#include "src/identity/session_providers.h"
#include "src/organizations/confirmed_active_organization_directory.h"
#include "src/organizations/platform_context_providers.h"

namespace talvaris {

namespace {

std::optional<ProfileId> profileIdOf(const std::optional<AppUser>& user) {
  return user ? std::optional<ProfileId>(user->id) : std::nullopt;
}

// Shared by the provider's builder and its listener, so the last id survives from one user change
// to the next.
struct SessionBinderState {
  std::optional<ProfileId> profileId;  // of the last user seen
};

// Held by shared pointer in each posted microtask as well, so a task that runs after disposal can
// still read the flag and the ticket.
struct ReconciliationBinderState {
  bool disposed = false;
  std::int64_t ticket = 0;
};

// The deferred half of the reconciliation binder: acts only for the latest directory, while nothing moved.
void reconcileDeferred(const kit::Ref& ref, const std::shared_ptr<ReconciliationBinderState>& state,
                       std::int64_t ticket, const ConfirmedActiveOrganizationDirectory& directory,
                       std::int64_t revision) {
  // The binder's own state is tested before anything is read through the ref, so a task left over
  // from a disposed binder stops here.
  if (state->disposed || ticket != state->ticket || !ref.mounted()) return;
  const std::optional<ConfirmedActiveOrganizationDirectory>& current =
      ref.read(confirmedActiveOrganizationDirectoryProvider);
  // Compared by value with the copy taken when the task was posted. This also stops a task whose
  // directory has since gone, a change that raises no ticket.
  if (!current || *current != directory) return;
  if (directory.authEpoch != ref.read(sessionAuthEpochProvider)) return;
  const std::optional<AppUser>& user = ref.read(currentUserProvider);
  // The directory belongs to one profile; applying it to another user would judge that user's
  // selection by someone else's organizations.
  if (!user || user->id != directory.profileId) return;
  std::shared_ptr<ActingContextCoordinator> coordinator = ref.read(actingContextCoordinatorProvider);
  // A revision that moved since the listener ran means the coordinator has acted in between, for
  // instance on the person's own switch, and that newer choice stands.
  if (coordinator->revision() != revision) return;
  coordinator->reconcileActiveOrganizationWithSelectableDirectory(
      revision, directory.authEpoch, directory.key, directory.profileId, directory.selectableOrganizationIds);
}

}  // namespace

void applyAuthenticatedUiSelectionSessionBoundary(const std::function<void(const ProfileId&)>& boundaryHook,
                                                  const std::function<void(const ProfileId&)>& clear,
                                                  const std::optional<ProfileId>& nextProfileId,
                                                  const std::optional<ProfileId>& previousProfileId) {
  // Two absent ids do not return here, but they pass both blocks below without a call.
  if (previousProfileId && previousProfileId == nextProfileId) return;
  // A change from A to B gives clear A, hook A, clear B, hook B. The hook therefore runs when the
  // selections of its profile are already gone.
  if (previousProfileId) {
    clear(*previousProfileId);
    boundaryHook(*previousProfileId);
  }
  // The arriving profile is cleared too, so a selection still bound to it from earlier does not
  // come back with the sign-in.
  if (nextProfileId) {
    clear(*nextProfileId);
    boundaryHook(*nextProfileId);
  }
}

void clearAuthenticatedUiSelectionsFor(const kit::Ref& ref, const ProfileId& profileId) {
  ref.read(platformSurfaceSelectionProvider.notifier())->clear(profileId);
  ref.read(platformAdministrationLandingProvider.notifier())->clear(profileId);
  ref.read(activeOrganizationSelectionProvider.notifier())->clear(profileId);
}

// The default is an empty function, and calling one throws, so the listener tests the hook before
// each call.
const kit::Provider<AuthenticatedSessionBoundaryHook> authenticatedSessionBoundaryHookProvider([](kit::Ref&) {
  return AuthenticatedSessionBoundaryHook();
});

const kit::Provider<std::monostate> authenticatedUiSelectionSessionBinderProvider =
    kit::Provider<std::monostate>([](kit::Ref& ref) {
      auto state = std::make_shared<SessionBinderState>();
      const std::optional<AppUser> user = ref.read(currentUserProvider);
      // Seeds the state with the user already signed in. Without it, a refreshed value of the same
      // user A would look like a change from nobody to A and clear A's selections.
      state->profileId = profileIdOf(user);
      ref.listen(currentUserProvider, [ref, state](const std::optional<AppUser>& next) {
        // Stores the new id and hands back the old one in a single step; the call below then takes
        // the new id from the state.
        const std::optional<ProfileId> previous = std::exchange(state->profileId, profileIdOf(next));
        const AuthenticatedSessionBoundaryHook hook = ref.read(authenticatedSessionBoundaryHookProvider);
        applyAuthenticatedUiSelectionSessionBoundary(
            [&hook](const ProfileId& id) {
              if (hook) hook(id);
            },
            [&ref](const ProfileId& id) { clearAuthenticatedUiSelectionsFor(ref, id); }, state->profileId,
            previous);
      });
      return std::monostate{};
    }).named("authenticatedUiSelectionSessionBinderProvider");

const kit::Provider<std::monostate> authenticatedDirectoryReconciliationBinderProvider =
    kit::Provider<std::monostate>([](kit::Ref& ref) {
      auto state = std::make_shared<ReconciliationBinderState>();
      // Raising the ticket as well makes each task still waiting fail the ticket comparison.
      ref.onDispose([state] {
        state->disposed = true;
        ++state->ticket;
      });
      ref.listen(
          confirmedActiveOrganizationDirectoryProvider,
          [ref, state](const std::optional<ConfirmedActiveOrganizationDirectory>* previous,
                       const std::optional<ConfirmedActiveOrganizationDirectory>& next) {
            // The previous pointer can be null, so it is tested before it is dereferenced. An
            // equal directory is skipped and does not supersede a waiting task.
            if (!next || (previous && *previous == next)) return;
            // Two directory changes before the microtasks run take tickets 1 and 2; the first task
            // then finds 2 in the state and stops.
            const std::int64_t ticket = ++state->ticket;
            // Taken now, not in the microtask, so that a switch made in between can be noticed.
            const std::int64_t revision = ref.read(actingContextCoordinatorProvider)->revision();
            // The directory is copied into the task because the listener's reference need not
            // outlive the call.
            kit::EventLoop::current().postMicrotask([ref, state, ticket, directory = *next, revision] {
              reconcileDeferred(ref, state, ticket, directory, revision);
            });
          },
          kit::ListenOptions{.fireImmediately = true});
      return std::monostate{};
    }).named("authenticatedDirectoryReconciliationBinderProvider");

}  // namespace talvaris
