// PlatformContext: who acts (the platform identity), with which memberships, in which active
// organization; and ActiveOrganizationResolver, the rule that picks the active organization.
//
//   auto context = talvaris::ActiveOrganizationResolver::resolve(false, identity, memberships,
//   organizationId); if (const auto* m = context.activeMembership()) use(m->role);
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "src/platform/organization_membership.h"
#include "src/platform/platform_identity.h"

namespace talvaris {

class PlatformContext {
 public:
  // A KernelArgumentError for two memberships of one organization, or an active organization id
  // without a membership.
  PlatformContext(PlatformIdentity identity, std::vector<OrganizationMembership> memberships,
                  std::optional<OrganizationId> activeOrganizationId = std::nullopt);

  const PlatformIdentity& identity() const { return identity_; }
  const std::vector<OrganizationMembership>& memberships() const { return memberships_; }
  const std::optional<OrganizationId>& activeOrganizationId() const { return activeOrganizationId_; }
  // The membership of the active organization (it need not be active); null without one.
  const OrganizationMembership* activeMembership() const;
  bool isPlatformOwner() const;

  friend bool operator==(const PlatformContext&, const PlatformContext&) = default;

 private:
  PlatformIdentity identity_;
  std::vector<OrganizationMembership> memberships_;
  std::optional<OrganizationId> activeOrganizationId_;
};

class ActiveOrganizationResolver {
 public:
  static PlatformContext resolve(bool explicitNoOrganization, PlatformIdentity identity,
                                 std::vector<OrganizationMembership> memberships,
                                 std::optional<OrganizationId> preferredOrganizationId);
};

}  // namespace talvaris
