// Platform context construction and the active organization rule.
#include "src/platform/platform_context.h"

#include <set>
#include <utility>

#include "src/core/kernel_argument_error.h"

namespace talvaris {

// The checks read the members, because the parameters have been moved from by then.
PlatformContext::PlatformContext(PlatformIdentity identity, std::vector<OrganizationMembership> memberships,
                                 std::optional<OrganizationId> activeOrganizationId)
    : identity_(std::move(identity)),
      memberships_(std::move(memberships)),
      activeOrganizationId_(std::move(activeOrganizationId)) {
  std::set<OrganizationId> seen;
  for (const OrganizationMembership& m : memberships_) {
    // The active flag plays no part: an active and an inactive membership of o1 still clash.
    if (!seen.insert(m.serviceCompanyId).second) {
      throw KernelArgumentError("memberships", m.serviceCompanyId.value(),
                                "the list cannot hold more than one membership of the same organization");
    }
  }
  // An inactive membership is enough here; resolve() is stricter and picks active ones.
  if (activeOrganizationId_ && !seen.contains(*activeOrganizationId_)) {
    throw KernelArgumentError("activeOrganizationId", activeOrganizationId_->value(),
                              "must name an organization on the list of memberships");
  }
}

// The pointer leads into memberships_, so it must not outlive this context. Ids are unique, so the
// first match is the sole one.
const OrganizationMembership* PlatformContext::activeMembership() const {
  if (!activeOrganizationId_) return nullptr;
  for (const OrganizationMembership& m : memberships_) {
    if (m.serviceCompanyId == *activeOrganizationId_) return &m;
  }
  return nullptr;
}

bool PlatformContext::isPlatformOwner() const {
  return identity_.systemRoleKeys.contains("platform_owner");
}

// Picks an id or leaves it empty; it never falls back from an unusable preference to another
// organization.
PlatformContext ActiveOrganizationResolver::resolve(bool explicitNoOrganization, PlatformIdentity identity,
                                                    std::vector<OrganizationMembership> memberships,
                                                    std::optional<OrganizationId> preferredOrganizationId) {
  std::optional<OrganizationId> active;
  if (explicitNoOrganization) {
    // the person chose no organization
  } else if (!preferredOrganizationId) {
    const OrganizationMembership* only = nullptr;
    int activeCount = 0;
    for (const OrganizationMembership& m : memberships) {
      if (m.isActive) {
        ++activeCount;
        only = &m;
      }
    }
    // With two or more active memberships the choice stays open; `only` is meaningful just for a
    // count of one.
    if (activeCount == 1) active = only->serviceCompanyId;
  } else {
    for (const OrganizationMembership& m : memberships) {
      if (m.serviceCompanyId == *preferredOrganizationId) {
        // A preferred but inactive organization ends the search with no result.
        if (m.isActive) active = m.serviceCompanyId;
        break;
      }
    }
  }
  // `active` holds its own copy of the id, so moving the memberships does not disturb it.
  return PlatformContext(std::move(identity), std::move(memberships), std::move(active));
}

}  // namespace talvaris
