// The geometry inspection as an element: the texts of a document without geometry, Next and Previous
// through the offered points, the arrow keys on the focused canvas (Page Down and repeats travel on), a tap
// 20 screen px around a point at any zoom, the chips and the binding editor only while editing (the cap of
// 200 points is the model's, tested there), the
// drop-down's start value and its choice, a new document hash resetting the choice, the chips and the
// zoom, and the chosen point's text.
#include "src/tools/drawing_to_dxf/view/geometry_inspection.h"

#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/focus.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "src/tools/drawing_to_dxf/testing/preview_documents.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"

namespace talvaris::drawing_to_dxf {
namespace {

using namespace talvaris::testing::screen_test_names;
using kit::ui::LogicalKey;
using kit::ui::Offset;
namespace t = testing;

std::string english(std::string_view key) {
  return reconstructionText(key, "en");
}

// A line of the plate (three points: start, end, midpoint) and a hole's circle.
geometry::GeometryDocument plateAndHole(double y = 50) {
  return t::previewDocument(
      {t::line("e1", "plate", {0, y}, {100, y}), t::circle("e2", "hole", {50, 20}, 5)},
      std::vector<Json>{t::feature("plate", "rectangle", "outer"), t::feature("hole", "circle", "hole")});
}

struct Inspection {
  kit::ui::WidgetTester tester{{.surfaceSize = {640, 1400}}};
  std::vector<std::string> log;

  GeometryInspection::Inputs inputs(geometry::GeometryDocument document,
                                    std::optional<std::string> selected = std::nullopt) {
    return {.document = std::move(document),
            .locale = "en",
            .selectedFeatureId = std::move(selected),
            .onFeatureSelected = [this](const std::string& id) { log.push_back("feature " + id); },
            .onChanged = [this](const std::string& owner) { log.push_back("changed " + owner); }};
  }
  void show(GeometryInspection::Inputs in) {
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [in](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<kit::ui::SingleChildScrollView>(
                                            kit::ui::keyed<GeometryInspection>(Key("inspection"), in))});
        }}));
    tester.pumpAndSettle();
  }
  bool has(const std::string& key) { return tester.exists(find::byKey(Key(key))); }
  bool enabled(const std::string& key) { return tester.isEnabled(find::byKey(Key(key))); }
  void press(const std::string& key) {
    tester.tap(find::byKey(Key(key)));
    tester.pumpAndSettle();
  }
  std::string selection() {
    return has("geometry-anchor-selection") ? tester.textOf(find::byKey(Key("geometry-anchor-selection")))
                                            : "";
  }
  bool key(kit::ui::KeyEvent event) {
    const bool handled = kit::ui::sendKeyEvent(tester.root(), event);
    tester.pumpAndSettle();
    return handled;
  }
};

TEST(GeometryInspection, ADocumentWithoutGeometrySaysSoAndCannotStep) {
  Inspection view;
  view.show(view.inputs(t::previewDocument({})));
  EXPECT_TRUE(view.has("geometry-canvas-text:previewAwaitingGeometry"));
  EXPECT_TRUE(view.tester.exists(find::text(english("previewAwaitingGeometry"))));
  EXPECT_TRUE(view.tester.exists(find::text(english("previewNoGeometry"))));
  EXPECT_FALSE(view.enabled("geometry-anchor-previous"));
  EXPECT_FALSE(view.enabled("geometry-anchor-next"));
  EXPECT_TRUE(view.enabled("geometry-fit"));
  EXPECT_FALSE(view.has("geometry-anchor-bind"));  // not editing

  // Entities whose extent no layout can hold: the canvas says so; their points are still offered.
  Inspection far;
  far.show(far.inputs(t::previewDocument({t::line("e1", "plate", {-1e308, 0}, {1e308, 0})})));
  EXPECT_TRUE(far.has("geometry-canvas-text:previewDisplayUnavailable"));
  EXPECT_TRUE(far.enabled("geometry-anchor-next"));
}

