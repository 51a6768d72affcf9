// The geometry binding editor: the parameters and sources it offers, what a save sends or refuses, and
// the element (a source filling the deviations, a kind resetting it, busy until the binding changes).
#include "src/tools/drawing_to_dxf/view/geometry_binding_editor.h"
#include "src/tools/drawing_to_dxf/view/geometry_value_inspection.h"

#include <gtest/gtest.h>

#include "kit/json/testing/json_edit.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/drawing_to_dxf/testing/preview_documents.h"
#include "src/tools/drawing_to_dxf/testing/review_documents.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"

namespace talvaris::drawing_to_dxf {
namespace binding_editor_test {

using namespace talvaris::testing::screen_test_names;
using kit::testing::jsonWith;
using testing::annotationReading;

// Checks the binding editor in two layers. The first tests drive GeometryBindingState directly on
// the fixture from bindingDocument(), comparing offered parameters, source keys, refusals and
// payloads. The last one mounts the widget through the Editor helper, which records sent envelopes
// and counts edits, and follows one form from a refusal through a save to the next generation. The
// anchors' feature ids link the picks to the fixture's shapes, and the first anchor picks the
// target.
GeometryPreviewAnchor anchorOn(const std::string& featureId, const std::string& id = "e1/vertex/0") {
  return {id, featureId, "e1", "previewVertex", {0, 0}};
}

Json feature(const std::string& id, const char* kind, Json parameters, Json options = Json::object()) {
  return Json::object(
      {{"id", id}, {"kind", kind}, {"role", "outer"}, {"parameters", parameters}, {"options", options}});
}

// A slot and a hole with readings (one rejected), a drawn dimension with a tolerance and a constraint.
Json bindingDocument() {
  // The features cover the ways a parameter list arises: fixed by kind for the slot, hole and
  // line, counted from vertexCount for the polygon, and empty for the unlisted "spline". The
  // dimension is in cm so that a unit taken from it can be told from the default mm.
  return Json::object(
      {{"features",
        Json::array(
            {feature("slot", "slot",
                     Json::object({{"length", annotationReading("slot-l", 40)},
                                   {"rotation", annotationReading("slot-r", 15, "proposed", "deg")}})),
             feature("hole", "hole",
                     Json::object({{"diameter", annotationReading("hole-d", 8)},
                                   {"x", annotationReading("hole-x", 5, "rejected")}})),
             feature("poly", "polygon", Json::object(), Json::object({{"vertexCount", 3}})),
             feature("edge", "line", Json::object()), feature("odd", "spline", Json::object())})},
       {"dimensions",
        Json::array({Json::object({{"id", "d-1"},
                                   {"featureId", "hole"},
                                   {"parameter", "diameter"},
                                   {"value", annotationReading("d-1-v", 8.2, "proposed", "cm")},
                                   {"tolerance", Json::object({{"minus", -0.05}, {"plus", 0.1}})}})})},
       {"constraints",
        Json::array(
            {Json::object({{"id", "c-1"}, {"kind", "parallel"}, {"targets", Json::array({"e1", "e2"})}})})}});
}

std::string english(std::string_view key) {
  return reconstructionText(key, "en");
}

// "odd" exists but has a kind without parameters, while "ghost" matches no feature at all; both
// must end in an empty list.
TEST(GeometryBindingState, WhatTheTargetOffers) {
  const Json d = bindingDocument();
  struct Case {
    const char* feature;
    std::vector<std::string> parameters;
  };
  for (const Case& c :
       {Case{"slot", {"x", "y", "length", "width", "rotation"}},
        Case{"hole", {"x", "y", "radius", "diameter"}}, Case{"poly", {"x0", "y0", "x1", "y1", "x2", "y2"}},
        Case{"edge", {"x1", "y1", "x2", "y2", "length", "angle"}}, Case{"odd", {}}, Case{"ghost", {}}}) {
    EXPECT_EQ(GeometryBindingState(d, {anchorOn(c.feature)}).parameters(), c.parameters) << c.feature;
  }
  // The trailing digit is kept in the label, while names without one, such as "angle", use their
  // own text.
  EXPECT_EQ(geometryParameterLabel("x0", "en"), "X position 0");
  EXPECT_EQ(geometryParameterLabel("y2", "en"), "Y position 2");
  EXPECT_EQ(geometryParameterLabel("x1", "en"), "X position 1");
  EXPECT_EQ(geometryParameterLabel("angle", "en"), english("angle"));
  EXPECT_EQ(geometryParameterLabel("distanceA", "en"), english("distanceA"));
  // Every feature's readings but the rejected one, then the drawn dimensions.
  std::vector<std::string> keys;
  // The anchor is on the slot, yet the hole's readings are expected too: sources come from the
  // whole document, not just the target.
  const GeometryBindingState offered(d, {anchorOn("slot")});
  for (const auto& [key, entry] : offered.sources()) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"value:slot-l", "value:slot-r", "value:hole-d", "dimension:d-1"}));
  // No parameters: every save needs one.
  GeometryBindingState odd(d, {anchorOn("odd")});
  // "equal" needs no number and the box is ticked, so the missing parameter is the one reason left
  // for the refusal.
  odd.chooseKind("equal");
  odd.confirm(true);
  EXPECT_EQ(odd.apply().errorKey, "bindingRequired");
}

