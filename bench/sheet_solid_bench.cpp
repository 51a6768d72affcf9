// The sheet designer's 3D view repainted at a new angle (the walls projected and sorted anew, the top face
// drawn) against a bare fill of the same sorted walls through the same canvas (a QPainter on an 800 by 500
// image), on the largest part the model holds; its contours are made once, as the editor makes them once
// per draft revision. Goal: at most 1.5×. Reports both times and their ratio as counters.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/thread_cpu_clock.h"
#include "kit/json/document.h"
#include "kit/qt/qt_painter_canvas.h"
#include "kit/qt/testing/qt_gui_test_support.h"
#include "src/tools/sheet_metal/view/sheet_painters.h"

namespace {

using talvaris::bench::threadCpuMicros;
using talvaris::sheet_metal::SheetPreview;
using talvaris::sheet_metal::SheetSolidPainter;

kit::Json largestPart() {
  std::ifstream file(std::string(SHEET_METAL_TESTDATA) + "/largest_v4.json");
  std::stringstream text;
  text << file.rdbuf();
  return kit::json::parseStrict(text.str(), "fixture")["specification"];
}

void BM_SolidRepaintAgainstBareWallFill(benchmark::State& state) {
  kit::qt::testing::ensureGuiApplication();
  const std::shared_ptr<const SheetPreview> preview = SheetPreview::of(largestPart());
  const kit::ui::Size size{800, 500};
  QImage image(800, 500, QImage::Format_ARGB32_Premultiplied);
  double angle = -1.3;
  double repaint = 0, bare = 0;
  for (auto _ : state) {
    angle = angle > 1.2 ? -1.3 : angle + 0.05;
    const std::vector<talvaris::sheet_metal::SheetWall> walls = SheetSolidPainter(preview, angle).walls(size);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      kit::qt::QPainterCanvas canvas(painter);
      const double start = threadCpuMicros();
      SheetSolidPainter(preview, angle).paint(canvas, size);
      repaint += threadCpuMicros() - start;
    }
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      kit::qt::QPainterCanvas canvas(painter);
      const double start = threadCpuMicros();
      talvaris::sheet_metal::paintSheetWalls(canvas, walls);
      bare += threadCpuMicros() - start;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["repaint_us"] = repaint / n;
  state.counters["bare_wall_fill_us"] = bare / n;
  state.counters["repaint_per_bare_fill"] = repaint / bare;  // goal: at most 1.5
}
BENCHMARK(BM_SolidRepaintAgainstBareWallFill)->Unit(benchmark::kMicrosecond);

}  // namespace
