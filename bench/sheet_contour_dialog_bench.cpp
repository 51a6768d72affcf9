// The sheet designer's outline dialog opened (build, layout and commit of its first frame) with a custom
// outline of 200 segments against the same dialog with 10 (goal: at most 1.5×: the element cards are
// built lazily, as they scroll into view). Both times and their ratio are reported as counters.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/thread_cpu_clock.h"
#include "kit/async/manual_event_loop.h"
#include "kit/paint/testing/fixed_text_measurer.h"
#include "kit/ui/headless_host.h"
#include "kit/ui/material/app.h"
#include "kit/ui/ui_root.h"
#include "src/tools/platform/launch/sheet_construction.h"
#include "src/tools/sheet_metal/sheet_templates.h"
#include "src/tools/sheet_metal/view/sheet_contour_dialog.h"

namespace {

using namespace kit::ui;
namespace material = kit::ui::material;
using talvaris::bench::threadCpuMicros;

// A custom outline of `count` lines round a square.
kit::Json customOutline(int count) {
  std::vector<talvaris::sheet_metal::SheetVector> points;
  for (int i = 0; i < count; ++i) points.push_back({static_cast<double>(i), static_cast<double>(i % 2)});
  return kit::JsonObjectBuilder(talvaris::sheet_metal::defaultSheetShape("custom"))
      .set("options", kit::Json{{"segments", talvaris::sheet_metal::sheetPoly(points)}})
      .build();
}

double openDialog(const kit::Json& shape) {
  kit::ManualEventLoop loop;
  HeadlessHost host;
  FixedTextMeasurer measurer;
  auto root = std::make_unique<UiRoot>(loop, UiRoot::Options{.surfaceSize = {1280, 900},
                                                             .textMeasurer = &measurer,
                                                             .host = &host,
                                                             .frameMode = FrameScheduler::Mode::manual});
  WidgetPtr app =
      make<material::MaterialApp>(material::MaterialAppOptions{.home = [shape](BuildContext&) -> WidgetPtr {
        return make<talvaris::sheet_metal::SheetContourDialog>(shape, "en");
      }});
  const double start = threadCpuMicros();
  root->setRootWidget(app);
  root->drawFrameNow();
  const double spent = threadCpuMicros() - start;
  root.reset();
  return spent;
}

void BM_OutlineDialogOf200AgainstOf10(benchmark::State& state) {
  const kit::Json large = customOutline(200);
  const kit::Json small = customOutline(10);
  double of200 = 0, of10 = 0;
  for (auto _ : state) {
    of200 += openDialog(large);
    of10 += openDialog(small);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["of200_us"] = of200 / n;
  state.counters["of10_us"] = of10 / n;
  state.counters["of200_per_of10"] = of200 / of10;  // goal: at most 1.5
}
BENCHMARK(BM_OutlineDialogOf200AgainstOf10)->Unit(benchmark::kMicrosecond);

}  // namespace
