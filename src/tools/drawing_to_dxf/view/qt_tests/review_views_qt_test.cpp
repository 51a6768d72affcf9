// The review's views over Qt, light theme, 640 px wide, in English and Polish: the 2D preview of a plate
// with four holes (a chosen anchor, a hole placement dimensioned to the right edge, a chosen corner), the
// 3D preview of the extruded plate, the end-shape diagram drawn to scale and as a schematic, the parts
// summary and the values layer; the review canvas (source and model side by side, a hole selected and its
// placement previewed) and the geometry inspection with a chosen point and two collected points.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "kit/json/document.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/qt/testing/screenshot.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/stack.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/text.h"
#include "kit/ui/ui_root.h"
#include "src/app/app_theme.h"
#include "src/testing/screenshot_support.h"
#include "src/tools/drawing_to_dxf/testing/preview_documents.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/drawing_dimension_overlay.h"
#include "src/tools/drawing_to_dxf/view/drawing_mesh_painter.h"
#include "src/tools/drawing_to_dxf/view/drawing_visual_workspace.h"
#include "src/tools/drawing_to_dxf/view/end_shape_diagram.h"
#include "src/tools/drawing_to_dxf/view/geometry_inspection.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/drawing_to_dxf/view/geometry_value_inspection.h"
#include "src/tools/drawing_to_dxf/view/parts_summary.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/drawing_to_dxf/view/source_preview.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"

namespace talvaris::drawing_to_dxf {
namespace {

using namespace talvaris::testing::screen_test_names;
using kit::ui::Offset;
namespace t = testing;

// Renders two tall pages of review widgets in English and Polish, saves a picture of each page per
// language, and fails when the widgets looked for are not showing in it. A test opens a fresh
// ScreenshotHost per language, mounts a page body through showPage, waits for a painted frame and
// then grabs the picture. The bodies, previews and canvasAndInspection, share the plate from
// demoPlate, so the feature ids "plate" and "h1" to "h4" and the 15 mm placement text must stay in
// step with its coordinates. The second test also presses controls by key before it takes the
// picture.
class ReviewViewsQt : public talvaris::testing::ScreenshotTest {};

// The demo draft's plate: 120 x 80 with four Ø8 holes 15 mm in from the corners.
geometry::GeometryDocument demoPlate() {
  // The outline is the one entity of feature "plate". The holes name that feature as their base,
  // so its id cannot change alone.
  std::vector<Json> entities{t::rectangle("outline", "plate", 0, 0, 120, 80)};
  std::vector<Json> features{t::feature("plate", "rectangle", "outer")};
  int n = 0;
  // The second centre becomes h2 at (105, 15). Its distance to the right edge is 120 - 105 = 15,
  // the value both page bodies show as the placement.
  for (const auto& [x, y] :
       std::vector<std::pair<double, double>>{{15, 15}, {105, 15}, {105, 65}, {15, 65}}) {
    const std::string id = "h" + std::to_string(++n);
    // Entity ids run c1 to c4 and feature ids h1 to h4. Radius 4 gives the 8 mm diameter.
    entities.push_back(t::circle("c" + std::to_string(n), id, {x, y}, 4));
    features.push_back(t::feature(id, "circle", "hole", std::string("plate")));
  }
  return t::previewDocument(std::move(entities), std::move(features));
}

// The plate extruded 2 mm: top and bottom as two triangles each, four walls, holes left out.
std::shared_ptr<const DrawingPreviewMesh> plateMesh() {
  // Vertices 0 to 3 are the bottom corners and 4 to 7 the top ones in the same order, so vertex i
  // + 4 lies straight above vertex i.
  DrawingPreviewMesh mesh;
  mesh.vertices = {{0, 0, 0}, {120, 0, 0}, {120, 80, 0}, {0, 80, 0},
                   {0, 0, 2}, {120, 0, 2}, {120, 80, 2}, {0, 80, 2}};
  // The winding makes the normals point outwards: 4, 5, 6 runs counter-clockwise seen from above
  // and faces up, while 0, 2, 1 runs the other way and faces down. A reordered triple would turn
  // its face inwards.
  mesh.faces = {{4, 5, 6}, {4, 6, 7}, {0, 2, 1}, {0, 3, 2}, {0, 1, 5}, {0, 5, 4},
                {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
  mesh.thicknessMm = Json(2);
  // The count is given as data beside the mesh; the triangles themselves have no openings.
  mesh.holes = Json(4);
  mesh.chordErrorMm = Json(0.05);
  return std::make_shared<const DrawingPreviewMesh>(std::move(mesh));
}

// A document with just enough for the parts summary: the selected candidate c1 is a rectangle with
// four circles, c2 is a polygon with one slot, and a proposal gives the quantity 4 with its source
// text. The strict parser gets this as a literal, so a typing slip shows up as a parse failure and
// not as an empty summary.
Json partsDocument() {
  return kit::json::parseStrict(R"({"features": [{"id": "plate", "options": {"recognition": {"sourceLayout": {
    "schemaVersion": 1, "sourceId": "src-1", "inventoryStatus": "assessed", "selectedCandidateId": "c1",
    "candidates": [{"candidateId": "c1", "shapeKind": "rectangle",
                    "holes": [{"kind": "circle"}, {"kind": "circle"}, {"kind": "circle"}, {"kind": "circle"}]},
                   {"candidateId": "c2", "shapeKind": "polygon", "holes": [{"kind": "slot"}]}],
    "quantityProposals": [{"count": 4, "text": "4 szt. — blacha 2 mm", "sourceId": "src-1",
                           "evidence": ["src-1#10,20,30,40"]}]}}}}]})",
                                "parts");
}

