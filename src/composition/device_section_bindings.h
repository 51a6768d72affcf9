// The device page's sections in the product (what the product's modules put into the device page's slot),
// checked against the product's modules.
//
//   auto registry = talvaris::buildTalvarisDeviceDetailsSectionRegistry(*root);
#pragma once

#include <memory>
#include <vector>

namespace talvaris {

namespace devices {
class DeviceDetailsSection;
class DeviceDetailsSectionRegistry;
}  // namespace devices
class ModuleRegistry;
class TalvarisCompositionRoot;

// The product modules' contributions to the device page, in the root's module order.
const std::vector<std::shared_ptr<const devices::DeviceDetailsSection>>&
talvarisProductDeviceDetailsSections();

// Not filtered: a section whose module is missing from `modules` fails the registry (a
// KernelArgumentError naming the section), as does a repeated key.
std::shared_ptr<const devices::DeviceDetailsSectionRegistry> buildTalvarisDeviceDetailsSectionRegistry(
    const ModuleRegistry& modules);
std::shared_ptr<const devices::DeviceDetailsSectionRegistry> buildTalvarisDeviceDetailsSectionRegistry(
    const TalvarisCompositionRoot& root);

}  // namespace talvaris
