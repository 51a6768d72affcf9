// The placement editor: a proposed reading preselected and sent by id, a typed or edited distance, the
// reference and axis changes, the refused distances, the centring question, the failure texts and the
// previews it publishes.
#include "src/tools/drawing_to_dxf/view/drawing_placement_editor.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris::drawing_to_dxf {
namespace placement_editor_test {

using namespace talvaris::testing::screen_test_names;

// Mounts the editor in a widget tester, plays the user's gestures and checks what reaches the
// host. document(), proposedReading() and question() build the JSON the editor reads; Editor wraps
// the tester and records the requests and previews. show() has to come before any gesture, and a
// test that wants another `submit` must set it before show(), which copies it into the inputs.
// Payloads are compared as compact JSON without the document, so the order of their fields counts
// too.
std::string en(std::string_view key) {
  return reconstructionText(key, "en");
}

// A plate with a hole; the hole's proposed reading: 2 cm from the left edge to its centre.
Json document(Json readings, Json relations = Json::array()) {
  // The relations hang on the base feature and the readings on the hole, whose "baseFeatureId"
  // links the two.
  const Json plate = Json::object(
      {{"id", "plate"},
       {"kind", "rectangle"},
       {"role", "outer"},
       {"parameters", Json::object()},
       {"options",
        Json::object({{"recognitionGraph", Json::object({{"relations", std::move(relations)}})}})}});
  const Json hole = Json::object({{"id", "hole"},
                                  {"kind", "hole"},
                                  {"role", "hole"},
                                  {"baseFeatureId", "plate"},
                                  {"parameters", Json::object()},
                                  {"options", Json::object({{"placementReadings", std::move(readings)}})}});
  return Json::object({{"documentId", "doc-1"}, {"revision", 2}, {"features", Json::array({plate, hole})}});
}

// Given in centimetres on purpose of contrast: the field shows 20 while the payload says "cm", so
// a mix-up of the shown and the stored number would be seen.
Json proposedReading() {
  return Json::object({{"id", "pr-1"},
                       {"status", "proposed"},
                       {"axis", "x"},
                       {"edge", "left"},
                       {"reference", "center"},
                       {"value", Json::object({{"value", 2}, {"unit", "cm"}})}});
}

// `parameter` sets the kind of question: "x" asks for the distance along that axis,
// "relation:rel-1" refers to a relation in the plate's graph.
Json question(const char* parameter) {
  return Json::object({{"id", "q-x"},
                       {"featureId", "hole"},
                       {"parameter", parameter},
                       {"kind", "value"},
                       {"code", "drawing.reconstruct.unread_dimension"},
                       {"choices", Json::array()},
                       {"relatedIds", Json::array()}});
}

struct Editor {
  ui::WidgetTester tester{{.surfaceSize = {900, 1800}}};
  std::vector<Json> sent;
  std::vector<DrawingPlacementPreview> previews;
  // Succeeds at once but does not raise bindingGeneration, so after a successful send the editor
  // stays busy. A test that needs a second request starts a new Editor.
  std::function<kit::Future<void>(const Json&)> submit = [this](const Json& envelope) {
    sent.push_back(envelope);
    return kit::Future<void>::ready();
  };
  void show(const Json& doc, const Json& q, bool readOnly = false) {
    DrawingPlacementEditor::Inputs in{
        .document = doc,
        .question = q,
        .locale = "en",
        .onPlacementPreviewChanged = [this](const DrawingPlacementPreview& p) { previews.push_back(p); }};
    // Leaving onSubmit empty is what makes the editor read-only.
    if (!readOnly) in.onSubmit = submit;
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [in](ui::BuildContext&) -> ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<ui::SingleChildScrollView>(make<DrawingPlacementEditor>(in))});
        }}));
    // Settling also runs the callback after the first frame, so the first preview is recorded by
    // the time show() returns.
    tester.pumpAndSettle();
  }
  void type(const std::string& text) {
    // ASSERT_* needs a function returning void and leaves only this helper when it fails; the
    // calling test goes on.
    ASSERT_TRUE(tester.enterText(find::byKey(Key("drawing-placement-distance")), text));
    tester.pumpAndSettle();
  }
  void press(const std::string& key) {
    ASSERT_TRUE(tester.tap(find::byKey(Key(key)))) << key;
    tester.pumpAndSettle();
  }
  void pick(const std::string& key, const std::string& value) {
    // Calls the dropdown's handler directly instead of opening its menu. A disabled list has no
    // handler, so the check below fails for it too.
    const auto* list = tester.widget<material::DropdownButton<std::string>>(find::byKey(Key(key)));
    ASSERT_TRUE(list != nullptr && list->options.onChanged) << key;
    list->options.onChanged(value);
    tester.pumpAndSettle();
  }
  std::string distance() {
    // Reads the controller, which is the text save() parses, not the distance kept in the editor's
    // state.
    return tester.widget<material::TextField>(find::byKey(Key("drawing-placement-distance")))
        ->options.controller->text();
  }
  std::string hint() { return tester.textOf(find::byKey(Key("drawing-placement-hint"))); }
  // The latest request's payload, or an empty Json when nothing was sent.
  Json payload() const { return sent.empty() ? Json() : sent.back()["request"]["payload"]; }
  // The payload without its document, as sent.
  std::string sentFields() const {
    // Members keep the order in which they were sent, so moving a field in save() changes the
    // expected strings below.
    kit::JsonObjectBuilder out;
    for (const kit::JsonMember& m : payload().members())
      if (m.key != "document") out.set(m.key, m.value);
    return kit::json::compact(out.build());
  }
};

