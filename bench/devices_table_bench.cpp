// The devices table inside a material app: one frame built, laid out and painted with 100 and with
// 10,000 devices. The rows are a lazy list, so both figures cost about the rows on screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/async/manual_event_loop.h"
#include "kit/paint/testing/fixed_text_measurer.h"
#include "kit/ui/build_owner.h"
#include "kit/ui/headless_host.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "kit/ui/pipeline_owner.h"
#include "kit/ui/ui_root.h"
#include "src/modules/devices/device_table.h"

namespace {

using namespace kit::ui;
namespace material = kit::ui::material;

std::vector<talvaris::Device> devices(int count) {
  std::vector<talvaris::Device> out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    talvaris::Device d;
    d.id = "device-" + std::to_string(i);
    d.manufacturer = i % 2 == 0 ? "Viessmann" : "Vaillant";
    d.model = "Vitodens " + std::to_string(100 + i % 300);
    d.serialNumber = "SN-" + std::to_string(700000 + i);
    d.status = static_cast<talvaris::DeviceStatus>(i % 5);
    if (i % 3 != 0) d.customerId = "customer-" + std::to_string(i % 40);
    if (i % 4 == 0) d.locationId = "location-" + std::to_string(i % 90);
    out.push_back(std::move(d));
  }
  return out;
}

WidgetPtr app(std::vector<talvaris::Device> rows) {
  // The table widget itself (taking the list and keying its content) is made here.
  talvaris::DeviceTableCallbacks callbacks{
      .customerText = [](const talvaris::Device& d) { return d.customerId.value_or("Company device"); },
      .locationText = [](const std::optional<std::string>& id) { return id.value_or("—"); },
      .openDetails = [](const talvaris::Device&) {},
      .edit = [](const talvaris::Device&) {},
      .archiveOrRestore = [](const talvaris::Device&) {}};
  WidgetPtr table = make<talvaris::DeviceTable>(std::move(rows), false, std::move(callbacks));
  return make<LocaleScope>(
      "pl",
      make<material::MaterialApp>(material::MaterialAppOptions{.home = [table](BuildContext&) -> WidgetPtr {
        return make<material::Scaffold>(material::ScaffoldOptions{.body = table});
      }}));
}

struct Fixture {
  kit::ManualEventLoop loop;
  HeadlessHost host;
  FixedTextMeasurer measurer;
  UiRoot root{loop,
              {.surfaceSize = {1400, 900},
               .textMeasurer = &measurer,
               .host = &host,
               .frameMode = FrameScheduler::Mode::manual}};
};

void BM_DevicesTableFirstFrame(benchmark::State& state) {
  const WidgetPtr widget = app(devices(static_cast<int>(state.range(0))));
  std::uint64_t builds = 0;
  for (auto _ : state) {
    auto f = std::make_unique<Fixture>();
    f->root.setRootWidget(widget);
    f->root.drawFrameNow();
    benchmark::DoNotOptimize(f->root.renderView().size());
    builds = f->root.buildOwner().buildCount();
    // Tearing the tree down is not part of the figure.
    state.PauseTiming();
    f.reset();
    state.ResumeTiming();
  }
  state.counters["devices"] = static_cast<double>(state.range(0));
  state.counters["builds"] = static_cast<double>(builds);
}
BENCHMARK(BM_DevicesTableFirstFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// The page's share on top: copying the filtered list into a new table widget and keying its content,
// which is linear in the devices.
void BM_DevicesTableWidget(benchmark::State& state) {
  const std::vector<talvaris::Device> rows = devices(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(app(rows));
  state.counters["devices"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_DevicesTableWidget)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
