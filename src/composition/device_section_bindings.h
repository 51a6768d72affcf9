// The device page's sections in the product, checked against the product's modules.
//
//   overrides.push_back(talvaris::deviceDetailsSectionProviderOverride());
#pragma once

#include <memory>
#include <vector>

#include "kit/state/provider.h"

namespace talvaris {

class DeviceDetailsSection;
class DeviceDetailsSectionRegistry;
class ModuleRegistry;
class TalvarisCompositionRoot;

// Service history, then maintenance plans.
const std::vector<std::shared_ptr<const DeviceDetailsSection>>& talvarisProductDeviceDetailsSections();

// Not filtered: a section whose module is missing from `modules` fails the registry (a
// KernelArgumentError naming the section), as does a repeated key.
std::shared_ptr<const DeviceDetailsSectionRegistry> buildTalvarisDeviceDetailsSectionRegistry(
    const ModuleRegistry& modules);
std::shared_ptr<const DeviceDetailsSectionRegistry> buildTalvarisDeviceDetailsSectionRegistry(
    const TalvarisCompositionRoot& root);

// Binds the device page's registry to the product's sections over the platform composition.
kit::Override deviceDetailsSectionProviderOverride();

}  // namespace talvaris
