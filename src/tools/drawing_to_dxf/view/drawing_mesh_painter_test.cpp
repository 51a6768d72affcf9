// The 3D preview's painter: the fit, culling of faces turned away (a clockwise face), the far-first order,
// the flat shading (0.9235 facing the viewer), nothing for an unusable area or a degenerate mesh, and the
// repaint test.
#include "src/tools/drawing_to_dxf/view/drawing_mesh_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kit/paint/recording_canvas.h"

namespace talvaris::drawing_to_dxf {
namespace {

using kit::ui::CanvasCommand;
using kit::ui::Color;
using kit::ui::Offset;

constexpr double kTopDown = std::numbers::pi / 2;  // pitch: the model's xy plane faces the viewer

// A triangle in the plane z = `z`, counter-clockwise seen from +z unless `clockwise`, and a far corner that
// fixes the bounds.
DrawingPreviewMesh triangleMesh(bool clockwise, double z = 0) {
  DrawingPreviewMesh mesh;
  mesh.vertices = {{0, 0, z}, {10, 0, z}, {0, 10, z}, {10, 10, -10}};
  mesh.faces = {clockwise ? std::array<std::uint32_t, 3>{0, 2, 1} : std::array<std::uint32_t, 3>{0, 1, 2}};
  return mesh;
}

TEST(DrawingMeshPainter, CullsFacesTurnedAwayAndShadesTheRest) {
  EXPECT_DOUBLE_EQ(drawingMeshBrightness({0, 0, 1}), 0.55 + 0.45 * 0.83);
  EXPECT_NEAR(drawingMeshBrightness({0, 0, 3}), 0.9235, 1e-12);
  EXPECT_DOUBLE_EQ(drawingMeshBrightness({1, 0, 0}), 0.6625);

  const Color base = Color::fromRgb(200, 100, 40);
  const auto seen = drawingMeshTriangles(triangleMesh(false), 0, kTopDown, 1, base, {400, 300});
  ASSERT_TRUE(seen);
  ASSERT_EQ(seen->colors.size(), 1u);
  EXPECT_EQ(seen->colors[0], Color::fromRgb(185, 92, 37));  // 0.9235 of the base colour
  const auto culled = drawingMeshTriangles(triangleMesh(true), 0, kTopDown, 1, base, {400, 300});
  ASSERT_TRUE(culled);
  EXPECT_TRUE(culled->positions.empty());

  // The fit: the bounding sphere (radius = half the box diagonal) spans 84 % of the shorter side at zoom 1.
  const double radius = std::sqrt(10 * 10 + 10 * 10 + 10 * 10) / 2;
  const double scale = 300 * 0.42 / radius;
  ASSERT_EQ(seen->positions.size(), 3u);
  // Vertex 0 at (0, 0, 0) lies (-5, -5) off the centre in x and y: left of and below the middle.
  EXPECT_NEAR(seen->positions[0].dx, 200 - 5 * scale, 1e-9);
  EXPECT_NEAR(seen->positions[0].dy, 150 + 5 * scale, 1e-9);
  const auto zoomed = drawingMeshTriangles(triangleMesh(false), 0, kTopDown, 2, base, {400, 300});
  EXPECT_NEAR(zoomed->positions[0].dx, 200 - 10 * scale, 1e-9);
}

TEST(DrawingMeshPainter, PaintsFarthestFirstInsideItsArea) {
  DrawingPreviewMesh mesh;
  // Two facing triangles, the second nearer the viewer (higher z seen from above).
  mesh.vertices = {{0, 0, 5}, {10, 0, 5}, {0, 10, 5}, {20, 0, 0}, {30, 0, 0}, {20, 10, 0}};
  mesh.faces = {{0, 1, 2}, {3, 4, 5}};
  kit::ui::RecordingCanvas canvas;
  DrawingMeshPainter(std::make_shared<const DrawingPreviewMesh>(mesh), 0, kTopDown, 1, Color::black())
      .paint(canvas, {400, 300});
  using K = CanvasCommand::Kind;
  ASSERT_EQ(canvas.commands().size(), 2u);
  EXPECT_EQ(canvas.commands()[0].kind, K::clipRect);
  EXPECT_EQ(canvas.commands()[0].rect, (kit::ui::Rect{0, 0, 400, 300}));
  EXPECT_EQ(canvas.commands()[1].kind, K::vertices);
  EXPECT_EQ(canvas.commands()[1].triangles, 2u);
  EXPECT_FALSE(canvas.commands()[1].paint.antiAlias);
  EXPECT_EQ(canvas.saveDepth(), 0);
  const auto triangles = drawingMeshTriangles(mesh, 0, kTopDown, 1, Color::black(), {400, 300});
  // The far face (z = 0, vertices 3..5) first, then the near one.
  const auto alone = [&](std::array<std::uint32_t, 3> face) {
    return drawingMeshTriangles(DrawingPreviewMesh{mesh.vertices, {face}, {}, {}, {}}, 0, kTopDown, 1,
                                Color::black(), {400, 300})
        ->positions[0];
  };
  EXPECT_EQ(triangles->positions[0], alone({3, 4, 5}));
  EXPECT_EQ(triangles->positions[3], alone({0, 1, 2}));

  struct Case {
    const char* name;
    DrawingPreviewMesh mesh;
    kit::ui::Size size;
  };
  const Case nothing[] = {
      {"zero width", mesh, {0, 300}},
      {"infinite height", mesh, {400, INFINITY}},
      {"one point",
       DrawingPreviewMesh{{{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}}, {{0, 1, 2}}, {}, {}, {}},
       {400, 300}},
  };
  for (const Case& c : nothing) {
    kit::ui::RecordingCanvas blank;
    DrawingMeshPainter(std::make_shared<const DrawingPreviewMesh>(c.mesh), 0, kTopDown, 1, Color::black())
        .paint(blank, c.size);
    EXPECT_TRUE(blank.commands().empty()) << c.name;
  }
}

TEST(DrawingMeshPainter, RepaintsOnAnotherMeshAngleZoomOrColour) {
  const auto mesh = std::make_shared<const DrawingPreviewMesh>(triangleMesh(false));
  const Color blue = Color::fromRgb(0x17, 0x6D, 0xBB);
  const DrawingMeshPainter base(mesh, -0.65, 0.75, 1, blue);
  struct Case {
    const char* name;
    DrawingMeshPainter next;
    bool repaint;
  };
  const Case cases[] = {
      {"same", DrawingMeshPainter(mesh, -0.65, 0.75, 1, blue), false},
      {"equal mesh, other object",
       DrawingMeshPainter(std::make_shared<const DrawingPreviewMesh>(*mesh), -0.65, 0.75, 1, blue), true},
      {"yaw", DrawingMeshPainter(mesh, -0.64, 0.75, 1, blue), true},
      {"pitch", DrawingMeshPainter(mesh, -0.65, 0.7, 1, blue), true},
      {"zoom", DrawingMeshPainter(mesh, -0.65, 0.75, 1.25, blue), true},
      {"colour", DrawingMeshPainter(mesh, -0.65, 0.75, 1, Color::black()), true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.next.shouldRepaint(base), c.repaint) << c.name;
  const DrawingMeshPainter nan(mesh, NAN, 0.75, 1, blue);
  EXPECT_TRUE(DrawingMeshPainter(mesh, NAN, 0.75, 1, blue).shouldRepaint(nan));
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
