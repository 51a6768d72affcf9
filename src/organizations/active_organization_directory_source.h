// ActiveOrganizationDirectorySource: the signed-in account's organization directory (RPC
// get_my_active_organization_directory_v2), read strictly: the first bad row fails the whole reply.
//
//   std::vector<talvaris::OrganizationPublicIdentity> rows = co_await source->fetchForCurrentAccount();
#pragma once
#include <memory>
#include <vector>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/state/provider.h"
#include "src/platform/organization_public_identity.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

class ActiveOrganizationDirectorySource {
 public:
  virtual ~ActiveOrganizationDirectorySource() = default;
  // In reply order.
  virtual kit::Future<std::vector<OrganizationPublicIdentity>> fetchForCurrentAccount() = 0;
};

class SupabaseActiveOrganizationDirectorySource final : public ActiveOrganizationDirectorySource {
 public:
  explicit SupabaseActiveOrganizationDirectorySource(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  kit::Future<std::vector<OrganizationPublicIdentity>> fetchForCurrentAccount() override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

// One directory row; a kit::FormatError with the column's message when it breaks the contract.
OrganizationPublicIdentity organizationPublicIdentityFromDirectoryRow(const kit::Json& row);
// The whole reply: a list of rows.
std::vector<OrganizationPublicIdentity> parseActiveOrganizationDirectory(const kit::Json& reply);

extern const kit::Provider<std::shared_ptr<ActiveOrganizationDirectorySource>>
    activeOrganizationDirectorySourceProvider;

}  // namespace talvaris
