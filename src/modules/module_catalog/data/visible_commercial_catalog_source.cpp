// The visible catalogue definitions over the backend's RPC.
#include "src/modules/module_catalog/data/visible_commercial_catalog_source.h"

#include "kit/backend/client.h"
#include "src/core/backend_client_provider.h"

namespace talvaris::module_catalog {

// Asks the backend for the module definitions visible to one organization and turns the JSON reply
// into typed values. A fetch sends the organization's id, insists on a list of objects, then hands
// the rows to the mapper with the same id, so that visibility is judged for that organization. The
// provider builds the source over the watched backend client and hands it out as the interface.
SupabaseOrganizationVisibleCommercialCatalogSource::SupabaseOrganizationVisibleCommercialCatalogSource(
    std::shared_ptr<kit::backend::Client> client)
    : client_(std::move(client)) {}

kit::Future<std::vector<CommercialModuleDefinition>>
SupabaseOrganizationVisibleCommercialCatalogSource::fetchVisibleForOrganization(
    OrganizationId organizationId) {
  // The local copy keeps the client alive while the call is suspended. mapper_ is reached through
  // this after the await, so the source itself must outlive the read.
  std::shared_ptr<kit::backend::Client> client = client_;
  kit::Json params{{"organization_id_input", organizationId.value()}};
  const kit::Json reply =
      co_await client->rpc("get_visible_platform_modules_for_organization", std::move(params));
  // An empty list passes and yields no rows; null or a single object throws here.
  if (!reply.isArray()) {
    throw kit::FormatError("get_visible_platform_modules_for_organization: the reply is not a list");
  }
  std::vector<kit::Json> rows;
  rows.reserve(reply.size());
  for (std::size_t i = 0; i < reply.size(); ++i) {
    if (!reply[i].isObject()) {
      throw kit::FormatError("get_visible_platform_modules_for_organization[" + std::to_string(i) +
                             "]: the row is not an object");
    }
    rows.push_back(reply[i]);
  }
  co_return mapper_.mapRows(rows, organizationId);
}

const kit::Provider<std::shared_ptr<OrganizationVisibleCommercialCatalogSource>>
    organizationVisibleCommercialCatalogSourceProvider =
        kit::Provider<std::shared_ptr<OrganizationVisibleCommercialCatalogSource>>([](kit::Ref& ref) {
          return std::shared_ptr<OrganizationVisibleCommercialCatalogSource>(
              std::make_shared<SupabaseOrganizationVisibleCommercialCatalogSource>(
                  ref.watch(backendClientProvider)));
        }).named("organizationVisibleCommercialCatalogSourceProvider");

}  // namespace talvaris::module_catalog