TEST(DrawingPlacementEditor, AProposedReadingTypedOverAndItsReference) {
  const Json doc = document(Json::array({proposedReading()}));
  // The one reading preselected: its millimetres shown, sent by id without a value.
  Editor e;
  e.show(doc, question("x"));
  EXPECT_EQ(e.distance(), "20");
  EXPECT_EQ(e.hint(), en("placementSourceProposal"));
  ASSERT_FALSE(e.previews.empty()) << "published after the first frame";
  EXPECT_EQ(e.previews.back().readingId, std::optional<std::string>("pr-1"));
  e.press("drawing-placement-save");
  ASSERT_EQ(e.sent.size(), 1u);
  EXPECT_EQ(e.sent[0]["request"]["operation"], Json("bindGeometry"));
  // No "value" here, and the unit is the reading's own "cm".
  EXPECT_EQ(
      e.sentFields(),
      R"({"kind":"placement","featureId":"hole","axis":"x","edge":"left","reference":"center","unit":"cm",)"
      R"("readingId":"pr-1","confirmValue":true,"replacePosition":true})");
  EXPECT_FALSE(e.tester.isEnabled(find::byKey(Key("drawing-placement-save"))))
      << "busy until the next binding";

  // Typed over: a new value in mm, still naming the reading while axis, edge and reference match.
  Editor typed;
  typed.show(doc, question("x"));
  // The comma is accepted with the "en" locale as well. The preview carries the text as typed, the
  // payload the number 12.5.
  typed.type("12,5");
  EXPECT_EQ(typed.hint(), en("placementNewValue"));
  EXPECT_EQ(typed.previews.back().value, "12,5");
  typed.press("drawing-placement-save");
  EXPECT_EQ(
      typed.sentFields(),
      R"({"kind":"placement","featureId":"hole","axis":"x","edge":"left","reference":"center","value":12.5,)"
      R"("unit":"mm","readingId":"pr-1","confirmValue":true,"replacePosition":true})");

  // Another reference: the reading no longer matches; its value goes as typed.
  Editor reference;
  reference.show(doc, question("x"));
  // The number stays 20, but it now measures to the hole's edge, which the reading does not say,
  // so the payload has a value in mm and no "readingId".
  reference.press("drawing-placement-reference:edge");
  EXPECT_EQ(reference.hint(), en("placementNewValue"));
  reference.press("drawing-placement-save");
  EXPECT_EQ(
      reference.sentFields(),
      R"({"kind":"placement","featureId":"hole","axis":"x","edge":"left","reference":"edge","value":20,)"
      R"("unit":"mm","confirmValue":true,"replacePosition":true})");
}