TEST(GeometryInspection, NextAndPreviousWrapThroughTheFeaturesPoints) {
  Inspection view;
  view.show(view.inputs(plateAndHole(), "plate"));
  EXPECT_TRUE(view.enabled("geometry-anchor-next"));
  EXPECT_EQ(view.selection(), "");
  // Nothing chosen: Previous chooses the first point, not the last.
  view.press("geometry-anchor-previous");
  const std::string first = view.selection();
  EXPECT_NE(first.find("e1"), std::string::npos);
  view.press("geometry-anchor-next");
  const std::string second = view.selection();
  view.press("geometry-anchor-next");
  const std::string third = view.selection();
  view.press("geometry-anchor-next");
  EXPECT_EQ(view.selection(), first);  // wrapped
  view.press("geometry-anchor-previous");
  EXPECT_EQ(view.selection(), third);  // wrapped back
  EXPECT_NE(first, second);
  EXPECT_NE(second, third);
  EXPECT_EQ(view.log, std::vector<std::string>(5, "feature plate"));
}

TEST(GeometryInspection, ArrowKeysOnTheFocusedCanvasStepAndOtherKeysTravelOn) {
  Inspection view;
  view.show(view.inputs(plateAndHole(), "plate"));
  // A tap on an empty part of the canvas takes the focus and chooses nothing.
  view.tester.tapAt(find::byKey(Key("geometry-preview-canvas")), {2, 2});
  view.tester.pumpAndSettle();
  EXPECT_EQ(view.selection(), "");
  struct Case {
    kit::ui::KeyEvent event;
    bool handled;
    bool moves;
  };
  const Case cases[] = {
      {{.key = LogicalKey::arrowRight}, true, true},
      {{.key = LogicalKey::arrowDown}, true, true},
      {{.key = LogicalKey::arrowLeft}, true, true},
      {{.key = LogicalKey::arrowUp}, true, true},
      {{.key = LogicalKey::pageDown}, false, false},
      {{.key = LogicalKey::enter}, false, false},
      {{.key = LogicalKey::arrowRight, .repeat = true}, false, false},
  };
  view.key({.key = LogicalKey::arrowRight});  // chooses the first point
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.event.key));
    const std::string before = view.selection();
    EXPECT_EQ(view.key(c.event), c.handled);
    EXPECT_EQ(view.selection() != before, c.moves);
  }

  // No point offered: the canvas shows a text, takes the focus on a tap, and an arrow is still handled.
  Inspection empty;
  empty.show(empty.inputs(t::previewDocument({})));
  EXPECT_FALSE(empty.key({.key = LogicalKey::arrowRight}));  // not focused yet
  empty.tester.tap(find::byKey(Key("geometry-canvas-area")));
  empty.tester.pumpAndSettle();
  EXPECT_TRUE(empty.key({.key = LogicalKey::arrowRight}));
  EXPECT_FALSE(empty.key({.key = LogicalKey::pageDown}));
  EXPECT_EQ(empty.selection(), "");
  EXPECT_TRUE(empty.log.empty());
}

