// The bend planner's costs against references in the same run: solving a Z whose two bends turn 165° (140
// section points) against laying out one frame of the editor (goal: at most a tenth), and writing the
// operator PDF against writing an otherwise empty page that embeds the same two fonts (goal: at most 3×).
// Each benchmark reports both times and their ratio as counters.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/thread_cpu_clock.h"
#include "kit/async/future.h"
#include "kit/async/manual_event_loop.h"
#include "kit/media/pdf_writer.h"
#include "kit/paint/canvas.h"
#include "kit/paint/testing/fixed_text_measurer.h"
#include "kit/qt/qt_pdf_writer.h"
#include "kit/qt/testing/qt_gui_test_support.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/headless_host.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/pipeline_owner.h"
#include "kit/ui/ui_root.h"
#include "src/tools/sheet_bend/bend_exports.h"
#include "src/tools/sheet_bend/view/bend_editor.h"

namespace {

using namespace kit::ui;
using talvaris::sheet_bend::BendInput;
using talvaris::sheet_bend::BendPlan;
namespace material = kit::ui::material;

using talvaris::bench::threadCpuMicros;

BendInput zedOf165() {
  BendInput input;
  input.profile = talvaris::sheet_bend::BendProfile::z;
  // Bends that turn 165° (an inside angle of 15°), 33 arc steps each.
  input.outside = {60, 100, 60};
  input.bends = {{15, 2, {}}, {15, 2, {}}};
  return input;
}

// Solves timed in a row, so that one solve's time is not lost in the clock's resolution.
constexpr int kSolvesPerFrame = 10;

void BM_SolveZ165AgainstEditorFrame(benchmark::State& state) {
  const BendInput input = zedOf165();
  if (BendPlan::solve(input).section().size() != 140) state.SkipWithError("the Z does not have 140 points");
  double solving = 0, framing = 0;
  for (auto _ : state) {
    const double solveStart = threadCpuMicros();
    for (int k = 0; k < kSolvesPerFrame; ++k) benchmark::DoNotOptimize(BendPlan::solve(input).flatLength());
    solving += (threadCpuMicros() - solveStart) / kSolvesPerFrame;

    kit::ManualEventLoop loop;
    HeadlessHost host;
    FixedTextMeasurer measurer;
    auto root = std::make_unique<UiRoot>(loop, UiRoot::Options{.surfaceSize = {1280, 2000},
                                                               .textMeasurer = &measurer,
                                                               .host = &host,
                                                               .frameMode = FrameScheduler::Mode::manual});
    talvaris::ToolInputBinding binding;
    binding.run = [](const kit::Json&) {};
    binding.invalidateInput = [] {};
    WidgetPtr app = make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [binding](BuildContext&) -> WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<talvaris::sheet_bend::BendEditor>(binding, "en")});
        }});
    const double frameStart = threadCpuMicros();
    root->setRootWidget(app);
    root->drawFrameNow();
    framing += threadCpuMicros() - frameStart;
    root.reset();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["solve_us"] = solving / n;
  state.counters["frame_us"] = framing / n;
  state.counters["solve_per_frame"] = solving / framing;  // goal: at most 0.1
}
BENCHMARK(BM_SolveZ165AgainstEditorFrame)->Unit(benchmark::kMicrosecond);

void BM_OperatorPdfAgainstEmptyPage(benchmark::State& state) {
  kit::qt::testing::ensureGuiApplication();
  kit::ManualEventLoop loop;
  auto writer = std::make_shared<kit::qt::QtPdfWriter>();
  auto fonts =
      std::make_shared<talvaris::sheet_bend::FolderBendFontSource>(talvaris::sheet_bend::kBendFontFolder);
  BendInput input;
  input.profile = talvaris::sheet_bend::BendProfile::u;
  input.outside = {40, 30, 40};
  input.bends = {{90, 2, {}}, {90, 2, {}}};
  const BendPlan plan = BendPlan::solve(input);
  double sheet = 0, empty = 0;
  for (auto _ : state) {
    const double sheetStart = threadCpuMicros();
    kit::Future<std::string> pdf = talvaris::sheet_bend::operatorPdf(plan, "pl", writer, fonts);
    loop.runUntilIdle();
    if (!pdf.hasValue()) {
      state.SkipWithError("the PDF failed (are the Liberation fonts installed?)");
      break;
    }
    benchmark::DoNotOptimize(pdf.value().size());
    sheet += threadCpuMicros() - sheetStart;

    const double emptyStart = threadCpuMicros();
    kit::Future<talvaris::sheet_bend::BendFonts> faces = fonts->load();
    loop.runUntilIdle();
    kit::media::PdfOptions options;
    options.title = "Talvaris";
    options.fonts = {{talvaris::sheet_bend::kBendFontFamily, faces.value().regular},
                     {talvaris::sheet_bend::kBendFontFamily, faces.value().bold}};
    std::unique_ptr<kit::media::PdfDocument> document = writer->create(options);
    {
      // A font that nothing on a page uses is not embedded: one full stop in each carries both.
      kit::ui::Canvas& page = document->beginPage(kit::media::PageSize::a4());
      kit::ui::TextStyle style;
      style.fontFamily = talvaris::sheet_bend::kBendFontFamily;
      page.drawText(".", {36, 36}, style);
      style.fontWeight = 700;
      page.drawText(".", {36, 60}, style);
    }
    benchmark::DoNotOptimize(document->finish().size());
    empty += threadCpuMicros() - emptyStart;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["sheet_us"] = sheet / n;
  state.counters["empty_page_us"] = empty / n;
  state.counters["sheet_per_empty_page"] = sheet / empty;  // goal: at most 3
}
BENCHMARK(BM_OperatorPdfAgainstEmptyPage)->Unit(benchmark::kMillisecond);

}  // namespace
