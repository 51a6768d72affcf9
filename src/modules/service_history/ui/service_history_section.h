// The service history's section of the device page: the history table of one device, the
// entry details dialog and the add-entry dialog with the suggested device status.
//
//   registry sections: talvaris::serviceHistoryDeviceDetailsSection()
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/devices/model/device.h"
#include "src/modules/service_history/model/service_history_entry.h"
#include "src/platform/active_organization_context_fingerprint.h"
#include "src/platform/module_keys.h"

namespace talvaris {
namespace devices {
class DeviceDetailsSection;
}  // namespace devices
}  // namespace talvaris

namespace talvaris::service_history {

// "service_history", sort order 100.
std::shared_ptr<const devices::DeviceDetailsSection> serviceHistoryDeviceDetailsSection();

class ServiceHistorySection final : public kit::ui::ConsumerStatefulWidget {
 public:
  ServiceHistorySection(DeviceId deviceId, ActiveOrganizationContextFingerprint openedFingerprint,
                        devices::DeviceStatus currentStatus, std::function<kit::Future<void>()> reloadDevice)
      : deviceId(std::move(deviceId)),
        openedFingerprint(std::move(openedFingerprint)),
        currentStatus(currentStatus),
        reloadDevice(std::move(reloadDevice)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const DeviceId deviceId;
  const ActiveOrganizationContextFingerprint openedFingerprint;
  const devices::DeviceStatus currentStatus;
  const std::function<kit::Future<void>()> reloadDevice;
};

// Closes with true after a saved entry, with no result otherwise; a context change turns it into the
// context-changed notice for good.
class AddServiceHistoryDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  AddServiceHistoryDialog(DeviceId deviceId, ActiveOrganizationContextFingerprint openedFingerprint,
                          devices::DeviceStatus currentStatus)
      : deviceId(std::move(deviceId)),
        openedFingerprint(std::move(openedFingerprint)),
        currentStatus(currentStatus) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const DeviceId deviceId;
  const ActiveOrganizationContextFingerprint openedFingerprint;
  const devices::DeviceStatus currentStatus;
};

// One entry, read only; closes with false.
class ServiceHistoryEntryDetailsDialog final : public kit::ui::StatelessWidget {
 public:
  explicit ServiceHistoryEntryDetailsDialog(ServiceHistoryEntry entry) : entry(std::move(entry)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const ServiceHistoryEntry entry;
};

}  // namespace talvaris::service_history
