// The active organization's module resolution; each await is followed by the context checks.
#include "src/organizations/current_organization_module_resolution.h"

#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/organization_module_configuration_source.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/platform_composition_providers.h"

namespace talvaris {

namespace {

// The build is still live, `snapshot` is the current one and the active context names `organizationId`.
bool stillCurrent(const kit::Ref& ref, const ActiveOrganizationContextSnapshot& snapshot,
                  const std::string& organizationId) {
  // The ref is tested first, so the short circuit keeps a build that has ended from reading
  // through it. The whole snapshot is compared, not just its organization id, so a changed
  // snapshot counts as another context even where the organization is the same.
  if (!ref.mounted() || ref.read(activeOrganizationContextSnapshotProvider) != snapshot) return false;
  // A missing context counts as not current, so a true result also promises that the context has a
  // value; the build relies on that after its fetch.
  const std::optional<PlatformContext>& context = ref.read(activeOrganizationPlatformContextProvider);
  return context && context->activeOrganizationId() == organizationId;
}

}  // namespace

// Every watch call comes before the fetch, and after it the code uses only read. The result is
// none at each point where the context no longer matches the one the build started with; errors of
// the fetch are not caught here and fail the future.
kit::Future<std::optional<CurrentOrganizationModuleResolutionRead>> buildCurrentOrganizationModuleResolution(
    kit::Ref ref) {
  const std::optional<PlatformContext> context = ref.watch(activeOrganizationPlatformContextProvider);
  // Kept by value in the coroutine, as the picture of the context from before the fetch that later
  // reads are compared with.
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  if (!context || !snapshot.fingerprint) co_return std::nullopt;
  const std::string& organizationId = snapshot.fingerprint->organizationId.value();
  // The context and the snapshot come from two providers and can name different organizations.
  // With a context on org-2 and a fingerprint still on org-1, the build stops here without a
  // fetch.
  if (!stillCurrent(ref, snapshot, organizationId)) co_return std::nullopt;
  std::shared_ptr<const ModuleRegistry> registry = ref.watch(talvarisModuleRegistryProvider);
  // The local shared pointer keeps the source alive while its fetch is pending.
  std::shared_ptr<OrganizationModuleConfigurationSource> source =
      ref.watch(organizationModuleConfigurationSourceProvider);
  OrganizationModuleResolutionSnapshot server =
      co_await source->fetchForOrganization(snapshot.fingerprint->organizationId);
  // The id in the reply is checked apart from the context: a reply for org-2 to a request for
  // org-1 is dropped even though nothing moved meanwhile.
  if (!stillCurrent(ref, snapshot, organizationId) || server.organizationId() != organizationId) {
    co_return std::nullopt;
  }
  // Read again so that full access follows the context in force after the fetch. Dereferencing it
  // below relies on stillCurrent having just found a value, with no suspension in between.
  const std::optional<PlatformContext> now = ref.read(activeOrganizationPlatformContextProvider);
  OrganizationModuleEffectiveResolution resolution = OrganizationModuleEffectiveResolver(registry).resolve(
      OrganizationModuleActorContext{.platformInternalFullAccess = grantsPlatformInternalFullAccess(*now)},
      server);
  if (!ref.mounted() || ref.read(activeOrganizationContextSnapshotProvider) != snapshot)
    co_return std::nullopt;
  // The server snapshot is moved only now, because resolve above still needs it. The epoch lets a
  // caller match the read to its own snapshot.
  co_return CurrentOrganizationModuleResolutionRead{snapshot.epoch, std::move(server), std::move(resolution)};
}

// Waits for the resolution provider's future and filters its decisions. A failed resolution is
// rethrown by the await, so it fails this future too instead of giving none.
kit::Future<std::optional<OrganizationModuleEntitlements>> buildCurrentOrganizationModuleEntitlements(
    kit::Ref ref) {
  const std::optional<CurrentOrganizationModuleResolutionRead> read =
      co_await ref.watch(currentOrganizationModuleResolutionProvider.future());
  if (!read) co_return std::nullopt;
  // With customers effective and rentals not, the set is customers alone. When no decision is
  // effective the result is an empty set, which differs from none, the answer when there is no
  // resolution.
  std::vector<ModuleKey> effective;
  for (const OrganizationModuleEffectiveDecision& decision : read->resolution.decisions()) {
    if (decision.isEffective) effective.push_back(decision.moduleKey);
  }
  co_return OrganizationModuleEntitlements(OrderedKeySet<ModuleKey>(effective),
                                           read->resolution.organizationId());
}

// Auto-disposed: once the last listener is gone a pending build finds its ref unmounted, and a new
// listener starts a new fetch.
const kit::FutureProvider<std::optional<CurrentOrganizationModuleResolutionRead>>
    currentOrganizationModuleResolutionProvider =
        kit::FutureProvider<std::optional<CurrentOrganizationModuleResolutionRead>>(
            buildCurrentOrganizationModuleResolution)
            .named("currentOrganizationModuleResolutionProvider")
            .autoDispose();

const kit::FutureProvider<std::optional<OrganizationModuleEntitlements>>
    currentOrganizationModuleEntitlementsProvider =
        kit::FutureProvider<std::optional<OrganizationModuleEntitlements>>(
            buildCurrentOrganizationModuleEntitlements)
            .named("currentOrganizationModuleEntitlementsProvider")
            .autoDispose();

}  // namespace talvaris