TEST(GeometryInspection, ATapFindsAPointWithinTwentyScreenPixelsAtAnyZoom) {
  struct Case {
    const char* name;
    int wheelNotches;  // upwards: zoom in by 1.25 each
    double screenOffset;
    bool found;
  };
  const Case cases[] = {
      {"unzoomed, 19 px", 0, 19, true},
      {"unzoomed, 21 px", 0, 21, false},
      {"zoomed 1.25^4, 19 screen px", 4, 19, true},
      {"zoomed 1.25^4, 21 screen px", 4, 21, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Inspection view;
    view.show(view.inputs(plateAndHole(), "plate"));
    const kit::ui::Rect canvas = view.tester.rectOf(find::byKey(Key("geometry-preview-canvas")));
    const GeometryPreviewLayout layout(plateAndHole(), {canvas.width(), canvas.height()});
    const Offset start = layout.project({0, 50});
    // Zoomed about the line's start, which stays where it was on screen.
    const Offset focal = canvas.topLeft() + start;
    if (c.wheelNotches) {
      kit::ui::PointerEvent wheel;
      wheel.kind = kit::ui::PointerEventKind::scroll;
      wheel.position = focal;
      wheel.scrollDelta = {0, -120.0 * c.wheelNotches};
      view.tester.sendPointer(wheel);
      view.tester.pumpAndSettle();
    }
    // Where the line's start shows on screen now: the canvas rect follows the zoom.
    const kit::ui::Rect zoomed = view.tester.rectOf(find::byKey(Key("geometry-preview-canvas")));
    const double z = zoomed.width() / canvas.width();
    EXPECT_NEAR(z, c.wheelNotches ? 1.25 * 1.25 * 1.25 * 1.25 : 1, 1e-9);
    const Offset screen = zoomed.topLeft() + Offset{start.dx * z, start.dy * z} + Offset{0, -c.screenOffset};
    ASSERT_TRUE(canvas.contains(screen)) << toString(screen);
    view.tester.sendPointer({.kind = kit::ui::PointerEventKind::down, .pointer = 7, .position = screen});
    view.tester.sendPointer(
        {.kind = kit::ui::PointerEventKind::up, .pointer = 7, .position = screen, .buttons = 0});
    view.tester.pumpAndSettle();
    EXPECT_EQ(view.selection().find("e1") != std::string::npos, c.found) << view.selection();
  }
}

TEST(GeometryInspection, CollectsPointsAsChipsOnlyWhileEditing) {
  Inspection view;
  std::vector<std::string> editors;
  auto in = view.inputs(plateAndHole(), "plate");
  in.onSubmit = [](const Json&) {};
  in.bindingEditor = [&](GeometryInspection::BindingEditorInputs e) -> kit::ui::WidgetPtr {
    std::string ids;
    for (const auto& a : e.anchors) ids += a.id + ";";
    editors.push_back(ids);
    return make<kit::ui::Text>("editor " + ids);
  };
  view.show(in);
  EXPECT_FALSE(view.enabled("geometry-anchor-bind"));  // nothing chosen
  EXPECT_FALSE(view.tester.exists(find::textContaining("editor")));
  view.press("geometry-anchor-next");
  EXPECT_TRUE(view.enabled("geometry-anchor-bind"));
  view.press("geometry-anchor-bind");
  view.press("geometry-anchor-bind");  // the same point again: still one chip
  view.press("geometry-anchor-next");
  view.press("geometry-anchor-bind");
  EXPECT_EQ(view.tester.count(find::textContaining(english("previewVertex") + " \u00b7 plate")) +
                view.tester.count(find::textContaining(english("previewEdgeMidpoint") + " \u00b7 plate")),
            2u);
  ASSERT_FALSE(editors.empty());
  const std::string both = editors.back();
  EXPECT_EQ(std::count(both.begin(), both.end(), ';'), 2);
  EXPECT_EQ(std::count(view.log.begin(), view.log.end(), "changed geometry"), 3);
  // Deleting a chip drops its point and tells the screen.
  const auto chips = view.tester.findAll(find::byType<material::InputChip>());
  ASSERT_EQ(chips.size(), 2u);
  const kit::ui::Element* first = chips.front();
  view.tester.tap(find::descendant(
      find::byPredicate("the first chip", [first](const kit::ui::Element& e) { return &e == first; }),
      find::icon("close")));
  view.tester.pumpAndSettle();
  EXPECT_EQ(view.tester.count(find::byType<material::InputChip>()), 1u);
  EXPECT_EQ(std::count(view.log.begin(), view.log.end(), "changed geometry"), 4);
  // Without onSubmit: no button, no chips, no editor.
  Inspection reading;
  auto readOnly = reading.inputs(plateAndHole(), "plate");
  readOnly.bindingEditor = in.bindingEditor;
  reading.show(readOnly);
  reading.press("geometry-anchor-next");
  EXPECT_FALSE(reading.has("geometry-anchor-bind"));
  EXPECT_EQ(reading.tester.count(find::byType<material::InputChip>()), 0u);
  EXPECT_FALSE(reading.tester.exists(find::textContaining("editor")));
}

TEST(GeometryInspection, ANewDocumentHashClearsTheChoiceTheChipsAndTheZoom) {
  Inspection view;
  auto in = view.inputs(plateAndHole(), "plate");
  in.onSubmit = [](const Json&) {};
  view.show(in);
  view.press("geometry-anchor-next");
  view.press("geometry-anchor-bind");
  const kit::ui::Rect unzoomed = view.tester.rectOf(find::byKey(Key("geometry-preview-canvas")));
  kit::ui::PointerEvent wheel;
  wheel.kind = kit::ui::PointerEventKind::scroll;
  wheel.position = unzoomed.topLeft() + Offset{100, 100};
  wheel.scrollDelta = {0, -240};
  view.tester.sendPointer(wheel);
  view.tester.pumpAndSettle();
  ASSERT_GT(view.tester.rectOf(find::byKey(Key("geometry-preview-canvas"))).width(), unzoomed.width());
  // The same document, another feature whose points hold the chosen one: kept.
  in.selectedFeatureId = std::nullopt;
  view.show(in);
  EXPECT_NE(view.selection(), "");
  EXPECT_EQ(view.tester.count(find::byType<material::InputChip>()), 1u);
  // Fit sets the zoom back.
  view.press("geometry-fit");
  EXPECT_EQ(view.tester.rectOf(find::byKey(Key("geometry-preview-canvas"))), unzoomed);
  view.tester.sendPointer(wheel);
  view.tester.pumpAndSettle();
  // Another hash: everything starts afresh.
  in.document = plateAndHole(40);
  view.show(in);
  EXPECT_EQ(view.selection(), "");
  EXPECT_EQ(view.tester.count(find::byType<material::InputChip>()), 0u);
  EXPECT_EQ(view.tester.rectOf(find::byKey(Key("geometry-preview-canvas"))), unzoomed);
}

TEST(GeometryInspection, TheFeatureFieldStartsOnAListedFeatureAndItsChoiceSelects) {
  struct Case {
    std::optional<std::string> selected;
    std::optional<std::string> start;
  };
  for (const Case& c :
       {Case{"hole", "hole"}, Case{"ghost", std::nullopt}, Case{std::nullopt, std::nullopt}}) {
    SCOPED_TRACE(c.selected.value_or("none"));
    Inspection view;
    view.show(view.inputs(plateAndHole(), c.selected));
    const auto* field = view.tester.widget<material::DropdownButton<std::string>>(
        find::byType<material::DropdownButton<std::string>>());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->options.value, c.start);
    ASSERT_EQ(field->options.items.size(), 2u);
    EXPECT_EQ(field->options.items[1].label, english("circle") + " 2 \u00b7 " + english("hole"));
  }
  // Choosing a feature clears the chosen point and selects the feature.
  Inspection view;
  view.show(view.inputs(plateAndHole(), "plate"));
  view.press("geometry-anchor-next");
  ASSERT_NE(view.selection(), "");
  view.log.clear();
  const auto* field = view.tester.widget<material::DropdownButton<std::string>>(
      find::byType<material::DropdownButton<std::string>>());
  ASSERT_TRUE(field);
  field->options.onChanged("hole");
  view.tester.pumpAndSettle();
  EXPECT_EQ(view.selection(), "");
  EXPECT_EQ(view.log, (std::vector<std::string>{"feature hole"}));
}

TEST(GeometryInspection, TheChosenPointReadsWithItsUnit) {
  const GeometryPreviewAnchor vertex{"e1/vertex/0", "plate", "e1", "previewVertex", {12.5, 0}};
  struct Case {
    const char* locale;
    Json units;
    std::string expected;
  };
  const Case cases[] = {
      {"en", Json("mm"), "Vertex \u00b7 e1\nX coordinate: 12.5 \u00b7 Y coordinate: 0.0 mm"},
      {"pl", Json("mm"),
       reconstructionText("previewVertex", "pl") + " \u00b7 e1\n" + reconstructionText("previewX", "pl") +
           ": 12,5 \u00b7 " + reconstructionText("previewY", "pl") + ": 0,0 mm"},
      {"en", Json(), "Vertex \u00b7 e1\nX coordinate: 12.5 \u00b7 Y coordinate: 0.0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(geometryAnchorSelectionText(vertex, c.units, c.locale), c.expected) << c.locale;
  }
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
