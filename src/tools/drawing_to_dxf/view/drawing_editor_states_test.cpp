// The editors' data: placement readings, their adoption and the published preview; the readings that may
// answer a question and its prefill; the metadata editor's thickness rule and start values.
#include "src/tools/drawing_to_dxf/view/drawing_editor_states.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"

namespace talvaris::drawing_to_dxf {
namespace editor_states_test {

using kit::Json;

Json parse(std::string_view text) {
  return kit::json::parseStrict(text, "test");
}

// A plate with hole h1 whose options hold placement readings, and a relation r-c (centre axis on y).
Json placementDocument(std::string_view readings) {
  return parse(std::string(R"({"features": [
    {"id": "plate", "kind": "rectangle", "role": "outer", "options": {"recognitionGraph": {"relations": [
      {"id": "r-c", "semanticBinding": {"kind": "centerAxis", "axis": "y"}},
      {"id": "r-free", "semanticBinding": {"kind": "ambiguous"}}]}}},
    {"id": "h1", "kind": "circle", "role": "hole", "baseFeatureId": "plate",
     "options": {"placementReadings": )") +
               std::string(readings) + "}}]}");
}

Json placementQuestion(const char* parameter) {
  return Json::object({{"id", "q"}, {"featureId", "h1"}, {"parameter", parameter}});
}

constexpr const char* kTwoAxes = R"([
  {"id": "rx", "status": "proposed", "axis": "x", "edge": "left", "reference": "center",
   "value": {"value": 1.25, "unit": "cm"}},
  {"id": "ry", "status": "proposed", "axis": "y", "edge": "top", "reference": "edge",
   "value": {"value": 3, "unit": "m"}},
  {"id": "rz", "status": "rejected", "axis": "x", "edge": "right", "reference": "center",
   "value": {"value": 9, "unit": "mm"}},
  "not a map"])";

TEST(DrawingPlacementState, TheAxisFiltersAndASingleReadingIsAdopted) {
  const DrawingPlacementState x(placementDocument(kTwoAxes), placementQuestion("x"));
  ASSERT_EQ(x.readings().size(), 1u);  // not the y reading, not the rejected one
  EXPECT_TRUE(x.axisFixed());
  EXPECT_EQ(x.readingId(), "rx");
  EXPECT_EQ(x.distance(), "12.5");  // 1.25 cm
  const auto preview = x.preview();
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->featureId, "h1");
  EXPECT_EQ(preview->readingId, "rx");
  EXPECT_EQ(preview->value, "12.5");

  const DrawingPlacementState y(placementDocument(kTwoAxes), placementQuestion("y"));
  EXPECT_EQ(y.distance(), "3000");  // 3 m
  EXPECT_EQ(y.edge(), "top");

  // Without an axis every reading is offered; none adopted of two, so the editor waits for one.
  const DrawingPlacementState free(placementDocument(kTwoAxes), placementQuestion("relation:r-free"));
  EXPECT_EQ(free.readings().size(), 2u);
  EXPECT_FALSE(free.axisFixed());
  EXPECT_FALSE(free.preview());
  // One reading of unit mm (or none) without an axis: adopted, its axis and edge taken, the axis still open.
  const DrawingPlacementState one(
      placementDocument(R"([{"id": "r1", "status": "proposed", "axis": "y", "edge": "bottom",
                              "reference": "center", "value": {"value": 7}}])"),
      placementQuestion("relation:r-free"));
  EXPECT_EQ(one.axis(), "y");
  EXPECT_EQ(one.edge(), "bottom");
  EXPECT_EQ(one.distance(), "7");
  EXPECT_FALSE(one.axisFixed());
}

