// DeviceDialogContextGuard: a device dialog inside the shared dialog context guard for the organization
// context it was opened under (hidden at the first mismatch, closed with false two frames later).
//
//   showDialog<bool>(context, [fp](BuildContext&) {
//     return make<DeviceDialogContextGuard>(fp, make<DeviceArchiveConfirmDialog>(device, false)); });
#pragma once

#include "kit/ui/widget.h"
#include "src/modules/devices/model/device.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace talvaris::devices {

class DeviceDialogContextGuard final : public kit::ui::StatelessWidget {
 public:
  DeviceDialogContextGuard(ActiveOrganizationContextFingerprint fingerprint, kit::ui::WidgetPtr child)
      : fingerprint(std::move(fingerprint)), child(std::move(child)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const ActiveOrganizationContextFingerprint fingerprint;
  const kit::ui::WidgetPtr child;
};

// The archive or restore confirmation: true when confirmed, false when cancelled.
class DeviceArchiveConfirmDialog final : public kit::ui::StatelessWidget {
 public:
  DeviceArchiveConfirmDialog(Device device, bool restore) : device(std::move(device)), restore(restore) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const Device device;
  const bool restore;
};

}  // namespace talvaris::devices
