// The 2D/3D switch: which mesh is shown (a stale revision is not; the thickness and geometry helps), the
// 3D chip locked while a pick runs, loading for a preview of another revision, the orbit's clamps (zoom
// 0.3..5.0, pitch ±1.5), the facts line and that one preview object is parsed once.
#include "src/tools/drawing_to_dxf/view/drawing_model_preview.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/tools/drawing_to_dxf/testing/fake_drawing_engine.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/drawing_mesh_painter.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"

namespace talvaris::drawing_to_dxf {
namespace {

using geometry::testing::edited;
using namespace talvaris::testing::screen_test_names;

// Checks the camera arithmetic directly on DrawingOrbit and the switch through a pumped widget
// tree. Previews start as a matching one for the test document, and edited() then spoils a single
// field to reach each refusal. Preview::show pumps the widget again under the same key, so the
// chosen view and the camera carry over between calls, and the longer tests depend on that order.
// This document is built anew at each call, so the tests also need its id, revision and hash to
// come out equal every time.
geometry::GeometryDocument document() {
  return geometry::GeometryDocument::fromJson(geometry::testing::baseDocument());
}

Json readyPreview(const geometry::GeometryDocument& doc) {
  return testing::readyTestPreview(doc);
}

TEST(DrawingOrbit, TurnsZoomsAndClamps) {
  DrawingOrbit orbit;
  orbit.start();
  // The pitch would reach 0.75 + 200 * 0.012 = 3.15 and is held at 1.5; the yaw gains 10 * 0.012 =
  // 0.12.
  orbit.update({10, -200}, 1);  // 200 px upwards
  EXPECT_DOUBLE_EQ(orbit.pitch, 1.5);
  EXPECT_DOUBLE_EQ(orbit.yaw, -0.65 + 0.12);
  // Counted from the held 1.5, not from 3.15: 1.5 - 6 = -4.5, held at -1.5.
  orbit.update({0, 500}, 1);
  EXPECT_DOUBLE_EQ(orbit.pitch, -1.5);
  orbit.update({}, 10);
  EXPECT_DOUBLE_EQ(orbit.zoom, 5.0);
  // The scale applies to the zoom of 1 stored by start(), not to the 5 just reached: 0.1 is raised
  // to 0.3, where a running product would give 0.5.
  orbit.update({}, 0.1);
  EXPECT_DOUBLE_EQ(orbit.zoom, 0.3);
  orbit.zoom = 4.5;
  // 4.5 * 1.25 = 5.625, cut to 5.
  orbit.zoomIn();
  EXPECT_DOUBLE_EQ(orbit.zoom, 5.0);
  orbit.zoom = 0.3;
  // 0.3 / 1.25 = 0.24, raised back to 0.3.
  orbit.zoomOut();
  EXPECT_DOUBLE_EQ(orbit.zoom, 0.3);
  orbit.zoom = 1;
  orbit.wheel(-120);  // one notch upwards zooms in by a step
  EXPECT_DOUBLE_EQ(orbit.zoom, 1.25);
  // Yaw and pitch still stand at about -0.53 and -1.5 from the drags, so the reset has something
  // to undo in all three values.
  orbit.fit();
  EXPECT_EQ(orbit.yaw, -0.65);
  EXPECT_EQ(orbit.pitch, 0.75);
  EXPECT_EQ(orbit.zoom, 1);
}

TEST(DrawingModelPreview, BelongingAndFacts) {
  const auto doc = document();
  EXPECT_TRUE(drawingPreviewBelongs(readyPreview(doc), doc));
  // One field is spoiled at a time, so each of the three comparisons is shown to matter by itself.
  EXPECT_FALSE(drawingPreviewBelongs(edited(readyPreview(doc), "revision", Json(doc.revision() - 1)), doc));
  EXPECT_FALSE(drawingPreviewBelongs(edited(readyPreview(doc), "geometryHash", Json("other")), doc));
  EXPECT_FALSE(drawingPreviewBelongs(edited(readyPreview(doc), "documentId", Json("doc-2")), doc));
  const auto mesh = DrawingPreviewMesh::parse(readyPreview(doc));
  // Has to stop the test here, because the mesh is dereferenced next.
  ASSERT_TRUE(mesh);
  // The labels are looked up rather than spelled out, so rewording a text does not break this; the
  // order, the separators and the number forms are fixed.
  EXPECT_EQ(drawingMeshFacts(*mesh, "pl"), "2.0 mm \u00b7 " + reconstructionText("model3dHoles", "pl") +
                                               ": 4 \u00b7 " + reconstructionText("model3dChord", "pl") +
                                               ": 0.05 mm");
}

// One mounted widget and its count of load requests, which runs on across repeated calls of
// show().
struct Preview {
  kit::ui::WidgetTester tester{{.surfaceSize = {640, 900}}};
  int loads = 0;

