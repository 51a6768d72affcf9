// The drawing review's 3D preview repainted at a new yaw and pitch (the mesh turned, culled, sorted and
// shaded anew) against a bare fill of the same projected, sorted triangles through the same canvas (a
// QPainter on an 800 by 500 image), on a 60,000-face mesh parsed once from the engine's JSON, as the preview
// parses it once per preview object. Goal: at most 1.5×. Reports both times, their ratio and the one parse.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "bench/thread_cpu_clock.h"
#include "kit/json/document.h"
#include "kit/qt/qt_painter_canvas.h"
#include "kit/qt/testing/qt_gui_test_support.h"
#include "src/tools/drawing_to_dxf/drawing_preview_mesh.h"
#include "src/tools/drawing_to_dxf/view/drawing_mesh_painter.h"

namespace {

using talvaris::bench::threadCpuMicros;
namespace d = talvaris::drawing_to_dxf;

// A wavy 123 x 123 grid (15,129 vertices) with both windings of every cell (59,536 faces) and 464 more,
// as the engine's `preview3d` object: exactly 60,000 faces, half of them turned away in any view.
kit::Json sixtyThousandFaces() {
  constexpr int kSide = 123;
  kit::JsonArrayBuilder vertices, faces;
  for (int j = 0; j < kSide; ++j) {
    for (int i = 0; i < kSide; ++i) {
      vertices.push(kit::Json::array({i * 1.0, j * 1.0, 3 * std::sin(i * 0.2) * std::cos(j * 0.15)}));
    }
  }
  const auto face = [&](int a, int b, int c) { faces.push(kit::Json::array({a, b, c})); };
  for (int j = 0; j + 1 < kSide; ++j) {
    for (int i = 0; i + 1 < kSide; ++i) {
      const int a = j * kSide + i, b = a + 1, c = a + kSide, e = c + 1;
      face(a, b, e), face(a, e, c), face(a, e, b), face(a, c, e);
    }
  }
  for (int i = 0; i < 60000 - 4 * (kSide - 1) * (kSide - 1); ++i) face(i, i + 1, i + kSide);
  return kit::Json::object(
      {{"status", "ready"},
       {"vertices", std::move(vertices).build()},
       {"faces", std::move(faces).build()},
       {"metadata",
        kit::Json::object({{"units", "mm"}, {"thicknessMm", 2}, {"holes", 0}, {"chordErrorMm", 0.05}})}});
}

void BM_MeshRepaintAgainstBareTriangleFill(benchmark::State& state) {
  kit::qt::testing::ensureGuiApplication();
  const kit::Json object = sixtyThousandFaces();
  const double parseStart = threadCpuMicros();
  const auto mesh = std::make_shared<const d::DrawingPreviewMesh>(*d::DrawingPreviewMesh::parse(object));
  const double parse = threadCpuMicros() - parseStart;
  const kit::ui::Size size{800, 500};
  const kit::ui::Color color = kit::ui::Color::fromRgb(0x17, 0x6D, 0xBB);
  QImage image(800, 500, QImage::Format_ARGB32_Premultiplied);
  double yaw = d::kMeshDefaultYaw, pitch = d::kMeshDefaultPitch;
  double repaint = 0, bare = 0;
  for (auto _ : state) {
    yaw += 0.05;
    pitch = pitch > 1.4 ? -1.4 : pitch + 0.03;
    const kit::ui::Vertices triangles = *d::drawingMeshTriangles(*mesh, yaw, pitch, 1, color, size);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      kit::qt::QPainterCanvas canvas(painter);
      const double start = threadCpuMicros();
      d::DrawingMeshPainter(mesh, yaw, pitch, 1, color).paint(canvas, size);
      repaint += threadCpuMicros() - start;
    }
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      kit::qt::QPainterCanvas canvas(painter);
      const double start = threadCpuMicros();
      canvas.drawVertices(triangles, d::drawingMeshPaint());
      bare += threadCpuMicros() - start;
    }
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["faces"] = static_cast<double>(mesh->faces.size());
  state.counters["parse_once_us"] = parse;
  state.counters["repaint_us"] = repaint / n;
  state.counters["bare_triangle_fill_us"] = bare / n;
  state.counters["repaint_per_bare_fill"] = repaint / bare;  // goal: at most 1.5
}
BENCHMARK(BM_MeshRepaintAgainstBareTriangleFill)->Unit(benchmark::kMicrosecond);

}  // namespace
