// The devices the table benchmarks show, and the devices table over them in a Polish material app.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "bench/table_frame.h"
#include "src/modules/devices/ui/device_table.h"

namespace talvaris::bench {

// Every field is derived from the index, so the same count gives the same rows on each run. The
// moduli differ so that optional fields mix: device 4 has both customer-4 and location-4, device
// 12 only location-12, device 1 only customer-1, and device 3 neither.
inline std::vector<talvaris::devices::Device> demoDevices(int count) {
  std::vector<talvaris::devices::Device> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    talvaris::devices::Device d{.id = talvaris::DeviceId::require("device-" + std::to_string(i))};
    d.manufacturer = i % 2 == 0 ? "Viessmann" : "Vaillant";
    d.model = "Vitodens " + std::to_string(100 + i % 300);
    d.serialNumber = "SN-" + std::to_string(700000 + i);
    // Cycles through the raw values 0 to 4. The cast checks nothing, so this modulus has to stay
    // in step with the enum.
    d.status = static_cast<talvaris::devices::DeviceStatus>(i % 5);
    // Indexes divisible by three stay without a customer, which sends their rows through the
    // fallback text in devicesTableApp; the others share ids, so device 41 belongs to customer-1.
    if (i % 3 != 0) d.customerId = talvaris::CustomerId::require("customer-" + std::to_string(i % 40));
    if (i % 4 == 0)
      d.locationId = talvaris::CustomerLocationId::require("location-" + std::to_string(i % 90));
    out.push_back(std::move(d));
  }
  return out;
}

// Takes the rows by value and moves them into the table: a caller passing a temporary pays no
// copy, while one keeping its vector pays a full copy per call.
inline kit::ui::WidgetPtr devicesTableApp(std::vector<talvaris::devices::Device> rows) {
  // The table widget itself (taking the list and keying its content) is made here.
  talvaris::devices::DeviceTableCallbacks callbacks{
      .customerText =
          [](const talvaris::devices::Device& d) {
            return d.customerId ? d.customerId->value() : std::string("Company device");
          },
      .locationText =
          [](const std::optional<talvaris::CustomerLocationId>& id) {
            return id ? id->value() : std::string("—");
          },
      .openDetails = [](const talvaris::devices::Device&) {},
      .edit = [](const talvaris::devices::Device&) {},
      .archiveOrRestore = [](const talvaris::devices::Device&) {}};
  kit::ui::WidgetPtr table =
      kit::ui::make<talvaris::devices::DeviceTable>(std::move(rows), false, std::move(callbacks));
  return inPolishMaterialApp(std::move(table));
}

}  // namespace talvaris::bench
