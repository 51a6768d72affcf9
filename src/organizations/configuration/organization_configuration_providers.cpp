// The configuration command's providers.
#include "src/organizations/configuration/organization_configuration_providers.h"

#include "src/core/backend_client_provider.h"
#include "src/platform/platform_composition_providers.h"

namespace talvaris {

// Builds the command in two steps: the port wraps the backend client, and the command joins that
// port with the module registry, each obtained through ref.watch.
const kit::Provider<std::shared_ptr<OrganizationConfigurationCommandPort>>
    organizationConfigurationCommandPortProvider(
        [](kit::Ref& ref) -> std::shared_ptr<OrganizationConfigurationCommandPort> {
          // The lambda's declared return type turns this concrete pointer into the port interface
          // that the command provider watches.
          return std::make_shared<SupabaseOrganizationConfigurationCommandPort>(
              ref.watch(backendClientProvider));
        });

const kit::Provider<std::shared_ptr<const OrganizationConfigurationCommand>>
    organizationConfigurationCommandProvider([](kit::Ref& ref) {
      return std::make_shared<const OrganizationConfigurationCommand>(
          ref.watch(talvarisModuleRegistryProvider), ref.watch(organizationConfigurationCommandPortProvider));
    });

}  // namespace talvaris
