// The device page's product sections.
#include "src/composition/device_section_bindings.h"

#include "src/composition/talvaris_composition_root.h"
#include "src/composition/talvaris_product_modules.h"
#include "src/modules/devices/ui/device_details_sections.h"
#include "src/platform/platform_composition.h"

namespace talvaris {

// Gathers the device page's sections from the product modules' slot contributions a single time
// and builds registries from them. Given a root, the second builder takes the module registry from
// the root's platform and calls the first, which does the actual construction.
const std::vector<std::shared_ptr<const devices::DeviceDetailsSection>>&
talvarisProductDeviceDetailsSections() {
  // A function-local static is initialised on first use, under the language's own locking, so
  // concurrent first callers still get one list.
  static const std::vector<std::shared_ptr<const devices::DeviceDetailsSection>> sections =
      slotContributionsOf(talvarisProductModules())->of(devices::deviceDetailsSectionsSlot);
  return sections;
}

std::shared_ptr<const devices::DeviceDetailsSectionRegistry> buildTalvarisDeviceDetailsSectionRegistry(
    const ModuleRegistry& modules) {
  return std::make_shared<const devices::DeviceDetailsSectionRegistry>(talvarisProductDeviceDetailsSections(),
                                                                       modules);
}

std::shared_ptr<const devices::DeviceDetailsSectionRegistry> buildTalvarisDeviceDetailsSectionRegistry(
    const TalvarisCompositionRoot& root) {
  return buildTalvarisDeviceDetailsSectionRegistry(*root.platform()->moduleRegistry());
}

}  // namespace talvaris
