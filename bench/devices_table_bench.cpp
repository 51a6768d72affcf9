// The devices table inside a material app: one frame built, laid out and painted with 100 and with
// 10,000 devices. The rows are a lazy list, so both figures cost about the rows on screen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/device_rows.h"
#include "bench/table_frame.h"

namespace {

using namespace kit::ui;

void BM_DevicesTableFirstFrame(benchmark::State& state) {
  talvaris::bench::measureFirstFrame(
      state, talvaris::bench::devicesTableApp(talvaris::bench::demoDevices(static_cast<int>(state.range(0)))),
      "devices");
}
BENCHMARK(BM_DevicesTableFirstFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The page's share on top: copying the filtered list into a new table widget and keying its content,
// which is linear in the devices.
void BM_DevicesTableWidget(benchmark::State& state) {
  const std::vector<talvaris::devices::Device> rows =
      talvaris::bench::demoDevices(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(talvaris::bench::devicesTableApp(rows));
  state.counters["devices"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_DevicesTableWidget)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