TEST(DrawingPlacementState, MatchingTheReadingAndTheCentreQuestion) {
  DrawingPlacementState state(placementDocument(kTwoAxes), placementQuestion("x"));
  state.chooseEdge("right");
  EXPECT_FALSE(state.readingMatches());
  EXPECT_EQ(state.preview()->readingId, std::nullopt);
  EXPECT_EQ(state.readingId(), "rx");  // remembered
  state.chooseEdge("left");
  EXPECT_EQ(state.preview()->readingId, "rx");
  state.chooseReference("edge");
  EXPECT_FALSE(state.readingMatches());
  state.chooseReference("center");
  // Typing makes it the user's own value.
  state.typeDistance("13");
  EXPECT_EQ(state.preview()->readingId, std::nullopt);
  EXPECT_EQ(state.preview()->value, "13");

  // A centre-axis relation without readings asks first: nothing is published until a distance is chosen.
  DrawingPlacementState centre(placementDocument("[]"), placementQuestion("relation:r-c"));
  EXPECT_TRUE(centre.centering());
  EXPECT_EQ(centre.axis(), "y");
  EXPECT_FALSE(centre.preview());
  centre.enterDistance();
  ASSERT_TRUE(centre.preview());
  EXPECT_EQ(centre.preview()->edge, "bottom");

  // An initial preview wins over the single reading; without a reading id nothing is chosen.
  const DrawingPlacementState restored(
      placementDocument(kTwoAxes), placementQuestion("x"),
      DrawingPlacementPreview{
          .featureId = "h1", .axis = "x", .edge = "right", .reference = "edge", .value = "4"});
  EXPECT_EQ(restored.edge(), "right");
  EXPECT_EQ(restored.distance(), "4");
  EXPECT_FALSE(restored.readingChosen());
  EXPECT_TRUE(restored.isExplicit());
  EXPECT_EQ(restored.preview()->readingId, std::nullopt);
}

// A feature f1 with width (a reading), a pool on f1 and f2, and dimensions.
Json questionDocument() {
  return parse(R"({"features": [
    {"id": "f1", "kind": "rectangle", "role": "outer",
     "parameters": {"width": {"id": "w", "value": 12.5, "unit": "mm", "origin": "document_annotation",
                              "reviewStatus": "proposed"},
                    "height": {"id": "hu", "value": 40, "unit": "mm", "origin": "user_input"},
                    "angle": {"id": "deg", "value": 30, "unit": "deg", "origin": "document_annotation"}},
     "options": {"intentAngles": [{"id": "a7", "reading": {"id": "ia", "value": 0.5, "unit": "rad"}}],
                 "recognition": {"dimensionReadingPool": [
                   {"parameter": "height", "value": {"id": "p-h", "value": 5, "unit": "mm"}},
                   {"parameter": "width", "value": {"id": "p-h", "value": 5, "unit": "mm"},
                    "candidateFeatureIds": ["f1"]},
                   {"parameter": "width", "value": {"id": "p-other", "value": 6, "unit": "mm"},
                    "candidateFeatureIds": ["f2"]},
                   {"value": {"id": "p-free", "value": 7}},
                   {"value": {"id": "", "value": 1}},
                   {"value": {"id": "p-rej", "value": 2, "reviewStatus": "rejected"}},
                   {"value": {"id": "p-text", "value": "3"}},
                   {"value": {"id": "p-rad", "value": 1.2, "unit": "rad"}}]}}},
    {"id": "f2", "kind": "circle", "role": "hole", "parameters": {}, "options": {}}],
   "dimensions": [{"featureId": "f1", "parameter": "width",
                   "value": {"id": "w", "value": 12.5, "unit": "mm", "origin": "document_annotation"}}],
   "thickness": {"id": "t", "value": 2, "unit": "mm", "reviewStatus": "proposed"}})");
}

std::vector<std::string> ids(const std::vector<Json>& records) {
  std::vector<std::string> out;
  for (const Json& r : records) out.emplace_back(r["id"].asString());
  return out;
}

Json question(const char* parameter, const char* featureId = "f1", Json choices = Json::array(),
              Json answerUnit = Json()) {
  kit::JsonObjectBuilder q;
  q.set("featureId", featureId).set("parameter", parameter).set("choices", choices);
  if (!answerUnit.isNull()) q.set("answerUnit", answerUnit);
  return q.build();
}