// Builds the first page's body as one column. The 2D preview is three painters stacked over the
// same layout, and below it come the mesh, both end-shape diagrams, the parts summary and the
// values. The keyed boxes are what the test looks up, so a renamed key must be changed there too.
WidgetPtr previews(const std::string& language, const material::ThemeData& theme) {
  const geometry::GeometryDocument plate = demoPlate();
  // 592 is the 640 px window less the 24 px margin on both sides that showPage adds.
  const kit::ui::Size pane{592, 240};
  const GeometryPreviewLayout layout(plate, pane);
  // The search point goes through project first, because nearest works in pane coordinates and not
  // in millimetres. (105, 65) is the centre of h3, so the chosen anchor sits on another hole than
  // the highlighted h2.
  const auto anchor = layout.nearest(layout.project({105, 65}), 4);
  // The layout is captured by value, so the function stays usable wherever it is copied to.
  const auto project = [layout](Offset p) { return layout.project(p); };
  const auto frames = std::make_shared<const std::vector<DrawingDimensionFrame>>(
      drawingComputedDimensionFrames(plate, project));
  // Measures h2 along x from its centre to the right edge. The value is typed text, not computed
  // here, and matches 120 - 105 = 15.
  const auto placement = std::make_shared<const DrawingPlacementPreview>(
      DrawingPlacementPreview{"h2", "x", "right", "center", "15", {}});
  std::vector<DrawingSourceContour> contours;
  for (const auto& path : layout.paths()) {
    // Contours are made from the same layout paths the plate is painted from, so the selection
    // overlay falls on the drawn lines. The contour starts with one empty path, which paths[0]
    // below fills.
    DrawingSourceContour contour{std::string(path.entity["featureId"].asString()), {}, {{}}, {}, {}};
    for (const Offset p : path.points) contour.paths[0].push_back(layout.project(p));
    for (const auto& a : geometryPreviewAnchors(path.entity)) {
      // Only anchors labelled as vertices are added as corners; other anchors of the entity are
      // left out.
      if (a.label == "previewVertex") contour.vertices.push_back(layout.project(a.point));
    }
    contours.push_back(std::move(contour));
  }
  const auto hit = std::make_shared<const std::vector<DrawingSourceContour>>(std::move(contours));
  const auto corner =
      std::make_shared<const DrawingSketchSelection>(DrawingSketchSelection{"plate", {}, {}, {}, 0u, true});
  const auto paint = [](std::shared_ptr<const kit::ui::CustomPainter> painter) {
    return make<kit::ui::CustomPaint>(std::move(painter));
  };
  // Order matters: the plate comes first, then the dimension lines, then the chosen corner, so the
  // overlays are not covered by the plate.
  kit::ui::WidgetList layers;
  layers.push_back(paint(std::make_shared<GeometryPainter>(plate, layout, theme.colorScheme.primary,
                                                           theme.colorScheme.error, "h2", anchor)));
  layers.push_back(paint(std::make_shared<DrawingDimensionPainter>(DrawingDimensionPainter::Inputs{
      frames, placement, {}, theme.colorScheme.error, theme.colorScheme.surface, "15 mm"})));
  layers.push_back(paint(std::make_shared<DrawingSketchSelectionPainter>(hit, corner, pane)));
  kit::ui::WidgetList column;
  column.push_back(kit::ui::keyed<kit::ui::SizedBox>(
      kit::ui::Key("review-preview-2d"), pane.width, pane.height,
      make<kit::ui::Stack>(std::move(layers), kit::ui::Alignment::topLeft(), kit::ui::StackFit::expand)));
  column.push_back(kit::ui::SizedBox::ofHeight(16));
  column.push_back(kit::ui::keyed<kit::ui::SizedBox>(
      kit::ui::Key("review-preview-3d"), pane.width, 300,
      paint(std::make_shared<DrawingMeshPainter>(plateMesh(), kMeshDefaultYaw, kMeshDefaultPitch, 1,
                                                 theme.colorScheme.primary))));
  column.push_back(kit::ui::SizedBox::ofHeight(16));
  // With width, height and radius given, the diagram can be drawn to scale; the radius is marked
  // as estimated. The second diagram below gets no measurements at all, which gives the schematic.
  column.push_back(kit::ui::keyed<EndShapeDiagram>(kit::ui::Key("review-end-scaled"),
                                                   EndShapeDiagram::Inputs{.kind = "circular_arc",
                                                                           .edge = "right",
                                                                           .locale = language,
                                                                           .widthMm = 100,
                                                                           .heightMm = 40,
                                                                           .radiusMm = 25,
                                                                           .radiusEstimated = true}));
  column.push_back(kit::ui::SizedBox::ofHeight(16));
  column.push_back(kit::ui::keyed<EndShapeDiagram>(
      kit::ui::Key("review-end-schematic"),
      EndShapeDiagram::Inputs{.kind = "independent_radii", .edge = "right", .locale = language}));
  column.push_back(kit::ui::SizedBox::ofHeight(16));
  column.push_back(
      kit::ui::keyed<DrawingPartsSummary>(kit::ui::Key("review-parts"), partsDocument(), language, [] {}));
  column.push_back(kit::ui::SizedBox::ofHeight(16));
  column.push_back(kit::ui::keyed<GeometryValueInspection>(
      kit::ui::Key("review-values"), geometry::GeometryDocument::fromJson(geometry::testing::baseDocument()),
      language, [](const std::string&) {}));
  return reviewColumn(std::move(column));
}

