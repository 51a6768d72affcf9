// DeviceTable: the devices in a card with a header row and fixed columns, inside the shared scrollable
// table; the rows are a lazy list, so ten thousand devices cost the rows on screen. StatusChip shows a
// device status in colour.
//
//   make<DeviceTable>(devices, false, callbacks);
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/paint/color.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/widget.h"
#include "src/modules/devices/model/device.h"
#include "src/modules/devices/texts/device_strings.h"

namespace talvaris::devices {

struct DeviceTableCallbacks {
  std::function<std::string(const Device&)> customerText;
  std::function<std::string(const std::optional<CustomerLocationId>&)> locationText;
  std::function<void(const Device&)> openDetails;
  std::function<void(const Device&)> edit{};              // none: no edit buttons
  std::function<void(const Device&)> archiveOrRestore{};  // none: no archive or restore buttons
};

class DeviceTable final : public kit::ui::StatelessWidget {
 public:
  DeviceTable(std::vector<Device> devices, bool showingArchived, DeviceTableCallbacks callbacks);
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const std::shared_ptr<const std::vector<Device>> devices;  // shared with the lazy rows
  const bool showingArchived;
  const DeviceTableCallbacks callbacks;
  // What the rows show (every device's shown texts and status): other content gets a fresh table.
  const std::string contentKey;
};

struct StatusChipColors {
  kit::ui::Color background;
  kit::ui::Color text;
};
// From the theme's roles: active success, service warning, broken error, inactive and retired neutral.
StatusChipColors statusChipColors(DeviceStatus status, const kit::ui::material::ColorScheme& scheme);
// The status label of the device texts (the service history's labels).
std::string_view deviceStatusLabel(const DeviceStrings& strings, DeviceStatus status);

class StatusChip final : public kit::ui::StatelessWidget {
 public:
  StatusChip(DeviceStatus status, std::string label) : status(status), label(std::move(label)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const DeviceStatus status;
  const std::string label;
};

}  // namespace talvaris::devices
