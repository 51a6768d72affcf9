// The geometry inspection's rules: the anchors offered for a selected feature, Next and Previous wrapping,
// the first anchor when nothing is chosen, the arrow keys, the tap radius at zoom 4, collected points
// (one chip per anchor, none past 200) and what a new document hash or feature resets.
#include "src/tools/drawing_to_dxf/view/geometry_inspection_model.h"

#include <gtest/gtest.h>

#include "src/tools/drawing_to_dxf/testing/preview_documents.h"

namespace talvaris::drawing_to_dxf {
namespace {

using kit::ui::LogicalKey;
using kit::ui::Offset;
namespace t = testing;

// A line of the plate (3 anchors) and a hole circle (5 anchors).
geometry::GeometryDocument twoFeatures(double length = 100) {
  return t::previewDocument(
      {t::line("e1", "plate", {0, 0}, {length, 0}), t::circle("e2", "hole", {50, 30}, 5)});
}

std::vector<std::string> ids(const std::vector<GeometryPreviewAnchor>& anchors) {
  std::vector<std::string> out;
  for (const auto& a : anchors) out.push_back(a.id);
  return out;
}

TEST(GeometryInspectionModel, OffersTheSelectedFeaturesAnchorsAndSteps) {
  GeometryInspectionModel model;
  model.update(twoFeatures(), "plate");
  EXPECT_EQ(ids(model.anchors()), (std::vector<std::string>{"e1/start", "e1/end", "e1/midpoint"}));
  // Nothing chosen: Previous chooses the first, not the last.
  EXPECT_EQ(model.advance(-1), std::optional<std::string>("plate"));
  EXPECT_EQ(model.selected()->id, "e1/start");
  model.advance(+1);
  EXPECT_EQ(model.selected()->id, "e1/end");
  model.advance(+1);
  EXPECT_EQ(model.selected()->id, "e1/midpoint");
  model.advance(+1);
  EXPECT_EQ(model.selected()->id, "e1/start");  // Next wraps to the first
  model.advance(-1);
  EXPECT_EQ(model.selected()->id, "e1/midpoint");  // Previous wraps to the last

  // A feature without entities, or none: every anchor of the document.
  model.update(twoFeatures(), "notch");
  EXPECT_EQ(model.anchors().size(), 8u);
  model.update(twoFeatures(), std::nullopt);
  EXPECT_EQ(model.anchors().size(), 8u);
  EXPECT_EQ(model.selected()->id, "e1/midpoint");  // still offered: kept
  model.update(twoFeatures(), "hole");
  EXPECT_FALSE(model.selected());  // not offered for the hole: cleared
  EXPECT_FALSE(model.advance(+1) == std::nullopt);

  GeometryInspectionModel empty;
  empty.update(t::previewDocument({}), std::nullopt);
  EXPECT_EQ(empty.advance(+1), std::nullopt);
  EXPECT_FALSE(empty.selected());
}

TEST(GeometryInspectionModel, ArrowKeysStepOtherKeysTravelOn) {
  struct Case {
    kit::ui::KeyEvent event;
    std::optional<int> step;
  };
  const Case cases[] = {
      {{.key = LogicalKey::arrowLeft}, -1},
      {{.key = LogicalKey::arrowUp}, -1},
      {{.key = LogicalKey::arrowRight}, 1},
      {{.key = LogicalKey::arrowDown}, 1},
      {{.key = LogicalKey::arrowDown, .repeat = true}, {}},
      {{.key = LogicalKey::pageDown}, {}},
      {{.key = LogicalKey::pageUp}, {}},
      {{.key = LogicalKey::enter}, {}},
      {{.key = LogicalKey::space}, {}},
      {{.key = LogicalKey::tab}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(geometryInspectionKeyStep(c.event), c.step)
        << static_cast<int>(c.event.key) << (c.event.repeat ? " repeat" : "");
  }
}

TEST(GeometryInspectionModel, ATapFindsAnchorsWithinTwentyScreenPixels) {
  const auto doc = twoFeatures();
  const GeometryPreviewLayout layout(doc, {400, 280});
  GeometryInspectionModel model;
  model.update(doc, std::nullopt);
  const Offset start = layout.project({0, 0});
  EXPECT_TRUE(model.tap(layout, start + Offset{19.9, 0}));
  model.setZoom(4);  // 20 screen px are 5 canvas units
  EXPECT_TRUE(model.tap(layout, start + Offset{5, 0}));
  EXPECT_FALSE(model.tap(layout, start + Offset{5.1, 0}));
}

TEST(GeometryInspectionModel, CollectsPointsOnceAndResetsOnANewDocument) {
  // 67 lines of three anchors: 201 anchors.
  std::vector<kit::Json> lines;
  for (int i = 0; i < 67; ++i)
    lines.push_back(t::line("l" + std::to_string(i), "plate", {0, i * 1.0}, {10, i * 1.0}));
  const auto many = t::previewDocument(std::move(lines));
  GeometryInspectionModel model;
  model.update(many, std::nullopt);
  EXPECT_FALSE(model.canBind());  // nothing chosen
  model.advance(+1);
  ASSERT_TRUE(model.bind());
  ASSERT_TRUE(model.bind());  // the same anchor again: one entry
  EXPECT_EQ(model.picked().size(), 1u);
  while (model.picked().size() < kInspectionMaxPicked) {
    model.advance(+1);
    model.bind();
  }
  model.advance(+1);
  EXPECT_FALSE(model.canBind());  // 200 collected
  EXPECT_FALSE(model.bind());
  model.unbind(model.picked().front().id);
  EXPECT_TRUE(model.canBind());

  model.setZoom(3);
  model.update(many, "plate");  // same hash, another feature: collected points stay
  EXPECT_EQ(model.picked().size(), kInspectionMaxPicked - 1);
  model.update(twoFeatures(120), "plate");  // another document hash: all reset
  EXPECT_TRUE(model.picked().empty());
  EXPECT_FALSE(model.selected());
  EXPECT_EQ(model.zoom(), 1);
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