// Builds the second page's body. The workspace has h2 selected with its 15 mm placement, while the
// inspection below starts on "plate", so the two selections are independent. The callbacks do
// nothing: the page shows the widgets' own state and nothing is submitted.
WidgetPtr canvasAndInspection(const std::string& language, const material::ThemeData& theme) {
  const geometry::GeometryDocument plate = demoPlate();
  // This lambda hides the namespace alias t inside the function, so the document helpers of that
  // namespace cannot be reached as t:: here; the plate comes from demoPlate instead.
  const auto t = [&](std::string_view key) { return reconstructionText(key, language); };
  kit::ui::WidgetList column;
  column.push_back(kit::ui::keyed<DrawingVisualWorkspace>(
      kit::ui::Key("review-canvas"),
      DrawingVisualWorkspace::Inputs{
          .placementPreview = DrawingPlacementPreview{"h2", "x", "right", "center", "15", {}},
          .placementFeatureId = std::string("h2"),
          .placementLabel = "15 mm",
          .showSource = true,
          .sourcePane = make<kit::ui::SizedBox>(
              -1, 240,
              make<kit::ui::Container>(
                  kit::ui::ContainerOptions{.color = theme.colorScheme.surfaceContainerHighest},
                  make<kit::ui::Center>(make<kit::ui::Padding>(
                      kit::ui::EdgeInsets::all(16),
                      make<kit::ui::Text>(t("workspaceOpenSource"),
                                          kit::ui::TextOptions{.align = kit::ui::TextAlign::center}))))),
          .document = plate,
          .locale = language,
          .selectedFeatureId = std::string("h2"),
          .onFeatureSelected = [](const std::string&) {}}));
  column.push_back(kit::ui::SizedBox::ofHeight(24));
  column.push_back(kit::ui::keyed<GeometryInspection>(
      kit::ui::Key("review-inspection"),
      GeometryInspection::Inputs{.document = plate,
                                 .locale = language,
                                 .selectedFeatureId = std::string("plate"),
                                 .onFeatureSelected = [](const std::string&) {},
                                 .onSubmit = [](const Json&) {},
                                 .onChanged = [](const std::string&) {}}));
  return reviewColumn(std::move(column));
}