TEST(GeometryBindingState, WhatASaveSends) {
  const Json d = bindingDocument();
  // A typed nominal value with decimal-comma deviations.
  GeometryBindingState typed(d, {anchorOn("hole", "e1/center"), anchorOn("slot", "e2/vertex/1")});
  // Two anchors on different shapes: the hole comes first and so gives the featureId, while the
  // slot's anchor shows up just in anchorIds.
  typed.chooseParameter("diameter");
  // The surrounding spaces and the decimal comma must both be accepted; the payload below carries
  // 12.5.
  typed.typeValue(" 12,5 ");
  EXPECT_EQ(typed.apply().errorKey, "bindingRequired");  // not confirmed
  typed.confirm(true);
  typed.typeMinus("-0,1");
  EXPECT_EQ(typed.apply().errorKey, "bindingToleranceInvalid");  // one deviation only
  typed.typePlus("0,2");
  const Json sent = *typed.apply().payload;
  // Compares the complete payload, so a stray key such as dimensionId or constraintId would fail
  // here as well.
  EXPECT_EQ(sent, Json::object({{"document", d},
                                {"anchorIds", Json::array({"e1/center", "e2/vertex/1"})},
                                {"featureId", "hole"},
                                {"parameter", "diameter"},
                                {"kind", "dimension"},
                                {"confirmValue", true},
                                {"tolerance", Json::object({{"minus", -0.1}, {"plus", 0.2}, {"unit", "mm"}})},
                                {"value", 12.5},
                                {"unit", "mm"}}));
  // One pair for each way to fail: a lower deviation above zero, an upper one below zero, and text
  // that is no number.
  for (const auto& [minus, plus] :
       std::vector<std::pair<const char*, const char*>>{{"0,1", "0,2"}, {"-0,1", "-0,2"}, {"-x", "1"}}) {
    typed.typeMinus(minus);
    typed.typePlus(plus);
    EXPECT_EQ(typed.apply().errorKey, "bindingToleranceInvalid") << minus << " " << plus;
  }
  // The deviations still hold the unreadable "-x" from the loop, so this also pins the order of
  // the checks: the missing value is reported first.
  typed.typeValue("abc");
  EXPECT_EQ(typed.apply().errorKey, "bindingRequired");

  // The tolerance's unit follows the parameter: degrees for a rotation, mm for a radius, whatever the unit.
  for (const auto& [parameter, unit] :
       std::vector<std::pair<const char*, const char*>>{{"rotation", "deg"}, {"length", "mm"}}) {
    GeometryBindingState s(d, {anchorOn("slot")});
    s.chooseParameter(parameter);
    // Inches fit neither expected tolerance unit, so a tolerance that copied the chosen unit would
    // be caught in both cases. The lower deviation of 0 tests the edge of the allowed range.
    s.chooseUnit("in");
    s.typeValue("3");
    s.typeMinus("0");
    s.typePlus("1");
    s.confirm(true);
    EXPECT_EQ(s.apply().payload->at("tolerance")["unit"], Json(unit)) << parameter;
  }

  // A drawn dimension brings its tolerance and unit; "manual" empties them and sets mm.
  GeometryBindingState source(d, {anchorOn("hole")});
  // Ticked before the source is chosen, so that the check below sees the choice clear it.
  source.confirm(true);
  source.chooseSource("dimension:d-1");
  EXPECT_FALSE(source.confirmed());
  EXPECT_EQ(source.minus(), "-0.05");
  EXPECT_EQ(source.plus(), "0.1");
  EXPECT_EQ(source.unit(), "cm");
  source.confirm(true);
  const Json drawn = *source.apply().payload;
  EXPECT_EQ(drawn["dimensionId"], Json("d-1"));
  // The number is left to the named dimension; the payload refers to it by id and carries no copy.
  EXPECT_FALSE(drawn.contains("value"));
  EXPECT_FALSE(drawn.contains("sourceValueId"));
  // This reading has no tolerance, so choosing it must wipe the -0.05 and 0.1 brought by the
  // dimension; the null tolerance below shows that it did.
  source.chooseSource("value:hole-d");
  source.confirm(true);
  EXPECT_EQ(source.apply().payload->at("sourceValueId"), Json("hole-d"));
  EXPECT_TRUE(source.apply().payload->at("tolerance").isNull());
  // Loads the deviations and cm again first; otherwise "manual" would have nothing to empty and
  // the checks would pass regardless.
  source.chooseSource("dimension:d-1");
  source.chooseSource("manual");
  EXPECT_EQ(source.minus(), "");
  EXPECT_EQ(source.plus(), "");
  EXPECT_EQ(source.unit(), "mm");

  // A kind change after a source: back to manual, unticked; the deviations and the unit stay.
  GeometryBindingState kind(d, {anchorOn("hole")});
  // The source comes before the tick because choosing one clears the confirmation. The constraint
  // is set so that the kind change has an id to drop.
  kind.chooseSource("dimension:d-1");
  kind.confirm(true);
  kind.chooseConstraint("c-1");
  kind.chooseKind("equal");
  EXPECT_EQ(kind.source(), "manual");
  EXPECT_FALSE(kind.confirmed());
  EXPECT_FALSE(kind.constraintId());
  EXPECT_EQ(kind.minus(), "-0.05");
  EXPECT_EQ(kind.unit(), "cm");
  // "equal": no value needed, sent as none, never a tolerance; a corrected constraint named.
  kind.confirm(true);
  kind.chooseConstraint("c-1");
  // The deviations and cm from the earlier source are still held at this point, so the missing
  // tolerance key shows that they are ignored for this kind.
  Json equal = *kind.apply().payload;
  EXPECT_TRUE(equal["value"].isNull());
  EXPECT_TRUE(equal.contains("value"));
  EXPECT_FALSE(equal.contains("tolerance"));
  EXPECT_EQ(equal["constraintId"], Json("c-1"));
  kind.chooseConstraint(std::nullopt);  // "New constraint"
  EXPECT_FALSE(kind.apply().payload->contains("constraintId"));
  // A value kind other than dimension needs a value.
  kind.chooseKind("distance");
  kind.confirm(true);
  EXPECT_EQ(kind.apply().errorKey, "bindingRequired");
}

