// The destinations provider and its staleness checks; the invalidation of the module access sources.
#include "src/navigation/talvaris_navigation_providers.h"

#include <exception>

#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/current_organization_module_resolution.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_session_provider.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/platform_composition_providers.h"

namespace talvaris {

namespace {

// The keys the destinations are computed with: the session's confirmed keys (as the UI may use them) while
// they belong to this context, else a read of the keys that falls back on those the UI may use.
kit::Future<std::set<std::string>> grantedCapabilityKeys(kit::Ref ref,
                                                         ActiveOrganizationContextSnapshot snapshot) {
  // The session is read, not watched, so a change of the session does not by itself start this
  // computation again.
  std::shared_ptr<OrganizationMemberCapabilitySession> session =
      ref.read(organizationMemberCapabilitySessionProvider);
  // The epoch handed in is the session's own, so the snapshot is what ties the check to the
  // context being built. Both conditions must hold, because the confirmed keys are dereferenced
  // below.
  if (session->isConfirmedFor(session->authEpoch(), snapshot) && session->confirmedKeys()) {
    // Watched but not awaited: the confirmed keys can answer at once, and the destinations are
    // computed again when the key read changes.
    const kit::AsyncValue<std::set<std::string>>& keys =
        ref.watch(currentOrganizationMemberCapabilityKeysProvider);
    co_return resolvedOrganizationMemberCapabilityKeysForUi(keys, *session, &snapshot)
        .value_or(*session->confirmedKeys());
  }
  // Holds the original error so that it can be rethrown with its type intact after the handler has
  // ended.
  std::exception_ptr failure;
  try {
    co_return co_await ref.watch(currentOrganizationMemberCapabilityKeysProvider.future());
  } catch (const OrganizationMemberCapabilitiesDeniedException&) {
    // A denial is an answer and not a failed read, so earlier keys must not cover it up. This
    // handler has to stand before the catch-all.
    throw;
  } catch (...) {
    failure = std::current_exception();
  }
  // The build may have ended during the await, and then the providers must not be read through
  // this ref any more.
  if (!ref.mounted()) std::rethrow_exception(failure);
  std::optional<std::set<std::string>> fallback = resolvedOrganizationMemberCapabilityKeysForUi(
      ref.read(currentOrganizationMemberCapabilityKeysProvider), *session, &snapshot);
  // Only an absent fallback fails. An empty set is a valid result, a person with no granted keys,
  // and is returned as it is.
  if (!fallback) std::rethrow_exception(failure);
  co_return *fallback;
}

}  // namespace

const kit::Provider<std::shared_ptr<const ModuleNavigationResolver>>
    talvarisModuleNavigationResolverProvider =
        kit::Provider<std::shared_ptr<const ModuleNavigationResolver>>([](kit::Ref& ref) {
          // Both sources are watched, so a new composition or access resolver replaces this
          // resolver, and through the projection below the destinations as well.
          std::shared_ptr<const PlatformComposition> composition =
              ref.watch(talvarisPlatformCompositionProvider);
          std::shared_ptr<const ModuleAccessResolver> access =
              ref.watch(talvarisModuleAccessResolverProvider);
          return std::make_shared<const ModuleNavigationResolver>(composition->navigationRegistry(), *access);
        }).named("talvarisModuleNavigationResolverProvider");

const kit::Provider<TalvarisNavigationPresentationResolver> talvarisNavigationPresentationResolverProvider =
    kit::Provider<TalvarisNavigationPresentationResolver>([](kit::Ref&) {
      return TalvarisNavigationPresentationResolver{};
    }).named("talvarisNavigationPresentationResolverProvider");

const kit::Provider<std::shared_ptr<const TalvarisNavigationProjection>>
    talvarisNavigationProjectionProvider =
        kit::Provider<std::shared_ptr<const TalvarisNavigationProjection>>([](kit::Ref& ref) {
          (void)ref.watch(talvarisNavigationPresentationResolverProvider);
          // The projection takes the resolver by value and keeps it as its own member, so it does
          // not depend on the shared pointer staying alive.
          return std::make_shared<const TalvarisNavigationProjection>(
              *ref.watch(talvarisModuleNavigationResolverProvider));
        }).named("talvarisNavigationProjectionProvider");

// The ref is passed by value because a reference parameter of a coroutine could dangle after the
// first suspension.
kit::Future<std::vector<TalvarisNavigationDestination>> buildCurrentTalvarisNavigationDestinations(
    kit::Ref ref) {
  const std::optional<PlatformContext> context = ref.watch(activeOrganizationPlatformContextProvider);
  const std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
  if (!fingerprint) co_return std::vector<TalvarisNavigationDestination>{};
  std::shared_ptr<const TalvarisNavigationProjection> projection =
      ref.watch(talvarisNavigationProjectionProvider);
  // Taken before the first await, so the granted keys are judged against the context this build
  // started with.
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  const std::optional<CurrentOrganizationModuleResolutionRead> read =
      co_await ref.watch(currentOrganizationModuleResolutionProvider.future());
  // Checked after each await, since the build may have been replaced or disposed meanwhile and the
  // ref must not be used then.
  if (!ref.mounted()) co_return std::vector<TalvarisNavigationDestination>{};
  const std::set<std::string> keys = co_await grantedCapabilityKeys(ref, snapshot);
  if (!ref.mounted()) co_return std::vector<TalvarisNavigationDestination>{};
  // Read again and without watching: the comparison below needs the values of this moment, after
  // both awaits.
  const std::optional<PlatformContext> now = ref.read(activeOrganizationPlatformContextProvider);
  const std::int64_t epoch = ref.read(activeOrganizationContextSnapshotProvider).epoch;
  // The resolution counts only if the context is unchanged and both epoch and organization agree.
  // With org-1 active, a resolution of org-2 gives an empty list even when its epoch fits. The
  // read is tested for presence before it is dereferenced.
  if (!fingerprint->matches(now ? &*now : nullptr) || !read || read->epoch != epoch ||
      read->resolution.organizationId() != fingerprint->organizationId) {
    co_return std::vector<TalvarisNavigationDestination>{};
  }
  co_return projection->resolveVisible(*now, keys, read->resolution);
}

const kit::Provider<std::function<void()>> invalidateTalvarisModuleAccessSourcesProvider =
    kit::Provider<std::function<void()>>([](kit::Ref& ref) {
      // The ref is captured by value because the returned function is called after this build has
      // returned.
      return std::function<void()>([ref] {
        if (!ref.mounted()) return;
        ref.invalidate(currentOrganizationModuleResolutionProvider);
        ref.invalidate(currentOrganizationMemberCapabilityKeysProvider);
        ref.invalidate(currentTalvarisNavigationDestinationsProvider);
        ref.invalidate(currentModuleAccessProvider);
      });
    }).named("invalidateTalvarisModuleAccessSourcesProvider");

// The function above names this provider before its definition, which works because the header
// declares it and the function runs only when called. Without listeners the state is dropped, so
// the next listener starts a new computation.
const kit::FutureProvider<std::vector<TalvarisNavigationDestination>>
    currentTalvarisNavigationDestinationsProvider =
        kit::FutureProvider<std::vector<TalvarisNavigationDestination>>(
            buildCurrentTalvarisNavigationDestinations)
            .named("currentTalvarisNavigationDestinationsProvider")
            .autoDispose();

}  // namespace talvaris
