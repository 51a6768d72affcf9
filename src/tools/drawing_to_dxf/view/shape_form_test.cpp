// The shape form: the fields a feature shows and their first texts (units converted, an ellipse's radii
// as width and height), what a save sends (comma or point, unchanged readings kept with their origin,
// derived-only values left out, a kind change dropping hidden parameters and placement dimensions, a
// hole's role, the first shape as createDocument), and the element: disabled without a submission, one
// request per press.
#include "src/tools/drawing_to_dxf/view/shape_form.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"

namespace talvaris::drawing_to_dxf {
namespace shape_form_test {

using namespace talvaris::testing::screen_test_names;

// Checks the form model on its own and then the form inside a pumped app. Small builders assemble
// readings, documents and one shared ellipse; a test constructs a model from them, passes field
// texts to save, and looks into the returned envelope or the returned text key. Readings carry a
// known origin and evidence, so a test can tell a reading that was kept from one the user
// replaced. The element tests go through a harness that records submitted envelopes and change
// calls, and a frame has to be pumped before a new enabled state shows.
Json parse(std::string_view text) {
  return kit::json::parseStrict(text, "test");
}

// The defaults are markers: origin "document_annotation" and evidence "ev-1" must come back when a
// reading is unchanged, and give way to "user_input" and an empty list when it is edited. A null
// unit leaves the key out altogether rather than writing a null.
Json reading(const char* id, Json value, const char* unit, const char* origin = "document_annotation") {
  Json r = Json::object({{"id", id},
                         {"value", std::move(value)},
                         {"origin", origin},
                         {"reviewStatus", "proposed"},
                         {"valueKind", "nominal_declared"},
                         {"uncertainty", nullptr},
                         {"evidence", Json::array({"ev-1"})}});
  if (unit != nullptr) r = kit::JsonObjectBuilder(r).set("unit", unit).build();
  return r;
}

// The revision is fixed at 4, and the parents check in the first test depends on it: the reading
// with id "w" becomes "w@4". Changing the number here means changing that expectation too.
Json documentWith(Json features, Json derivations = Json::array(), Json questions = Json::array()) {
  return Json::object({{"documentId", "doc-1"},
                       {"revision", 4},
                       {"features", std::move(features)},
                       {"derivations", std::move(derivations)},
                       {"questions", std::move(questions)}});
}

// Radii 10 and 4.5 show as width 20 and height 9. The "rejected" option is present, though false,
// so the save test can prove that the key itself is dropped and not merely its value reset.
const Json kEllipse =
    Json::object({{"id", "e1"},
                  {"kind", "ellipse"},
                  {"role", "outer"},
                  {"parameters", Json::object({{"majorRadius", reading("r-major", 10, "mm")},
                                               {"minorRadius", reading("r-minor", 4.5, "mm")}})},
                  {"options", Json::object({{"rejected", false}})}});

// Throws std::bad_variant_access when save returned a text key, which fails the calling test at
// once. The result refers into the outcome, so keep the outcome in a named variable for as long as
// the payload is read.
const Json& payloadOf(const std::variant<Json, std::string>& outcome) {
  return std::get<Json>(outcome)["request"]["payload"];
}

TEST(ShapeFormModel, FirstTextsInTheFormsUnits) {
  // Four units cover the conversion to millimetres: 1.2 cm, 12 cm, 2 in and 1 m. The first two
  // also differ in number type, one fractional and one whole.
  const Json plate = Json::object({{"id", "p"},
                                   {"kind", "rectangle"},
                                   {"role", "outer"},
                                   {"parameters", Json::object({{"width", reading("w", 1.2, "cm")},
                                                                {"height", reading("h", 12, "cm")},
                                                                {"x", reading("x", 2, "in")},
                                                                {"y", reading("y", 1, "m")}})},
                                   {"options", Json::object()}});
  const ShapeFormModel model(documentWith(Json::array({plate})), plate, true);
  // 1.2 times 10 stays a floating-point number and prints as "12.0", while the whole number 12
  // times 10 prints as "120". The trailing ".0" is thus part of the expected text and not a
  // rounding slip.
  EXPECT_EQ(model.initialText("width"), "12.0");
  EXPECT_EQ(model.initialText("height"), "120");
  EXPECT_EQ(model.initialText("x"), "50.8");
  EXPECT_EQ(model.initialText("y"), "1000");
  // Unchanged as shown: the reading's own unit is kept apart from the form's.
  const auto outcome = model.save({{"width", "12.0"}, {"height", "120"}, {"x", "50.8"}, {"y", "1000"}}, "n");
  // The texts passed to save equal the first texts, so each reading must count as untouched
  // although its stored number and unit (1.2 cm) differ from what the field shows (12.0 mm).
  const Json& sent = payloadOf(outcome)["feature"]["parameters"];
  EXPECT_EQ(sent["width"]["origin"], Json("document_annotation"));
  EXPECT_EQ(sent["width"]["evidence"], Json::array({"ev-1"}));
  EXPECT_EQ(sent["height"]["origin"], Json("document_annotation"));
  // A kept reading names where it came from as its id, an at sign and the document revision: "w"
  // in revision 4.
  EXPECT_EQ(sent["width"]["parents"], Json::array({"w@4"}));

  const ShapeFormModel ellipse(documentWith(Json::array({kEllipse})), kEllipse, true);
  // The stored radius 10 is doubled, and the label changes with it, so the user reads a width of
  // 20 and not a radius. Doubling and label have to change together.
  EXPECT_EQ(ellipse.initialText("majorRadius"), "20");
  EXPECT_EQ(ellipse.labelKey("majorRadius"), "width");
  EXPECT_EQ(ellipse.labelKey("minorRadius"), "height");
  // Radians to degrees; a new shape's rotation starts at 0.
  const Json arc =
      Json::object({{"id", "a"},
                    {"kind", "arc"},
                    {"role", "outer"},
                    {"parameters", Json::object({{"startAngle", reading("s", 3.141592653589793, "rad")}})},
                    {"options", Json::object()}});
  // The stored value is pi radians, so the field starts at 180 degrees, with ".0" because the
  // source number is fractional.
  EXPECT_EQ(ShapeFormModel(documentWith(Json::array({arc})), arc, true).initialText("startAngle"), "180.0");
  // With neither document nor feature there is no reading to show. The kind is set afterwards
  // through the public field, and the first texts follow it: rotation falls back to "0", while
  // width stays empty for the user to fill in.
  ShapeFormModel fresh(Json(), Json(), false);
  fresh.kind = "slot";
  EXPECT_EQ(fresh.initialText("rotation"), "0");
  EXPECT_EQ(fresh.initialText("width"), "");
}

TEST(ShapeFormModel, AnEllipseIsShownByWidthAndSentByRadius) {
  const ShapeFormModel model(documentWith(Json::array({kEllipse})), kEllipse, true);
  // The field texts are full widths under the radius names. "20" halves to 10 and "9" halves to
  // 4.5, both equal to the stored readings, so neither counts as an edit.
  const auto outcome = model.save({{"majorRadius", "20"}, {"minorRadius", "9"}}, "unused");
  const Json& feature = payloadOf(outcome)["feature"];
  EXPECT_EQ(feature["parameters"]["majorRadius"]["value"], Json(10.0));
  EXPECT_EQ(feature["parameters"]["majorRadius"]["origin"], Json("document_annotation"));
  EXPECT_EQ(feature["parameters"]["majorRadius"]["evidence"], Json::array({"ev-1"}));
  EXPECT_EQ(feature["parameters"]["minorRadius"]["origin"], Json("document_annotation"));
  // Rejected and centred never go back.
  EXPECT_FALSE(feature["options"].contains("rejected"));
  // The saved ellipse had no such option; saving an existing feature adds it.
  EXPECT_EQ(feature["options"]["interpretationConfirmed"], Json(true));
  // A changed value is the user's.
  const auto changed = model.save({{"majorRadius", "22"}, {"minorRadius", "9"}}, "unused");
  const Json& major = payloadOf(changed)["feature"]["parameters"]["majorRadius"];
  // 22 is halved to 11 before it is sent. Since 11 differs from the stored 10, origin and evidence
  // change as well: the old evidence spoke for 10 and must not be attached to a number the user
  // typed.
  EXPECT_EQ(major["value"], Json(11.0));
  EXPECT_EQ(major["origin"], Json("user_input"));
  EXPECT_EQ(major["evidence"], Json::array());
  EXPECT_EQ(major["unit"], Json("mm"));
}

TEST(ShapeFormModel, NumbersAndRequiredFields) {
  // The default kind is left alone; it is one that takes a width and a height. The cases cover
  // both decimal marks, surrounding spaces, and three bad inputs. "1e999" is well-formed but too
  // large for a double, so it must be refused just like plain letters.
  ShapeFormModel model(Json(), Json(), false);
  const struct {
    const char* name;
    std::map<std::string, std::string> texts;
    std::optional<std::string> error;
  } cases[] = {
      {"comma", {{"width", "12,5"}, {"height", "3"}}, std::nullopt},
      {"point", {{"width", " 12.5 "}, {"height", "3"}}, std::nullopt},
      {"empty width", {{"width", ""}, {"height", "3"}}, "required"},
      {"not a number", {{"width", "abc"}, {"height", "3"}}, "required"},
      {"infinite", {{"width", "1e999"}, {"height", "3"}}, "required"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto outcome = model.save(c.texts, "f-1");
    // A refused save holds a text key and no envelope, so the checks below would throw; the loop
    // moves on to the next case.
    if (c.error) {
      EXPECT_EQ(std::get<std::string>(outcome), *c.error);
      continue;
    }
    // The first shape creates the document in millimetres; empty x and y are left out.
    const Json& request = std::get<Json>(outcome)["request"];
    EXPECT_EQ(request["operation"], Json("createDocument"));
    EXPECT_EQ(request["payload"]["units"], Json("mm"));
    const Json& feature = request["payload"]["features"][0];
    // A new shape takes the id passed to save. Tests on existing features pass "unused" there,
    // because those keep their own id.
    EXPECT_EQ(feature["id"], Json("f-1"));
    // "12,5" and " 12.5 " must both arrive as the number 12.5.
    EXPECT_EQ(feature["parameters"]["width"]["value"], Json(12.5));
    EXPECT_EQ(feature["parameters"]["width"]["valueKind"], Json("nominal_declared"));
    EXPECT_FALSE(feature["parameters"].contains("x"));
    // Exactly width and height: this also rules out y, which has no check of its own.
    EXPECT_EQ(feature["parameters"].size(), 2u);
  }
}

TEST(ShapeFormModel, DerivedOnlyValuesAreNotWritten) {
  // The diameter is stored on the feature, but with a derivation as its origin and an entry under
  // placementDimensions. There is no stored x at all, only its placement entry, so the two values
  // reach the form by different routes.
  const Json hole = parse(R"({"id": "h1", "kind": "hole", "role": "hole", "baseFeatureId": "p",
    "parameters": {"diameter": {"id": "d", "value": 8, "unit": "mm", "origin": "constraint_derivation",
                                "reviewStatus": "confirmed", "valueKind": "nominal_declared", "evidence": []}},
    "options": {"placementDimensions": {"diameter": {"edge": "left"}, "x": {"edge": "left"}}}})");
  // A derivation names its target as feature id, dot, parameter: "h1.x" supplies 15 mm for the x
  // of hole h1.
  const Json derivations =
      Json::array({Json::object({{"target", "h1.x"}, {"value", reading("dx", 15, "mm")}})});
  const ShapeFormModel model(documentWith(Json::array({hole}), derivations), hole, true);
  // With no x among the feature's parameters, the field falls back to the derivation's value.
  EXPECT_EQ(model.initialText("x"), "15");
  const auto outcome = model.save({{"diameter", "8"}, {"x", "15"}, {"y", ""}}, "unused");
  const Json& feature = payloadOf(outcome)["feature"];
  // x came only from a derivation; the diameter is a placement dimension of a derivation: neither written.
  EXPECT_FALSE(feature["parameters"].contains("x"));
  EXPECT_FALSE(feature["parameters"].contains("diameter"));
  // Nothing was typed over, so both placement entries must survive. Writing the shown 8 and 15 as
  // parameters would turn derived results into fixed values.
  EXPECT_EQ(feature["options"]["placementDimensions"],
            parse(R"({"diameter": {"edge": "left"}, "x": {"edge": "left"}})"));
  // A typed x replaces its placement dimension.
  const auto typed = model.save({{"diameter", "8"}, {"x", "16"}, {"y", ""}}, "unused");
  // 16 differs from the derived 15, so the "x" placement goes. The diameter is still 8 and keeps
  // its entry, which shows that entries are dropped one at a time.
  EXPECT_EQ(payloadOf(typed)["feature"]["options"]["placementDimensions"],
            parse(R"({"diameter": {"edge": "left"}})"));
}

TEST(ShapeFormModel, AKindChangeDropsHiddenParametersAndPlacements) {
  // "hidden" is a parameter the form has no field for. It tells apart a save that keeps the kind,
  // which must carry it along, from one that changes it.
  const Json slot = parse(R"({"id": "s1", "kind": "slot", "role": "cutout", "baseFeatureId": "p",
    "parameters": {"width": {"id": "w", "value": 6, "unit": "mm", "origin": "user_input"},
                   "length": {"id": "l", "value": 20, "unit": "mm", "origin": "user_input"},
                   "hidden": {"id": "z", "value": 1, "unit": "mm"}},
    "options": {"placementDimensions": {"x": {"edge": "left"}}, "slotLengthKind": "centers"}})");
  // Not const, because the test edits kind and role on the same model between two saves, as a user
  // would.
  ShapeFormModel model(documentWith(Json::array({slot})), slot, true);
  const auto kept = model.save({{"width", "6"}, {"length", "20"}}, "unused");
  // No text was given for this parameter, yet it stays: an ordinary save must not lose data the
  // form doesn't show.
  EXPECT_TRUE(payloadOf(kept)["feature"]["parameters"].contains("hidden"));
  EXPECT_EQ(payloadOf(kept)["feature"]["options"]["slotLengthKind"], Json("centers"));
  model.kind = "hole";
  model.role = "cutout";
  const auto changed = model.save({{"diameter", "6"}}, "unused");
  const Json& feature = payloadOf(changed)["feature"];
  EXPECT_FALSE(feature["parameters"].contains("hidden"));
  // The option is emptied but the key remains, so the expectation is an empty object and not a
  // missing one.
  EXPECT_EQ(feature["options"]["placementDimensions"], Json::object());
  EXPECT_EQ(feature["role"], Json("hole"));  // a hole is a hole whatever role was chosen
  // Changing the kind still edits the existing feature; it doesn't create a new document.
  EXPECT_EQ(std::get<Json>(changed)["request"]["operation"], Json("setFeature"));
}

TEST(ShapeFormModel, ShownParametersAndTheirUnits) {
  // Neither parameter carries an origin, and the angle is stored in radians, so the line covers
  // both the conversion for display and the unit sent back.
  const Json line = parse(R"({"id": "l1", "kind": "line", "role": "construction",
    "parameters": {"length": {"id": "len", "value": 40, "unit": "mm"}, "angle": {"id": "a", "value": 0.5, "unit": "rad"}},
    "options": {}})");
  const ShapeFormModel model(documentWith(Json::array({line})), line, true);
  EXPECT_EQ(model.parameters(), (std::vector<std::string>{"length", "angle"}));
  // A line's angle is an angle: degrees in, "deg" out.
  EXPECT_TRUE(ShapeFormModel::isAngle("angle"));
  // 0.5 rad times 180 / pi, in the shortest text that reads back as the same double.
  EXPECT_EQ(model.initialText("angle"), "28.64788975654116");
  const auto outcome = model.save({{"length", "40"}, {"angle", "30"}}, "unused");
  // The typed 30 goes out in degrees and isn't converted back to the radians of the old reading.
  EXPECT_EQ(payloadOf(outcome)["feature"]["parameters"]["angle"]["unit"], Json("deg"));
  EXPECT_EQ(payloadOf(outcome)["feature"]["parameters"]["length"]["unit"], Json("mm"));
  // An existing rectangle hides unread x, y; a question or the focus brings one back.
  const Json plate =
      parse(R"({"id": "p", "kind": "rectangle", "role": "outer", "parameters": {}, "options": {}})");
  const Json asked = Json::array({Json::object({{"id", "q"}, {"featureId", "p"}, {"parameter", "y"}})});
  // Width and height show even without a reading, while x and y need a reason to appear.
  EXPECT_EQ(ShapeFormModel(documentWith(Json::array({plate})), plate, true).parameters(),
            (std::vector<std::string>{"width", "height"}));
  // The question names feature "p" and parameter "y", so only y joins the list, after the standing
  // fields.
  EXPECT_EQ(
      ShapeFormModel(documentWith(Json::array({plate}), Json::array(), asked), plate, true).parameters(),
      (std::vector<std::string>{"width", "height", "y"}));
  EXPECT_EQ(ShapeFormModel(documentWith(Json::array({plate})), plate, true, "x").parameters(),
            (std::vector<std::string>{"width", "height", "x"}));
  // Unit-less values must be confirmed as millimetres first.
  const Json bare = parse(
      R"({"id": "c", "kind": "circle", "role": "hole", "parameters": {"diameter": {"id": "d", "value": 5}}, "options": {}})");
  ShapeFormModel unitless(documentWith(Json::array({bare})), bare, true);
  EXPECT_TRUE(unitless.missingUnit());
  // The refusal comes from the missing unit alone: the same text "5" is accepted once
  // unitsConfirmed is set.
  EXPECT_EQ(std::get<std::string>(unitless.save({{"diameter", "5"}}, "unused")), "workspaceConfirmUnits");
  unitless.unitsConfirmed = true;
  EXPECT_TRUE(std::holds_alternative<Json>(unitless.save({{"diameter", "5"}}, "unused")));
}

