// The module configuration snapshot over the backend.
#include "src/organizations/organization_module_configuration_source.h"

#include "kit/backend/client.h"
#include "kit/core/errors.h"
#include "src/core/backend_client_provider.h"
#include "src/core/read_failure.h"

namespace talvaris {

namespace {

// Fetches one organization's module configuration with a single RPC and lets the reply through
// only after it has passed, in this order, as a JSON object, as a well-formed snapshot and as the
// snapshot of the organization asked for. The provider at the end builds the source on the shared
// backend client.
constexpr const char* kModuleConfigurationRpc = "get_my_organization_module_configuration_snapshot";

}  // namespace

kit::Future<OrganizationModuleResolutionSnapshot>
SupabaseOrganizationModuleConfigurationSource::fetchForOrganization(const OrganizationId& organizationId) {
  const std::string id = organizationId.value();  // copied: the caller's id need not outlive the first await
  // The coroutine holds its own reference, so the client stays alive even if this source is
  // destroyed during the await.
  auto client = client_;
  kit::JsonObjectBuilder params;
  params.set("organization_id_input", id);
  const kit::Json reply = co_await client->rpc(kModuleConfigurationRpc, params.build());
  if (!reply.isObject())
    throw ReadFailure("moduleConfigurationReplyInvalid",
                      std::string(kModuleConfigurationRpc) + " must return an object");
  OrganizationModuleResolutionSnapshot snapshot = OrganizationModuleResolutionSnapshot::fromJson(reply);
  // Compared after parsing, so the id is the one the snapshot holds: a reply naming " org-1"
  // matches "org-1".
  if (snapshot.organizationId() != id)
    throw ReadFailure("moduleConfigurationReplyInvalid", "the reply names another organization");
  co_return snapshot;
}

const kit::Provider<std::shared_ptr<OrganizationModuleConfigurationSource>>
    organizationModuleConfigurationSourceProvider =
        kit::Provider<std::shared_ptr<OrganizationModuleConfigurationSource>>(
            [](kit::Ref& ref) -> std::shared_ptr<OrganizationModuleConfigurationSource> {
              return std::make_shared<SupabaseOrganizationModuleConfigurationSource>(
                  ref.read(backendClientProvider));
            })
            .named("organizationModuleConfigurationSourceProvider");

}  // namespace talvaris
