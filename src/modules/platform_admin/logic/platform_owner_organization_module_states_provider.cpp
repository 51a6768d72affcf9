// The operator's module states of one organization.
#include "src/modules/platform_admin/logic/platform_owner_organization_module_states_provider.h"

#include "kit/core/errors.h"
#include "kit/text/trim.h"
#include "src/organizations/configuration/organization_configuration_providers.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/organization_module_effective_resolution.h"
#include "src/platform/platform_composition_providers.h"

namespace talvaris::platform_admin {
namespace {

// Loads one organization's configuration and turns it into the module states shown to the
// operator. The id is checked first, then the registry, the active context and the command are
// watched, and the command reads the configuration. The reply must be for the requested
// organization before the resolver works out the effective modules and the projection shapes them
// for display. The result carries both the projection and the raw read.
kit::Future<PlatformOwnerOrganizationModuleConfigurationRead> loadOrganizationModuleStates(kit::Ref ref,
                                                                                           std::string id) {
  const std::string trimmed(kit::text::trim(id));
  if (trimmed.empty()) throw kit::ArgumentError("organizationId: Organization ID cannot be empty.");
  const std::shared_ptr<const ModuleRegistry> registry = ref.watch(talvarisModuleRegistryProvider);
  const std::optional<PlatformContext> active = ref.watch(activeOrganizationPlatformContextProvider);
  const std::shared_ptr<const OrganizationConfigurationCommand> command =
      ref.watch(organizationConfigurationCommandProvider);
  const OrganizationId organization = OrganizationId::require(trimmed);
  std::shared_ptr<const OrganizationConfigurationCommandRead> read = co_await command->read(organization);
  if (!read || read->organizationId() != organization)
    throw kit::StateError("Organization configuration response mismatch.");
  // Full access counts only when the organization viewed is also the active one; for any other
  // organization, or with none active, the states follow from its configuration alone.
  const bool fullAccess =
      active && active->activeOrganizationId() == organization && grantsPlatformInternalFullAccess(*active);
  const OrganizationModuleEffectiveResolution resolution =
      OrganizationModuleEffectiveResolver(registry).resolve({.platformInternalFullAccess = fullAccess},
                                                            read->resolutionSnapshot());
  // The operator's view is read-only, so the projection is told that preferences cannot be
  // changed.
  OrganizationModuleConfigurationSnapshot snapshot =
      OrganizationModuleConfigurationProjection(registry).project({.canChangePreferences = false,
                                                                   .presetKey = read->presetKey(),
                                                                   .presetVersion = read->presetVersion()},
                                                                  resolution);
  // The read is moved last, because the projection above still takes the preset from it.
  co_return PlatformOwnerOrganizationModuleConfigurationRead{std::move(snapshot), std::move(read)};
}

}  // namespace

// The reference and the id are passed by value into the coroutine, so they stay valid after this
// callback returns. The family is keyed by the id as given: "sc-1" and " sc-1" are separate
// entries, although both load the same organization.
const kit::FutureProvider<PlatformOwnerOrganizationModuleConfigurationRead>::Family<std::string>
    platformOwnerOrganizationModuleConfigurationProvider =
        kit::FutureProvider<PlatformOwnerOrganizationModuleConfigurationRead>::family<std::string>(
            [](kit::Ref& ref, const std::string& id) { return loadOrganizationModuleStates(ref, id); })
            .named("platformOwnerOrganizationModuleConfigurationProvider")
            .autoDispose();

}  // namespace talvaris::platform_admin
