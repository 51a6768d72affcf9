// The review editors' engine calls against the stand-in: the placement editor's bindGeometry and the
// question editor's applyAnswer of the demo bracket, and both under the fault matrix, each fault ending in
// the text the editor shows.
#include <gtest/gtest.h>

#include "localbackend/areas/drawing_engine.h"
#include "localbackend/areas/drawing_review.h"
#include "localbackend/areas/tool_area_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/view/drawing_placement_editor.h"
#include "src/tools/drawing_to_dxf/view/drawing_question_editor.h"
#include "src/tools/drawing_to_dxf/view/drawing_to_dxf_tool.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"

namespace talvaris::localbackend {
namespace {

using drawing_to_dxf::drawingRequest;
using kit::Json;

struct AnswerWorld : ToolAreaWorld<drawing_to_dxf::DrawingToDxfTool> {
  AnswerWorld() : ToolAreaWorld(drawing_to_dxf::makeDrawingToDxfTool()) {
    engine = adapter->domainService(ToolKey("drawing_to_dxf"), std::nullopt);
  }
  ToolRunContext context(
      std::shared_ptr<ToolCancellationToken> token = std::make_shared<ToolCancellationToken>()) const {
    return {.cancellation = std::move(token),
            .capabilities = port,
            .externalServices = std::make_shared<ToolExternalServiceRegistry>(
                ToolExternalServiceRegistry::Services{{"drawing_engine", engine}})};
  }
  Json bracket() {
    const kit::Future<Json> loaded = settled(engine->invoke(
        drawingRequest("loadDraft", Json::object({{"draftId", kDrawingDemoBracket}}))["request"], context()));
    EXPECT_EQ(failureOf(loaded), "none");
    return loaded.isReady() && !loaded.hasError() ? loaded.value()["document"] : Json();
  }
  std::shared_ptr<ToolExternalServicePort> engine;
};

// The editor's text of the call's end: "answered", or the failure's text as the editor maps it.
kit::Future<std::string> editorText(kit::Future<Json> call, std::string (*key)(std::exception_ptr)) {
  std::exception_ptr failure;
  try {
    co_await call;
  } catch (...) {
    failure = std::current_exception();
  }
  co_return failure ? key(failure) : std::string("answered");
}

kit::Future<std::string> settle(AnswerWorld& world, kit::Future<std::string> future) {
  return talvaris::testing::settledByPolls(world.loop, std::move(future), 300);
}

Json placement(const Json& document, double value) {
  return drawingRequest("bindGeometry", Json::object({{"document", document},
                                                      {"kind", "placement"},
                                                      {"featureId", "hole-1"},
                                                      {"axis", "x"},
                                                      {"edge", "left"},
                                                      {"reference", "center"},
                                                      {"value", value},
                                                      {"unit", "mm"},
                                                      {"confirmValue", true},
                                                      {"replacePosition", true}}))["request"];
}

TEST(DrawingAnswers, ThePlacementIsBoundAndAStaleAnswerRefused) {
  AnswerWorld world;
  world.signIn("owner", demo::kOwnerId);
  const Json bracket = world.bracket();
  ASSERT_TRUE(bracket.isObject());
  const kit::Future<std::string> bound =
      settle(world, editorText(world.engine->invoke(placement(bracket, 45), world.context()),
                               drawing_to_dxf::drawingPlacementFailureKey));
  ASSERT_TRUE(bound.isReady());
  EXPECT_EQ(bound.value(), "answered");
  // The same revision again: the draft moved on, the editor says so.
  const kit::Future<std::string> again =
      settle(world, editorText(world.engine->invoke(placement(bracket, 46), world.context()),
                               drawing_to_dxf::drawingPlacementFailureKey));
  EXPECT_NE(again.value(), "answered");
  // An answer to a question the document does not hold is a stale binding.
  const Json answer = drawingRequest(
      "applyAnswer", Json::object({{"document", world.bracket()},
                                   {"questionId", "q-none"},
                                   {"answer", Json::object({{"choice", "confirm"}})}}))["request"];
  const kit::Future<std::string> stale = settle(
      world,
      editorText(world.engine->invoke(answer, world.context()), drawing_to_dxf::drawingQuestionFailureKey));
  EXPECT_EQ(stale.value(), "bindingStale");
}

TEST(DrawingAnswers, BothCallsUnderTheFaultMatrix) {
  using talvaris::testing::FaultOutcome;
  AnswerWorld world;
  world.signIn("owner", demo::kOwnerId);
  const Json bracket = world.bracket();
  ASSERT_TRUE(bracket.isObject());
  const Json answer = drawingRequest(
      "applyAnswer", Json::object({{"document", bracket},
                                   {"questionId", "q-1"},
                                   {"answer", Json::object({{"choice", "confirm"}})}}))["request"];
  const auto describe = [](const std::string& text) { return text; };
  // Every fault of the wire reaches the editors as a failure they have no own text for.
  const auto failed = talvaris::testing::everyFault(FaultOutcome::answers("serviceError"), false);
  talvaris::testing::runStoreFaultMatrix(
      world, {{{.name = "bindGeometry placement",
                .method = "POST",
                .path = "/functions/v1/tool-products",
                .call =
                    [&] {
                      return talvaris::testing::answered(
                          editorText(world.engine->invoke(placement(bracket, 45), world.context()),
                                     drawing_to_dxf::drawingPlacementFailureKey),
                          describe);
                    }},
               failed},
              {{.name = "applyAnswer",
                .method = "POST",
                .path = "/functions/v1/tool-products",
                .call =
                    [&] {
                      return talvaris::testing::answered(
                          editorText(world.engine->invoke(answer, world.context()),
                                     drawing_to_dxf::drawingQuestionFailureKey),
                          describe);
                    }},
               failed}});
  // A cancelled call too.
  auto token = std::make_shared<ToolCancellationToken>();
  token->cancel();
  const kit::Future<std::string> cancelled =
      settle(world, editorText(world.engine->invoke(placement(bracket, 45), world.context(token)),
                               drawing_to_dxf::drawingPlacementFailureKey));
  EXPECT_EQ(cancelled.value(), "serviceError");
}

}  // namespace
}  // namespace talvaris::localbackend

