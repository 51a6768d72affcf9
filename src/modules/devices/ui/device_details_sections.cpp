// The device page's section contract and its registry.
#include "src/modules/devices/ui/device_details_sections.h"

#include <algorithm>
#include <set>

#include "src/core/kernel_argument_error.h"
#include "src/platform/module_registry.h"
#include "src/platform/platform_composition.h"
#include "src/platform/platform_composition_providers.h"

namespace talvaris::devices {

// The check reads the member, not the parameter, and 0 is accepted as the lowest order. Throwing
// from the constructor means that no section with a negative order can exist, so the registry need
// not check it again.
DeviceDetailsSection::DeviceDetailsSection(DeviceDetailsSectionKey key, ModuleKey requiredModuleKey,
                                           std::int64_t sortOrder, DeviceDetailsSectionBuilder builder)
    : key_(std::move(key)),
      requiredModuleKey_(std::move(requiredModuleKey)),
      sortOrder_(sortOrder),
      builder_(std::move(builder)) {
  if (sortOrder_ < 0)
    throw KernelArgumentError("sortOrder", std::to_string(sortOrder_), "sortOrder cannot be negative");
}

// Validation runs in the initializer, so a bad list throws before a registry exists and sections()
// of a built one is already checked and ordered. The module registry is used only during the call
// and is not kept.
DeviceDetailsSectionRegistry::DeviceDetailsSectionRegistry(
    std::vector<std::shared_ptr<const DeviceDetailsSection>> sections, const ModuleRegistry& modules)
    : sections_(validateAndFreeze(std::move(sections), modules)) {}

// Works on its own copy of the list, so the caller's order is untouched. Nothing is sorted until
// all sections have passed.
std::vector<std::shared_ptr<const DeviceDetailsSection>> DeviceDetailsSectionRegistry::validateAndFreeze(
    std::vector<std::shared_ptr<const DeviceDetailsSection>> sections, const ModuleRegistry& modules) {
  std::set<std::string> keys;
  for (const auto& section : sections) {
    const std::string& key = section->key().value();
    // Tested before the module, so a section that both repeats a key and names an unknown module
    // is reported as a duplicate.
    if (!keys.insert(key).second)
      throw KernelArgumentError("sections", key, "duplicate DeviceDetailsSectionKey in the registry");
    if (!modules.contains(section->requiredModuleKey())) {
      throw KernelArgumentError("requiredModuleKey", section->requiredModuleKey().value(),
                                "the section " + key + " names a module missing from the ModuleRegistry");
    }
  }
  // Equal orders fall back to the key. Since keys are unique by now, no two sections tie, and the
  // result does not depend on the order in which modules contributed.
  std::stable_sort(sections.begin(), sections.end(), [](const auto& a, const auto& b) {
    if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
    return a->key().value() < b->key().value();
  });
  return sections;
}

const kit::Provider<std::shared_ptr<const DeviceDetailsSectionRegistry>>
    deviceDetailsSectionRegistryProvider =
        kit::Provider<std::shared_ptr<const DeviceDetailsSectionRegistry>>([](kit::Ref&) {
          return std::make_shared<const DeviceDetailsSectionRegistry>();
        }).named("deviceDetailsSectionRegistryProvider");

const ModuleSlot<DeviceDetailsSection> deviceDetailsSectionsSlot("device_details_sections");

kit::Override deviceDetailsSectionsOverride() {
  // Both inputs are watched, so a change in the composition or in the contributions builds and
  // validates a new registry. A duplicate key or unknown module throws here, when the provider is
  // evaluated.
  return deviceDetailsSectionRegistryProvider.overrideWith([](kit::Ref& ref) {
    // The local pointer keeps the composition alive while its module registry is used by reference
    // below.
    std::shared_ptr<const PlatformComposition> composition = ref.watch(talvarisPlatformCompositionProvider);
    return std::make_shared<const DeviceDetailsSectionRegistry>(
        ref.watch(moduleSlotContributionsProvider)->of(deviceDetailsSectionsSlot),
        *composition->moduleRegistry());
  });
}

const kit::Provider<DeviceModuleActionRegistry> deviceModuleActionRegistryProvider =
    kit::Provider<DeviceModuleActionRegistry>([](kit::Ref&) {
      return DeviceModuleActionRegistry{};
    }).named("deviceModuleActionRegistryProvider");

}  // namespace talvaris::devices