// Keeps the tester together with what the callbacks report, so a test can tell an edit (changes)
// from a save (sent).
struct Editor {
  ui::WidgetTester tester{{.surfaceSize = {640, 2000}}};
  std::vector<Json> sent;
  int changes = 0;
  // Calling it again with another number plays the part of a screen whose binding has moved on;
  // the document and the anchor are the same each time.
  void show(std::int64_t generation) {
    const geometry::GeometryDocument document = testing::previewDocument(
        {testing::rectangle("e1", "plate", 0, 0, 100, 60)},
        std::vector<Json>{
            feature("plate", "rectangle", Json::object({{"width", annotationReading("w", 100)}}))});
    auto editor = make<GeometryBindingEditor>(
        GeometryBindingEditor::Inputs{.document = document,
                                      .anchors = {anchorOn("plate", "e1/vertex/0")},
                                      .locale = "en",
                                      .onSubmit = [this](const Json& envelope) { sent.push_back(envelope); },
                                      .onChanged = [this] { ++changes; },
                                      .bindingGeneration = generation});
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [editor](ui::BuildContext&) -> ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<ui::SingleChildScrollView>(ui::keyed<ui::SizedBox>(Key("host"), -1, -1, editor))});
        }}));
    tester.pumpAndSettle();
  }
  bool enabled(const std::string& key) { return tester.isEnabled(find::byKey(Key(key))); }
  void press(const std::string& key) {
    // Settling after the tap lets the rebuild finish, so the next check sees the new state.
    tester.tap(find::byKey(Key(key)));
    tester.pumpAndSettle();
  }
};

