// DeviceDetailsPage: one device at /devices/:deviceId for the context it was opened under: its data in a
// card, the edit dialog for people who may manage devices, and below the card the sections other modules
// contribute (DeviceDetailsSectionSlot). A context change replaces the device with the access-denied
// text at once.
//
//   make<DeviceDetailsPage>(talvaris::DeviceId::require("d-1"), fingerprint);
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "kit/async/future.h"
#include "kit/ui/consumer.h"
#include "src/modules/devices/model/device.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace talvaris::devices {

class DeviceDetailsPage final : public kit::ui::ConsumerStatefulWidget {
 public:
  DeviceDetailsPage(DeviceId deviceId, ActiveOrganizationContextFingerprint fingerprint)
      : deviceId(std::move(deviceId)), fingerprint(std::move(fingerprint)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const DeviceId deviceId;
  const ActiveOrganizationContextFingerprint fingerprint;
};

// "/devices/<id>", the id encoded as one path segment.
std::string deviceDetailsLocation(const DeviceId& id);

// The page of a device named by outside text (a route, a calendar entry), trimmed; a blank text names no
// device and the device list opens instead.
kit::ui::WidgetPtr deviceDetailsPageOrList(std::string_view deviceId,
                                           const ActiveOrganizationContextFingerprint& fingerprint);

// The sections of the registry whose module is allowed and whose screen the person may use, while the
// opened context is still the active one; nothing otherwise.
class DeviceDetailsSectionSlot final : public kit::ui::ConsumerWidget {
 public:
  DeviceDetailsSectionSlot(Device device, ActiveOrganizationContextFingerprint openedFingerprint,
                           std::function<kit::Future<void>()> reloadDevice)
      : device(std::move(device)),
        openedFingerprint(std::move(openedFingerprint)),
        reloadDevice(std::move(reloadDevice)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const Device device;
  const ActiveOrganizationContextFingerprint openedFingerprint;
  const std::function<kit::Future<void>()> reloadDevice;
};

// Device module actions have no members: always empty.
class DeviceModuleActionSlot final : public kit::ui::ConsumerWidget {
 public:
  explicit DeviceModuleActionSlot(ActiveOrganizationContextFingerprint openedFingerprint)
      : openedFingerprint(std::move(openedFingerprint)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context, kit::ui::WidgetRef& ref) const override;
  const ActiveOrganizationContextFingerprint openedFingerprint;
};

// The compact numeric date of the screen's language ("14.03.2025", "3/14/2025").
std::string deviceCompactDate(kit::ui::BuildContext& context, const kit::DateTime& date);
// The full date with the weekday.
std::string deviceFullDate(kit::ui::BuildContext& context, const kit::DateTime& date);

}  // namespace talvaris::devices
