// The review canvas as an element: the arrangement by width (640 side by side, 639 stacked or the two tabs
// while placing, the model alone without the source), the pane's texts, taps routed by mode (placement
// picks, sketch details with their highlight, features within 16 px, contours by a double tap within 20 px)
// and the hypotheses in source units.
#include "src/tools/drawing_to_dxf/view/drawing_visual_workspace.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/exclude_semantics.h"
#include "kit/ui/gestures.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/tools/drawing_to_dxf/testing/preview_documents.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/drawing_workspace_layout.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"

namespace talvaris::drawing_to_dxf {
namespace {

using namespace talvaris::testing::screen_test_names;
using kit::ui::Offset;
namespace t = testing;

// Expected texts come from the same lookup and locale as the workspace's own, so rewording a text
// does not break a test.
std::string inEnglish(std::string_view key) {
  return reconstructionText(key, "en");
}

// A horizontal line across the pane's middle and a second feature's short line below it.
geometry::GeometryDocument twoLines() {
  // The lines belong to different features, so the id in a log entry tells which one was hit.
  return t::previewDocument(
      {t::line("e1", "plate", {0, 50}, {100, 50}), t::line("e2", "rib", {0, 0}, {100, 0})},
      std::vector<Json>{t::feature("plate", "rectangle", "outer"),
                        t::feature("rib", "line", "construction")});
}

// The harness for one mounted workspace. A test takes inputs(), adds the callbacks its mode needs,
// calls show() and then taps; the log records the callbacks in the order they fire.
struct Workspace {
  kit::ui::WidgetTester tester{{.surfaceSize = {640, 900}}};
  std::vector<std::string> log;

  DrawingVisualWorkspace::Inputs inputs(geometry::GeometryDocument document) {
    // The callback captures this, so the harness must stay in place for as long as the workspace
    // is mounted.
    return {.document = std::move(document),
            .locale = "en",
            .onFeatureSelected = [this](const std::string& id) { log.push_back("feature " + id); }};
  }
  void show(DrawingVisualWorkspace::Inputs in, double width = 640) {
    // The surface is resized before the widget is pumped, so the first layout already has the
    // width under test.
    tester.setSurfaceSize({width, 900});
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [in](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<DrawingVisualWorkspace>(in)});
        }}));
    tester.pumpAndSettle();
  }
  bool has(const std::string& key) { return tester.exists(find::byKey(Key(key))); }
  kit::ui::Rect pane() { return tester.rectOf(find::byKey(Key("drawing-workspace-model"))); }
  // A tap at a pane position; single taps are reported once the double-tap time ran out.
  void tapPane(Offset at) {
    tester.tapAt(find::byKey(Key("drawing-workspace-model")), at);
    tester.pump(kit::ui::kDoubleTapTimeout);
  }
  void doubleTapPane(Offset at) {
    // No time is pumped between the two taps, so they count as one double tap where that is
    // registered. The pump after them lets pending single taps be reported and keeps the next
    // gesture separate.
    tester.tapAt(find::byKey(Key("drawing-workspace-model")), at);
    tester.tapAt(find::byKey(Key("drawing-workspace-model")), at);
    tester.pump(kit::ui::kDoubleTapTimeout);
  }
};