// A scrolling light page of `body` with a 24 px margin, in `language`.
void showPage(talvaris::testing::ScreenshotHost& app, const std::string& language,
              WidgetPtr (*body)(const std::string&, const material::ThemeData&)) {
  // The light theme is also given as the dark one, so the pictures do not depend on the system's
  // colour setting.
  const material::ThemeData theme = AppTheme::lightTheme();
  app.setRootWidget(make<kit::ui::LocaleScope>(
      language,
      make<material::MaterialApp>(material::MaterialAppOptions{
          .theme = theme, .darkTheme = theme, .home = [language, theme, body](BuildContext&) -> WidgetPtr {
            return make<material::Scaffold>(
                material::ScaffoldOptions{.body = make<kit::ui::SingleChildScrollView>(make<kit::ui::Padding>(
                                              kit::ui::EdgeInsets::all(24), body(language, theme)))});
          }})));
  app.show();
}

// Language and host are new on each pass, so nothing carries over from the English page to the
// Polish one. The window is 1800 px tall because the page is a long column and the keyed widgets
// must be showing when the picture is taken.
TEST_F(ReviewViewsQt, ScreenshotsOfTheReviewViews) {
  for (const std::string language : {"en", "pl"}) {
    SCOPED_TRACE(language);
    talvaris::testing::ScreenshotHost app("review-views", {640, 1800});
    showPage(app, language, previews);
    // Without a painted frame there is nothing to grab, so a timeout here ends the test, including
    // the languages still to come.
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    // The first frame may not be the final one; the extra 300 ms lets later frames arrive before
    // the picture.
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    // The two keys stand near the top and near the bottom of the column, so a page cut short is
    // noticed as well as a blank one.
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(
            app, {find::byKey(kit::ui::Key("review-preview-2d")), find::byKey(kit::ui::Key("review-parts"))}),
        talvaris::testing::screenshotPath("drawing-review-views-" + language + ".png")));
  }
}

TEST_F(ReviewViewsQt, ScreenshotsOfTheReviewCanvasAndTheInspection) {
  for (const std::string language : {"en", "pl"}) {
    SCOPED_TRACE(language);
    talvaris::testing::ScreenshotHost app("review-canvas", {640, 1500});
    showPage(app, language, canvasAndInspection);
    ASSERT_TRUE(kit::qt::testing::runUntil([&app] { return app.hasPaintedFrame(); }));
    // Below 640 px while a placement is previewed: the tabs, here on the model. Two points collected, the
    // third one chosen.
    for (const char* key : {"drawing-workspace-tab-model", "geometry-anchor-next", "geometry-anchor-bind",
                            "geometry-anchor-next", "geometry-anchor-bind", "geometry-anchor-next"}) {
      // The presses build on each other: next chooses an anchor and bind collects it, so next,
      // bind, next, bind, next leaves two collected and a third chosen. A failed press ends the
      // test and names its key, since the later presses would act on the wrong state.
      ASSERT_TRUE(talvaris::testing::pressControl(app, key)) << key;
      // The event loop gets time to rebuild after a press, so the next control is looked up in the
      // updated page.
      kit::qt::testing::runFor(std::chrono::milliseconds(50));
    }
    kit::qt::testing::runFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(kit::qt::testing::savedShowing(
        kit::qt::testing::grabPicture(app, {find::byKey(kit::ui::Key("review-canvas")),
                                            find::byKey(kit::ui::Key("review-inspection"))}),
        talvaris::testing::screenshotPath("drawing-review-canvas-" + language + ".png")));
  }
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
