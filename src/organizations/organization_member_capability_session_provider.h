// organizationMemberCapabilitySessionProvider: the container's one capability session, kept in sync with
// the session auth epoch.
#pragma once
#include <memory>

#include "kit/state/provider.h"
#include "src/organizations/organization_member_capability_session.h"

namespace talvaris {

extern const kit::Provider<std::shared_ptr<OrganizationMemberCapabilitySession>>
    organizationMemberCapabilitySessionProvider;

}  // namespace talvaris