// The callbacks capture this harness by address, so it must stay in place while a form is shown.
struct FormHarness {
  ui::WidgetTester tester{{.surfaceSize = {520, 1400}}};
  std::vector<Json> sent;
  int changes = 0;
  // Calling this again pumps the same tree with new inputs, so the form's state is updated and not
  // rebuilt: typed texts survive, which the one-press test relies on.
  void show(ShapeForm::Inputs in) {
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [in](ui::BuildContext&) -> ui::WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<ui::SingleChildScrollView>(make<ShapeForm>(in))});
        }}));
  }
  // Document and feature stay null, which makes this the form for a first shape.
  ShapeForm::Inputs inputs(std::int64_t generation = 0) {
    return {.locale = "en",
            .onSubmit = [this](const Json& envelope) { sent.push_back(envelope); },
            .onChanged = [this] { ++changes; },
            .bindingGeneration = generation};
  }
};

TEST(ShapeForm, OnePressSendsOneRequestUntilTheBindingChanges) {
  FormHarness h;
  h.show(h.inputs());
  h.tester.enterText(find::byKey(Key("drawing-feature-value:new:width")), "40");
  h.tester.enterText(find::byKey(Key("drawing-feature-value:new:height")), "20");
  // One change call for each text entered.
  EXPECT_EQ(h.changes, 2);
  // Enter in the field and a click before the next frame: one request.
  h.tester.submitText(find::byKey(Key("drawing-feature-value:new:height")));
  // No frame is pumped after the submit, so the button hasn't been rebuilt as disabled yet. The
  // press handling itself has to hold back the second request.
  h.tester.tap(find::byKey(Key("drawing-shape-save")));
  h.tester.pump();
  EXPECT_EQ(h.sent.size(), 1u);
  EXPECT_FALSE(h.tester.isEnabled(find::byKey(Key("drawing-shape-save"))));
  // The binding moves on: the form takes input again, and the same first shape is the same request.
  h.show(h.inputs(1));
  h.tester.tap(find::byKey(Key("drawing-shape-save")));
  h.tester.pump();
  // An ASSERT, because the next lines index the second element and would read past the end if it
  // were missing.
  ASSERT_EQ(h.sent.size(), 2u);
  // The id is the same for both presses, so it isn't drawn anew for each one.
  EXPECT_EQ(h.sent[1]["request"]["requestId"], h.sent[0]["request"]["requestId"]);
  EXPECT_EQ(h.sent[1]["request"]["payload"], h.sent[0]["request"]["payload"]);
}

TEST(ShapeForm, WithoutASubmissionEveryControlIsDisabled) {
  FormHarness h;
  ShapeForm::Inputs in = h.inputs();
  // An empty function is what disables the form; everything else here is a normal existing
  // ellipse.
  in.onSubmit = nullptr;
  in.document = documentWith(Json::array({kEllipse}));
  in.feature = kEllipse;
  in.existing = true;
  h.show(in);
  // Disabled fields still show their content: the ellipse's label "width", the unit and the
  // doubled radius.
  EXPECT_EQ(h.tester.textOf(find::byKey(Key("drawing-feature-value:e1:majorRadius"))),
            reconstructionText("width", "en") + " (mm) 20");
  for (const char* key :
       {"drawing-feature-value:e1:majorRadius", "drawing-shape-save", "drawing-shape-change"})
    EXPECT_FALSE(h.tester.isEnabled(find::byKey(Key(key)))) << key;
}

}  // namespace shape_form_test
}  // namespace talvaris::drawing_to_dxf