TEST(DrawingVisualWorkspace, ArrangesTheColumnsByWidth) {
  struct Case {
    const char* name;
    bool showSource;
    double width;
    bool placing;
    const char* key;  // none: the model column alone
  };
  // The widths sit on both sides of the 640 px limit, with and without placing. The last case is
  // wide and placing, yet has no source and so no arrangement at all.
  const Case cases[] = {
      {"640 px: side by side", true, 640, false, "drawing-workspace-side-by-side"},
      {"639 px: stacked", true, 639, false, "drawing-workspace-stacked"},
      {"639 px while placing: the tabs", true, 639, true, "drawing-workspace-dimension-tabs"},
      {"640 px while placing: still side by side", true, 640, true, "drawing-workspace-side-by-side"},
      {"no source: the model alone", false, 900, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new harness for each case, so no chosen tab or log entry carries over.
    Workspace w;
    auto in = w.inputs(twoLines());
    in.showSource = c.showSource;
    in.sourcePane = kit::ui::keyed<kit::ui::SizedBox>(Key("source-pane"), -1, 240);
    // The callback does nothing, because its presence alone puts the workspace into placing mode.
    if (c.placing) in.onPlacementPick = [](const std::optional<DrawingPlacementPick>&) {};
    w.show(in, c.width);
    for (const char* key : {"drawing-workspace-side-by-side", "drawing-workspace-stacked",
                            "drawing-workspace-dimension-tabs"}) {
      // Checks each key both ways, so the expected arrangement is there and the other two are not.
      // The null test comes first because a std::string must not be built from a null pointer.
      EXPECT_EQ(w.has(key), c.key && std::string(c.key) == key) << key;
    }
    EXPECT_EQ(w.tester.exists(find::text(inEnglish("workspaceSource"))), c.showSource);
    // Holds on the tabs too: the source pane is shown first there, and the text comes from the
    // chip's title.
    EXPECT_TRUE(w.tester.exists(find::text(inEnglish("workspaceModel"))));
    if (!c.key) EXPECT_EQ(w.pane().width(), 900);
    // The pane's gesture area is left out of the accessibility tree; the column titles are not.
    if (w.has("drawing-workspace-model")) {
      EXPECT_TRUE(kit::ui::semanticsExcluded(
          *w.tester.renderBoxUnder<kit::ui::RenderBox>(find::byKey(Key("drawing-workspace-model")))));
      EXPECT_FALSE(kit::ui::semanticsExcluded(
          *w.tester.renderBoxUnder<kit::ui::RenderBox>(find::text(inEnglish("workspaceModel")))));
    }
    if (c.key && std::string(c.key) == "drawing-workspace-side-by-side") {
      // (640 - 16) / 2 = 312 px for each column.
      EXPECT_EQ(w.pane().width(), (640 - 16) / 2.0);  // half of what the gap leaves
      EXPECT_EQ(w.pane().height(), 240);
    }
  }
}

TEST(DrawingVisualWorkspace, TheTabsStartOnTheSourceAndSwitch) {
  Workspace w;
  auto in = w.inputs(twoLines());
  in.showSource = true;
  in.sourcePane = kit::ui::keyed<kit::ui::SizedBox>(Key("source-pane"), -1, 240);
  // Only a preview is set, without a pick callback, which shows that a preview alone leads to the
  // tabs at 500 px.
  in.placementPreview = DrawingPlacementPreview{"plate", "x", "left", "center", "10", {}};
  w.show(in, 500);
  EXPECT_TRUE(w.has("source-pane"));
  // The model pane is absent from the tree, not just covered, until its chip is tapped.
  EXPECT_FALSE(w.has("drawing-workspace-model"));
  w.tester.tap(find::byKey(Key("drawing-workspace-tab-model")));
  w.tester.pumpAndSettle();
  EXPECT_FALSE(w.has("source-pane"));
  EXPECT_TRUE(w.has("drawing-workspace-model"));
  w.tester.tap(find::byKey(Key("drawing-workspace-tab-source")));
  w.tester.pumpAndSettle();
  EXPECT_TRUE(w.has("source-pane"));
}

TEST(DrawingVisualWorkspace, ThePaneSaysWhyItShowsNoGeometry) {
  struct Case {
    const char* name;
    std::vector<Json> entities;
    const char* status;
    const char* pane;  // none: geometry drawn
  };
  // No case passes hypotheses, so the text is the only fallback. In the last one the extent is
  // 1e308 - (-1e308) = 2e308, above the largest double of about 1.8e308, and becomes infinite.
  const std::vector<Case> cases = {
      {"no entities", {}, "workspaceProvisional", "previewAwaitingGeometry"},
      {"entities", {t::line("e1", "plate", {0, 0}, {10, 0})}, "workspaceComputed", nullptr},
      // An extent beyond any double: the layout cannot be made.
      {"entities that cannot be laid out",
       {t::line("e1", "plate", {-1e308, 0}, {1e308, 0})},
       "workspaceComputed",
       "previewDisplayUnavailable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace w;
    w.show(w.inputs(t::previewDocument(c.entities)));
    EXPECT_TRUE(w.tester.exists(find::text(inEnglish(c.status))));
    for (const char* text : {"previewAwaitingGeometry", "previewDisplayUnavailable"}) {
      // At most one of the two texts may show, and neither of them when geometry is drawn.
      EXPECT_EQ(w.tester.exists(find::text(inEnglish(text))), c.pane && std::string(c.pane) == text) << text;
    }
    EXPECT_EQ(w.has("drawing-workspace-empty"), c.pane != nullptr);
    EXPECT_FALSE(w.tester.exists(find::text(inEnglish("workspacePlaneCorrected"))));
    // tapPane takes a position relative to the pane, so the pane's corner is subtracted from its
    // centre.
    w.tapPane(w.pane().center() - w.pane().topLeft());
    // Checked only without geometry, where there is nothing to hit; with a line drawn, the same
    // tap may well select it.
    if (c.pane) EXPECT_TRUE(w.log.empty());
  }
}

TEST(DrawingVisualWorkspace, ARectifiedFeatureAddsThePlaneNote) {
  // Builds a feature with the full nesting that drawingPlaneCorrected reads, so that only the
  // status differs between the cases.
  const auto withStatus = [](const char* status) {
    return kit::JsonObjectBuilder(t::feature("plate", "rectangle", "outer"))
        .set("options",
             Json::object(
                 {{"recognition", Json::object({{"rectification", Json::object({{"status", status}})}})}}))
        .build();
  };
  const Json rectified = withStatus("applied");
  // A status that is present and a string, but not the one that counts.
  const Json other = withStatus("skipped");
  const auto entities = std::vector<Json>{t::line("e1", "plate", {0, 0}, {10, 0})};
  EXPECT_TRUE(drawingPlaneCorrected(t::previewDocument(entities, std::vector<Json>{rectified})));
  EXPECT_FALSE(drawingPlaneCorrected(t::previewDocument(entities, std::vector<Json>{other})));
  // A feature on which no rectification status was set reads as not corrected.
  EXPECT_FALSE(drawingPlaneCorrected(
      t::previewDocument(entities, std::vector<Json>{t::feature("plate", "rectangle", "outer")})));
  Workspace w;
  w.show(w.inputs(t::previewDocument(entities, std::vector<Json>{rectified})));
  EXPECT_TRUE(w.tester.exists(find::text(inEnglish("workspacePlaneCorrected"))));
}

TEST(DrawingVisualWorkspace, TapsAreRoutedByMode) {
  const auto document = twoLines();
  // The pane is 640 wide (the model alone): the line at y = 50 lies at this pane height.
  const GeometryPreviewLayout layout(document, {640, 240});
  // The layout has the pane's own size, so these are the pane coordinates of the line's middle.
  // Seen from there, a purely vertical offset is the distance to the line.
  const double lineY = layout.project({50, 50}).dy;
  const double x = layout.project({50, 50}).dx;
  struct Case {
    const char* name;
    bool placing;
    bool contours;
    bool doubleTap;
    double offset;  // px below the line
    std::vector<std::string> expected;
  };
  // Both radii exclude their limit: 15.9 px hits and 16 px misses, 19 px hits and 20 px misses.
  // The double tap at 19 px lies beyond the single-tap radius, so it also proves that the larger
  // one is used. No case sets a detail callback, so taps outside placing go straight to the
  // feature test.
  const std::vector<Case> cases = {
      {"a tap 15.9 px away selects the feature", false, true, false, 15.9, {"feature plate"}},
      {"a tap exactly 16 px away selects nothing", false, true, false, 16, {}},
      {"a double tap 19 px away selects the contour", false, true, true, 19, {"contour plate"}},
      {"a double tap 20 px away selects nothing", false, true, true, 20, {}},
      {"without a contour callback two taps are two single taps",
       false,
       false,
       true,
       0,
       {"feature plate", "feature plate"}},
      {"placing: every tap is a pick, none on a miss", true, true, false, 60, {"pick none"}},
      {"placing: a double tap is two picks", true, true, true, 60, {"pick none", "pick none"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workspace w;
    auto in = w.inputs(document);
    // Leaving this callback out also leaves the double-tap gesture out, which is why that case
    // expects two feature entries.
    if (c.contours) in.onContourSelected = [&w](const std::string& id) { w.log.push_back("contour " + id); };
    if (c.placing) {
      in.onPlacementPick = [&w](const std::optional<DrawingPlacementPick>& pick) {
        w.log.push_back(pick ? "pick " + pick->featureId : "pick none");
      };
    }
    w.show(in);
    const Offset at{x, lineY + c.offset};
    if (c.doubleTap) {
      w.doubleTapPane(at);
    } else {
      w.tapPane(at);
    }
    // The whole log is compared, so an extra entry fails as well, such as a feature reported along
    // with a double tap's contour.
    EXPECT_EQ(w.log, c.expected);
  }
}

TEST(DrawingVisualWorkspace, ATapOnACornerIsASketchDetailWithItsHighlight) {
  const auto document = t::previewDocument({t::rectangle("e1", "plate", 0, 0, 100, 50)},
                                           std::vector<Json>{t::feature("plate", "rectangle", "outer")});
  const GeometryPreviewLayout layout(document, {640, 240});
  Workspace w;
  auto in = w.inputs(document);
  std::vector<DrawingSketchSelection> details;
  in.onDetailSelected = [&](const DrawingSketchSelection& s) { details.push_back(s); };
  w.show(in);
  // 3 px sideways and 3 px upwards is about 4.2 px from the corner, close enough for a vertex.
  w.tapPane(layout.project({0, 0}) + Offset{3, -3});
  // An assertion that ends the test, because details[0] is read next.
  ASSERT_EQ(details.size(), 1u);
  EXPECT_EQ(details[0].featureId, "plate");
  EXPECT_TRUE(details[0].vertexIndex.has_value());
  // The workspace sets this flag itself before it reports the detail.
  EXPECT_TRUE(details[0].highlight);
  EXPECT_TRUE(w.log.empty());  // the detail decided
  // Away from corners and edges the detail test finds nothing and the feature hit decides.
  w.tapPane(layout.project({50, 25}));
  EXPECT_EQ(details.size(), 1u);
  // The rectangle's middle is 25 units from its nearest edges, too far for a feature hit, so being
  // inside an outline does not select it.
  EXPECT_TRUE(w.log.empty());
}

TEST(DrawingVisualWorkspace, HypothesesAreHitInSourceUnits) {
  // 100 x 50 source units in a 640 x 240 pane: scale min(608 / 100, 208 / 50) = 4.16.
  Workspace w;
  // An empty document has no valid layout, so drawing and hits both go through the hypotheses.
  auto in = w.inputs(t::previewDocument({}));
  // The outline repeats its first point at the end, which closes the ring.
  in.hypotheses = std::make_shared<const std::vector<DrawingSourceContour>>(std::vector<DrawingSourceContour>{
      {"outline", {}, {{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}}, {}, {}}});
  w.show(in);
  EXPECT_FALSE(w.has("drawing-workspace-empty"));
  const DrawingHypothesisLayout fit(*in.hypotheses, {640, 240});
  // The ratios are 6.08 across and 4.16 down, and the smaller one makes the whole outline fit.
  ASSERT_DOUBLE_EQ(fit.scale(), 4.16);
  // The tap radius stays in pane pixels whatever the scale: 15.9 px is about 3.82 source units and
  // hits, 16.1 px is about 3.87 and misses. Hence the single log entry for two taps.
  w.tapPane(fit.project({50, 0}) + Offset{0, 15.9});
  w.tapPane(fit.project({50, 0}) + Offset{0, 16.1});
  EXPECT_EQ(w.log, (std::vector<std::string>{"feature outline"}));
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
