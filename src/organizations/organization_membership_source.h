// OrganizationMembershipSource: the signed-in profile's memberships, read strictly from the backend
// table `organization_memberships` (the first bad row fails the whole read).
//
//   std::vector<talvaris::OrganizationMembership> list = co_await source->fetchForProfile(profileId);
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "src/platform/organization_membership.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

class OrganizationMembershipSource {
 public:
  virtual ~OrganizationMembershipSource() = default;
  virtual kit::Future<std::vector<OrganizationMembership>> fetchForProfile(ProfileId profileId) = 0;
};

class SupabaseOrganizationMembershipSource final : public OrganizationMembershipSource {
 public:
  explicit SupabaseOrganizationMembershipSource(std::shared_ptr<kit::backend::Client> client);
  kit::Future<std::vector<OrganizationMembership>> fetchForProfile(ProfileId profileId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// One row; a kit::FormatError with the column's Polish message when it breaks the contract.
OrganizationMembership organizationMembershipFromRow(const kit::Json& row);

extern const kit::Provider<std::shared_ptr<OrganizationMembershipSource>>
    organizationMembershipSourceProvider;

}  // namespace talvaris
