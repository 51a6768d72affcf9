// The workspace fingerprint of the active context.
#include "src/modules/customers/logic/workspace_fingerprint.h"

#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/platform_context_providers.h"

namespace talvaris::customers {

std::optional<ActiveOrganizationContextFingerprint> workspaceFingerprintOf(
    const std::optional<PlatformContext>& context) {
  // A missing context is passed on as a null pointer and ends as no fingerprint.
  std::optional<ActiveOrganizationContextFingerprint> fingerprint =
      ActiveOrganizationContextFingerprint::tryFrom(context ? &*context : nullptr);
  // The presence check must come first, since the role can be read only from an existing
  // fingerprint.
  if (!fingerprint || !isOrganizationWorkspaceActor(fingerprint->membershipRole)) return std::nullopt;
  return fingerprint;
}

std::optional<ActiveOrganizationContextFingerprint> activeWorkspaceFingerprint(const kit::Ref& ref) {
  // The result is a snapshot; call again to notice a later change.
  return workspaceFingerprintOf(ref.read(activeOrganizationPlatformContextProvider));
}

}  // namespace talvaris::customers