namespace talvaris::localbackend {
namespace {

// The answers the stand-in settles without a size: each answered question is gone in the next state, and
// a malformed one is refused with the code the editor turns into its text.
TEST(DrawingAnswers, AnswersWithoutASizeSettleTheirQuestion) {
  const auto q = [](const char* id, const char* parameter, const char* kind, Json choices) {
    return Json::object({{"id", id},
                         {"featureId", "plate"},
                         {"parameter", parameter},
                         {"kind", kind},
                         {"code", "drawing.reconstruct.unread_dimension"},
                         {"choices", std::move(choices)},
                         {"relatedIds", Json::array({"d-1"})}});
  };
  const Json document =
      Json::object({{"features", Json::array({Json::object({{"id", "plate"},
                                                            {"kind", "rectangle"},
                                                            {"role", "outer"},
                                                            {"parameters", Json::object()},
                                                            {"options", Json::object()}})})},
                    {"units", "mm"},
                    {"questions", Json::array({q("q-conflict", "width", "conflict", Json::array()),
                                               q("q-arc", "endArcRadius", "value", Json::array()),
                                               q("q-angle", "intentAngle:ia-1", "value", Json::array()),
                                               q("q-choice", "roundedEndInterpretation", "value",
                                                 Json::array({"circular_arc", "semicircle"}))})}});
  struct Case {
    const char* question;
    Json answer;
    const char* refusal;  // none: settled
  };
  const std::vector<Case> cases = {
      {"q-conflict", Json::object({{"rejectId", "d-1"}}), nullptr},
      {"q-arc", Json::object({{"acceptArcEstimate", true}}), nullptr},
      {"q-angle", Json::object({{"value", 30}, {"unit", "deg"}, {"angleSide", "cw"}}), nullptr},
      {"q-angle", Json::object({{"value", 30}, {"unit", "mm"}, {"angleSide", "cw"}}),
       "drawing.reconstruct.incompatible_unit"},
      {"q-angle", Json::object({{"value", 30}, {"unit", "deg"}}), "drawing.reconstruct.invalid_answer"},
      {"q-choice", Json::object({{"choice", "semicircle"}}), nullptr},
      {"q-choice", Json::object({{"choice", "ellipse"}}), "drawing.reconstruct.invalid_answer"},
      {"q-arc", Json::object({{"rejectId", "d-1"}}), "drawing.reconstruct.invalid_answer"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.question) + " " + (c.refusal ? c.refusal : "settled"));
    const DrawingEdit edit =
        answeredDrawing(document, Json::object({{"questionId", c.question}, {"answer", c.answer}}));
    if (c.refusal != nullptr) {
      ASSERT_NE(edit.refusal, nullptr);
      EXPECT_STREQ(edit.refusal, c.refusal);
      continue;
    }
    ASSERT_EQ(edit.refusal, nullptr);
    EXPECT_EQ(edit.state.questions.size(), 3u);
    for (const Json& left : edit.state.questions.elements()) EXPECT_NE(left["id"], Json(c.question));
    EXPECT_EQ(edit.state.features, document["features"]) << "no size written";
  }
  // A typed end radius is the outline's one arc; a radius of 0 is refused.
  const DrawingEdit arc = answeredDrawing(
      document,
      Json::object({{"questionId", "q-arc"}, {"answer", Json::object({{"value", 80}, {"unit", "cm"}})}}));
  ASSERT_EQ(arc.refusal, nullptr);
  const Json& options = arc.state.features[0]["options"];
  EXPECT_EQ(options["roundedEndInterpretation"], Json("circular_arc"));
  EXPECT_EQ(options["endArcRadius"]["value"], Json(800.0));
  EXPECT_EQ(arc.state.questions.size(), 3u);
  const DrawingEdit zero = answeredDrawing(
      document,
      Json::object({{"questionId", "q-arc"}, {"answer", Json::object({{"value", 0}, {"unit", "mm"}})}}));
  EXPECT_STREQ(zero.refusal, "drawing.reconstruct.invalid_dimension");
}

// The question editors' demo answered question by question through the engine, each with the answer its
// editor sends: every answered question is gone in the next revision, the others stay.
TEST(DrawingAnswers, TheQuestionsDemoIsAnsweredOneByOne) {
  AnswerWorld world;
  world.signIn("owner", demo::kOwnerId);
  const kit::Future<Json> loaded = world.settled(world.engine->invoke(
      drawingRequest("loadDraft", Json::object({{"draftId", kDrawingDemoQuestions}}))["request"],
      world.context()));
  ASSERT_EQ(AnswerWorld::failureOf(loaded), "none");
  Json document = loaded.value()["document"];
  const auto ids = [](const Json& d) {
    std::vector<std::string> out;
    for (const Json& q : d["questions"].elements()) out.emplace_back(q["id"].asString());
    return out;
  };
  const auto answer = [](const char* id, Json answer) {
    return std::pair{"applyAnswer", Json::object({{"questionId", id}, {"answer", std::move(answer)}})};
  };
  const std::vector<std::pair<const char*, Json>> steps = {
      answer("q-width-conflict", Json::object({{"rejectId", "dim-width-b"}})),
      answer("q-angle",
             Json::object({{"annotationValueId", "read-angle"}, {"unit", "deg"}, {"angleSide", "ccw"}})),
      answer(
          "q-end",
          Json::object(
              {{"value", 70}, {"unit", "mm"}, {"valueKind", "nominal_declared"}, {"uncertainty", nullptr}})),
      answer("q-reading-target", Json::object({{"choice", "hole-1"}})),
      answer("q-hole-2-diameter", Json::object({{"annotationValueId", "read-hole-2-b"}, {"unit", "mm"}})),
      {"bindGeometry", Json::object({{"kind", "placement"},
                                     {"featureId", "hole-1"},
                                     {"axis", "x"},
                                     {"edge", "left"},
                                     {"reference", "center"},
                                     {"readingId", "place-hole-1"},
                                     {"unit", "mm"},
                                     {"confirmValue", true},
                                     {"replacePosition", true}})},
      {"bindGeometry", Json::object({{"kind", "placement"},
                                     {"featureId", "hole-2"},
                                     {"axis", "y"},
                                     {"edge", "bottom"},
                                     {"reference", "center"},
                                     {"value", 45},
                                     {"unit", "mm"},
                                     {"confirmValue", true},
                                     {"replacePosition", true}})}};
  std::vector<std::string> open = ids(document);
  ASSERT_EQ(open.size(), steps.size());
  for (const auto& [operation, payload] : steps) {
    SCOPED_TRACE(open.front());
    kit::JsonObjectBuilder sent(payload);
    sent.set("document", document);
    const kit::Future<Json> next = world.settled(
        world.engine->invoke(drawingRequest(operation, std::move(sent).build())["request"], world.context()));
    ASSERT_EQ(AnswerWorld::failureOf(next), "none");
    document = next.value()["document"];
    open.erase(open.begin());
    EXPECT_EQ(ids(document), open);
  }
  const auto feature = [&](const char* id) {
    for (const Json& f : document["features"].elements())
      if (f["id"] == Json(id)) return f;
    return Json();
  };
  EXPECT_EQ(feature("plate")["options"]["endArcRadius"]["value"], Json(70.0));
  EXPECT_EQ(feature("hole-2")["parameters"]["diameter"]["value"], Json(12.5));
  EXPECT_EQ(feature("hole-2")["parameters"]["y"]["value"], Json(45.0));
}

}  // namespace
}  // namespace talvaris::localbackend
