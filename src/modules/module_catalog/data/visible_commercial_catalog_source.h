// The commercial definitions of the module catalogue that the backend reports as visible to one
// organization, read through the RPC get_visible_platform_modules_for_organization and checked again on
// the client with the catalogue's visibility rules.
//
//   std::vector<talvaris::CommercialModuleDefinition> visible =
//       co_await ref.read(talvaris::module_catalog::organizationVisibleCommercialCatalogSourceProvider)
//           ->fetchVisibleForOrganization("org-1");
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/commerce/talvaris_catalog_rules.h"
#include "src/core/ids.h"

namespace kit::backend {
class Client;
}

namespace talvaris::module_catalog {

class OrganizationVisibleCommercialCatalogSource {
 public:
  virtual ~OrganizationVisibleCommercialCatalogSource() = default;
  // Visible to the organization, sorted by display order then module key.
  virtual kit::Future<std::vector<CommercialModuleDefinition>> fetchVisibleForOrganization(
      OrganizationId organizationId) = 0;
};

class SupabaseOrganizationVisibleCommercialCatalogSource final
    : public OrganizationVisibleCommercialCatalogSource {
 public:
  explicit SupabaseOrganizationVisibleCommercialCatalogSource(std::shared_ptr<kit::backend::Client> client);
  // A kit::FormatError for a reply that is not a list of objects or a row the definition reader refuses.
  kit::Future<std::vector<CommercialModuleDefinition>> fetchVisibleForOrganization(
      OrganizationId organizationId) override;

 private:
  std::shared_ptr<kit::backend::Client> client_;
  OrganizationVisibleCommercialCatalogMapper mapper_;
};

// A SupabaseOrganizationVisibleCommercialCatalogSource over backendClientProvider.
extern const kit::Provider<std::shared_ptr<OrganizationVisibleCommercialCatalogSource>>
    organizationVisibleCommercialCatalogSourceProvider;

}  // namespace talvaris::module_catalog
