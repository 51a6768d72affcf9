// What other modules contribute to the device details page: sections (DeviceDetailsSection), put into the
// slot deviceDetailsSectionsSlot by their modules' entries, in a registry that validates and orders them.
// Device module actions have no members; their registry stays empty.
//
//   entry.slots.add(talvaris::devices::deviceDetailsSectionsSlot,
//   service_history::serviceHistoryDeviceDetailsSection()); DeviceDetailsSectionRegistry
//   registry({historySection, plansSection}, *composition->moduleRegistry());
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/module_entry/module_slots.h"
#include "src/modules/devices/model/device.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/module_keys.h"

namespace kit::ui {
class BuildContext;
class Widget;
}  // namespace kit::ui

namespace talvaris {
class ModuleRegistry;
}  // namespace talvaris

namespace talvaris::devices {

struct DeviceDetailsSectionKeyTag {
  static constexpr std::string_view name = "DeviceDetailsSectionKey";
};
using DeviceDetailsSectionKey = ValueKey<DeviceDetailsSectionKeyTag>;

struct DeviceDetailsSectionArguments {
  kit::ui::BuildContext* context = nullptr;
  Device device;
  ActiveOrganizationContextFingerprint openedFingerprint;
  std::function<kit::Future<void>()> reloadDevice;
};

using DeviceDetailsSectionBuilder =
    std::function<std::shared_ptr<const kit::ui::Widget>(const DeviceDetailsSectionArguments&)>;

class DeviceDetailsSection {
 public:
  // KernelArgumentError "sortOrder cannot be negative" below 0.
  DeviceDetailsSection(DeviceDetailsSectionKey key, ModuleKey requiredModuleKey, std::int64_t sortOrder,
                       DeviceDetailsSectionBuilder builder);
  const DeviceDetailsSectionKey& key() const { return key_; }
  const ModuleKey& requiredModuleKey() const { return requiredModuleKey_; }
  std::int64_t sortOrder() const { return sortOrder_; }
  const DeviceDetailsSectionBuilder& builder() const { return builder_; }

 private:
  DeviceDetailsSectionKey key_;
  ModuleKey requiredModuleKey_;
  std::int64_t sortOrder_;
  DeviceDetailsSectionBuilder builder_;
};

class DeviceDetailsSectionRegistry {
 public:
  DeviceDetailsSectionRegistry() = default;
  DeviceDetailsSectionRegistry(std::vector<std::shared_ptr<const DeviceDetailsSection>> sections,
                               const ModuleRegistry& modules);
  const std::vector<std::shared_ptr<const DeviceDetailsSection>>& sections() const { return sections_; }

  static std::vector<std::shared_ptr<const DeviceDetailsSection>> validateAndFreeze(
      std::vector<std::shared_ptr<const DeviceDetailsSection>> sections, const ModuleRegistry& modules);

 private:
  std::vector<std::shared_ptr<const DeviceDetailsSection>> sections_;
};

struct DeviceModuleAction {};
struct DeviceModuleActionRegistry {
  std::vector<DeviceModuleAction> actions;
};

// The sections other modules contribute to the device page.
extern const ModuleSlot<DeviceDetailsSection> deviceDetailsSectionsSlot;

// Empty until the product binds its sections (deviceDetailsSectionsOverride).
extern const kit::Provider<std::shared_ptr<const DeviceDetailsSectionRegistry>>
    deviceDetailsSectionRegistryProvider;
// Binds the registry to the slot's contributions, checked against the platform composition's modules.
kit::Override deviceDetailsSectionsOverride();
// Always the empty registry.
extern const kit::Provider<DeviceModuleActionRegistry> deviceModuleActionRegistryProvider;

}  // namespace talvaris::devices