TEST(DrawingQuestionState, OfferedReadingsAndTheirCompatibility) {
  const Json document = questionDocument();
  // A length question: every readable, compatible reading of the document once, in first-seen order; the
  // reading tied to "height" and the one for another feature refused; angles, texts and rejections out.
  const DrawingQuestionState width(document, question("width"), "en");
  EXPECT_FALSE(width.angular());
  EXPECT_EQ(ids(width.annotations()), (std::vector<std::string>{"w", "p-free"}));
  // An angle question takes the angles only, "rad" too.
  const DrawingQuestionState angle(document, question("angle"), "en");
  EXPECT_TRUE(angle.angular());
  EXPECT_EQ(ids(angle.annotations()), (std::vector<std::string>{"deg", "p-rad"}));
  const DrawingQuestionState declaredAngle(document, question("notch", "f1", Json::array(), Json("deg")),
                                           "en");
  EXPECT_TRUE(declaredAngle.angular());
  // Thickness and intent angles have their one candidate.
  EXPECT_EQ(ids(DrawingQuestionState(document, question("thickness", "document"), "en").annotations()),
            (std::vector<std::string>{"t"}));
  const DrawingQuestionState intent(document, question("intentAngle:a7"), "en");
  EXPECT_TRUE(intent.angular());
  EXPECT_EQ(ids(intent.annotations()), (std::vector<std::string>{"ia"}));
  EXPECT_EQ(intent.answer(), "0.5");
  EXPECT_EQ(intent.unit(), "rad");
  EXPECT_TRUE(DrawingQuestionState(document, question("intentAngle:none"), "en").annotations().empty());
  // Readability.
  EXPECT_FALSE(DrawingQuestionState::readable(parse(R"({"id": "x", "value": "1"})")));
  EXPECT_FALSE(DrawingQuestionState::readable(parse(R"({"id": "", "value": 1})")));
  EXPECT_FALSE(
      DrawingQuestionState::readable(parse(R"({"id": "x", "value": 1, "reviewStatus": "rejected"})")));
  EXPECT_TRUE(DrawingQuestionState::readable(parse(R"({"id": "x", "value": 1})")));
}

TEST(DrawingQuestionState, Prefill) {
  const Json document = questionDocument();
  // The parameter and the dimension are the same reading: one candidate, selected.
  const DrawingQuestionState width(document, question("width"), "pl");
  EXPECT_EQ(width.answer(), "12,5");
  EXPECT_EQ(width.unit(), "mm");
  EXPECT_EQ(width.selectedReadingId(), "w");
  EXPECT_EQ(DrawingQuestionState(document, question("width"), "en").answer(), "12.5");
  // A user's own value prefills but is no reading to select.
  const DrawingQuestionState height(document, question("height"), "en");
  EXPECT_EQ(height.answer(), "40");  // an integer of the document prints whole
  EXPECT_EQ(height.selectedReadingId(), std::nullopt);
  // A length question whose only candidate is in degrees starts empty.
  const DrawingQuestionState wrongUnit(
      parse(R"({"features": [{"id": "f1", "kind": "line", "role": "outer", "options": {},
        "parameters": {"length": {"id": "l", "value": 30, "unit": "deg"}}}], "dimensions": []})"),
      question("length"), "en");
  EXPECT_EQ(wrongUnit.answer(), "");
  // The feature's kind among the choices is preselected; outside them nothing is.
  EXPECT_EQ(DrawingQuestionState(document,
                                 question("interpretation", "f1", parse(R"(["circle", "rectangle"])")), "en")
                .selectedChoice(),
            "rectangle");
  EXPECT_EQ(DrawingQuestionState(document, question("interpretation", "f1", parse(R"(["circle"])")), "en")
                .selectedChoice(),
            std::nullopt);
}

Json metadataDocument(std::string_view thickness, std::string_view options = "{}",
                      const char* base = "null") {
  return parse(std::string(R"({"material": "S235", "thickness": )") + std::string(thickness) +
               R"(, "features": [{"id": "plate", "kind": "rectangle", "role": "outer", "baseFeatureId": )" +
               base + R"(, "options": )" + std::string(options) + "}]}");
}

