// The configuration command's providers: the port over the application's backend client, and the command
// over the module registry and the port (a new registry or port gives a new command).
//
//   auto command = ref.read(talvaris::organizationConfigurationCommandProvider);
#pragma once

#include <memory>

#include "kit/state/provider.h"
#include "src/organizations/configuration/organization_configuration_command.h"

namespace talvaris {

extern const kit::Provider<std::shared_ptr<OrganizationConfigurationCommandPort>>
    organizationConfigurationCommandPortProvider;
extern const kit::Provider<std::shared_ptr<const OrganizationConfigurationCommand>>
    organizationConfigurationCommandProvider;

}  // namespace talvaris