  void show(DrawingModelPreview::Inputs in) {
    // Counts loads unless the caller brings its own callback. Since a callback is always present,
    // the refresh button is enabled in these tests.
    in.onLoad = in.onLoad ? in.onLoad : [this] { ++loads; };
    // The builder holds its own copy of the inputs, as it may run again after show() has returned.
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [in](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          // The constant key and type let the next show() update the existing state instead of
          // starting again in 2D.
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = kit::ui::keyed<DrawingModelPreview>(Key("model"), in)});
        }}));
    tester.pumpAndSettle();
  }
  bool has(const std::string& key) { return tester.exists(find::byKey(Key(key))); }
};

DrawingModelPreview::Inputs inputs(std::shared_ptr<const Json> preview, bool locked = false) {
  return {.document = document(),
          .locale = "en",
          .flatView = kit::ui::keyed<kit::ui::Text>(Key("flat"), "flat"),
          .preview = std::move(preview),
          .threeDLocked = locked};
}

// The 3D chip is tapped once only; each later step relies on that choice being kept in the state.
TEST(DrawingModelPreview, ShowsTheMeshOfThisRevisionOnly) {
  const auto doc = document();
  Preview view;
  const auto ready = std::make_shared<const Json>(readyPreview(doc));
  view.show(inputs(ready));
  EXPECT_TRUE(view.has("flat"));  // 2D first
  view.tester.tap(find::byKey(Key("drawing-view-3d")));
  view.tester.pumpAndSettle();
  EXPECT_EQ(view.loads, 0);  // the preview is this revision's
  EXPECT_TRUE(view.has("drawing-mesh-orbit"));
  EXPECT_TRUE(view.has("drawing-mesh-facts"));
  EXPECT_FALSE(view.has("drawing-model-draft"));
  // Locked while a pick runs: the flat view and a disabled 3D chip; unlocked, 3D comes back by itself.
  view.show(inputs(ready, true));
  EXPECT_TRUE(view.has("flat"));
  EXPECT_FALSE(view.tester.isEnabled(find::byKey(Key("drawing-view-3d"))));
  view.show(inputs(ready));
  EXPECT_TRUE(view.has("drawing-mesh-orbit"));
  // A preview of the previous revision: no mesh, the load help and the refresh button.
  view.show(inputs(std::make_shared<const Json>(edited(*ready, "revision", Json(doc.revision() - 1)))));
  // The mesh parsed from the matching preview is still cached at this point, so this also shows
  // that a cached mesh is not drawn for a stale preview.
  EXPECT_FALSE(view.has("drawing-mesh-orbit"));
  EXPECT_TRUE(view.has("drawing-model-help:model3dLoadHelp"));
  view.tester.tap(find::byKey(Key("drawing-load-3d")));
  // The count was 0 until this tap: receiving a stale preview while 3D is already chosen does not
  // load by itself.
  EXPECT_EQ(view.loads, 1);
  // This revision, no solid for want of a thickness.
  view.show(inputs(
      std::make_shared<const Json>(Json::object({{"status", "unavailable"},
                                                 {"code", "drawing.reconstruct.solid_thickness_required"},
                                                 {"documentId", doc.documentId()},
                                                 {"revision", doc.revision()},
                                                 {"geometryHash", doc.geometryHash()}}))));
  // Id, revision and hash match here, so the choice gets past the load help and the code decides
  // the text.
  EXPECT_TRUE(view.has("drawing-model-help:model3dThickness"));
  // A face that names corner 0 twice makes the parse fail. The preview still belongs and does not
  // carry the thickness code, which leaves the geometry help.
  view.show(inputs(std::make_shared<const Json>(edited(*ready, "faces.0", Json::array({0, 0, 1})))));
  EXPECT_TRUE(view.has("drawing-model-help:model3dGeometry"));
}

