// The shared module list's options for one organization's configuration snapshot, in a language: one item
// per snapshot row, the names, the status and reason lines and the requires / can-work-with labels. The
// caller adds editing (switches, the module being written) when it allows it.
//
//   auto options = talvaris::organizationModuleListOptions(snapshot, "pl");
//   make<shared::controls::OrganizationModuleConfigurationList>(std::move(options));
#pragma once

#include <functional>
#include <string>

#include "src/organizations/configuration/organization_module_configuration_projection.h"
#include "src/shared/controls/organization_module_configuration_list.h"

namespace talvaris::organization_settings {

// The display name of a module key: the snapshot row's name, else the name the key's own display-name key
// resolves to.
std::function<std::string(const ModuleKey&)> organizationModuleNameResolver(
    const OrganizationModuleConfigurationSnapshot& snapshot, const std::string& language);

shared::controls::OrganizationModuleConfigurationListOptions organizationModuleListOptions(
    const OrganizationModuleConfigurationSnapshot& snapshot, const std::string& language);

}  // namespace talvaris::organization_settings
