// SupabaseOrganizationEnabledModuleKeysSource: a strict reader of an organization's module keys over the
// RPC it is given (get_my_configured_module_keys_for_organization or
// get_my_enabled_module_keys_for_organization).
//
//   talvaris::SupabaseOrganizationEnabledModuleKeysSource configured(client,
//       "get_my_configured_module_keys_for_organization");
//   talvaris::OrderedTextSet keys = co_await configured.fetchForOrganization(organizationId);
#pragma once
#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "src/core/ids.h"
#include "src/organizations/organization_member_capability_catalog.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

class SupabaseOrganizationEnabledModuleKeysSource {
 public:
  SupabaseOrganizationEnabledModuleKeysSource(std::shared_ptr<kit::backend::Client> client,
                                              std::string rpcName)
      : client_(std::move(client)), rpcName_(std::move(rpcName)) {}

  const std::string& rpcName() const { return rpcName_; }
  // The keys in reply order; a kit::FormatError, beginning with the RPC name, for the first malformed,
  // unnormalised, unknown or repeated key.
  kit::Future<OrderedTextSet> fetchForOrganization(OrganizationId organizationId) const;

 private:
  std::shared_ptr<kit::backend::Client> client_;
  std::string rpcName_;
};

// The reply of `rpcName` read strictly; throws what fetchForOrganization throws for it.
OrderedTextSet parseOrganizationModuleKeys(const std::string& rpcName, const kit::Json& reply);

}  // namespace talvaris
