// Which snapshots a list of the active organization loads for.
#include "src/organizations/organization_list_controller.h"

#include "src/organizations/organization_member_capability_catalog.h"

namespace talvaris {

std::optional<ActiveOrganizationContextFingerprint> organizationWorkspaceFingerprint(
    const ActiveOrganizationContextSnapshot& snapshot) {
  if (!snapshot.fingerprint) return std::nullopt;
  if (!isOrganizationWorkspaceActor(snapshot.fingerprint->membershipRole)) return std::nullopt;
  return snapshot.fingerprint;
}

}  // namespace talvaris
