// OrganizationModuleConfigurationSource: reads an organization's module configuration snapshot; the
// backend adapter calls RPC get_my_organization_module_configuration_snapshot and checks the reply.
//
//   auto source = ref.watch(talvaris::organizationModuleConfigurationSourceProvider);
//   OrganizationModuleResolutionSnapshot snapshot = co_await source->fetchForOrganization(organizationId);
#pragma once
#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/platform/organization_module_resolution_snapshot.h"

namespace kit::backend {
class Client;
}

namespace talvaris {

class OrganizationModuleConfigurationSource {
 public:
  virtual ~OrganizationModuleConfigurationSource() = default;
  virtual kit::Future<OrganizationModuleResolutionSnapshot> fetchForOrganization(
      const OrganizationId& organizationId) = 0;
};

class SupabaseOrganizationModuleConfigurationSource final : public OrganizationModuleConfigurationSource {
 public:
  explicit SupabaseOrganizationModuleConfigurationSource(std::shared_ptr<kit::backend::Client> client)
      : client_(std::move(client)) {}
  // kit::FormatErrors for a reply that is not an object, breaks the snapshot format or names another
  // organization.
  kit::Future<OrganizationModuleResolutionSnapshot> fetchForOrganization(
      const OrganizationId& organizationId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
};

extern const kit::Provider<std::shared_ptr<OrganizationModuleConfigurationSource>>
    organizationModuleConfigurationSourceProvider;

}  // namespace talvaris
