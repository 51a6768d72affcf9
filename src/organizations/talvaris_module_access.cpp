// Module access from the active context, its snapshot and the organization's module resolution.
#include "src/organizations/talvaris_module_access.h"

#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/current_organization_module_resolution.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/platform_composition_providers.h"

namespace talvaris {

// Answers in two stages. Without a snapshot fingerprint, the context alone tells which denial
// applies, and no module resolution is requested. With one, the resolution is awaited and
// evaluated only if snapshot, epoch and organization still agree afterwards; any disagreement ends
// in the mismatch denial at the bottom. A failed resolution leaves through the co_await as an
// error, not as a denial.
kit::Future<ModuleAccessDecision> buildCurrentTalvarisModuleAccess(kit::Ref ref, ModuleKey moduleKey) {
  using Reason = ModuleAccessDenialReason;
  const std::optional<PlatformContext> context = ref.watch(activeOrganizationPlatformContextProvider);
  const ActiveOrganizationContextSnapshot snapshot = ref.watch(activeOrganizationContextSnapshotProvider);
  // The order matters: the context is tested before it is dereferenced, and inactiveMembership is
  // what remains when an organization is selected but has no fingerprint.
  if (!snapshot.fingerprint) {
    if (!context) co_return ModuleAccessDecision::denied(Reason::inactiveIdentity);
    if (!context->activeOrganizationId()) {
      co_return ModuleAccessDecision::denied(Reason::noActiveOrganization);
    }
    co_return ModuleAccessDecision::denied(Reason::inactiveMembership);
  }
  // Refers into the local `snapshot`, which lives in the coroutine frame, so it stays valid across
  // the wait.
  const std::string& organizationId = snapshot.fingerprint->organizationId.value();
  if (ref.read(activeOrganizationContextSnapshotProvider) == snapshot) {
    std::shared_ptr<const ModuleAccessResolver> access = ref.watch(talvarisModuleAccessResolverProvider);
    const std::optional<CurrentOrganizationModuleResolutionRead> read =
        co_await ref.watch(currentOrganizationModuleResolutionProvider.future());
    // mounted() comes first so that a disposed ref is not read after the wait. A read made for
    // epoch 1 is refused against a snapshot of epoch 0, even for the same organization.
    if (ref.mounted() && ref.read(activeOrganizationContextSnapshotProvider) == snapshot && read &&
        read->epoch == snapshot.epoch && read->resolution.organizationId() == organizationId) {
      // Read afresh because `context` dates from before the wait; the decision uses this newer
      // one.
      const std::optional<PlatformContext>& now = ref.read(activeOrganizationPlatformContextProvider);
      if (now && now->activeOrganizationId() == organizationId) {
        co_return access->evaluate(*now, moduleKey, read->resolution);
      }
    }
  }
  co_return ModuleAccessDecision::denied(Reason::entitlementOrganizationMismatch);
}

kit::Override currentTalvarisModuleAccessOverride() {
  // The lambda's references end with the call, but the coroutine takes both by value and keeps its
  // own copies.
  return currentModuleAccessProvider.overrideWith([](kit::Ref& ref, const ModuleKey& moduleKey) {
    return buildCurrentTalvarisModuleAccess(ref, moduleKey);
  });
}

}  // namespace talvaris