TEST(DrawingModelPreview, APinchZoomsFromTheZoomAtItsStartAndADragTurns) {
  const auto doc = document();
  Preview view;
  view.show(inputs(std::make_shared<const Json>(readyPreview(doc))));
  view.tester.tap(find::byKey(Key("drawing-view-3d")));
  view.tester.pumpAndSettle();
  // Looked up afresh at each call, because every rebuild creates a new painter and an earlier
  // pointer would show old camera values or dangle.
  const auto painter = [&] {
    const auto* paint = view.tester.widget<kit::ui::CustomPaint>(
        find::descendant(find::byKey(Key("drawing-mesh-orbit")), find::byType<kit::ui::CustomPaint>()));
    return paint ? dynamic_cast<const DrawingMeshPainter*>(paint->painter.get()) : nullptr;
  };
  ASSERT_TRUE(painter());
  const kit::ui::Rect area = view.tester.rectOf(find::byKey(Key("drawing-mesh-orbit")));
  const kit::ui::Offset centre = area.center();
  using kit::ui::PointerEventKind;
  const auto send = [&](PointerEventKind kind, int pointer, kit::ui::Offset at) {
    view.tester.sendPointer({.kind = kind,
                             .pointer = pointer,
                             .position = at,
                             .buttons = kind == PointerEventKind::up ? 0 : kit::ui::kPrimaryButton});
  };
  // Two fingers 40 px apart spread to 80 px: twice the zoom.
  send(PointerEventKind::down, 11, centre + kit::ui::Offset{-20, 0});
  send(PointerEventKind::down, 12, centre + kit::ui::Offset{20, 0});
  // Only this finger moves, so the distance doubles while the midpoint shifts by half the finger's
  // 40 px.
  send(PointerEventKind::move, 12, centre + kit::ui::Offset{60, 0});
  send(PointerEventKind::up, 12, centre + kit::ui::Offset{60, 0});
  send(PointerEventKind::up, 11, centre + kit::ui::Offset{-20, 0});
  view.tester.pumpAndSettle();
  EXPECT_DOUBLE_EQ(painter()->zoom(), 2);
  // The focal point moved 20 px to the right: the pinch turned the model too.
  EXPECT_DOUBLE_EQ(painter()->yaw(), -0.65 + 20 * 0.012);
  // A second pinch starts from 2: 40 px closing to 20 px halves it again.
  send(PointerEventKind::down, 13, centre + kit::ui::Offset{-20, 0});
  send(PointerEventKind::down, 14, centre + kit::ui::Offset{20, 0});
  // The scale is 20 / 40 = 0.5, and 2 * 0.5 = 1. Starting from the initial zoom instead would give
  // 0.5.
  send(PointerEventKind::move, 13, centre + kit::ui::Offset{0, 0});
  send(PointerEventKind::up, 13, centre);
  send(PointerEventKind::up, 14, centre + kit::ui::Offset{20, 0});
  view.tester.pumpAndSettle();
  EXPECT_DOUBLE_EQ(painter()->zoom(), 1);
}

TEST(DrawingModelPreview, ChoosingThreeDLoadsAPreviewOfAnotherRevision) {
  const auto doc = document();
  Preview view;
  // A revision ahead of the document is refused too, since the match is by equality and not by
  // age.
  view.show(
      inputs(std::make_shared<const Json>(edited(readyPreview(doc), "revision", Json(doc.revision() + 1)))));
  view.tester.tap(find::byKey(Key("drawing-view-3d")));
  view.tester.pumpAndSettle();
  EXPECT_EQ(view.loads, 1);
  // With no preview at all the same help appears, and the missing object is never dereferenced.
  view.show(inputs(nullptr));
  EXPECT_TRUE(view.has("drawing-model-help:model3dLoadHelp"));
  EXPECT_TRUE(view.tester.isEnabled(find::byKey(Key("drawing-load-3d"))));
}

TEST(DrawingModelPreview, ADraftModelSaysSo) {
  const auto doc = document();
  Preview view;
  // Everything else still matches and the mesh parses, so the note depends on exportReady alone.
  view.show(inputs(std::make_shared<const Json>(edited(readyPreview(doc), "exportReady", std::nullopt))));
  view.tester.tap(find::byKey(Key("drawing-view-3d")));
  view.tester.pumpAndSettle();
  EXPECT_TRUE(view.has("drawing-model-draft"));
  // A draft is a note only: the camera controls stay usable.
  EXPECT_TRUE(view.tester.isEnabled(find::byKey(Key("drawing-mesh-zoom-in"))));
  EXPECT_TRUE(view.tester.isEnabled(find::byKey(Key("drawing-mesh-fit"))));
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
