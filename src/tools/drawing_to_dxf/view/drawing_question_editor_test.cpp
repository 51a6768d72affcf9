// The question editor: its derived values (readings, units, quick readings, conflict evidence, labels) and
// the answers it sends (choice, unit, reading, value with and without a declared nominal, slot rotation,
// angle side, discard, evidence rejection), its checks and its failure texts; the live end-arc diagram.
#include "src/tools/drawing_to_dxf/view/drawing_question_editor.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"

#include "kit/ui/material/app.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/text_field.h"
#include "kit/ui/material/toggles.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/end_shape_diagram.h"
#include "src/tools/platform/sdk/testing/screen_test_names.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris::drawing_to_dxf {
namespace question_editor_test {

using namespace talvaris::testing::screen_test_names;

// Expected labels are looked up by key instead of being spelled out, so a change of wording does
// not break the tests. The locale has to stay the same "en" that the readings and the editor are
// given below.
std::string en(std::string_view key) {
  return reconstructionText(key, "en");
}

// The evidence id is derived from the reading's id: "r-7" carries the single evidence "ev-r-7",
// which the focus test expects back. A null unit leaves the key out of the object altogether
// instead of storing a null.
Json reading(const char* id, Json value, const char* unit = "mm",
             const char* origin = "document_annotation") {
  kit::JsonObjectBuilder r;
  r.set("id", id).set("value", std::move(value));
  if (unit != nullptr) r.set("unit", unit);
  r.set("origin", origin)
      .set("reviewStatus", "proposed")
      .set("evidence", Json::array({std::string("ev-") + id}));
  return r.build();
}

Json feature(const char* id, const char* kind, const char* role, Json parameters = Json::object(),
             Json options = Json::object()) {
  return Json::object({{"id", id},
                       {"kind", kind},
                       {"role", role},
                       {"parameters", std::move(parameters)},
                       {"options", std::move(options)}});
}

// The value is a whole reading with its own id, so two ids are in play: "d-1" names the dimension
// in conflict evidence and rejections, "r-7" the reading in annotationValueId answers.
Json dimension(const char* id, const char* featureId, const char* parameter, Json value) {
  return Json::object(
      {{"id", id}, {"featureId", featureId}, {"parameter", parameter}, {"value", std::move(value)}});
}

// The related ids are empty here, so a test that needs some has to rebuild the object. The kind
// "conflict" turns the same shape into a conflict question.
Json question(const char* id, const char* featureId, const char* parameter, Json choices = Json::array(),
              const char* kind = "value", const char* code = "drawing.reconstruct.unread_dimension") {
  return Json::object({{"id", id},
                       {"featureId", featureId},
                       {"parameter", parameter},
                       {"code", code},
                       {"kind", kind},
                       {"choices", std::move(choices)},
                       {"relatedIds", Json::array()}});
}

// A plate (width read as 120 mm) with a hole (diameter read as 8 mm, a unitless reading of 9) and a slot.
Json document(std::vector<Json> dimensions = {}, std::vector<Json> constraints = {},
              Json plateOptions = Json::object()) {
  // The slot has no parameters and no dimension by default, so a question about it finds no
  // reading. The hole's diameter has "r-d" even when no dimensions are passed. The cases below
  // rely on this difference.
  return Json::object(
      {{"documentId", "doc-1"},
       {"revision", 3},
       {"features",
        Json::array({feature("plate", "rectangle", "outer", Json::object({{"width", reading("r-w", 120)}}),
                             std::move(plateOptions)),
                     feature("hole", "hole", "hole", Json::object({{"diameter", reading("r-d", 8)}})),
                     feature("slot", "slot", "hole")})},
       {"dimensions", Json::array(std::move(dimensions))},
       {"constraints", Json::array(std::move(constraints))}});
}

TEST(DrawingQuestionReadings, ReadingsUnitsAndQuickReadings) {
  // A typed 7 uses a selected reading of 7.0; another number does not.
  const Json doc = document({dimension("d-1", "hole", "diameter", reading("r-7", 7.0))});
  const DrawingQuestionReadings r(doc, question("q", "hole", "diameter"), "en");
  // The selected reading must exist and its value must equal the typed number. " 7,0 " is trimmed
  // and read as 7.0, which equals 7; an unknown id has no record, so not even a matching 7 counts
  // as using it.
  EXPECT_TRUE(r.usesSource("7", "r-7"));
  EXPECT_TRUE(r.usesSource(" 7,0 ", "r-7"));
  EXPECT_FALSE(r.usesSource("7.5", "r-7"));
  EXPECT_FALSE(r.usesSource("7", "unknown"));
  // The unit: the reading's, else the remembered one, else mm (deg for an angle).
  EXPECT_EQ(r.answerUnit("r-7", std::nullopt), "mm");
  // A remembered unit counts only when no selected reading supplies one, and it still goes before
  // the default.
  EXPECT_EQ(r.answerUnit(std::nullopt, "cm"), "cm");
  EXPECT_EQ(r.answerUnit(std::nullopt, std::nullopt), "mm");
  EXPECT_EQ(DrawingQuestionReadings(doc, question("q", "slot", "rotation"), "en")
                .answerUnit(std::nullopt, std::nullopt),
            "deg");
  // Quick readings: the feature's own and its dimension's, those with a unit only.
  std::vector<std::string> quick;
  // The feature's own reading "r-d" comes before the dimension's "r-7", because the list keeps the
  // annotations' order.
  for (const Json& q : r.quickReadings()) quick.emplace_back(q["id"].asString());
  EXPECT_EQ(quick, (std::vector<std::string>{"r-d", "r-7"}));

  const DrawingQuestionReadings unitless(
      document({dimension("d-1", "hole", "diameter", reading("r-9", 9, nullptr))}),
      question("q", "hole", "diameter"), "en");
  for (const Json& q : unitless.quickReadings())
    EXPECT_NE(q["id"], Json("r-9")) << "a unitless reading is never quick";

  // At most 6, in the annotations' order.
  std::vector<Json> many;
  for (int i = 0; i < 9; ++i) {
    // The helpers take plain character pointers. The named string lives for the whole loop turn,
    // but the temporary made from "d-" only until the end of the next statement, so neither
    // pointer may be kept beyond that.
    const std::string id = "r-" + std::to_string(10 + i);
    // Nine dimension readings, "r-10" to "r-18", join the hole's own "r-d". That makes ten
    // candidates with a unit, of which the limit leaves 6.
    many.push_back(dimension(("d-" + id).c_str(), "hole", "diameter", reading(id.c_str(), 10 + i)));
  }
  EXPECT_EQ(
      DrawingQuestionReadings(document(many), question("q", "hole", "diameter"), "en").quickReadings().size(),
      6u);
}

TEST(DrawingQuestionReadings, ConflictEvidenceAndItsLabels) {
  Json related = question("q", "hole", "diameter", Json::array(), "conflict");
  // "d-1" qualifies twice, through its feature and parameter and through this list, which is what
  // makes the check for single listing meaningful. The constraints qualify only because they are
  // listed here.
  related =
      kit::JsonObjectBuilder(related).set("relatedIds", Json::array({"d-1", "c-1", "c-2", "c-3"})).build();
  // "d-2" belongs to another feature and parameter and is not in the related ids, so it must stay
  // out of the evidence.
  const Json doc = document(
      {dimension("d-1", "hole", "diameter", reading("r-1", 8)),
       dimension("d-2", "plate", "width", reading("r-2", 9))},
      {Json::object({{"id", "c-1"},
                     {"kind", "distance"},
                     {"targets", Json::array({"plate.x", "hole.x"})},
                     {"value", Json::object({{"value", 30}, {"unit", "mm"}})}}),
       Json::object(
           {{"id", "c-2"}, {"kind", "distance"}, {"targets", Json::array({"plate", "hole", "slot"})}}),
       Json::object({{"id", "c-3"},
                     {"kind", "equal"},
                     {"targets", Json::array({"hole.diameter"})},
                     {"value", Json::object({{"value", 45}, {"unit", "deg"}})}})});
  const DrawingQuestionReadings r(doc, related, "en");
  std::vector<std::string> ids;
  // The order is part of the check: dimensions come first, then the constraints.
  for (const Json& item : r.conflictEvidence()) ids.emplace_back(item["id"].asString());
  EXPECT_EQ(ids, (std::vector<std::string>{"d-1", "c-1", "c-2", "c-3"})) << "d-1 once, dimensions first";
  const auto& items = r.conflictEvidence();
  // A dimension's value is itself a reading, so the 8 and the "mm" in the label come from "r-1"
  // inside it.
  EXPECT_EQ(r.conflictEvidenceLabel(items[0]), en("previewDimension") + ": " + en("diameter") + " = 8 mm");
  // A distance between exactly two parameters reads as a difference, "x − x = 30 mm". The part
  // after the dot in "plate.x" gives the label; the feature before it is not shown.
  EXPECT_EQ(r.conflictEvidenceLabel(items[1]),
            en("conflictDifference") + ": " + en("x") + " \u2212 " + en("x") + " = 30 mm");
  // Three targets cannot be written as a difference, so the label falls back to the kind of
  // binding and a list. Targets without a dot are named by their feature, and a constraint without
  // a value gets no "=" part.
  EXPECT_EQ(r.conflictEvidenceLabel(items[2]), en("binding_distance") + ": " + en("rectangle") + " \u00b7 " +
                                                   en("hole") + " \u00b7 " + en("slot"));
  // A single target keeps its parameter's label, and the unit "deg" is shown as the degree sign.
  EXPECT_EQ(r.conflictEvidenceLabel(items[3]), en("binding_equal") + ": " + en("diameter") + " = 45 \u00b0");
}

TEST(DrawingQuestionReadings, ParameterAndChoiceLabels) {
  const Json doc = document();
  const DrawingQuestionReadings r(
      doc, question("q", "hole", "intentAnnotation:a-1", Json::array({"ignore", "hole", "ghost"})), "en");
  struct Case {
    const char* parameter;
    std::string label;
  };
  // A letter followed by digits is split, so "x12" becomes the label of x and " 12". "xy" has no
  // digits to split off and falls back to the general constraint text, like any unknown name here.
  // For the names with a colon, the prefix alone decides the label; the id after it need not exist
  // in the document.
  for (const Case& c : {Case{"x", en("x")}, Case{"x12", en("x") + " 12"}, Case{"y3", en("y") + " 3"},
                        Case{"xy", en("constraint")}, Case{"noSuchParameter", en("constraint")},
                        Case{"width", en("width")}, Case{"annotationTarget:d-1", en("assignReading")},
                        Case{"intentAngle:a", en("angleBetween")}, Case{"note:n", en("technicalNote")}}) {
    EXPECT_EQ(r.parameterLabel(c.parameter), c.label) << c.parameter;
  }
  EXPECT_EQ(r.choiceLabel("ignore"), en("ignoreReading"));
  // The 2 is the hole's place in the document's feature list, counted from one with the plate
  // first. It is not a count of holes, as there is only one.
  EXPECT_EQ(r.choiceLabel("hole"), en("hole") + " 2");
  // "ghost" is offered as a choice but matches no feature, so it gets the general text instead of
  // its raw id.
  EXPECT_EQ(r.choiceLabel("ghost"), en("constraint"));
  // Discard-only needs exactly the one choice "reject".
  EXPECT_TRUE(DrawingQuestionReadings(
                  doc, question("q", "hole", "annotationTarget:d-1", Json::array({"reject"})), "en")
                  .discardOnly());
  EXPECT_FALSE(DrawingQuestionReadings(
                   doc, question("q", "hole", "annotationTarget:d-1", Json::array({"reject", "hole"})), "en")
                   .discardOnly());
}

// Mounts one editor and records what it sends and reports. The callbacks capture this object's
// address, so it must stay where it was created: a copy or a moved instance would still record
// into the old one.
struct Editor {
  ui::WidgetTester tester{{.surfaceSize = {900, 2400}}};
  std::vector<Json> sent;
  int focused = 0;
  std::vector<std::optional<std::string>> evidence;
  // Records the envelope and succeeds at once. A test that wants another outcome has to replace
  // this before show(), which copies the function into the editor's inputs.
  std::function<kit::Future<void>(const Json&)> submit = [this](const Json& envelope) {
    sent.push_back(envelope);
    return kit::Future<void>::ready();
  };
  void show(const Json& doc, const Json& q, bool readOnly = false) {
    // The binding generation keeps its default of 0 and is not raised afterwards, so an editor
    // that has sent an answer stays busy. A test that needs another answer mounts a new one.
    DrawingQuestionEditor::Inputs in{
        .document = doc,
        .question = q,
        .locale = "en",
        .onFocus = [this] { ++focused; },
        .onEvidence = [this](const std::optional<std::string>& id) { evidence.push_back(id); }};
    // Read-only is expressed by leaving the function empty; there is no separate flag in the
    // inputs.
    if (!readOnly) in.onSubmit = submit;
    // The builder holds its own copy of the inputs, because it can run again on a rebuild after
    // show() has returned.
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [in](ui::BuildContext&) -> ui::WidgetPtr {
          return make<material::Scaffold>(material::ScaffoldOptions{
              .body = make<ui::SingleChildScrollView>(make<DrawingQuestionEditor>(in))});
        }}));
    tester.pumpAndSettle();
  }
  // A failed ASSERT only leaves the helper, not the calling test, and needs a function returning
  // void. Settling afterwards lets the rebuild finish before the next step looks at the widgets.
  void type(const std::string& key, const std::string& text) {
    ASSERT_TRUE(tester.enterText(find::byKey(Key(key)), text)) << key;
    tester.pumpAndSettle();
  }
  void press(const std::string& key) {
    ASSERT_TRUE(tester.tap(find::byKey(Key(key)))) << key;
    tester.pumpAndSettle();
  }
  // Calls the list's own callback instead of opening its menu, so a missing callback, as on a
  // disabled list, fails the step. Nothing here checks that the value is among the list's options.
  void pick(const std::string& key, const std::string& value) {
    const auto* list = tester.widget<material::DropdownButton<std::string>>(find::byKey(Key(key)));
    ASSERT_TRUE(list != nullptr && list->options.onChanged) << key;
    list->options.onChanged(value);
    tester.pumpAndSettle();
  }
  // With nothing sent this is a null value, so a comparison fails with a message; calling back()
  // on an empty vector would be undefined behaviour.
  Json answer() const { return sent.empty() ? Json() : sent.back()["request"]["payload"]["answer"]; }
  bool shown(const std::string& text) { return tester.exists(find::text(text)); }
};

