// The device page's product sections.
#include "src/composition/device_section_bindings.h"

#include "src/composition/talvaris_composition_root.h"
#include "src/modules/devices/ui/device_details_sections.h"
#include "src/modules/maintenance/ui/maintenance_section.h"
#include "src/modules/resources/resources_module.h"
#include "src/modules/service_history/ui/service_history_section.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"

namespace talvaris {

const std::vector<std::shared_ptr<const DeviceDetailsSection>>& talvarisProductDeviceDetailsSections() {
  static const std::vector<std::shared_ptr<const DeviceDetailsSection>> sections{
      resources::resourceDeviceDetailsSection(), serviceHistoryDeviceDetailsSection(),
      maintenanceDeviceDetailsSection()};
  return sections;
}

std::shared_ptr<const DeviceDetailsSectionRegistry> buildTalvarisDeviceDetailsSectionRegistry(
    const ModuleRegistry& modules) {
  return std::make_shared<const DeviceDetailsSectionRegistry>(talvarisProductDeviceDetailsSections(),
                                                              modules);
}

std::shared_ptr<const DeviceDetailsSectionRegistry> buildTalvarisDeviceDetailsSectionRegistry(
    const TalvarisCompositionRoot& root) {
  return buildTalvarisDeviceDetailsSectionRegistry(*root.platform()->moduleRegistry());
}

kit::Override deviceDetailsSectionProviderOverride() {
  return deviceDetailsSectionRegistryProvider.overrideWith([](kit::Ref& ref) {
    std::shared_ptr<const PlatformComposition> composition = ref.watch(talvarisPlatformCompositionProvider);
    return buildTalvarisDeviceDetailsSectionRegistry(*composition->moduleRegistry());
  });
}

}  // namespace talvaris