TEST(DrawingPlacementEditor, TheAxisRefusedDistancesAndReadOnly) {
  // Without an axis of its own (an ambiguous relation) the axis is chosen; y starts from the bottom.
  const Json relation =
      Json::object({{"id", "rel-1"}, {"semanticBinding", Json::object({{"kind", "ambiguous"}})}});
  const Json doc = document(Json::array({proposedReading()}), Json::array({relation}));
  Editor e;
  e.show(doc, question("relation:rel-1"));
  e.pick("drawing-placement-axis", "y");
  EXPECT_TRUE(e.tester.exists(find::byKey(Key("drawing-placement-edge:y"))));
  EXPECT_EQ(
      e.tester.widget<material::DropdownButton<std::string>>(find::byKey(Key("drawing-placement-edge:y")))
          ->options.value,
      "bottom");
  EXPECT_EQ(e.distance(), "") << "the reading's distance goes with it";
  EXPECT_FALSE(e.tester.exists(find::byKey(Key("drawing-placement-hint")))) << "no reading along y";
  // The empty text and "abc" do not parse; "-1" parses but is negative. All three end in the same
  // error, before any request.
  for (const char* text : {"", "-1", "abc"}) {
    SCOPED_TRACE(text);
    e.type(text);
    e.press("drawing-placement-save");
    EXPECT_TRUE(e.sent.empty());
    EXPECT_EQ(e.tester.textOf(find::byKey(Key("drawing-placement-error"))), en("required"));
  }
  // Zero is the smallest distance accepted.
  e.type("0");
  EXPECT_FALSE(e.tester.exists(find::byKey(Key("drawing-placement-error")))) << "typing clears it";
  e.press("drawing-placement-save");
  ASSERT_EQ(e.sent.size(), 1u);
  // The relation is named because the question came from it, even though the user chose the axis.
  EXPECT_EQ(e.payload()["relationId"], Json("rel-1"));
  // No reading lies along y, so the value itself must be sent.
  EXPECT_EQ(e.payload()["value"], Json(0));

  Editor locked;
  locked.show(doc, question("x"), true);
  EXPECT_FALSE(locked.tester.isEnabled(find::byKey(Key("drawing-placement-save"))));
  EXPECT_FALSE(locked.tester.isEnabled(find::byKey(Key("drawing-placement-pick"))));
}

TEST(DrawingPlacementEditor, TheCentringQuestion) {
  // The binding kind "centerAxis" with an axis is what turns the question into a centring one.
  const Json relation = Json::object(
      {{"id", "rel-c"}, {"semanticBinding", Json::object({{"kind", "centerAxis"}, {"axis", "x"}})}});
  const Json doc = document(Json::array(), Json::array({relation}));
  Editor e;
  e.show(doc, question("relation:rel-c"));
  EXPECT_TRUE(e.tester.exists(find::text(en("placementCenterXQuestion"))));
  EXPECT_FALSE(e.tester.exists(find::byKey(Key("drawing-placement-distance"))));
  EXPECT_TRUE(e.previews.empty()) << "nothing to draw while the centring is asked";
  e.press("drawing-placement-center");
  // Sent at once, without a distance.
  ASSERT_EQ(e.sent.size(), 1u);
  EXPECT_EQ(e.sent[0]["request"]["operation"], Json("applyAnswer"));
  EXPECT_EQ(kit::json::compact(e.payload()["answer"]), R"({"choice":"confirm"})");

  // A fresh editor, because the first one is busy after its send.
  Editor manual;
  manual.show(doc, question("relation:rel-c"));
  manual.press("drawing-placement-manual");
  EXPECT_TRUE(manual.tester.exists(find::byKey(Key("drawing-placement-distance"))));
  // A further choice rebuilds the form; the centring question must not come back in its place.
  manual.press("drawing-placement-reference:edge");
  EXPECT_TRUE(manual.tester.exists(find::byKey(Key("drawing-placement-distance"))))
      << "for the editor's life";
}

TEST(DrawingPlacementEditor, FailureTexts) {
  struct Case {
    std::vector<std::string> codes;
    const char* key;
  };
  // The two middle cases hold the same codes in opposite order. With issues stale then invalid the
  // text is "required", with invalid then stale it is "bindingStale", so the last issue decides
  // and not the table's order.
  for (const Case& c :
       {Case{{"drawing.reconstruct.placement_geometry_required"}, "placementNeedsGeometry"},
        Case{{"drawing.reconstruct.stale_binding", "drawing.reconstruct.invalid_dimension"}, "required"},
        Case{{"drawing.reconstruct.invalid_dimension", "drawing.reconstruct.stale_binding"}, "bindingStale"},
        Case{{"tool.something"}, "serviceError"}}) {
    SCOPED_TRACE(c.key);
    Editor e;
    // A plain lambda that throws during the call, before there is a future to await, so this also
    // covers a `submit` that fails immediately.
    e.submit = [codes = c.codes](const Json&) -> kit::Future<void> {
      std::vector<ToolValidationIssue> issues;
      for (const std::string& code : codes) issues.push_back({.failureCode = code});
      throw ToolExecutionFailure(issues);
    };
    e.show(document(Json::array({proposedReading()})), question("x"));
    // Replaces the proposed 20, so the check below shows that the user's own entry is kept and not
    // reset to the reading.
    e.type("15");
    e.press("drawing-placement-save");
    EXPECT_EQ(e.tester.textOf(find::byKey(Key("drawing-placement-error"))), en(c.key));
    EXPECT_EQ(e.distance(), "15") << "the entry survives";
    EXPECT_TRUE(e.tester.isEnabled(find::byKey(Key("drawing-placement-save"))));
  }
}

}  // namespace placement_editor_test
}  // namespace talvaris::drawing_to_dxf
