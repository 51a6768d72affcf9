// What the table benchmarks share: a Polish material app around a page's body, and the first frame of a
// fresh headless UI root built, laid out and painted per iteration (the tear-down is not timed).
//
//   void BM_X(benchmark::State& state) { measureFirstFrame(state, inPolishMaterialApp(table), "rows"); }
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "kit/async/manual_event_loop.h"
#include "kit/paint/testing/fixed_text_measurer.h"
#include "kit/ui/build_owner.h"
#include "kit/ui/headless_host.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/media_query.h"
#include "kit/ui/pipeline_owner.h"
#include "kit/ui/ui_root.h"

namespace talvaris::bench {

inline kit::ui::WidgetPtr inPolishMaterialApp(kit::ui::WidgetPtr body) {
  namespace material = kit::ui::material;
  return kit::ui::make<kit::ui::LocaleScope>(
      "pl", kit::ui::make<material::MaterialApp>(
                material::MaterialAppOptions{.home = [body](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
                  return kit::ui::make<material::Scaffold>(material::ScaffoldOptions{.body = body});
                }}));
}

struct HeadlessFrame {
  kit::ManualEventLoop loop;
  kit::ui::HeadlessHost host;
  kit::ui::FixedTextMeasurer measurer;
  kit::ui::UiRoot root{loop,
                       {.surfaceSize = {1400, 900},
                        .textMeasurer = &measurer,
                        .host = &host,
                        .frameMode = kit::ui::FrameScheduler::Mode::manual}};
};

// Counters: `rowsCounter` = state.range(0), "builds" = the widgets one frame built.
inline void measureFirstFrame(benchmark::State& state, const kit::ui::WidgetPtr& widget,
                              const char* rowsCounter) {
  std::uint64_t builds = 0;
  for (auto _ : state) {
    auto frame = std::make_unique<HeadlessFrame>();
    frame->root.setRootWidget(widget);
    frame->root.drawFrameNow();
    benchmark::DoNotOptimize(frame->root.renderView().size());
    builds = frame->root.buildOwner().buildCount();
    state.PauseTiming();
    frame.reset();
    state.ResumeTiming();
  }
  state.counters[rowsCounter] = static_cast<double>(state.range(0));
  state.counters["builds"] = static_cast<double>(builds);
}

}  // namespace talvaris::bench
