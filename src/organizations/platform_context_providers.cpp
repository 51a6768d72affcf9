// Memberships and platform context resolution; each await is followed by the same-user check.
#include "src/organizations/platform_context_providers.h"

#include "src/identity/current_platform_identity_provider.h"
#include "src/identity/session_providers.h"
#include "src/organizations/organization_membership_source.h"
#include "src/platform/platform_system_role_source.h"

namespace talvaris {

namespace {

// Turns the signed-in user into a platform context in stages: that user's memberships are fetched,
// joined with the identity and the organization choice, and the async outcome is projected to a
// state from which the last two providers take a context. Both coroutines call sameUser once they
// resume, because the user may sign out or change while they are suspended. It tests mounted()
// first, so a ref that is gone answers false without being read. A failed check ends the load with
// an empty result, not an error.
bool sameUser(const kit::Ref& ref, const ProfileId& userId) {
  if (!ref.mounted()) return false;
  const std::optional<AppUser>& user = ref.read(currentUserProvider);
  return user && user->id == userId;
}

}  // namespace

kit::Future<std::vector<OrganizationMembership>> buildCurrentOrganizationMemberships(kit::Ref ref) {
  // Copied, not bound by reference, so that after the await the id is still that of the user the
  // fetch began for.
  const std::optional<AppUser> user = ref.watch(currentUserProvider);
  if (!user) co_return std::vector<OrganizationMembership>{};
  std::shared_ptr<OrganizationMembershipSource> source = ref.read(organizationMembershipSourceProvider);
  std::vector<OrganizationMembership> memberships = co_await source->fetchForProfile(user->id);
  if (!sameUser(ref, user->id)) co_return std::vector<OrganizationMembership>{};
  co_return memberships;
}

kit::Future<std::optional<PlatformContext>> buildResolvedPlatformContext(kit::Ref ref) {
  const std::optional<AppUser> user = ref.watch(currentUserProvider);
  if (!user) co_return std::nullopt;
  const ProfileId userId = user->id;
  (void)ref.watch(activeOrganizationSelectionProvider);
  (void)ref.watch(platformSystemRoleSourceProvider);
  // Both futures are requested before either is awaited, so the memberships need not wait for the
  // identity, and every dependency is subscribed before the first suspension.
  kit::Future<std::optional<PlatformIdentity>> identityFuture =
      ref.watch(currentPlatformIdentityProvider.future());
  kit::Future<std::vector<OrganizationMembership>> membershipsFuture =
      ref.watch(currentOrganizationMembershipsProvider.future());
  const std::optional<PlatformIdentity> identity = co_await identityFuture;
  // The identity must also carry the same id: one for p1 while p2 is signed in gives no context.
  if (!sameUser(ref, userId) || !identity || identity->id != userId) co_return std::nullopt;
  std::vector<OrganizationMembership> memberships = co_await membershipsFuture;
  if (!sameUser(ref, userId)) co_return std::nullopt;
  // Read after the awaits to get the choice as it stands now; the watch above is what reruns the
  // load when it changes.
  const std::optional<ActiveOrganizationSelection>& selection = ref.read(activeOrganizationSelectionProvider);
  // An explicit "none" is kept apart from having no preference, since without a preference the
  // only active membership is still picked.
  const bool explicitNone = selection && selection->isExplicitNoOrganizationFor(userId);
  const std::optional<OrganizationId> preferred =
      selection ? selection->preferredOrganizationIdFor(userId) : std::nullopt;
  co_return ActiveOrganizationResolver::resolve(explicitNone, *identity, std::move(memberships), preferred);
}

ResolvedPlatformContextState buildPlatformContextResolutionState(kit::Ref& ref) {
  const std::optional<AppUser>& user = ref.watch(currentUserProvider);
  // Returning here leaves the resolved context unwatched while nobody is signed in.
  if (!user) return PlatformContextSignedOut{};
  const kit::AsyncValue<std::optional<PlatformContext>>& context = ref.watch(resolvedPlatformContextProvider);
  const std::optional<PlatformContext>* value = context.valueOrNull();
  // A missing value and a loaded empty one both arrive as nullopt, so only the error and the
  // loading flag tell them apart.
  return projectResolvedPlatformContextState(value ? *value : std::nullopt, user->id,
                                             context.hasError() ? context.error() : nullptr,
                                             context.isLoading());
}

std::optional<PlatformContext> activeOrganizationPlatformContextFrom(
    const ResolvedPlatformContextState& state) {
  const auto* resolved = std::get_if<PlatformContextResolved>(&state);
  if (!resolved || !std::holds_alternative<OrganizationAvailabilityActive>(resolved->availability)) {
    return std::nullopt;
  }
  const PlatformContext& context = resolved->context;
  const OrganizationMembership* membership = context.activeMembership();
  // The id is tested before it is dereferenced. A membership of o1 under the active id o2 gives no
  // context.
  if (!membership || !membership->isActive || !context.activeOrganizationId() ||
      membership->serviceCompanyId != *context.activeOrganizationId()) {
    return std::nullopt;
  }
  return context;
}

const kit::FutureProvider<std::vector<OrganizationMembership>> currentOrganizationMembershipsProvider =
    kit::FutureProvider<std::vector<OrganizationMembership>>(buildCurrentOrganizationMemberships)
        .named("currentOrganizationMembershipsProvider")
        .autoDispose();

const kit::NotifierProvider<ActiveOrganizationSelectionController> activeOrganizationSelectionProvider =
    kit::NotifierProvider<ActiveOrganizationSelectionController>().named(
        "activeOrganizationSelectionProvider");

const kit::FutureProvider<std::optional<PlatformContext>> resolvedPlatformContextProvider =
    kit::FutureProvider<std::optional<PlatformContext>>(buildResolvedPlatformContext)
        .named("resolvedPlatformContextProvider")
        .autoDispose();

const kit::Provider<ResolvedPlatformContextState> platformContextResolutionStateProvider =
    kit::Provider<ResolvedPlatformContextState>(buildPlatformContextResolutionState)
        .named("platformContextResolutionStateProvider");

const kit::Provider<std::optional<PlatformContext>> activeOrganizationPlatformContextProvider =
    kit::Provider<std::optional<PlatformContext>>([](kit::Ref& ref) {
      return activeOrganizationPlatformContextFrom(ref.watch(platformContextResolutionStateProvider));
    }).named("activeOrganizationPlatformContextProvider");

// With two active memberships and no choice this holds a context while
// activeOrganizationPlatformContextProvider is empty.
const kit::Provider<std::optional<PlatformContext>> resolvedGlobalPlatformContextProvider =
    kit::Provider<std::optional<PlatformContext>>([](kit::Ref& ref) -> std::optional<PlatformContext> {
      const ResolvedPlatformContextState& state = ref.watch(platformContextResolutionStateProvider);
      if (const auto* resolved = std::get_if<PlatformContextResolved>(&state)) return resolved->context;
      return std::nullopt;
    }).named("resolvedGlobalPlatformContextProvider");

}  // namespace talvaris
