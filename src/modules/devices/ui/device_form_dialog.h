// DeviceFormDialog: adds or edits a device (manufacturer with suggestions, model, serial number,
// inventory number, and the assignment: the company, or a customer with an optional location), bound to
// the organization context it was opened under. A context or capability loss turns it for good into the
// not-available notice and wipes what was typed; a conflicting update shows the conflict notice and a
// reload of the current data. AddDeviceDialog and EditDeviceDialog wrap it in DeviceDialogContextGuard.
// The dialog answers true after a save, false otherwise.
//
//   WidgetPtr dialog = make<AddDeviceDialog>(fp);
//   DialogOptions options{.barrierDismissible = false};
//   bool saved = co_await showDialog<bool>(context, dialog, std::move(options)) == true;
#pragma once

#include <optional>

#include "kit/ui/consumer.h"
#include "src/modules/devices/model/device.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace talvaris::devices {

class DeviceFormDialog final : public kit::ui::ConsumerStatefulWidget {
 public:
  DeviceFormDialog(std::optional<Device> device, ActiveOrganizationContextFingerprint fingerprint)
      : device(std::move(device)), fingerprint(std::move(fingerprint)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const std::optional<Device> device;
  const ActiveOrganizationContextFingerprint fingerprint;
};

class AddDeviceDialog final : public kit::ui::StatelessWidget {
 public:
  explicit AddDeviceDialog(ActiveOrganizationContextFingerprint fingerprint)
      : fingerprint(std::move(fingerprint)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const ActiveOrganizationContextFingerprint fingerprint;
};

class EditDeviceDialog final : public kit::ui::StatelessWidget {
 public:
  EditDeviceDialog(Device device, ActiveOrganizationContextFingerprint fingerprint)
      : device(std::move(device)), fingerprint(std::move(fingerprint)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const Device device;
  const ActiveOrganizationContextFingerprint fingerprint;
};

}  // namespace talvaris::devices
