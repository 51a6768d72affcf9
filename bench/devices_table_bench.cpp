// The devices table inside a material app: one frame built, laid out and painted with 100 and with
// 10,000 devices. The rows are a lazy list, so both figures cost about the rows on screen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/table_frame.h"
#include "src/modules/devices/ui/device_table.h"

namespace {

using namespace kit::ui;

std::vector<talvaris::devices::Device> devices(int count) {
  std::vector<talvaris::devices::Device> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    talvaris::devices::Device d{.id = talvaris::DeviceId::require("device-" + std::to_string(i))};
    d.manufacturer = i % 2 == 0 ? "Viessmann" : "Vaillant";
    d.model = "Vitodens " + std::to_string(100 + i % 300);
    d.serialNumber = "SN-" + std::to_string(700000 + i);
    d.status = static_cast<talvaris::devices::DeviceStatus>(i % 5);
    if (i % 3 != 0) d.customerId = talvaris::CustomerId::require("customer-" + std::to_string(i % 40));
    if (i % 4 == 0)
      d.locationId = talvaris::CustomerLocationId::require("location-" + std::to_string(i % 90));
    out.push_back(std::move(d));
  }
  return out;
}

WidgetPtr app(std::vector<talvaris::devices::Device> rows) {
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
  WidgetPtr table = make<talvaris::devices::DeviceTable>(std::move(rows), false, std::move(callbacks));
  return talvaris::bench::inPolishMaterialApp(std::move(table));
}

void BM_DevicesTableFirstFrame(benchmark::State& state) {
  talvaris::bench::measureFirstFrame(state, app(devices(static_cast<int>(state.range(0)))), "devices");
}
BENCHMARK(BM_DevicesTableFirstFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The page's share on top: copying the filtered list into a new table widget and keying its content,
// which is linear in the devices.
void BM_DevicesTableWidget(benchmark::State& state) {
  const std::vector<talvaris::devices::Device> rows = devices(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(app(rows));
  state.counters["devices"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_DevicesTableWidget)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