// Each case presses its way to one answer, and the exact payload is compared. The shape depends on
// the question and on whether the parameter already has a reading.
TEST(DrawingQuestionEditor, TheAnswersItSends) {
  const Json doc = document({dimension("d-1", "hole", "diameter", reading("r-7", 7))});
  struct Case {
    const char* name;
    Json question;
    std::function<void(Editor&)> act;
    Json answer;
  };
  // Two pairs show the rules. The same choice list sends {"unit"} for the parameter "units" but
  // {"choice"} for an interpretation. A typed diameter replaces existing readings and goes out as
  // plain value and unit, while the slot's length has none and is sent as a declared nominal with
  // a null uncertainty.
  const std::vector<Case> cases = {
      {"units", question("q", "plate", "units", Json::array({"mm", "cm"})),
       [](Editor& e) {
         e.pick("drawing-question-choice-list:q", "cm");
         e.press("drawing-question-save:q");
       },
       Json::object({{"unit", "cm"}})},
      {"a choice", question("q", "plate", "interpretation", Json::array({"rectangle", "circle"})),
       [](Editor& e) {
         e.pick("drawing-question-choice-list:q", "circle");
         e.press("drawing-question-save:q");
       },
       Json::object({{"choice", "circle"}})},
      {"a quick reading", question("q", "hole", "diameter"),
       [](Editor& e) { e.press("drawing-use-reading:r-7"); },
       Json::object({{"annotationValueId", "r-7"}, {"unit", "mm"}})},
      {"a value over a reading (12,5)", question("q", "hole", "diameter"),
       [](Editor& e) {
         // The comma is a decimal separator, so "12,5" is sent as the number 12.5.
         e.type("drawing-question-value:q", "12,5");
         e.press("drawing-question-save:q");
       },
       Json::object({{"value", 12.5}, {"unit", "mm"}})},
      {"a value without a reading", question("q", "slot", "length"),
       [](Editor& e) {
         e.type("drawing-question-value:q", "40");
         e.press("drawing-question-save:q");
       },
       Json::object(
           {{"value", 40}, {"unit", "mm"}, {"valueKind", "nominal_declared"}, {"uncertainty", nullptr}})},
      {"a slot rotation", question("q", "slot", "rotation"),
       [](Editor& e) {
         // The direction button supplies the number itself. No unit is chosen, so the rotation
         // takes the angular default "deg".
         e.press("drawing-slot-direction:90");
         e.press("drawing-question-save:q");
       },
       Json::object(
           {{"value", 90}, {"unit", "deg"}, {"valueKind", "nominal_declared"}, {"uncertainty", nullptr}})},
      {"an intent angle", question("q", "plate", "intentAngle:a-1"),
       [](Editor& e) {
         e.type("drawing-question-value:q", "30");
         e.pick("drawing-angle-side", "cw");
         // The box is ticked through its callback, in the same way as the lists, and must
         // therefore be present and enabled. Once ticked, the answer carries the declared nominal
         // next to the side picked above.
         const auto* box =
             e.tester.widget<material::CheckboxListTile>(find::byKey(Key("drawing-question-new-nominal:q")));
         ASSERT_TRUE(box != nullptr);
         box->options.onChanged(true);
         e.tester.pumpAndSettle();
         e.press("drawing-question-save:q");
       },
       Json::object({{"value", 30},
                     {"unit", "deg"},
                     {"valueKind", "nominal_declared"},
                     {"uncertainty", nullptr},
                     {"angleSide", "cw"}})},
      {"discard",
       question("q", "hole", "annotationTarget:d-1", Json::array({"reject"}), "value",
                "drawing.reconstruct.assign_dimension_target"),
       [](Editor& e) { e.press("drawing-question-discard:q"); }, Json::object({{"choice", "reject"}})},
      {"source details", question("q", "document", "sourceDetails"),
       [](Editor& e) { e.press("drawing-reject-source-details"); }, Json::object({{"choice", "reject"}})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh editor for each case, since the previous one is still busy after its answer.
    Editor e;
    e.show(doc, c.question);
    c.act(e);
    // One press must give one envelope. This stops the test before sent[0] is read from an empty
    // vector.
    ASSERT_EQ(e.sent.size(), 1u);
    EXPECT_EQ(e.sent[0]["request"]["operation"], Json("applyAnswer"));
    EXPECT_EQ(e.sent[0]["request"]["payload"]["questionId"], Json("q"));
    // The whole answer is compared as text, so a surplus key, such as a valueKind on a replaced
    // reading, fails the case just as a wrong value does.
    EXPECT_EQ(kit::json::compact(e.answer()), kit::json::compact(c.answer));
    // Busy from the press until the next binding: a second press sends nothing.
    if (e.tester.exists(find::byKey(Key("drawing-question-save:q"))))
      EXPECT_FALSE(e.tester.isEnabled(find::byKey(Key("drawing-question-save:q"))));
  }
}

TEST(DrawingQuestionEditor, WhatItRefusesAndAReadingEdited) {
  const Json doc = document({dimension("d-1", "hole", "diameter", reading("r-7", 7))});
  // "1,234.5" turns into "1.234.5", which does not read as a number to its end; it must be refused
  // and not cut to 1.234. "inf" is accepted by many number parsers but is no usable length.
  for (const char* text : {"", "1,234.5", "abc", "inf"}) {
    SCOPED_TRACE(text);
    Editor e;
    e.show(doc, question("q", "slot", "length"));
    e.type("drawing-question-value:q", text);
    e.press("drawing-question-save:q");
    EXPECT_TRUE(e.sent.empty());
    EXPECT_TRUE(e.shown(en("required")));
  }
  // An intent angle without its side is refused.
  Editor angle;
  angle.show(doc, question("q", "plate", "intentAngle:a-1"));
  angle.type("drawing-question-value:q", "30");
  angle.press("drawing-question-save:q");
  EXPECT_TRUE(angle.sent.empty());

  // A selected reading's number edited: a value answer with the hint; typed back, the reading again.
  Editor e;
  e.show(doc, question("q", "hole", "diameter"));
  // The key with nothing after its last colon belongs to the list while it shows no reading. It is
  // present before this pick, and again once the typed number stops matching.
  e.pick("drawing-question-source:q:", "r-7");
  // Picking a reading also fills the number field, with "7" and no trailing decimals.
  EXPECT_EQ(e.tester.widget<material::TextField>(find::byKey(Key("drawing-question-value:q")))
                ->options.controller->text(),
            "7");
  e.type("drawing-question-value:q", "7.5");
  EXPECT_TRUE(e.shown(en("reviewCorrectionHint")));
  EXPECT_TRUE(e.tester.exists(find::byKey(Key("drawing-question-source:q:"))))
      << "the list shows a new value";
  // The edit to 7.5 did not forget the pick. As soon as the number equals the reading's again, the
  // hint goes and Save sends the reading's id instead of a value.
  e.type("drawing-question-value:q", "7");
  EXPECT_FALSE(e.shown(en("reviewCorrectionHint")));
  e.press("drawing-question-save:q");
  EXPECT_EQ(kit::json::compact(e.answer()),
            kit::json::compact(Json::object({{"annotationValueId", "r-7"}, {"unit", "mm"}})));

  // Read-only: nothing is sent.
  Editor locked;
  locked.show(doc, question("q", "slot", "length"), true);
  EXPECT_FALSE(locked.tester.isEnabled(find::byKey(Key("drawing-question-save:q"))));
}

TEST(DrawingQuestionEditor, AConflictAndTheFailureTexts) {
  // A conflict without related ids says "serviceError" under its title and rejects its own evidence.
  const Json doc = document({dimension("d-1", "hole", "diameter", reading("r-1", 8))});
  Editor conflict;
  conflict.show(doc, question("q", "hole", "diameter", Json::array(), "conflict"));
  EXPECT_TRUE(conflict.shown(en("serviceError")));
  EXPECT_FALSE(conflict.tester.exists(find::byKey(Key("drawing-question-save:q"))));
  // "d-1" is offered although the question lists no related ids, because its feature and parameter
  // are those of the question. The key and the rejectId use the dimension's id, not that of its
  // reading "r-1".
  conflict.press("drawing-conflict-reject:d-1");
  EXPECT_EQ(kit::json::compact(conflict.answer()), kit::json::compact(Json::object({{"rejectId", "d-1"}})));

  struct Case {
    std::vector<std::string> codes;
    const char* key;
  };
  // With several codes, the order of the list does not decide. An unknown code gives way to a
  // known one, so stale with "tool.other" still reads as stale; a rejected number outranks a stale
  // binding even when it is listed second.
  for (const Case& c : {Case{{"drawing.reconstruct.incompatible_unit"}, "answerUnitMismatch"},
                        Case{{"drawing.reconstruct.invalid_dimension"}, "answerInvalidNumber"},
                        Case{{"drawing.reconstruct.stale_binding"}, "bindingStale"},
                        Case{{"drawing.reconstruct.stale_binding", "tool.other"}, "bindingStale"},
                        Case{{"drawing.reconstruct.stale_binding", "drawing.reconstruct.invalid_answer"},
                             "answerInvalidNumber"},
                        Case{{"tool.other"}, "serviceError"}}) {
    SCOPED_TRACE(c.key);
    Editor e;
    // Throws from the call itself instead of returning a failed future, so the editor has to catch
    // here too. The codes are copied into the function.
    e.submit = [codes = c.codes](const Json&) -> kit::Future<void> {
      std::vector<ToolValidationIssue> issues;
      for (const std::string& code : codes) issues.push_back({.failureCode = code});
      throw ToolExecutionFailure(issues);
    };
    e.show(doc, question("q", "slot", "length"));
    e.type("drawing-question-value:q", "40");
    e.press("drawing-question-save:q");
    EXPECT_TRUE(e.shown(en(c.key)));
    EXPECT_TRUE(e.tester.isEnabled(find::byKey(Key("drawing-question-save:q"))))
        << "free again after a failure";
  }
}

TEST(DrawingQuestionEditor, TheLiveArcDiagramFollowsTyping) {
  // The estimate is a radius of 60 mm, give or take 2, for a rounded right edge. It is what the
  // diagram shows as long as nothing is typed.
  const Json options = Json::object(
      {{"roundedEndCandidate", Json::object({{"edge", "right"}})},
       {"arcRadiusProposal",
        Json::object({{"value", Json::object({{"value", 60},
                                              {"unit", "mm"},
                                              {"uncertainty", Json::object({{"absolute", 2}})}})}})}});
  Json doc = document({}, {}, options);
  // Puts confirmed sizes into the document. The right edge of a plate 100 mm high gives a chord of
  // 100, so no arc with a radius under 50 can span it: 30 is invalid below, 80 is valid.
  doc =
      kit::JsonObjectBuilder(doc)
          .set(
              "dimensions",
              Json::array(
                  {dimension(
                       "d-w", "plate", "width",
                       kit::JsonObjectBuilder(reading("r-w2", 200)).set("reviewStatus", "confirmed").build()),
                   dimension("d-h", "plate", "height",
                             kit::JsonObjectBuilder(reading("r-h", 100))
                                 .set("reviewStatus", "confirmed")
                                 .build())}))
          .build();
  Editor e;
  e.show(doc, question("q", "plate", "endArcRadius"));
  // Finds the diagram anew on every call, since typing rebuilds the widgets and an earlier pointer
  // could be outdated. A missing diagram gives an empty label, which fails the comparisons.
  const auto label = [&] {
    const auto* diagram = e.tester.widget<EndShapeDiagram>(find::byKey(Key("drawing-question-diagram:q")));
    return diagram != nullptr ? diagram->semanticLabel() : std::string();
  };
  // The "≈" marks the radius as an estimate; the typed radii further down use "=".
  EXPECT_NE(label().find("R \u2248 "), std::string::npos) << label();
  EXPECT_TRUE(e.tester.exists(find::byKey(Key("drawing-accept-arc-estimate"))));
  e.type("drawing-question-value:q", "30");
  EXPECT_TRUE(e.tester.exists(find::byKey(Key("arc-preview-invalid"))))
      << "below half the chord: " << label();
  // An impossible radius is still drawn and labelled as typed, with the warning beside it, so the
  // label follows the field and does not fall back to the estimate.
  EXPECT_EQ(label(), en("circular_arc") + ". R = 30.0 mm");
  e.type("drawing-question-value:q", "80");
  EXPECT_FALSE(e.tester.exists(find::byKey(Key("arc-preview-invalid"))));
  EXPECT_EQ(label(), en("circular_arc") + ". R = 80.0 mm") << "typed: no estimate";
}

// A tap anywhere on the card focuses its question; picking a reading focuses and names the reading's first
// evidence (none for a reading without evidence); a control's own tap is not doubled by the card's.
TEST(DrawingQuestionEditor, TheCardFocusesAndAReadingNamesItsEvidence) {
  Json bare = reading("r-8", 9);
  // Empties the evidence list but keeps the key, so the reading can be picked yet has nothing to
  // point to.
  bare = kit::JsonObjectBuilder(bare).set("evidence", Json::array()).build();
  const Json doc = document(
      {dimension("d-1", "hole", "diameter", reading("r-7", 7)), dimension("d-2", "hole", "diameter", bare)});
  Editor e;
  e.show(doc, question("q", "hole", "diameter"));
  ASSERT_EQ(e.focused, 0);
  // The offset of 6 by 6 lands near the card's corner, on no control, so only the card itself can
  // answer the tap.
  ASSERT_TRUE(e.tester.tapAt(find::byKey(Key("drawing-question-editor:q")), {6, 6}));
  e.tester.pumpAndSettle();
  EXPECT_EQ(e.focused, 1) << "the card's padding";
  ASSERT_TRUE(e.tester.tap(find::text(en("diameter"))));
  e.tester.pumpAndSettle();
  EXPECT_EQ(e.focused, 2) << "its title";
  EXPECT_TRUE(e.evidence.empty());

  // Using a quick reading picks and saves in one press. The count goes from 2 to 4; a card that
  // also reacted to the tap would make it 5.
  e.press("drawing-use-reading:r-7");
  EXPECT_EQ(e.evidence, (std::vector<std::optional<std::string>>{"ev-r-7"}));
  EXPECT_EQ(e.focused, 4) << "the pick and its save focus once each; the card adds no tap of its own";

  // The first editor is busy after its answer, so the second reading needs its own.
  Editor other;
  other.show(doc, question("q", "hole", "diameter"));
  other.press("drawing-use-reading:r-8");
  // The callback still runs once, with no id, which lets the host tell a reading without evidence
  // from no pick at all.
  EXPECT_EQ(other.evidence, (std::vector<std::optional<std::string>>{std::nullopt}));
}

}  // namespace question_editor_test
}  // namespace talvaris::drawing_to_dxf
