// The review's question order, placement questions with their relations and axes, and feature labels.
#include "src/tools/drawing_to_dxf/drawing_review_flow.h"

#include <gtest/gtest.h>

#include "kit/json/document.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"

namespace talvaris::drawing_to_dxf {
namespace {

using kit::Json;

// Runs the review flow over one small plate document written as JSON text. plateDocument gives the
// features with an empty question list, and the order checks put their own questions in through
// withQuestions and compare the resulting ids. The placement test asks three functions about the
// same question and then shows how the answer moves it in the order. The label test reads features
// of the plate as well as two that stand outside it.
Json parse(std::string_view text) {
  return kit::json::parseStrict(text, "test");
}

// A plate with a hole, a slot and an outer chamfer; relations r-par (parallel) and r-axis (centre axis on y).
Json plateDocument(bool rejectedBase = false) {
  // The flag is spliced in as the bare word true or false, so it parses as a boolean, which the
  // flow compares with Json(true). The polygon's null graph makes the relation search pass over a
  // feature that has no relations to offer.
  return parse(std::string(R"({"features": [
    {"id": "plate", "kind": "rectangle", "role": "outer", "baseFeatureId": null,
     "options": {"rejected": )") +
               (rejectedBase ? "true" : "false") + R"(, "recognitionGraph": {"relations": [
       {"id": "r-par", "semanticBinding": {"kind": "parallel", "axis": "x"}}]}}},
    {"id": "h1", "kind": "circle", "role": "hole", "baseFeatureId": "plate", "options": {}},
    {"id": "s1", "kind": "slot", "role": "hole", "baseFeatureId": "plate",
     "options": {"recognitionGraph": {"relations": [
       {"id": "r-axis", "semanticBinding": {"kind": "centerAxis", "axis": "y"}}]}}},
    {"id": "c1", "kind": "chamfer", "role": "outer", "baseFeatureId": "plate", "options": {}},
    {"id": "p1", "kind": "polygon", "role": "outer", "options": {"recognitionGraph": null}}
  ], "questions": []})");
}

Json withQuestions(Json document, std::string_view questions) {
  return kit::JsonObjectBuilder(document).set("questions", parse(questions)).build();
}

// Reduces questions to their ids, so that an order is compared with a short list and a failure
// prints that list.
std::vector<std::string> ids(const std::vector<Json>& questions) {
  std::vector<std::string> out;
  for (const Json& q : questions) out.emplace_back(q["id"].asString());
  return out;
}

TEST(DrawingReviewFlow, OrdersUnitsOutlineFeaturesPlacementsAndCompleteness) {
  EXPECT_TRUE(drawingOrderedQuestions(plateDocument()).empty());
  // The phases are -1 for C and I, 0 for B and F, 1 for E and H, 2 for A and 3 for D and G. F
  // belongs to the outline because the chamfer's role is "outer", and D comes late although its
  // feature is the plate, since "sourceDetails" is tested before the role.
  const Json document = withQuestions(plateDocument(), R"([
    {"id": "A", "featureId": "h1", "parameter": "x", "kind": "value"},
    {"id": "B", "featureId": "plate", "parameter": "width", "kind": "value"},
    {"id": "C", "featureId": "document", "parameter": "units", "kind": "choice"},
    {"id": "D", "featureId": "plate", "parameter": "sourceDetails", "kind": "choice"},
    {"id": "E", "featureId": "s1", "parameter": "width", "kind": "value"},
    {"id": "F", "featureId": "c1", "parameter": "distance", "kind": "value"},
    {"id": "G", "featureId": "document", "parameter": "thickness", "kind": "value"},
    {"id": "H", "featureId": "gone", "parameter": "x", "kind": "value"},
    {"id": "I", "featureId": "document", "parameter": "segmentation", "kind": "choice"}])");
  // Outline questions (B and F) keep their order; a question on a missing feature is phase 1.
  EXPECT_EQ(ids(drawingOrderedQuestions(document)),
            (std::vector<std::string>{"C", "I", "B", "F", "E", "H", "A", "D", "G"}));
  // The document itself is not reordered.
  EXPECT_EQ(document["questions"][0]["id"], Json("A"));
}