TEST(GeometryBindingEditor, RefusesShowsAndStaysBusyUntilTheBindingChanges) {
  Editor e;
  e.show(4);
  // Nothing is typed or ticked yet, so the press must give a text on screen and no request.
  e.press("geometry-binding-apply");
  EXPECT_EQ(e.tester.textOf(find::byKey(Key("geometry-binding-error"))), english("bindingRequired"));
  EXPECT_EQ(e.changes, 0);  // a refusal is no edit
  // Any edit takes the error away, even though the form is still unconfirmed and would be refused
  // again.
  e.tester.enterText(find::byKey(Key("geometry-binding-value")), "99,5");
  e.tester.pumpAndSettle();
  EXPECT_FALSE(e.tester.exists(find::byKey(Key("geometry-binding-error"))));
  e.press("geometry-binding-confirm");
  EXPECT_EQ(e.tester.textOf(find::byKey(Key("geometry-binding-confirm"))), english("bindingConfirmNominal"));
  e.press("geometry-binding-apply");
  ASSERT_EQ(e.sent.size(), 1u);
  EXPECT_EQ(e.sent[0]["request"]["operation"], Json("bindGeometry"));
  EXPECT_EQ(e.sent[0]["request"]["payload"]["value"], Json(99.5));
  // No parameter was chosen, so the rectangle's first one is sent, although the document's single
  // reading is for the width.
  EXPECT_EQ(e.sent[0]["request"]["payload"]["parameter"], Json("x"));
  // Busy until the screen's binding moves on: no second press.
  EXPECT_FALSE(e.enabled("geometry-binding-apply"));
  // The next generation alone frees the button; no other call tells the editor that the save is
  // done.
  e.show(5);
  EXPECT_TRUE(e.enabled("geometry-binding-apply"));
  // A source shows its own confirmation text; other kinds list the constraints instead of sources.
  const auto* source =
      e.tester.widget<material::DropdownButton<std::string>>(find::byKey(Key("geometry-binding-source")));
  ASSERT_TRUE(source);
  // The manual entry plus the plate's width reading; the second label shows how name, number, unit
  // and feature are joined.
  ASSERT_EQ(source->options.items.size(), 2u);
  EXPECT_EQ(source->options.items[1].label, "Width: 100.0 mm \u00b7 plate");
  // Calls the dropdown's callback directly instead of opening the menu, which still runs the
  // editor's own change handling.
  source->options.onChanged("value:w");
  e.tester.pumpAndSettle();
  EXPECT_EQ(e.tester.textOf(find::byKey(Key("geometry-binding-confirm"))), english("bindingConfirmSource"));
  // With a reading as the source, the number comes from the document and there is nothing to type.
  EXPECT_FALSE(e.tester.exists(find::byKey(Key("geometry-binding-value"))));
  // Leaving "dimension" also resets the source to manual, so the value field's absence can no
  // longer be put down to the source; the unit and deviation fields must go because "parallel"
  // carries neither.
  e.tester.widget<material::DropdownButton<std::string>>(find::byKey(Key("geometry-binding-kind")))
      ->options.onChanged("parallel");
  e.tester.pumpAndSettle();
  EXPECT_TRUE(e.tester.exists(find::byKey(Key("geometry-binding-constraint"))));
  EXPECT_FALSE(e.tester.exists(find::byKey(Key("geometry-binding-unit"))));
  EXPECT_FALSE(e.tester.exists(find::byKey(Key("geometry-binding-minus"))));
  EXPECT_TRUE(e.tester.takeErrors().empty());
}

}  // namespace binding_editor_test
}  // namespace talvaris::drawing_to_dxf
