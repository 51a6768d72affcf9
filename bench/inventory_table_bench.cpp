// The inventory's parts table (the whole parts tab) with 100 and with 10,000 parts: the first frame's
// build, layout and host commit. The table is lazy, so both cost about the rows on screen.
#include <benchmark/benchmark.h>

#include <memory>

#include "kit/async/manual_event_loop.h"
#include "kit/paint/testing/fixed_text_measurer.h"
#include "kit/state/provider_container.h"
#include "kit/ui/build_owner.h"
#include "kit/ui/consumer.h"
#include "kit/ui/headless_host.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "kit/ui/pipeline_owner.h"
#include "kit/ui/ui_root.h"
#include "src/modules/inventory/logic/inventory_controller.h"
#include "src/modules/inventory/testing/inventory_fake_stores.h"
#include "src/modules/inventory/ui/parts_page.h"

namespace {

using namespace kit::ui;
namespace material = kit::ui::material;

// Measures the first frame of the parts page for the part count in range(0). The demo data is made
// once; every iteration then builds a new event loop, provider container and UI root with the
// clock paused, times setRootWidget and drawFrameNow, and pauses again to take them down. A new
// root each time is what keeps every measured frame a first one.
void BM_PartsTabFirstFrame(benchmark::State& state) {
  const int parts = static_cast<int>(state.range(0));
  auto data = talvaris::inventory::testing::inventoryDemoData(parts);
  for (auto _ : state) {
    state.PauseTiming();
    auto loop = std::make_unique<kit::ManualEventLoop>();
    auto container =
        std::make_unique<kit::ProviderContainer>(talvaris::inventory::testing::inventoryFakeOverrides(data));
    // Listening and draining the loop here keeps the work they set off out of the timed part. The
    // subscription stays open until the frame has been drawn.
    auto sub = container->listen(talvaris::inventory::inventoryControllerProvider, [] {});
    loop->runUntilIdle();
    HeadlessHost host;
    FixedTextMeasurer measurer;
    // The root is given pointers to measurer and host, so both are declared before it and outlive
    // it. In manual mode the frame comes from drawFrameNow, and the fixed surface gives 100 and
    // 10,000 parts the same visible area.
    auto root = std::make_unique<UiRoot>(*loop, UiRoot::Options{.surfaceSize = {1400, 900},
                                                                .textMeasurer = &measurer,
                                                                .host = &host,
                                                                .frameMode = FrameScheduler::Mode::manual});
    WidgetPtr app = make<UncontrolledProviderScope>(
        *container,
        make<LocaleScope>("pl", make<material::MaterialApp>(
                                    material::MaterialAppOptions{.home = [](BuildContext&) -> WidgetPtr {
                                      return make<material::Scaffold>(material::ScaffoldOptions{
                                          .body = make<talvaris::inventory::PartsInventoryPage>()});
                                    }})));
    state.ResumeTiming();
    root->setRootWidget(app);
    root->drawFrameNow();
    benchmark::DoNotOptimize(root->renderView().size());
    state.PauseTiming();
    // Teardown runs against the order of setup: the root goes before the container and the loop it
    // was built on.
    root.reset();
    sub.close();
    container.reset();
    loop.reset();
    state.ResumeTiming();
  }
  state.counters["parts"] = parts;
}
BENCHMARK(BM_PartsTabFirstFrame)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