TEST(DrawingReviewFlow, PlacementQuestionsRelationsAndAxes) {
  // The three expectations are independent: an axis or a relation may be found for a question that
  // is no placement.
  struct Case {
    const char* name;
    bool rejectedBase;
    const char* question;
    bool placement;
    const char* axis;
    bool relation;
  };
  // The parallel row asks about h1 while r-par is stored on the plate, so it also covers the
  // search across features. That relation is found and has axis x, yet a parallel binding does not
  // place a hole. A diameter names neither an axis nor a relation, so its axis is "".
  const Case cases[] = {
      {"a hole's x", false, R"({"featureId": "h1", "parameter": "x", "kind": "value"})", true, "x", false},
      {"on a rejected base", true, R"({"featureId": "h1", "parameter": "x", "kind": "value"})", false, "x",
       false},
      {"a conflict on x", false, R"({"featureId": "h1", "parameter": "y", "kind": "conflict"})", false, "y",
       false},
      {"a hole's diameter", false, R"({"featureId": "h1", "parameter": "diameter"})", false, "", false},
      {"a parallel relation", false, R"({"featureId": "h1", "parameter": "relation:r-par"})", false, "x",
       true},
      {"a centre axis relation", false, R"({"featureId": "s1", "parameter": "relation:r-axis"})", true, "y",
       true},
      {"a missing relation", false, R"({"featureId": "s1", "parameter": "relation:r-none"})", false, "",
       false},
      {"on the outline", false, R"({"featureId": "plate", "parameter": "x"})", false, "x", false},
      {"on a chamfer's base", false, R"({"featureId": "c1", "parameter": "x"})", false, "x", false},
  };
  for (const Case& c : cases) {
    // Adds the row's name to a failure of any of the three checks below.
    SCOPED_TRACE(c.name);
    const Json document = plateDocument(c.rejectedBase);
    // The question is not in the document's own list; the functions take it as an argument and
    // read just the features from the document.
    const Json question = parse(c.question);
    EXPECT_EQ(drawingPlacementQuestion(document, question), c.placement);
    EXPECT_EQ(drawingPlacementAxis(document, question), c.axis);
    EXPECT_EQ(drawingSourceRelation(document, question).isObject(), c.relation);
  }
  // Phase 2 only for a placement: the rejected base makes the same question phase 1, before the outline's
  // completeness check but after the slot's width.
  const char* questions = R"([{"id": "A", "featureId": "h1", "parameter": "x"},
                               {"id": "E", "featureId": "s1", "parameter": "width"}])";
  // On the accepted base A is phase 2 and E phase 1, so E moves ahead.
  EXPECT_EQ(ids(drawingOrderedQuestions(withQuestions(plateDocument(false), questions))),
            (std::vector<std::string>{"E", "A"}));
  // On the rejected base both are phase 1, and the stable sort leaves them as listed.
  EXPECT_EQ(ids(drawingOrderedQuestions(withQuestions(plateDocument(true), questions))),
            (std::vector<std::string>{"A", "E"}));
}

TEST(DrawingReviewFlow, FeatureLabels) {
  const Json document = plateDocument();
  const Json& features = document["features"];
  EXPECT_EQ(drawingFeatureLabel(document, features[0], "en"), "Part outline");
  // The slot is features[2] but the second feature with role "hole", after h1; the plate is not
  // counted.
  EXPECT_EQ(drawingFeatureLabel(document, features[2], "en"), "Hole 2");
  EXPECT_EQ(drawingFeatureLabel(document, features[1], "de"), "Bohrung 1");
  // A chamfer without a corner reads corner 0.
  EXPECT_EQ(drawingFeatureLabel(document, features[3], "en"), "Part outline \u00b7 bottom-left corner");
  // This feature is not part of the document: the corner is read from the feature passed in, and
  // outer labels need no lookup.
  const Json corner2 = parse(R"({"id": "f", "kind": "fillet", "role": "outer", "options": {"corner": 2}})");
  EXPECT_EQ(drawingFeatureLabel(document, corner2, "en"), "Part outline \u00b7 top-right corner");
  // An outer feature that is no rectangle, fillet or chamfer is labelled by its kind.
  EXPECT_EQ(drawingFeatureLabel(document, features[4], "en"), "Polygon");
  // A role other than "outer" and "hole" also falls back to the kind. The expected text comes from
  // the same table, so the check is on the key chosen and not on the wording.
  const Json cutout = parse(R"({"id": "k", "kind": "cutout", "role": "cutout", "options": {}})");
  EXPECT_EQ(drawingFeatureLabel(document, cutout, "en"), reconstructionText("cutout", "en"));
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
