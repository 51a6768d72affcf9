// The review canvas's geometry: the hypothesis fit (scale 4.16, origin (92, 16), unproject(project(p));
// empty and single-point hypotheses), the hypothesis painter and its repaint test, the merged pickable
// contours, the feature a tap means (16 px exactly misses, 19 px hits at the double tap's 20), and the
// arrangement at 640 vs 639 px.
#include "src/tools/drawing_to_dxf/view/drawing_workspace_layout.h"

#include <gtest/gtest.h>

#include "kit/paint/recording_canvas.h"
#include "src/tools/drawing_to_dxf/testing/preview_documents.h"

namespace talvaris::drawing_to_dxf {
namespace {

using kit::ui::Color;
using kit::ui::Offset;
namespace t = testing;

DrawingSourceContour hypothesis(std::string id, std::vector<Offset> path) {
  return {std::move(id), {}, {std::move(path)}, {}, {}};
}

TEST(DrawingHypothesisLayout, FitsTheHypothesesInThePane) {
  const std::vector<DrawingSourceContour> spread{hypothesis("a", {{10, 20}, {110, 20}}),
                                                 hypothesis("b", {{10, 70}, {60, 45}})};
  const DrawingHypothesisLayout fit(spread, {600, 240});
  EXPECT_DOUBLE_EQ(fit.scale(), 4.16);
  EXPECT_NEAR(fit.origin().dx, 92, 1e-9);
  EXPECT_NEAR(fit.origin().dy, 16, 1e-9);
  EXPECT_EQ(fit.project({10, 20}),
            fit.origin());  // no mirrored axis: the top-left corner lands at the origin
  for (const Offset p : {Offset{10, 20}, Offset{37.5, 61.25}, Offset{-5, 200}}) {
    const Offset back = fit.unproject(fit.project(p));
    EXPECT_NEAR(back.dx, p.dx, 1e-9);
    EXPECT_NEAR(back.dy, p.dy, 1e-9);
  }
  const DrawingHypothesisLayout none({}, {600, 240});
  EXPECT_EQ(none.scale(), 1);
  EXPECT_EQ(none.origin(), (Offset{300, 120}));
  EXPECT_EQ(none.bounds(), (kit::ui::Rect{}));
  const DrawingHypothesisLayout point({hypothesis("p", {{5, 5}})}, {300, 240});
  EXPECT_EQ(point.scale(), 208);
  EXPECT_EQ(point.project({5, 5}), (Offset{150, 120}));
}

TEST(DrawingHypothesisPainter, StrokesTheSelectedHypothesisWiderInTheErrorColour) {
  const Color primary = Color::fromRgb(0x17, 0x6D, 0xBB), error = Color::fromRgb(0xB3, 0x26, 0x1E);
  const auto list = std::make_shared<const std::vector<DrawingSourceContour>>(
      std::vector{hypothesis("a", {{0, 0}, {100, 0}}), hypothesis("b", {{0, 50}, {100, 50}})});
  kit::ui::RecordingCanvas canvas;
  DrawingHypothesisPainter(list, {1, 1}, "b", primary, error).paint(canvas, {600, 240});
  ASSERT_EQ(canvas.commands().size(), 2u);
  EXPECT_EQ(canvas.commands()[0].paint.strokeWidth, 2);
  EXPECT_EQ(canvas.commands()[0].paint.color, primary);
  EXPECT_EQ(canvas.commands()[1].paint.strokeWidth, 4);
  EXPECT_EQ(canvas.commands()[1].paint.color, error);
  const DrawingHypothesisPainter base(list, {1, 1}, "b", primary, error);
  EXPECT_FALSE(DrawingHypothesisPainter(list, {1, 1}, "b", error, primary).shouldRepaint(base));
  EXPECT_TRUE(DrawingHypothesisPainter(std::make_shared<const std::vector<DrawingSourceContour>>(*list),
                                       {1, 1}, "b", primary, error)
                  .shouldRepaint(base));
  EXPECT_TRUE(DrawingHypothesisPainter(list, {1, 1}, "a", primary, error).shouldRepaint(base));
  EXPECT_TRUE(DrawingHypothesisPainter(list, {2, 1}, "b", primary, error).shouldRepaint(base));
}

TEST(DrawingWorkspaceLayout, PickableContoursAndTaps) {
  // Two entities of one feature: one contour with both paths and all their vertices.
  const auto document =
      t::previewDocument({t::rectangle("e1", "plate", 0, 0, 100, 50),
                          t::line("e2", "plate", {0, 25}, {100, 25}), t::circle("e3", "hole", {50, 10}, 3)});
  const GeometryPreviewLayout layout(document, {600, 240});
  const DrawingHypothesisLayout fit({}, {600, 240});
  const auto contours = drawingWorkspaceContours(layout, {}, fit);
  ASSERT_EQ(contours.size(), 2u);
  EXPECT_EQ(contours[0].featureId, "plate");
  EXPECT_EQ(contours[0].paths.size(), 2u);
  EXPECT_EQ(contours[0].vertices.size(), 6u);  // four corners, the line's two ends
  EXPECT_TRUE(contours[1].vertices.empty());   // a circle has no vertex anchors

  // 16 px above the top edge misses a tap; 19 px hits the double tap's 20.
  const Offset top = layout.project({50, 50});
  EXPECT_EQ(drawingWorkspaceFeatureAt(layout, {}, fit, top - Offset{0, 16}, kWorkspaceTapRadius),
            std::nullopt);
  EXPECT_EQ(drawingWorkspaceFeatureAt(layout, {}, fit, top - Offset{0, 15.9}, kWorkspaceTapRadius),
            std::optional<std::string>("plate"));
  EXPECT_EQ(drawingWorkspaceFeatureAt(layout, {}, fit, top - Offset{0, 19}, kWorkspaceDoubleTapRadius),
            std::optional<std::string>("plate"));

  // Without a valid layout the hypotheses answer, merged by feature, radius in source units.
  const GeometryPreviewLayout none(t::previewDocument({}), {600, 240});
  std::vector<DrawingSourceContour> hypotheses{hypothesis("a", {{10, 20}, {110, 20}}),
                                               hypothesis("b", {{10, 70}, {60, 45}}),
                                               hypothesis("a", {{10, 70}, {10, 20}})};
  hypotheses[0].edges["top"] = {{10, 20}, {110, 20}};
  hypotheses[2].edges["top"] = {{0, 0}, {1, 0}};
  const DrawingHypothesisLayout spread(hypotheses, {600, 240});
  const auto merged = drawingWorkspaceContours(none, hypotheses, spread);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].paths.size(), 2u);
  EXPECT_EQ(merged[0].edges.at("top").first, spread.project({0, 0}));  // the later edge wins
  EXPECT_EQ(merged[0].paths[0][1], spread.project({110, 20}));
  EXPECT_EQ(drawingWorkspaceFeatureAt(none, hypotheses, spread, spread.project({60, 20}) + Offset{0, 15}, 16),
            std::optional<std::string>("a"));
  EXPECT_EQ(drawingWorkspaceFeatureAt(none, hypotheses, spread, spread.project({60, 20}) - Offset{0, 17}, 16),
            std::nullopt);
  EXPECT_EQ(drawingWorkspaceFeatureAt(none, {}, fit, {300, 120}, 16), std::nullopt);
}

TEST(DrawingWorkspaceLayout, ArrangementByWidth) {
  using A = DrawingWorkspaceArrangement;
  EXPECT_EQ(drawingWorkspaceArrangement(true, 640, false), A::sideBySide);
  EXPECT_EQ(drawingWorkspaceArrangement(true, 639, false), A::stacked);
  EXPECT_EQ(drawingWorkspaceArrangement(true, 639, true), A::dimensionTabs);
  EXPECT_EQ(drawingWorkspaceArrangement(true, 640, true), A::sideBySide);
  EXPECT_EQ(drawingWorkspaceArrangement(false, 300, true), A::modelOnly);
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