TEST(DrawingMetadataState, TheThicknessRule) {
  constexpr const char* proposed = R"({"id": "t", "value": 2, "unit": "mm", "reviewStatus": "proposed"})";
  constexpr const char* confirmed = R"({"id": "t", "value": 2, "unit": "mm", "reviewStatus": "confirmed"})";
  constexpr const char* rejected = R"({"id": "t", "value": 2, "unit": "mm", "reviewStatus": "rejected"})";
  struct Case {
    const char* name;
    const char* stored;
    std::optional<std::string> field;  // none: as it starts
    const char* unit;                  // "": unchanged
    bool changed;
    bool confirmSource;
    const char* box;  // "" for none
  };
  const Case cases[] = {
      {"proposed, equal", proposed, std::nullopt, "", false, true, "metadataConfirmSource"},
      {"proposed, 2,0", proposed, "2,0", "", false, true, "metadataConfirmSource"},
      {"proposed, unit changed", proposed, std::nullopt, "cm", true, false, "metadataNewNominal"},
      {"proposed, abc", proposed, "abc", "", true, false, "metadataNewNominal"},
      {"confirmed, equal", confirmed, std::nullopt, "", false, false, ""},
      {"confirmed, emptied", confirmed, "", "", true, false, ""},
      {"confirmed, 2.5", confirmed, "2.5", "", true, false, "metadataNewNominal"},
      {"rejected, equal", rejected, std::nullopt, "", true, false, "metadataNewNominal"},
      {"none, empty", "null", std::nullopt, "", false, false, ""},
      {"none, 3", "null", "3", "", true, false, "metadataNewNominal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingMetadataState state(metadataDocument(c.stored));
    state.setConfirmed(true);
    if (c.field) state.setThickness(*c.field);
    if (*c.unit != 0) state.setUnit(c.unit);
    EXPECT_EQ(state.thicknessChanged(), c.changed);
    EXPECT_EQ(state.confirmSource(), c.confirmSource);
    EXPECT_EQ(state.showConfirmation(), *c.box != 0);
    if (*c.box != 0) EXPECT_EQ(state.confirmationKey(), c.box);
    // An edit of the thickness or the unit clears the confirmation.
    EXPECT_EQ(state.confirmed(), !c.field && *c.unit == 0);
  }
}

TEST(DrawingMetadataState, StartValuesFormatsAndTheQuantityNotice) {
  const DrawingMetadataState start(
      metadataDocument(R"({"id": "t", "value": 1.5, "unit": "in", "reviewStatus": "confirmed"})",
                       R"({"partQuantityProposal": 4, "exportFormats": ["pdf", "dxf_2d"],
          "technicalNotes": [{"kind": "partQuantity", "labelReviewRequired": true}]})"));
  EXPECT_EQ(start.material(), "S235");
  EXPECT_EQ(start.thickness(), "1.5");
  EXPECT_EQ(start.unit(), "in");
  EXPECT_EQ(start.quantity(), "4");
  EXPECT_EQ(start.formats(), (std::set<std::string>{"dxf_2d", "pdf"}));
  EXPECT_TRUE(start.quantityReview());
  EXPECT_FALSE(DrawingMetadataState(
                   metadataDocument(
                       "null", R"({"technicalNotes": [{"kind": "partQuantity", "labelReviewRequired": false},
                                                  {"kind": "other", "labelReviewRequired": true}]})"))
                   .quantityReview());
  // Only an outline with a base: no primary options, quantity empty, dxf_2d alone.
  DrawingMetadataState based(metadataDocument("null", R"({"partQuantity": 3})", R"("other")"));
  EXPECT_TRUE(based.primaryOptions().isNull());
  EXPECT_EQ(based.quantity(), "");
  EXPECT_EQ(based.unit(), "mm");
  EXPECT_EQ(based.formats(), (std::set<std::string>{"dxf_2d"}));
  based.toggleFormat("dxf_2d", false);
  based.toggleFormat("step", true);
  EXPECT_EQ(based.formats(), (std::set<std::string>{"dxf_2d", "step"}));
  based.setUnit("");
  EXPECT_EQ(based.unit(), "mm");
}

}  // namespace editor_states_test
}  // namespace talvaris::drawing_to_dxf
