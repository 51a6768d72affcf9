// How one organization's modules stand, for the platform operator: its configuration read, resolved over
// the module registry (with platform-internal full access only while that organization is the operator's
// active one) and projected into one row per module. Keyed by organization id; disposed when unwatched.
//
//   const auto& read = ref.watch(platformOwnerOrganizationModuleConfigurationProvider("org-1"));
//   ref.invalidate(platformOwnerOrganizationModuleConfigurationProvider("org-1"));   // read again
#pragma once

#include <memory>
#include <string>

#include "kit/state/async_provider.h"
#include "src/organizations/configuration/organization_configuration_command_read.h"
#include "src/organizations/configuration/organization_module_configuration_projection.h"

namespace talvaris::platform_admin {

struct PlatformOwnerOrganizationModuleConfigurationRead {
  OrganizationModuleConfigurationSnapshot snapshot;
  std::shared_ptr<const OrganizationConfigurationCommandRead> read;
};

// A kit::ArgumentError "organizationId" for a blank id, a kit::StateError "Organization configuration
// response mismatch." for an answer about another organization; the read's own failures as they are.
extern const kit::FutureProvider<PlatformOwnerOrganizationModuleConfigurationRead>::Family<std::string>
    platformOwnerOrganizationModuleConfigurationProvider;

}  // namespace talvaris::platform_admin
