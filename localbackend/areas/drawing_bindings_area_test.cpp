// The drawing engine's grouped reviews, bindings and part facts: the three review demos settled through
// the requests their reviews build, the geometry bindings and setMetadata's checks, who may bind a draft,
// and every bindGeometry and setMetadata request under the fault matrix.
#include <gtest/gtest.h>

#include "kit/backend/testing/fake_backend.h"
#include "kit/json/document.h"
#include "localbackend/areas/drawing_engine.h"
#include "localbackend/areas/drawing_review.h"
#include "localbackend/areas/tool_area_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/view/drawing_editor_states.h"
#include "src/tools/drawing_to_dxf/view/drawing_readings_review.h"
#include "src/tools/drawing_to_dxf/view/drawing_to_dxf_tool.h"
#include "src/tools/drawing_to_dxf/view/geometry_binding_editor.h"
#include "src/tools/drawing_to_dxf/view/grouped_review_supports.h"
#include "src/tools/geometry/geometry_document.h"
#include "src/tools/platform/personal_backend/testing/personal_tool_faults.h"

namespace talvaris::localbackend {
namespace {

using drawing_to_dxf::DrawingGroupedReview;
using drawing_to_dxf::drawingRequest;
using kit::Json;

// The owner's engine, its drafts and one edit at a time through the tool's run.
struct BindingWorld : ToolAreaWorld<drawing_to_dxf::DrawingToDxfTool> {
  // The engine comes from the adapter before anyone signs in, and the owner is signed in last. A
  // test that needs another caller signs that person in over the owner, as OnlyTheOwnerBindsADraft
  // does.
  BindingWorld() : ToolAreaWorld(drawing_to_dxf::makeDrawingToDxfTool()) {
    engine = adapter->domainService(ToolKey("drawing_to_dxf"), std::nullopt);
    signIn("owner", demo::kOwnerId);
  }
  // Each call gets a new cancellation token and a new registry, so runs share nothing but the port
  // and the engine. The key "drawing_engine" is the name under which the registry hands the engine
  // to the tool's run.
  ToolRunContext context() const {
    return {.cancellation = std::make_shared<ToolCancellationToken>(),
            .capabilities = port,
            .externalServices = std::make_shared<ToolExternalServiceRegistry>(
                ToolExternalServiceRegistry::Services{{"drawing_engine", engine}})};
  }
  // Loading goes straight to the engine with the inner "request" of the built input, while edit()
  // hands the whole input to the tool's executor. A failed load fails the test and gives null,
  // which the caller's next check then meets.
  Json draft(const char* id) {
    const kit::Future<Json> out = settled(
        engine->invoke(drawingRequest("loadDraft", Json::object({{"draftId", id}}))["request"], context()));
    EXPECT_EQ(failureOf(out), "none") << id;
    return out.isReady() && !out.hasError() ? out.value()["document"] : Json();
  }
  // The input has to pass the tool's own validation before it runs, so a refusal the cases expect
  // comes from the run and not from a malformed request. The settled future is returned as it is,
  // since some callers expect a failure.
  kit::Future<Json> edit(const char* operation, const Json& payload) {
    const Json input = drawingRequest(operation, payload);
    EXPECT_TRUE(tool->validateInput(input).isValid());
    return settled(tool->executor()->execute(input, context()));
  }
  // The next revision, or null (a failure fails the test).
  Json edited(const char* operation, const Json& payload) {
    const kit::Future<Json> out = edit(operation, payload);
    EXPECT_EQ(failureOf(out), "none") << operation;
    // Without this return a failed run would be asked for a value it does not have. Callers follow
    // with ASSERT_TRUE(isObject()) where the rest of the test builds on the result.
    if (!out.isReady() || out.hasError()) return Json();
    // Whatever revision the engine returns must still parse as a geometry document, so every
    // successful edit made through edited() checks that too.
    EXPECT_NO_THROW(geometry::GeometryDocument::fromJson(out.value()["document"]));
    return out.value()["document"];
  }
  std::shared_ptr<ToolExternalServicePort> engine;
};

// The payload's members are set after the document, so they are added beside it. Only the outer
// object is new; the document goes in as the engine last returned it, with the revision an edit is
// checked against.
Json withDocument(const Json& document, const Json& payload) {
  kit::JsonObjectBuilder out;
  out.set("document", document);
  for (const kit::JsonMember& m : payload.members()) out.set(m.key, m.value);
  return std::move(out).build();
}

// The result is a reference into the document, so the document has to outlive it. Callers
// therefore keep the document in a named variable before they look a feature up.
const Json& featureNamed(const Json& document, const char* id) {
  for (const Json& f : document["features"].elements())
    if (f["id"] == Json(id)) return f;
  // A function that returns a reference needs something lasting to refer to when no feature
  // matches. The static null makes a missing feature show up as a failed comparison in the
  // caller's expectation.
  static const Json none;
  return none;
}

// Each demo runs as a chain: load the draft, let its review state build the payload, send it, and
// look at the revision that comes back. Every further step must use that returned document,
// because an edit is accepted only at the stored revision.
TEST(DrawingBindings, TheReviewDemosSettleThroughTheirReviews) {
  BindingWorld world;
  EXPECT_EQ(drawing_to_dxf::drawingGroupedReview(world.draft(kDrawingDemoPattern)),
            DrawingGroupedReview::holePattern);

  // The source review without units: the drawing's numbers read as centimetres, everything confirmed.
  const Json source = world.draft(kDrawingDemoSourceReview);
  // This is an ASSERT because the payload below is built for exactly this kind of review; with
  // another kind the later expectations would say nothing.
  ASSERT_EQ(drawing_to_dxf::drawingGroupedReview(source), DrawingGroupedReview::sourceReadings);
  const Json read = world.edited(
      "bindGeometry", withDocument(source, drawing_to_dxf::drawingSourceReadingsPayload(source, "cm")));
  ASSERT_TRUE(read.isObject());
  EXPECT_EQ(read["units"], Json("mm"));
  // Sizes are kept in millimetres after the binding, so a width of 16 cm is stored as 160 and a
  // hole position of 14 cm as 140.
  EXPECT_EQ(featureNamed(read, "plate")["parameters"]["width"]["value"], Json(160.0));
  EXPECT_EQ(featureNamed(read, "plate")["parameters"]["width"]["reviewStatus"], Json("confirmed"));
  EXPECT_EQ(featureNamed(read, "hole-2")["parameters"]["x"]["value"], Json(140.0));
  EXPECT_EQ(featureNamed(read, "plate")["options"]["partQuantity"], Json(2));
  EXPECT_EQ(featureNamed(read, "plate")["options"]["exportFormats"], Json::array({"dxf_2d"}));
  // The review kind is worked out again from the new document. None means that the confirmed
  // readings leave no grouped review to show.
  EXPECT_EQ(drawing_to_dxf::drawingGroupedReview(read), DrawingGroupedReview::none);
  EXPECT_TRUE(read["questions"].empty()) << "the units question is answered";

  // The rounded end: step 1, then the straight length up to the arc (200 - 180 over a chord of 100).
  const Json rounded = world.draft(kDrawingDemoRoundedEnd);
  ASSERT_EQ(drawing_to_dxf::drawingGroupedReview(rounded), DrawingGroupedReview::readings);
  const Json confirmed = world.edited(
      "bindGeometry", withDocument(rounded, drawing_to_dxf::DrawingReadingsState(rounded).confirmPayload()));
  ASSERT_TRUE(confirmed.isObject());
  // The state is built from the confirmed revision, not from the first draft, since endPayload()
  // is sent together with that revision further down.
  drawing_to_dxf::DrawingReadingsState step(confirmed);
  EXPECT_FALSE(step.needsReview());
  EXPECT_EQ(confirmed["thickness"]["reviewStatus"], Json("confirmed"));
  EXPECT_EQ(featureNamed(confirmed, "plate")["options"]["partQuantity"], Json(6));
  ASSERT_EQ(drawing_to_dxf::drawingGroupedReview(confirmed), DrawingGroupedReview::readings);
  // Confirming the readings must not answer the question of the end's shape. If it did, the second
  // step would have nothing left to settle and the wrong shape could be taken as agreed.
  EXPECT_EQ(confirmed["questions"], rounded["questions"]) << "the end stays open for step 2";
  step.pickOverall("read-overall");
  step.chooseEnd("circular_arc");
  step.chooseMethod("straight");
  step.pickStraight("read-straight");
  // The picks above have to add up to an end that can be applied before its payload is asked for:
  // the overall reading, the shape, the method and the straight length.
  ASSERT_TRUE(step.end().canApply);
  const Json arc = world.edited("bindGeometry", withDocument(confirmed, step.endPayload()));
  ASSERT_TRUE(arc.isObject());
  EXPECT_EQ(featureNamed(arc, "plate")["options"]["roundedEndInterpretation"], Json("circular_arc"));
  // The arc rises 200 - 180 = 20 over a chord of 100, so its radius is (50 * 50 + 20 * 20) / (2 *
  // 20) = 2900 / 40 = 72.5.
  EXPECT_EQ(featureNamed(arc, "plate")["options"]["endArcRadius"]["value"], Json(72.5));
  EXPECT_TRUE(drawing_to_dxf::DrawingReadingsState(arc).endResolved());
  EXPECT_EQ(drawing_to_dxf::drawingGroupedReview(arc), DrawingGroupedReview::none);
  EXPECT_TRUE(arc["questions"].empty());

  // A semicircle instead (on a fresh draft): the overall reading confirmed, the other rejected, the end
  // resolved.
  BindingWorld again;
  // The first world's draft has already moved on by two edits, and a document at revision 0 would
  // be refused there. A new world starts again from the seeded revision.
  const Json first = again.draft(kDrawingDemoRoundedEnd);
  const Json ready = again.edited(
      "bindGeometry", withDocument(first, drawing_to_dxf::DrawingReadingsState(first).confirmPayload()));
  drawing_to_dxf::DrawingReadingsState semi(ready);
  semi.pickOverall("read-overall");
  semi.chooseEnd("semicircle");
  // A semicircle over the chord of 100 has a radius of 50 and leaves 200 - 50 = 150 of straight
  // length, so the reading of 180 cannot hold beside it and has to be rejected in the same step.
  semi.setRejectOther(true);
  const Json half = again.edited("bindGeometry", withDocument(ready, semi.endPayload()));
  ASSERT_TRUE(half.isObject());
  EXPECT_EQ(half["dimensions"][1]["value"]["reviewStatus"], Json("rejected"));
  EXPECT_EQ(featureNamed(half, "plate")["options"]["roundedEndInterpretation"], Json("semicircle"));
  EXPECT_EQ(drawing_to_dxf::drawingGroupedReview(half), DrawingGroupedReview::none);
  EXPECT_TRUE(half["questions"].empty());
}

// A table of single edits, each sent to the same starting document. A case names either the
// refusal it expects or "none" together with a check on the returned document.
TEST(DrawingBindings, BindingsAndPartFactsSettleOrRefuse) {
  // The world is a temporary and only its draft is kept. The draft can be sent to any later world
  // because the demo is seeded with a fixed id at revision 0 each time.
  const Json rounded = BindingWorld().draft(kDrawingDemoRoundedEnd);
  // A binding of the slot's length from the outline's first corner, with these fields over the defaults.
  const auto bind = [&](const Json& fields) {
    // The defaults are a complete target with the value confirmed, but without a kind, a value or
    // a unit; each case adds those it needs.
    kit::JsonObjectBuilder out(
        withDocument(rounded, Json::object({{"anchorIds", Json::array({"e-plate/vertex/0"})},
                                            {"featureId", "slot-1"},
                                            {"parameter", "length"},
                                            {"confirmValue", true}})));
    // Setting a field again replaces the default, which is how the rotation case swaps the
    // parameter and the unconfirmed case turns confirmValue off.
    for (const kit::JsonMember& m : fields.members()) out.set(m.key, m.value);
    return std::move(out).build();
  };
  // The failure is compared as text, with "none" for success. A refusal leaves check empty, as
  // there is no document to look at.
  struct Case {
    const char* name;
    const char* operation;
    Json payload;
    const char* failure;
    std::function<void(const Json&)> check;
  };
  const Case cases[] = {
      {"a typed length with a tolerance", "bindGeometry",
       bind(Json::object({{"kind", "dimension"},
                          {"value", 4.5},
                          {"unit", "cm"},
                          {"tolerance", Json::object({{"minus", -0.1}, {"plus", 0.2}, {"unit", "mm"}})}})),
       "none",
       [](const Json& d) {
         // 4.5 cm becomes 45 mm for the parameter, while the tolerance, given in millimetres
         // already, stays at 0.2.
         EXPECT_EQ(featureNamed(d, "slot-1")["parameters"]["length"]["value"], Json(45.0));
         EXPECT_EQ(d["dimensions"][2]["tolerance"]["plus"], Json(0.2));
       }},
      {"a length from a reading", "bindGeometry", bind(Json::object({{"kind", "dimension"}, {"sourceValueId", "slot-1-w"}, {"unit", "mm"}})),
       "none",
       [](const Json& d) {
         // The reading's own value of 12 is taken over, and the parameter's origin says that it
         // came from an annotation of the drawing, not from typing.
         EXPECT_EQ(featureNamed(d, "slot-1")["parameters"]["length"]["value"], Json(12.0));
         EXPECT_EQ(featureNamed(d, "slot-1")["parameters"]["length"]["origin"], Json("document_annotation"));
       }},
      {"a length from a drawn dimension", "bindGeometry",
       bind(Json::object({{"kind", "dimension"}, {"dimensionId", "dim-straight"}, {"unit", "mm"}})), "none",
       [](const Json& d) { EXPECT_EQ(featureNamed(d, "slot-1")["parameters"]["length"]["value"], Json(180.0)); }},
      {"a one-sided tolerance", "bindGeometry",
       bind(Json::object({{"kind", "dimension"}, {"value", 40}, {"unit", "mm"}, {"tolerance", Json::object({{"minus", -0.1}})}})),
       "drawing.reconstruct.invalid_dimension", nullptr},
      {"a reading the document lacks", "bindGeometry", bind(Json::object({{"kind", "dimension"}, {"sourceValueId", "nothing"}})),
       "drawing.reconstruct.stale_binding", nullptr},
      {"an angle in millimetres", "bindGeometry",
       bind(Json::object({{"kind", "dimension"}, {"parameter", "rotation"}, {"value", 30}, {"unit", "mm"}})),
       "drawing.reconstruct.invalid_dimension", nullptr},
      {"an unconfirmed binding", "bindGeometry", bind(Json::object({{"kind", "dimension"}, {"value", 40}, {"confirmValue", false}})),
       "drawing.reconstruct.binding_confirmation_required", nullptr},
      {"an equal constraint", "bindGeometry", bind(Json::object({{"kind", "equal"}, {"value", nullptr}, {"unit", "mm"}})), "none",
       [](const Json& d) {
         // The size is asserted first, so the lines below do not look into an empty list.
         ASSERT_EQ(d["constraints"].size(), 1u);
         EXPECT_EQ(d["constraints"][0]["kind"], Json("equal"));
         EXPECT_EQ(d["constraints"][0]["targets"], Json::array({"e-plate/vertex/0"}));
       }},
      {"a constraint the document lacks", "bindGeometry",
       bind(Json::object({{"kind", "parallel"}, {"constraintId", "c-9"}, {"unit", "mm"}})),
       "drawing.reconstruct.stale_binding", nullptr},
      {"a kind the engine does not know", "bindGeometry", bind(Json::object({{"kind", "tangent"}})),
       "drawing.reconstruct.invalid_binding", nullptr},
      {"an arc radius below half the chord", "bindGeometry",
       withDocument(rounded, Json::object({{"kind", "arcEnd"},
                                           {"featureId", "plate"},
                                           {"overallValueId", "read-overall"},
                                           {"confirmValue", true},
                                           {"radius", Json::object({{"value", 40}, {"unit", "mm"}})},
                                           {"rejectValueIds", Json::array({"read-straight"})}})),
       "drawing.reconstruct.invalid_dimension", nullptr},
      {"part facts", "setMetadata",
       withDocument(rounded, Json::object({{"material", nullptr},
                                           {"quantity", 3},
                                           {"exportFormats", Json::array({"dxf_2d", "step"})},
                                           {"confirmThicknessSource", "read-thickness"}})),
       "none",
       [](const Json& d) {
         // Null is sent on purpose and has to arrive as null, in the same request that sets the
         // quantity, the formats and the confirmed thickness.
         EXPECT_TRUE(d["material"].isNull());
         EXPECT_EQ(featureNamed(d, "plate")["options"]["partQuantity"], Json(3));
         EXPECT_EQ(featureNamed(d, "plate")["options"]["exportFormats"], Json::array({"dxf_2d", "step"}));
         EXPECT_EQ(d["thickness"]["reviewStatus"], Json("confirmed"));
       }},
      {"a new thickness in cm", "setMetadata",
       withDocument(rounded, Json::object({{"thickness", Json::object({{"value", 0.25}, {"unit", "cm"}})}, {"confirmNewNominal", true}})),
       "none", [](const Json& d) { EXPECT_EQ(d["thickness"]["value"], Json(2.5)); }},
      {"a new thickness not declared", "setMetadata",
       withDocument(rounded, Json::object({{"thickness", Json::object({{"value", 4}, {"unit", "mm"}})}, {"confirmNewNominal", false}})),
       "drawing.reconstruct.binding_confirmation_required", nullptr},
      {"a quantity of 0", "setMetadata", withDocument(rounded, Json::object({{"quantity", 0}})),
       "drawing.reconstruct.invalid_dimension", nullptr},
      {"formats without the flat DXF", "setMetadata", withDocument(rounded, Json::object({{"exportFormats", Json::array({"pdf"})}})),
       "drawing.reconstruct.invalid_answer", nullptr},
      {"another thickness's source", "setMetadata", withDocument(rounded, Json::object({{"confirmThicknessSource", "t-9"}})),
       "drawing.reconstruct.stale_binding", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.payload.isObject());
    // A successful case moves the stored draft to revision 1. With one shared world the next case
    // would then be refused for its revision and not for the reason it tests.
    BindingWorld world;
    const kit::Future<Json> out = world.edit(c.operation, c.payload);
    EXPECT_EQ(BindingWorld::failureOf(out), c.failure);
    // The check is skipped after a failure, which the line above has already reported, so the loop
    // goes on to the remaining cases.
    if (c.check && out.isReady() && !out.hasError()) c.check(out.value()["document"]);
  }
}

// Drafts stay their owner's: another member's binding or facts are refused as a stale revision.
TEST(DrawingBindings, OnlyTheOwnerBindsADraft) {
  // The owner loads the draft before the member signs in, so the member sends a real document at
  // its current revision and differs from the owner only in identity.
  BindingWorld world;
  const Json rounded = world.draft(kDrawingDemoRoundedEnd);
  world.signIn("member", demo::kMemberId);
  for (const char* operation : {"bindGeometry", "setMetadata"}) {
    // Both operations can carry the same binding payload, because the engine looks for the
    // caller's draft before it interprets the payload's edit.
    EXPECT_EQ(BindingWorld::failureOf(world.edit(
                  operation,
                  withDocument(rounded, drawing_to_dxf::DrawingReadingsState(rounded).confirmPayload()))),
              "drawing.reconstruct.revision_conflict")
        << operation;
  }
}

// One request of each kind is built up front, all from the drafts as seeded, and then run against
// every fault in the list.
TEST(DrawingBindings, BindingsAndPartFactsUnderTheFaultMatrix) {
  BindingWorld world;
  const Json rounded = world.draft(kDrawingDemoRoundedEnd);
  const Json source = world.draft(kDrawingDemoSourceReview);
  // This end is interpreted on the unconfirmed draft, unlike the semicircle test above, which
  // confirms the readings first.
  drawing_to_dxf::DrawingReadingsState end(rounded);
  end.pickOverall("read-overall");
  end.chooseEnd("semicircle");
  end.setRejectOther(true);
  // The state starts with one picked anchor, the outline's first corner; the typed value and the
  // confirmation complete what apply() needs to give a payload.
  drawing_to_dxf::GeometryBindingState binding(
      rounded, {{"e-plate/vertex/0", "plate", "e-plate", "previewVertex", {0, 0}}});
  binding.typeValue("120");
  binding.confirm(true);
  drawing_to_dxf::DrawingMetadataState facts(rounded);
  facts.setQuantity("4");
  facts.toggleFormat("step", true);
  const std::vector<std::pair<const char*, Json>> requests = {
      {"reviewReadings",
       drawingRequest("bindGeometry",
                      withDocument(rounded, drawing_to_dxf::DrawingReadingsState(rounded).confirmPayload()))},
      {"sourceReadings",
       drawingRequest("bindGeometry",
                      withDocument(source, drawing_to_dxf::drawingSourceReadingsPayload(source, "cm")))},
      {"endInterpretation", drawingRequest("bindGeometry", withDocument(rounded, end.endPayload()))},
      {"dimension", drawingRequest("bindGeometry", *binding.apply().payload)},
      {"setMetadata", drawingRequest("setMetadata", *facts.savePayload(true))}};
  // The code passed here is the one that the list of faults is built with, and every row of the
  // table uses the same list.
  const std::vector<talvaris::testing::StoreFaultCase> faults =
      talvaris::testing::personalToolFunctionFaults("tool.service.unavailable");
  std::vector<talvaris::testing::StoreFaultRow> table;
  for (const auto& [name, input] : requests) {
    table.push_back({{.name = name,
                      .method = "POST",
                      .path = "/functions/v1/tool-products",
                      .call =
                          [&world, request = input["request"]] {
                            // The row keeps its own copy of the request and calls the engine
                            // directly, past the tool's executor. The world is held by reference,
                            // so it has to live until the matrix has run.
                            return talvaris::testing::discard(world.engine->invoke(request, world.context()));
                          },
                      .published = [&world] { return kit::json::compact(world.fake->rows(kDrawingDrafts)); }},
                     faults});
  }
  talvaris::testing::runStoreFaultMatrix(world, table);
}

}  // namespace
}  // namespace talvaris::localbackend
