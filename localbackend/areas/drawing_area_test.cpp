// The drawing tool against the stand-in: the engine's documents (made and hashed by the geometry contract),
// its drafts (the demo owner's two, nobody else's), the solve with a mesh, the review's views fed by them,
// a drawing imported and its questions settled up to the delivery, the delivery of the six files through the
// tool's executor read back by independent readers, who may use the engine, and the engine calls under the
// fault matrix.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "kit/backend/client.h"
#include "kit/backend/testing/fake_backend.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/document.h"
#include "kit/os/testing/command_output.h"
#include "kit/ui/gestures.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "localbackend/areas/area_support.h"
#include "localbackend/areas/area_test_support.h"
#include "localbackend/areas/drawing_engine.h"
#include "localbackend/areas/drawing_review.h"
#include "localbackend/areas/tool_area_test_world.h"
#include "localbackend/demo_ids.h"
#include "src/backend_adapters/testing/store_fault_matrix.h"
#include "src/tools/drawing_to_dxf/drawing_validation.h"
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/drawing_editor_states.h"
#include "src/tools/drawing_to_dxf/view/drawing_import_draft.h"
#include "src/tools/drawing_to_dxf/view/drawing_model_preview.h"
#include "src/tools/drawing_to_dxf/view/drawing_review_state.h"
#include "src/tools/drawing_to_dxf/view/drawing_to_dxf_tool.h"
#include "src/tools/drawing_to_dxf/view/drawing_visual_workspace.h"
#include "src/tools/drawing_to_dxf/view/end_shape_diagram.h"
#include "src/tools/drawing_to_dxf/view/geometry_inspection.h"
#include "src/tools/drawing_to_dxf/view/geometry_value_inspection.h"
#include "src/tools/drawing_to_dxf/view/hole_pattern_review.h"
#include "src/tools/drawing_to_dxf/view/parts_summary.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/geometry/geometry_document.h"
#include "src/tools/platform/catalogue/talvaris_tools_bindings.h"
#include "src/tools/platform/personal_backend/personal_tools_adapter.h"
#include "src/tools/platform/personal_backend/testing/personal_tool_faults.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::localbackend {
namespace {

using drawing_to_dxf::drawingRequest;
using kit::Json;

struct DrawingWorld : ToolAreaWorld<drawing_to_dxf::DrawingToDxfTool> {
  DrawingWorld() : ToolAreaWorld(drawing_to_dxf::makeDrawingToDxfTool()) {
    engine = adapter->domainService(ToolKey("drawing_to_dxf"), std::nullopt);
  }
  ToolRunContext context() const {
    return {.cancellation = std::make_shared<ToolCancellationToken>(),
            .capabilities = port,
            .externalServices = std::make_shared<ToolExternalServiceRegistry>(
                ToolExternalServiceRegistry::Services{{"drawing_engine", engine}})};
  }
  // A tool run of the input (the checks first, as the run controller does).
  kit::Future<Json> run(const Json& input) {
    EXPECT_TRUE(tool->validateInput(input).isValid());
    return settled(tool->executor()->execute(input, context()));
  }
  // The engine alone, as the draft picker calls it.
  kit::Future<Json> ask(const Json& request) { return settled(engine->invoke(request, context())); }
  // A picker's call run to its end on the world's loop.
  bool settledVoid(kit::Future<void> future) {
    return talvaris::testing::settledByPolls(loop, std::move(future), 300).isReady();
  }
  kit::Future<Json> loadDraft(const char* id) {
    return ask(drawingRequest("loadDraft", Json::object({{"draftId", id}}))["request"]);
  }
  std::shared_ptr<ToolExternalServicePort> engine;
};

Json nominalMm(double v) {
  return drawingValueRecord("v" + std::to_string(static_cast<int>(v)), v);
}

Json plateFeature(double width, double height) {
  return Json::object(
      {{"id", "plate"},
       {"kind", "rectangle"},
       {"role", "outer"},
       {"parameters", Json::object({{"width", nominalMm(width)}, {"height", nominalMm(height)}})},
       {"options", Json::object()}});
}

Json holeFeature(const std::string& id, double x, double y, double diameter) {
  return Json::object(
      {{"id", id},
       {"kind", "circle"},
       {"role", "hole"},
       {"parameters",
        Json::object({{"x", nominalMm(x)}, {"y", nominalMm(y)}, {"diameter", nominalMm(diameter)}})},
       {"options", Json::object()}});
}

std::filesystem::path drawingScratch(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("talvaris-drawing-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(DrawingArea, TheEngineMakesPlatesAndSolvesThemWithAMesh) {
  DrawingWorld world;
  world.signIn("member", demo::kMemberId);
  const kit::Future<Json> created = world.run(drawingRequest(
      "createDocument", Json::object({{"features", Json::array({plateFeature(100, 60)})}, {"units", "mm"}})));
  ASSERT_EQ(DrawingWorld::failureOf(created), "none");
  const Json document = created.value()["document"];
  EXPECT_EQ(document["revision"], Json(0));
  EXPECT_EQ(document["geometryHash"], Json(geometry::geometryContentHash(document)));
  EXPECT_TRUE(world.tool->validateOutput(created.value()).isValid());

  const kit::Future<Json> holed = world.run(drawingRequest(
      "setFeature", Json::object({{"document", document}, {"feature", holeFeature("h1", 50, 30, 10)}})));
  ASSERT_EQ(DrawingWorld::failureOf(holed), "none");
  const Json withHole = holed.value()["document"];
  EXPECT_EQ(withHole["revision"], Json(1));
  EXPECT_EQ(withHole["entities"].size(), 2u);
  EXPECT_NE(withHole["geometryHash"], document["geometryHash"]);
  // The old revision is stale now; a hole beyond the edge is refused.
  EXPECT_EQ(
      DrawingWorld::failureOf(world.run(drawingRequest(
          "setFeature", Json::object({{"document", document}, {"feature", holeFeature("h2", 5, 5, 4)}})))),
      "drawing.reconstruct.revision_conflict");
  EXPECT_EQ(
      DrawingWorld::failureOf(world.run(drawingRequest(
          "setFeature", Json::object({{"document", withHole}, {"feature", holeFeature("h2", 99, 30, 4)}})))),
      "drawing.reconstruct.hole_outside");

  // Without a thickness the solid is unavailable; with one the solve answers a mesh of this document.
  Json solve = drawingRequest("solve", Json::object({{"document", withHole}, {"preview3d", true}}));
  const kit::Future<Json> flat = world.ask(solve["request"]);
  ASSERT_EQ(DrawingWorld::failureOf(flat), "none");
  EXPECT_EQ(flat.value()["preview3d"]["status"], Json("unavailable"));
  EXPECT_EQ(flat.value()["preview3d"]["code"], Json("drawing.reconstruct.solid_thickness_required"));
  const kit::Future<Json> thick = world.run(
      drawingRequest("setMetadata", Json::object({{"document", withHole},
                                                  {"thickness", Json::object({{"value", 3}, {"unit", "mm"}})},
                                                  {"confirmNewNominal", true}})));
  ASSERT_EQ(DrawingWorld::failureOf(thick), "none");
  const Json solid = thick.value()["document"];
  solve = drawingRequest("solve", Json::object({{"document", solid}, {"preview3d", true}}));
  const kit::Future<Json> meshed = world.ask(solve["request"]);
  ASSERT_EQ(DrawingWorld::failureOf(meshed), "none");
  const Json& preview = meshed.value()["preview3d"];
  EXPECT_EQ(preview["status"], Json("ready"));
  EXPECT_EQ(preview["documentId"], solid["documentId"]);
  EXPECT_EQ(preview["revision"], solid["revision"]);
  EXPECT_EQ(preview["geometryHash"], solid["geometryHash"]);
  EXPECT_EQ(preview["metadata"]["holes"], Json(1));
  EXPECT_EQ(preview["metadata"]["thicknessMm"].asDouble(), 3);
  EXPECT_GE(preview["vertices"].size(), 4u);
  EXPECT_LE(preview["vertices"].size(), 24000u);
  double maxZ = 0;
  for (const Json& v : preview["vertices"].elements()) maxZ = std::max(maxZ, v[2].asDouble());
  EXPECT_DOUBLE_EQ(maxZ, 3);
  for (const Json& face : preview["faces"].elements()) {
    EXPECT_NE(face[0], face[1]);
    EXPECT_LT(face[2].asInt(), static_cast<std::int64_t>(preview["vertices"].size()));
  }
}

// Who may use the engine: the demo owner sees and opens its two drafts, another person neither, a guest
// nothing at all.
TEST(DrawingArea, DraftsBelongToTheirOwner) {
  const Json list = drawingRequest("listDrafts", Json::object())["request"];
  const Json load = drawingRequest("loadDraft", Json::object({{"draftId", kDrawingDemoDraft}}))["request"];
  const struct {
    const char* who;
    const char* id;
    std::size_t drafts;
    const char* load;
  } cases[] = {
      {"owner", demo::kOwnerId, 6, "none"},
      {"member", demo::kMemberId, 0, "drawing.reconstruct.stale_binding"},
      {"anonymous", "", 0, "tool.unavailable.session"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.who);
    DrawingWorld world;
    world.signIn(c.who, c.id);
    const kit::Future<Json> listed = world.ask(list);
    const kit::Future<Json> loaded = world.ask(load);
    EXPECT_EQ(DrawingWorld::failureOf(loaded), c.load);
    if (std::string_view(c.who) == "anonymous") {
      EXPECT_EQ(DrawingWorld::failureOf(listed), "tool.unavailable.session");
      continue;
    }
    ASSERT_EQ(DrawingWorld::failureOf(listed), "none");
    EXPECT_EQ(listed.value()["drafts"].size(), c.drafts);
    if (c.drafts == 0) continue;
    const Json& document = loaded.value()["document"];
    EXPECT_EQ(loaded.value()["draftHash"], Json(toolInputHash(document)));
    EXPECT_EQ(loaded.value()["draftRef"]["draftId"], Json(kDrawingDemoDraft));
    EXPECT_TRUE(geometry::GeometryDocument::fromJson(document).canExportPrecise());
  }
}

// A drawing as the import sends it: a PNG's bytes, their hash and the consent.
Json importPayload(const std::string& bytes = std::string("\x89PNG\r\n\x1a\n", 8) + "a drawing") {
  return Json::object(
      {{"bytesBase64", kit::base64Encode(bytes)},
       {"sourceSha256", kit::sha256Hex(std::string_view(bytes))},
       {"consent",
        Json::object({{"accepted", true}, {"purpose", "drawing.reconstruction"}, {"version", 2}})}});
}

std::vector<std::string> questionIds(const Json& document) {
  std::vector<std::string> ids;
  for (const Json& question : document["questions"].elements()) ids.emplace_back(question["id"].asString());
  return ids;
}

const Json& featureOf(const Json& document, const char* id) {
  for (const Json& feature : document["features"].elements())
    if (feature["id"] == Json(id)) return feature;
  return document["none"];
}

double sizeOf(const Json& document, const char* feature, const char* parameter) {
  const Json& record = featureOf(document, feature)["parameters"][parameter];
  return record["value"].isNumber() ? record["value"].asDouble() : NAN;
}

// One engine step of the review through the tool's run (the checks, the executor, the output check).
struct ReviewWorld : DrawingWorld {
  kit::Future<Json> step(const char* operation, Json payload) {
    const kit::Future<Json> out = run(drawingRequest(operation, std::move(payload)));
    if (out.isReady() && !out.hasError()) EXPECT_TRUE(tool->validateOutput(out.value()).isValid());
    return out;
  }
  Json imported() {
    const kit::Future<Json> out = step("importSource", importPayload());
    EXPECT_EQ(failureOf(out), "none");
    return out.isReady() && !out.hasError() ? out.value()["document"] : Json();
  }
  Json answered(const Json& document, const char* question, Json answer) {
    const kit::Future<Json> out =
        step("applyAnswer",
             Json::object({{"document", document}, {"questionId", question}, {"answer", std::move(answer)}}));
    EXPECT_EQ(failureOf(out), "none") << question;
    return out.isReady() && !out.hasError() ? out.value()["document"] : Json();
  }
};

Json fromSource(const char* id) {
  return Json::object({{"sourceValueId", id}});
}

Json patternBinding(const Json& document, Json values) {
  return Json::object({{"document", document},
                       {"kind", "holePattern"},
                       {"featureId", "plate"},
                       {"values", std::move(values)},
                       {"confirmPattern", true},
                       {"confirmRectangle", true}});
}

// A drawing read by the engine asks for its unit, sizes and completeness; settled through the review's
// requests (the hole pattern from the source's readings) it becomes complete and delivers.
TEST(DrawingArea, AnImportedDrawingIsReviewedUpToItsDelivery) {
  ReviewWorld world;
  world.signIn("owner", demo::kOwnerId);
  Json document = world.imported();
  ASSERT_TRUE(document.isObject());
  EXPECT_EQ(document["status"], Json("underconstrained"));
  EXPECT_TRUE(document["units"].isNull());
  EXPECT_EQ(questionIds(document),
            (std::vector<std::string>{"q-units", "q-plate-width", "q-plate-height", "q-hole-1-diameter",
                                      "q-hole-1-x", "q-hole-1-y", "q-source-details"}));
  const std::string source = std::string("\x89PNG\r\n\x1a\n", 8) + "a drawing";
  EXPECT_EQ(document["sources"][0]["sha256"], Json(kit::sha256Hex(std::string_view(source))));
  EXPECT_EQ(document["sources"][0]["mimeType"], Json("image/png"));
  EXPECT_EQ(featureOf(document, "plate")["options"]["recognition"]["holePatternProposal"]["status"],
            Json("proposed"));
  // The reads answer the stored revision unchanged.
  for (const char* read : {"getQuestions", "analyze", "validate", "solve"}) {
    const kit::Future<Json> same = world.step(read, Json::object({{"document", document}}));
    ASSERT_EQ(DrawingWorld::failureOf(same), "none") << read;
    EXPECT_EQ(same.value()["document"]["documentHash"], document["documentHash"]) << read;
  }

  document = world.answered(document, "q-units", Json::object({{"unit", "mm"}}));
  EXPECT_EQ(document["units"], Json("mm"));
  EXPECT_EQ(document["revision"], Json(1));
  EXPECT_EQ(featureOf(document, "plate")["parameters"]["width"]["unit"], Json("mm"));

  const kit::Future<Json> pattern = world.step(
      "bindGeometry", patternBinding(document, Json::object({{"width", fromSource("plate-width")},
                                                             {"height", fromSource("plate-height")},
                                                             {"diameter", fromSource("hole-1-d")},
                                                             {"pitchX", fromSource("read-pitch-x")},
                                                             {"pitchY", fromSource("read-pitch-y")}})));
  ASSERT_EQ(DrawingWorld::failureOf(pattern), "none");
  document = pattern.value()["document"];
  EXPECT_EQ(questionIds(document), std::vector<std::string>{"q-source-details"});
  EXPECT_EQ(featureOf(document, "plate")["options"]["recognition"]["holePatternProposal"]["status"],
            Json("applied"));
  EXPECT_EQ(
      featureOf(document, "plate")["options"]["recognition"]["holePattern"]["pitchX"]["value"].asDouble(),
      90);
  EXPECT_EQ(sizeOf(document, "hole-3", "x"), 105);
  EXPECT_EQ(sizeOf(document, "hole-3", "y"), 65);
  EXPECT_FALSE(geometry::GeometryDocument::fromJson(document).canExportPrecise());

  document = world.answered(document, "q-source-details", Json::object({{"choice", "confirm"}}));
  EXPECT_EQ(document["status"], Json("complete"));
  EXPECT_EQ(document["answers"].size(), 3u);
  ASSERT_TRUE(geometry::GeometryDocument::fromJson(document).canExportPrecise());
  const kit::Future<Json> thick =
      world.step("setMetadata", Json::object({{"document", document},
                                              {"thickness", Json::object({{"value", 2}, {"unit", "mm"}})},
                                              {"confirmNewNominal", true}}));
  ASSERT_EQ(DrawingWorld::failureOf(thick), "none");
  const kit::Future<Json> delivered =
      world.run(drawingRequest("deliver", Json::object({{"document", thick.value()["document"]}})));
  ASSERT_EQ(DrawingWorld::failureOf(delivered), "none");
  EXPECT_TRUE(world.tool->validateOutput(delivered.value()).isValid());
  const ToolRunResult result(
      {.toolKey = ToolKey("drawing_to_dxf"), .runId = "r", .payload = delivered.value()});
  EXPECT_EQ(world.tool->createExportFiles(result).size(), 6u);
  const kit::Future<Json> listed = world.ask(drawingRequest("listDrafts", Json::object())["request"]);
  ASSERT_EQ(DrawingWorld::failureOf(listed), "none");
  EXPECT_EQ(listed.value()["drafts"].size(), 7u);
  // The list shows each draft's time, revision and the first eight characters of its id: no two alike.
  std::set<std::string> rows;
  for (const Json& draft : listed.value()["drafts"].elements()) {
    rows.insert(std::string(draft["updatedAt"].asString()) + " " + std::to_string(draft["revision"].asInt()) +
                " " + std::string(draft["draftId"].asString()).substr(0, 8));
  }
  EXPECT_EQ(rows.size(), listed.value()["drafts"].size());
}

// The review's state driven as its screen will: every edit goes out through `submit` as a tool run, the
// run's result comes back through the binding and is adopted. A drawing imported (a plate with four holes),
// its unit answered, the hole pattern applied from the review's fields, the completeness confirmed, the
// material and thickness set, delivered; then reopened from the drafts.
TEST(DrawingArea, TheReviewStateTakesADrawingFromImportToDelivery) {
  using namespace drawing_to_dxf;
  ReviewWorld world;
  world.signIn("owner", demo::kOwnerId);
  std::vector<Json> runs;
  ToolInputBinding binding{.run = [&](const Json& input) { runs.push_back(input); },
                           .sessionFingerprint = std::string("owner"),
                           .externalServices = world.context().externalServices};
  DrawingReviewState state(binding, {});
  int runNumber = 0;
  // The run controller's part: the sent input runs, its result is presented.
  const auto settle = [&] {
    ASSERT_EQ(runs.size(), 1u);
    const Json input = runs.back();
    runs.clear();
    const kit::Future<Json> out = world.run(input);
    ASSERT_EQ(DrawingWorld::failureOf(out), "none") << input["request"]["operation"].asString();
    ASSERT_TRUE(world.tool->validateOutput(out.value()).isValid());
    binding.result =
        std::make_shared<const ToolRunResult>(ToolRunResult({.toolKey = ToolKey("drawing_to_dxf"),
                                                             .runId = "run-" + std::to_string(++runNumber),
                                                             .payload = out.value()}));
    state.update(binding);
  };
  const auto document = [&] { return state.document()->document(); };

  state.submit(drawingRequest("importSource", importPayload()));
  settle();
  ASSERT_TRUE(state.document());
  EXPECT_EQ(state.stage(), 1);
  EXPECT_EQ(state.selectedQuestionId(), "q-units");
  const std::string draftId = reviewJsonText(state.draftRef()["draftId"]);
  ASSERT_FALSE(draftId.empty());

  state.submit(drawingRequest("applyAnswer", Json::object({{"document", document()},
                                                           {"questionId", "q-units"},
                                                           {"answer", Json::object({{"unit", "mm"}})}})));
  settle();
  EXPECT_EQ(document()["units"], Json("mm"));

  // The hole pattern from the review's fields: the plate's sizes preselected from the drawing, the rest
  // typed.
  HolePatternState pattern(document());
  EXPECT_EQ(pattern.selected("width"), "plate-width");
  for (const auto& [parameter, text] : std::vector<std::pair<std::string, std::string>>{
           {"diameter", "8"}, {"pitchX", "90"}, {"pitchY", "50"}}) {
    pattern.type(parameter, text);
  }
  pattern.setConfirmed(true);
  ASSERT_TRUE(pattern.valid());
  state.changed("readings-review");
  state.submit(pattern.applyRequest());
  settle();
  EXPECT_FALSE(state.unsavedChanges());
  EXPECT_TRUE(HolePatternState(document()).applied());
  EXPECT_TRUE(state.reviewQuestions().empty());

  state.submit(
      drawingRequest("applyAnswer", Json::object({{"document", document()},
                                                  {"questionId", "q-source-details"},
                                                  {"answer", Json::object({{"choice", "confirm"}})}})));
  settle();
  ASSERT_TRUE(state.document()->canExportPrecise());

  DrawingMetadataState metadata(document());
  metadata.setMaterial("S235");
  metadata.setThickness("2,0");
  EXPECT_TRUE(metadata.thicknessChanged());
  EXPECT_EQ(metadata.confirmationKey(), "metadataNewNominal");
  metadata.setConfirmed(true);
  state.submit(drawingRequest(
      "setMetadata", Json::object({{"document", document()},
                                   {"material", metadata.material()},
                                   {"thickness", Json::object({{"value", *metadata.enteredThickness()},
                                                               {"unit", metadata.unit()}})},
                                   {"confirmNewNominal", metadata.confirmed()}})));
  settle();
  EXPECT_EQ(document()["material"], Json("S235"));
  const std::string finalHash(state.document()->documentHash());

  state.submit(drawingRequest("deliver", Json::object({{"document", document()}})));
  settle();
  EXPECT_EQ(world.tool->createExportFiles(*binding.result).size(), 6u);

  // Reopened from the drafts: the same document at its last revision.
  std::optional<Json> reopened;
  auto list = std::make_shared<SavedDraftList>(
      SavedDraftList::Settings{.kind = drawing_to_dxf::drawingDraftKind(),
                               .sessionFingerprint = std::string("owner"),
                               .engine = world.engine,
                               .onOpen = [&](const Json& d, const Json&) { reopened = d; }},
      [] {});
  ASSERT_TRUE(world.settledVoid(list->list()));
  Json entry;
  for (const Json& draft : list->drafts()) {
    if (draft["draftId"] == Json(draftId)) entry = draft;
  }
  ASSERT_TRUE(entry.isObject());
  ASSERT_TRUE(world.settledVoid(list->open(entry, {})));
  ASSERT_TRUE(reopened);
  EXPECT_EQ((*reopened)["documentHash"], Json(finalHash));
}

// Each answer, binding or correction of the review on the drawing as read (with its unit first where
// `inMm`): the refusal's code, or what the accepted edit changed.
TEST(DrawingArea, TheReviewsRequestsSettleOrRefuse) {
  const Json mm = Json::object({{"unit", "mm"}});
  const auto length = [](double v, const char* unit = "mm") {
    return Json::object({{"value", v}, {"unit", unit}});
  };
  const auto answer = [](const char* question, Json given) {
    return [question, given](const Json& d) {
      return std::pair<const char*, Json>(
          "applyAnswer", Json::object({{"document", d}, {"questionId", question}, {"answer", given}}));
    };
  };
  const auto bind = [](Json fields) {
    return [fields](const Json& d) {
      return std::pair<const char*, Json>("bindGeometry",
                                          kit::JsonObjectBuilder(fields).set("document", d).build());
    };
  };
  const auto placement = [](const char* edge, const char* reference, double v, bool confirmed = true) {
    return Json::object({{"kind", "placement"},
                         {"featureId", "hole-1"},
                         {"axis", "x"},
                         {"edge", edge},
                         {"reference", reference},
                         {"value", v},
                         {"unit", "mm"},
                         {"confirmValue", confirmed},
                         {"replacePosition", true}});
  };
  const auto pattern = [](double pitchX, double diameter) {
    return [pitchX, diameter](const Json& d) {
      Json values = Json::object({{"width", Json::object({{"value", "120,0"}, {"unit", "mm"}})},
                                  {"height", Json::object({{"value", 80}, {"unit", "mm"}})},
                                  {"diameter", Json::object({{"value", diameter}, {"unit", "mm"}})},
                                  {"pitchX", Json::object({{"value", pitchX}, {"unit", "mm"}})},
                                  {"pitchY", Json::object({{"value", 50}, {"unit", "mm"}})}});
      return std::pair<const char*, Json>("bindGeometry", patternBinding(d, values));
    };
  };
  using Request = std::function<std::pair<const char*, Json>(const Json&)>;
  using Check = std::function<void(const Json&)>;
  const auto open = [](std::string id, bool expected) {
    return [id, expected](const Json& d) {
      const std::vector<std::string> ids = questionIds(d);
      EXPECT_EQ(std::find(ids.begin(), ids.end(), id) != ids.end(), expected) << id;
    };
  };
  struct Case {
    const char* name;
    bool inMm;
    Request request;
    const char* failure;
    Check check;
  };
  const Case cases[] = {
      {"the unit in inches scales every reading", false, answer("q-units", Json::object({{"unit", "in"}})), "none",
       [](const Json& d) {
         EXPECT_DOUBLE_EQ(sizeOf(d, "plate", "width"), 120 * 25.4);
         EXPECT_DOUBLE_EQ(sizeOf(d, "hole-4", "y"), 65 * 25.4);
       }},
      {"a unit the question does not offer", false, answer("q-units", Json::object({{"unit", "ft"}})),
       "drawing.reconstruct.unknown_unit", nullptr},
      {"a question the document does not ask", true, answer("q-nothing", mm), "drawing.reconstruct.stale_binding",
       nullptr},
      {"a reading confirmed before the unit is known", false, answer("q-plate-width", Json::object({{"choice", "confirm"}})),
       "drawing.reconstruct.unknown_unit", nullptr},
      {"a value of its own in centimetres", true, answer("q-plate-width", length(12.5, "cm")), "none",
       [&](const Json& d) {
         EXPECT_EQ(sizeOf(d, "plate", "width"), 125);
         EXPECT_EQ(featureOf(d, "plate")["parameters"]["width"]["origin"], Json("user_input"));
         open("q-plate-width", false)(d);
       }},
      {"an angle for a length", true, answer("q-plate-width", length(90, "deg")),
       "drawing.reconstruct.incompatible_unit", nullptr},
      {"a width of zero", true, answer("q-plate-width", length(0)), "drawing.reconstruct.invalid_dimension", nullptr},
      {"a hole moved onto the edge", true, answer("q-hole-1-x", length(0)), "drawing.reconstruct.hole_outside",
       nullptr},
      {"another hole's reading for the diameter", true,
       answer("q-hole-1-diameter", Json::object({{"annotationValueId", "hole-2-d"}, {"unit", "mm"}})), "none",
       [&](const Json& d) {
         EXPECT_EQ(featureOf(d, "hole-1")["parameters"]["diameter"]["reviewStatus"], Json("confirmed"));
         open("q-hole-1-diameter", false)(d);
       }},
      {"a rejected reading leaves the hole out and the question open", true,
       answer("q-hole-1-diameter", Json::object({{"choice", "reject"}})), "none",
       [&](const Json& d) {
         EXPECT_EQ(d["entities"].size(), 4u);
         open("q-hole-1-diameter", true)(d);
       }},
      {"the drawing said to need corrections", true, answer("q-source-details", Json::object({{"choice", "reject"}})),
       "none", open("q-source-details", true)},
      {"a choice the question does not have", true, answer("q-source-details", Json::object({{"choice", "maybe"}})),
       "drawing.reconstruct.invalid_answer", nullptr},
      {"a hole placed from the right edge to its own edge", true, bind(placement("right", "edge", 11)), "none",
       [&](const Json& d) {
         EXPECT_EQ(sizeOf(d, "hole-1", "x"), 105);
         open("q-hole-1-x", false)(d);
         open("q-hole-1-y", true)(d);
       }},
      {"a placement not confirmed", true, bind(placement("left", "center", 20, false)),
       "drawing.reconstruct.binding_confirmation_required", nullptr},
      {"a placement along x from the top edge", true, bind(placement("top", "center", 20)),
       "drawing.reconstruct.invalid_binding", nullptr},
      {"a placement of the outline", true,
       bind(kit::JsonObjectBuilder(placement("left", "center", 20)).set("featureId", "plate").build()),
       "drawing.reconstruct.placement_geometry_required", nullptr},
      {"a hole pattern typed in", true, pattern(100, 10), "none",
       [](const Json& d) {
         EXPECT_EQ(sizeOf(d, "hole-1", "x"), 10);
         EXPECT_EQ(sizeOf(d, "hole-2", "x"), 110);
         EXPECT_EQ(sizeOf(d, "hole-4", "diameter"), 10);
       }},
      {"a hole pattern wider than the plate", true, pattern(115, 8), "drawing.reconstruct.hole_outside", nullptr},
      {"a hole pattern of overlapping holes", true, pattern(6, 8), "drawing.reconstruct.invalid_dimension", nullptr},
      {"the hole pattern dismissed", true, bind(Json::object({{"kind", "dismissHolePattern"}, {"featureId", "plate"}})),
       "none",
       [](const Json& d) {
         EXPECT_EQ(featureOf(d, "plate")["options"]["recognition"]["holePatternProposal"]["status"],
                   Json("dismissed"));
         EXPECT_EQ(d["questions"].size(), 6u);
       }},
      {"readings confirmed with the unit", false,
       bind(Json::object({{"kind", "reviewReadings"},
                          {"units", "mm"},
                          {"featureIds", Json::array()},
                          {"valueIds", Json::array({"plate-width", "plate-height"})},
                          {"rejectValueIds", Json::array({"read-pitch-x"})}})),
       "none",
       [&](const Json& d) {
         EXPECT_EQ(questionIds(d), (std::vector<std::string>{"q-hole-1-diameter", "q-hole-1-x", "q-hole-1-y",
                                                             "q-source-details"}));
         EXPECT_EQ(d["units"], Json("mm"));
       }},
      {"readings of ids the document lacks", true,
       bind(Json::object({{"kind", "reviewReadings"}, {"valueIds", Json::array({"nothing"})}})),
       "drawing.reconstruct.stale_binding", nullptr},
      {"an arc end on a plate", true, bind(Json::object({{"kind", "arcEnd"}, {"featureId", "plate"}})),
       "drawing.reconstruct.invalid_binding", nullptr},
      {"a diameter corrected", true,
       [&](const Json& d) {
         return std::pair<const char*, Json>(
             "correct", Json::object({{"document", d},
                                      {"featureId", "hole-1"},
                                      {"parameter", "diameter"},
                                      {"value", length(10)}}));
       },
       "none",
       [&](const Json& d) {
         EXPECT_EQ(sizeOf(d, "hole-1", "diameter"), 10);
         open("q-hole-1-diameter", false)(d);
       }},
      {"a correction of a feature the document lacks", true,
       [&](const Json& d) {
         return std::pair<const char*, Json>(
             "correct", Json::object({{"document", d}, {"featureId", "hole-9"}, {"parameter", "x"}, {"value", length(1)}}));
       },
       "drawing.reconstruct.stale_binding", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReviewWorld world;
    world.signIn("owner", demo::kOwnerId);
    Json document = world.imported();
    if (c.inMm) document = world.answered(document, "q-units", mm);
    ASSERT_TRUE(document.isObject());
    const auto [operation, payload] = c.request(document);
    const kit::Future<Json> out = world.step(operation, payload);
    EXPECT_EQ(DrawingWorld::failureOf(out), c.failure);
    if (c.check && out.isReady() && !out.hasError()) {
      EXPECT_EQ(out.value()["document"]["revision"], Json(document["revision"].asInt() + 1));
      c.check(out.value()["document"]);
    }
    // The edited revision is stale now.
    if (std::string_view(c.failure) == "none")
      EXPECT_EQ(DrawingWorld::failureOf(world.step(operation, payload)),
                "drawing.reconstruct.revision_conflict");
  }
}

// What the engine refuses of a source before it reads it (the engine alone, as the import's checks are
// the tool's too).
TEST(DrawingArea, TheEngineChecksASourceBeforeItReadsIt) {
  const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "a drawing";
  const std::string pdf = "%PDF-1.4\n%%EOF\n";
  const auto withPdf = [&](const std::string& bytes, Json consent) {
    return kit::JsonObjectBuilder(importPayload(png))
        .set("sourcePdf", Json::object({{"bytesBase64", kit::base64Encode(bytes)},
                                        {"sha256", kit::sha256Hex(std::string_view(bytes))}}))
        .set("consent", std::move(consent))
        .build();
  };
  const Json consent2 =
      Json::object({{"accepted", true}, {"purpose", "drawing.reconstruction"}, {"version", 2}});
  const struct {
    const char* name;
    Json payload;
    const char* failure;
  } cases[] = {
      {"a PNG", importPayload(png), "none"},
      {"a JPEG", importPayload("\xff\xd8\xff\xe0 jpeg"), "none"},
      {"a PNG with its PDF", withPdf(pdf, consent2), "none"},
      {"a GIF", importPayload("GIF89a"), "drawing.reconstruct.invalid_source"},
      {"another file's hash",
       kit::JsonObjectBuilder(importPayload(png))
           .set("sourceSha256", kit::sha256Hex(std::string_view(pdf)))
           .build(),
       "drawing.reconstruct.source_mismatch"},
      {"no consent",
       kit::JsonObjectBuilder(importPayload(png)).set("consent", Json::object({{"accepted", false}})).build(),
       "drawing.reconstruct.consent_required"},
      {"a PDF under the first consent",
       withPdf(pdf,
               Json::object({{"accepted", true}, {"purpose", "drawing.reconstruction"}, {"version", 1}})),
       "drawing.reconstruct.consent_required"},
      {"a PDF that is none", withPdf("not a pdf", consent2), "drawing.reconstruct.invalid_pdf"},
      {"nothing", importPayload(""), "drawing.reconstruct.source_limit"},
      {"more than 10 MiB", importPayload(png + std::string(10485760, '\0')),
       "drawing.reconstruct.source_limit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingWorld world;
    world.signIn("owner", demo::kOwnerId);
    const kit::Future<Json> out = world.ask(drawingRequest("importSource", c.payload)["request"]);
    EXPECT_EQ(DrawingWorld::failureOf(out), c.failure);
    if (std::string_view(c.failure) == "none")
      EXPECT_EQ(out.value()["document"]["sources"].size(), c.payload.contains("sourcePdf") ? 2u : 1u);
  }
}

// A hand-off's document becomes the caller's draft once its files match its manifest; a draft id taken
// already is refused.
TEST(DrawingArea, AHandOffBecomesADraftOnceItsFilesMatch) {
  DrawingWorld world;
  world.signIn("owner", demo::kOwnerId);
  const kit::Future<Json> loaded = world.loadDraft(kDrawingDemoDraft);
  ASSERT_EQ(DrawingWorld::failureOf(loaded), "none");
  Json document = kit::JsonObjectBuilder(loaded.value()["document"])
                      .set("documentId", "d7a00000-0000-4000-8000-0000000000f1")
                      .build();
  document =
      kit::JsonObjectBuilder(document).set("documentHash", geometry::geometryDocumentHash(document)).build();
  const auto handoff = [](const Json& doc, const std::string& pdfSum) {
    const std::string text = kit::json::compact(doc);
    const std::string pdf = "%PDF-1.4\n%%EOF\n";
    const auto entry = [](const char* name, const std::string& bytes, const std::string& sum) {
      return Json::object(
          {{"name", name}, {"byteLength", static_cast<std::int64_t>(bytes.size())}, {"sha256", sum}});
    };
    return Json::object(
        {{"manifest",
          Json::object({{"schemaId", "talvaris.geometry_handoff"},
                        {"schemaVersion", 1},
                        {"geometry", entry("geometry.json", text, kit::sha256Hex(std::string_view(text)))},
                        {"pdf", entry("drawing.pdf", pdf,
                                      pdfSum.empty() ? kit::sha256Hex(std::string_view(pdf)) : pdfSum)},
                        {"resources", Json::array()},
                        {"documentId", doc["documentId"]},
                        {"revision", doc["revision"]},
                        {"documentHash", doc["documentHash"]}})},
         {"files", Json::object({{"geometry.json", kit::base64Encode(text)},
                                 {"drawing.pdf", kit::base64Encode(pdf)}})}});
  };
  EXPECT_EQ(DrawingWorld::failureOf(
                world.run(drawingRequest("importHandoff", handoff(document, std::string(64, 'a'))))),
            "drawing.reconstruct.invalid_source");
  const kit::Future<Json> made = world.run(drawingRequest("importHandoff", handoff(document, "")));
  ASSERT_EQ(DrawingWorld::failureOf(made), "none");
  EXPECT_EQ(made.value()["document"]["documentHash"], document["documentHash"]);
  EXPECT_EQ(made.value()["draftRef"]["draftId"], document["documentId"]);
  EXPECT_EQ(DrawingWorld::failureOf(
                world.run(drawingRequest("importHandoff", handoff(loaded.value()["document"], "")))),
            "drawing.reconstruct.revision_conflict");
  // Another person's hand-off of the same draft id is refused too, and it opens nothing of the owner's.
  auto signedOut = world.client->auth().signOut();
  world.loop.runUntilIdle();
  world.signIn("member", demo::kMemberId);
  EXPECT_EQ(DrawingWorld::failureOf(world.run(drawingRequest("importHandoff", handoff(document, "")))),
            "drawing.reconstruct.revision_conflict");
}

// Who may review a drawing: the person who imported it edits and reads its draft, at no cost; another
// person's requests on it answer as a stale revision and leave the draft as it was; a guest reaches
// nothing. The delivery is the paid step: its price in credits, or a refusal before anything runs.
TEST(DrawingArea, OnlyTheImporterReviewsItsDrawingAndTheDeliveryIsPaid) {
  const auto request = [](const char* operation, const Json& document) {
    Json payload = Json::object({{"document", document}});
    if (std::string_view(operation) == "applyAnswer")
      payload = Json::object(
          {{"document", document}, {"questionId", "q-units"}, {"answer", Json::object({{"unit", "mm"}})}});
    if (std::string_view(operation) == "bindGeometry")
      payload = Json::object({{"document", document}, {"kind", "reviewReadings"}, {"units", "mm"}});
    if (std::string_view(operation) == "correct")
      payload = Json::object({{"document", document},
                              {"featureId", "plate"},
                              {"parameter", "width"},
                              {"value", Json::object({{"value", 130}, {"unit", "mm"}})}});
    if (std::string_view(operation) == "importSource") payload = importPayload();
    return drawingRequest(operation, payload);
  };
  const struct {
    const char* who;
    const char* id;
    const char* failure;
  } people[] = {{"owner", demo::kOwnerId, "none"},
                {"member", demo::kMemberId, "drawing.reconstruct.revision_conflict"},
                {"anonymous", "", "tool.unavailable.session"}};
  for (const auto& person : people) {
    for (const char* operation : {"importSource", "applyAnswer", "bindGeometry", "correct", "getQuestions",
                                  "analyze", "validate", "solve"}) {
      SCOPED_TRACE(std::string(person.who) + " " + operation);
      ReviewWorld world;
      world.signIn("owner", demo::kOwnerId);
      const Json document = world.imported();
      const Json wallets = world.fake->rows(kToolWalletTable);
      if (std::string_view(person.who) != "owner") {
        auto signedOut = world.client->auth().signOut();
        world.loop.runUntilIdle();
        world.session->signOut(++world.revision);
        world.signIn(person.who, person.id);
      }
      const bool creates = std::string_view(operation) == "importSource";
      const std::string expected = creates && std::string_view(person.who) == "member"
                                       ? std::string("none")
                                       : std::string(person.failure);
      EXPECT_EQ(DrawingWorld::failureOf(world.run(request(operation, document))), expected);
      EXPECT_EQ(world.fake->rows(kToolWalletTable), wallets);
      if (std::string_view(person.who) == "owner" || creates) continue;
      const Json kept = selectRows(*world.fake, kDrawingDrafts, [&](const Json& r) {
                          return r["id"] == document["documentId"];
                        }).at(0)["document"];
      EXPECT_EQ(kept["documentHash"], document["documentHash"]);
    }
  }
  const struct {
    const char* name;
    std::int64_t credits;
    const char* failure;
  } deliveries[] = {{"exactly the price", 5, "none"},
                    {"too few credits", 4, "tool.capability.access_required"}};
  for (const auto& c : deliveries) {
    SCOPED_TRACE(c.name);
    ReviewWorld world;
    setCredits(*world.fake, demo::kMemberId, c.credits);
    world.signIn("member", demo::kMemberId);
    const kit::Future<Json> made =
        world.step("createDocument",
                   Json::object({{"features", Json::array({plateFeature(100, 60)})}, {"units", "mm"}}));
    ASSERT_EQ(DrawingWorld::failureOf(made), "none");
    EXPECT_EQ(DrawingWorld::failureOf(world.run(
                  drawingRequest("deliver", Json::object({{"document", made.value()["document"]}})))),
              c.failure);
    EXPECT_EQ(world.fake->rows("tool_operations").empty(), std::string_view(c.failure) != "none");
  }
}

std::string exportedText(const ToolExportFile& file) {
  return std::string(file.bytes().begin(), file.bytes().end());
}

TEST(DrawingArea, TheDemoDeliveryReadsBackInIndependentReaders) {
  DrawingWorld world;
  world.signIn("owner", demo::kOwnerId);
  const kit::Future<Json> loaded = world.loadDraft(kDrawingDemoDraft);
  ASSERT_EQ(DrawingWorld::failureOf(loaded), "none");
  const kit::Future<Json> delivered =
      world.run(drawingRequest("deliver", Json::object({{"document", loaded.value()["document"]}})));
  ASSERT_EQ(DrawingWorld::failureOf(delivered), "none");
  const Json& out = delivered.value();
  ASSERT_TRUE(world.tool->validateOutput(out).isValid());
  EXPECT_EQ(out["sheetSolid"]["status"], Json("ok"));
  const ToolRunResult result({.toolKey = ToolKey("drawing_to_dxf"), .runId = "r", .payload = out});
  const std::vector<ToolExportFile> files = world.tool->createExportFiles(result);
  std::vector<std::string> names;
  for (const ToolExportFile& file : files) names.push_back(file.safeFileName());
  EXPECT_EQ(names, (std::vector<std::string>{"drawing.dxf", "sheet-metal.step", "sheet-metal.stl",
                                             "drawing.pdf", "drawing.svg", "sheet-metal-3d.dxf"}));
  std::map<std::string, std::string> sums = {
      {"drawing.dxf", std::string(out["artifact"]["sha256"].asString())},
      {"sheet-metal-3d.dxf", std::string(out["solidArtifact"]["sha256"].asString())}};
  for (const Json& entry : out["additionalExports"].elements())
    sums[std::string(entry["artifact"]["safeFileName"].asString())] = entry["artifact"]["sha256"].asString();
  const std::filesystem::path folder = drawingScratch("delivery");
  for (const ToolExportFile& file : files) {
    std::ofstream(folder / file.safeFileName(), std::ios::binary) << exportedText(file);
    const auto [sum, status] =
        kit::testing::commandOutput("sha256sum " + (folder / file.safeFileName()).string());
    ASSERT_EQ(status, 0) << sum;
    EXPECT_EQ(sum.substr(0, 64), sums[file.safeFileName()]) << file.safeFileName();
  }
  const auto path = [&](const char* name) { return (folder / name).string(); };
  const auto [flat, flatStatus] = kit::testing::commandOutput(
      "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); m=d.modelspace(); "
      "a=d.audit(); print(d.header['\\$INSUNITS'], len(a.errors), "
      "[(len(list(p.points())), p.is_closed) for p in m.query('POLYLINE')], "
      "sorted((c.dxf.center.x, c.dxf.center.y, c.dxf.radius) for c in m.query('CIRCLE')))\" " +
      path("drawing.dxf"));
  ASSERT_EQ(flatStatus, 0) << flat;
  EXPECT_NE(
      flat.find(
          "4 0 [(4, True)] [(15.0, 15.0, 4.0), (15.0, 65.0, 4.0), (105.0, 15.0, 4.0), (105.0, 65.0, 4.0)]"),
      std::string::npos)
      << flat;
  const auto [solid, solidStatus] = kit::testing::commandOutput(
      "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); m=d.modelspace(); "
      "a=d.audit(); f=m.query('3DFACE'); z=[v.z for e in f for v in e.wcs_vertices()]; "
      "print(len(a.errors), len(f) > 0, len(m) == len(f), min(z), max(z))\" " +
      path("sheet-metal-3d.dxf"));
  ASSERT_EQ(solidStatus, 0) << solid;
  EXPECT_NE(solid.find("0 True True 0.0 2.0"), std::string::npos) << solid;
  const auto [mesh, meshStatus] = kit::testing::commandOutput("admesh " + path("sheet-metal.stl"));
  EXPECT_EQ(meshStatus, 0) << mesh;
  EXPECT_NE(mesh.find("Number of parts       :     1"), std::string::npos) << mesh;
  const auto [checked, qpdfStatus] = kit::testing::commandOutput("qpdf --check " + path("drawing.pdf"));
  EXPECT_EQ(qpdfStatus, 0) << checked;
  const auto [rendered, renderStatus] =
      kit::testing::commandOutput("pdftoppm -r 20 -png " + path("drawing.pdf") + " " + path("page"));
  EXPECT_EQ(renderStatus, 0) << rendered;
  const auto [svg, svgStatus] =
      kit::testing::commandOutput("rsvg-convert -o " + path("drawing.png") + " " + path("drawing.svg"));
  EXPECT_EQ(svgStatus, 0) << svg;
  EXPECT_TRUE(std::filesystem::exists(folder / "drawing.png"));
  std::ofstream(folder / "check.tcl") << "pload MODELING DATAEXCHANGE\nstepread " << path("sheet-metal.step")
                                      << " s *\nset r [checkshape s_1]\nputs \"RESULT: $r\"\n"
                                         "set n [nbshapes s_1]\nputs \"SHAPES: $n\"\n";
  const auto [step, stepStatus] = kit::testing::commandOutput("occt-draw -b -f " + path("check.tcl"));
  EXPECT_EQ(stepStatus, 0) << step;
  EXPECT_NE(step.find("RESULT: This shape seems to be valid"), std::string::npos) << step;
  EXPECT_NE(step.find(" SOLID     : 1\n"), std::string::npos) << step;
  std::filesystem::remove_all(folder);
}

TEST(DrawingArea, ADraftWithoutThicknessDeliversTheFlatOnly) {
  DrawingWorld world;
  world.signIn("owner", demo::kOwnerId);
  const kit::Future<Json> loaded = world.loadDraft(kDrawingDemoBracket);
  ASSERT_EQ(DrawingWorld::failureOf(loaded), "none");
  const kit::Future<Json> delivered =
      world.run(drawingRequest("deliver", Json::object({{"document", loaded.value()["document"]}})));
  ASSERT_EQ(DrawingWorld::failureOf(delivered), "none");
  const Json& out = delivered.value();
  EXPECT_EQ(out["sheetSolid"]["status"], Json("unavailable"));
  EXPECT_FALSE(out.contains("solidArtifact"));
  ASSERT_EQ(out["additionalExports"].size(), 2u);
  EXPECT_TRUE(world.tool->validateOutput(out).isValid());
}

TEST(DrawingArea, EngineCallsUnderTheFaultMatrix) {
  DrawingWorld world;
  world.signIn("owner", demo::kOwnerId);
  const Json list = drawingRequest("listDrafts", Json::object())["request"];
  const Json load = drawingRequest("loadDraft", Json::object({{"draftId", kDrawingDemoDraft}}))["request"];
  const Json create = drawingRequest(
      "createDocument",
      Json::object({{"features", Json::array({plateFeature(100, 60)})}, {"units", "mm"}}))["request"];
  const std::vector<talvaris::testing::StoreFaultCase> faults =
      talvaris::testing::personalToolFunctionFaults("tool.service.unavailable");
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "listDrafts",
         .method = "POST",
         .path = "/functions/v1/tool-products",
         .call = [&] { return talvaris::testing::discard(world.engine->invoke(list, world.context())); }},
        faults},
       {{.name = "loadDraft",
         .method = "POST",
         .path = "/functions/v1/tool-products",
         .call = [&] { return talvaris::testing::discard(world.engine->invoke(load, world.context())); }},
        faults},
       {{.name = "createDocument",
         .method = "POST",
         .path = "/functions/v1/tool-products",
         .call = [&] { return talvaris::testing::discard(world.engine->invoke(create, world.context())); }},
        faults}});
}

kit::Future<std::string> pickerListed(std::shared_ptr<SavedDraftList> list) {
  co_await list->list();
  co_return list->errorKey().value_or("listed " + std::to_string(list->drafts().size()));
}

kit::Future<std::string> pickerOpened(std::shared_ptr<SavedDraftList> list, Json entry,
                                      std::shared_ptr<std::string> opened) {
  opened->clear();
  std::function<kit::Future<bool>()> noConfirmation;
  co_await list->open(entry, std::move(noConfirmation));
  co_return list->errorKey().value_or("opened " + *opened);
}

// The draft picker's two calls under the fault matrix: every fault ends in its one failure text, the list
// it showed stays, nothing is opened.
TEST(DrawingArea, TheDraftPickerUnderTheFaultMatrix) {
  DrawingWorld world;
  world.signIn("owner", demo::kOwnerId);
  auto opened = std::make_shared<std::string>();
  auto list = std::make_shared<SavedDraftList>(
      SavedDraftList::Settings{
          .kind = drawing_to_dxf::drawingDraftKind(),
          .sessionFingerprint = std::string("owner"),
          .engine = world.engine,
          .onOpen = [opened](const Json& document,
                             const Json&) { *opened = std::string(document["documentId"].asString()); }},
      [] {});
  const auto settled = [&](kit::Future<std::string> f) {
    return talvaris::testing::settledByPolls(world.loop, std::move(f), 300);
  };
  const kit::Future<std::string> first = settled(pickerListed(list));
  ASSERT_EQ(first.value(), "listed 6");
  Json entry;
  for (const Json& draft : list->drafts()) {
    if (draft["draftId"] == Json(kDrawingDemoDraft)) entry = draft;
  }
  ASSERT_TRUE(entry.isObject());
  EXPECT_EQ(settled(pickerOpened(list, entry, opened)).value(), std::string("opened ") + kDrawingDemoDraft);

  const auto describe = [](const std::string& text) { return text; };
  const auto failed =
      talvaris::testing::everyFault(talvaris::testing::FaultOutcome::answers("draftLoadFailed"), false);
  talvaris::testing::runStoreFaultMatrix(
      world,
      {{{.name = "listDrafts",
         .method = "POST",
         .path = "/functions/v1/tool-products",
         .call = [&] { return talvaris::testing::answered(pickerListed(list), describe); },
         .published = [&] { return std::to_string(list->drafts().size()); }},
        failed},
       {{.name = "loadDraft",
         .method = "POST",
         .path = "/functions/v1/tool-products",
         .call = [&] { return talvaris::testing::answered(pickerOpened(list, entry, opened), describe); },
         .published = [&] { return *opened; }},
        failed}});
}

kit::Future<std::string> previewSolved(drawing_to_dxf::DrawingReviewState* state) {
  co_await state->loadPreview();
  co_return state->previewError().value_or(state->preview3d().isObject() ? "preview" : "none");
}

// The review's own direct call, the 3D preview solve, under the fault matrix: each fault ends in its text
// at the model preview, and the preview shown before stays.
TEST(DrawingArea, ThePreviewSolveUnderTheFaultMatrix) {
  using talvaris::testing::FaultOutcome;
  using talvaris::testing::StoreFault;
  DrawingWorld world;
  world.signIn("owner", demo::kOwnerId);
  const kit::Future<Json> loaded = world.loadDraft(kDrawingDemoDraft);
  ASSERT_EQ(DrawingWorld::failureOf(loaded), "none");
  const auto result = std::make_shared<const ToolRunResult>(ToolRunResult::fromManifest(
      world.tool->manifest(), "run-1",
      Json::object(
          {{"mode", "reconstruct"}, {"operation", "loadDraft"}, {"document", loaded.value()["document"]}})));
  drawing_to_dxf::DrawingReviewState state(
      ToolInputBinding{.result = result,
                       .sessionFingerprint = std::string("owner"),
                       .externalServices = std::make_shared<ToolExternalServiceRegistry>(
                           ToolExternalServiceRegistry::Services{{"drawing_engine", world.engine}})},
      {});
  const auto describe = [](const std::string& text) { return text; };
  const kit::Future<std::string> first =
      talvaris::testing::settledByPolls(world.loop, previewSolved(&state), 300);
  ASSERT_EQ(first.value(), "preview");
  const std::string shown(state.preview3d()["geometryHash"].asString());
  talvaris::testing::runStoreFaultMatrix(
      world,
      {.method = "POST",
       .path = "/functions/v1/tool-products",
       .call = [&] { return talvaris::testing::answered(previewSolved(&state), describe); },
       .published = [&] { return std::string(state.preview3d()["geometryHash"].asString()); }},
      {{StoreFault::timeout, FaultOutcome::answers("serviceTimeout")},
       {StoreFault::serverError, FaultOutcome::answers("serviceUnavailable")},
       {StoreFault::malformedJson, FaultOutcome::answers("serviceUnavailable")},
       {StoreFault::insufficientPrivilege, FaultOutcome::answers("serviceError")},
       {StoreFault::jwtExpired, FaultOutcome::answers("sessionRequired")},
       {StoreFault::serializationFailure, FaultOutcome::answers("serviceUnavailable")},
       {StoreFault::invalidParameter, FaultOutcome::answers("serviceUnavailable")}});
  EXPECT_EQ(std::string(state.preview3d()["geometryHash"].asString()), shown);
}

// Each documented refusal on demand: an edit naming it is refused with it, and the run's failure carries
// the code the review's card turns into its text.
TEST(DrawingArea, RefusalsOnDemand) {
  DrawingWorld world;
  world.signIn("owner", demo::kOwnerId);
  const kit::Future<Json> loaded = world.loadDraft(kDrawingDemoBracket);
  ASSERT_EQ(DrawingWorld::failureOf(loaded), "none");
  const Json document = loaded.value()["document"];
  for (const char* code : {"drawing.reconstruct.invalid_dimension", "drawing.reconstruct.stale_binding",
                           "drawing.reconstruct.recognition_timeout", "drawing.complexity",
                           "tool.service.busy", "tool.service.configuration_required"}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(DrawingWorld::failureOf(world.run(drawingRequest(
                  "setMetadata",
                  Json::object({{"document", document}, {"material", std::string("refuse:") + code}})))),
              code);
  }
  // Not a documented code: an ordinary edit.
  EXPECT_EQ(DrawingWorld::failureOf(world.run(drawingRequest(
                "setMetadata", Json::object({{"document", document}, {"material", "refuse:made.up"}})))),
            "none");
}

// The review's views fed by the stand-in's own documents: the demo plate (its canvas, inspection, values
// and 3D preview from the engine's mesh) and a freshly imported drawing (its proposed outline, no unit yet,
// no solid, the sheet inventory of its reading) and the bracket's proposed rounded end.
TEST(DrawingArea, TheStandInsDocumentsFeedTheReviewsViews) {
  using namespace drawing_to_dxf;
  namespace ui = kit::ui;
  namespace material = kit::ui::material;
  using kit::ui::make;
  ReviewWorld world;
  world.signIn("owner", demo::kOwnerId);
  const kit::Future<Json> loaded = world.loadDraft(kDrawingDemoDraft);
  ASSERT_EQ(DrawingWorld::failureOf(loaded), "none");
  const auto plate = geometry::GeometryDocument::fromJson(loaded.value()["document"]);
  const kit::Future<Json> solved = world.ask(drawingRequest(
      "solve", Json::object({{"document", plate.document()}, {"preview3d", true}}))["request"]);
  ASSERT_EQ(DrawingWorld::failureOf(solved), "none");
  const auto preview = std::make_shared<const Json>(solved.value()["preview3d"]);
  const Json imported = world.imported();
  ASSERT_TRUE(imported.isObject());
  const auto drawing = geometry::GeometryDocument::fromJson(imported);
  const kit::Future<Json> flat = world.ask(
      drawingRequest("solve", Json::object({{"document", imported}, {"preview3d", true}}))["request"]);
  ASSERT_EQ(DrawingWorld::failureOf(flat), "none");
  const kit::Future<Json> bracketLoaded = world.loadDraft(kDrawingDemoBracket);
  ASSERT_EQ(DrawingWorld::failureOf(bracketLoaded), "none");

  ui::WidgetTester tester({.surfaceSize = {640, 2400}});
  std::vector<std::string> log;
  const auto show = [&](ui::WidgetPtr body) {
    tester.pumpWidget(make<material::MaterialApp>(
        material::MaterialAppOptions{.home = [body](ui::BuildContext&) -> ui::WidgetPtr {
          return make<material::Scaffold>(
              material::ScaffoldOptions{.body = make<ui::SingleChildScrollView>(body)});
        }}));
    tester.pumpAndSettle();
  };
  const auto has = [&](const std::string& key) { return tester.exists(ui::find::byKey(ui::Key(key))); };
  const auto en = [](std::string_view key) { return reconstructionText(key, "en"); };

  // The plate's canvas draws its geometry, and a tap on its outline selects the plate.
  const GeometryPreviewLayout layout(plate, {640, kWorkspacePaneHeight});
  ASSERT_TRUE(layout.valid());
  show(make<DrawingVisualWorkspace>(DrawingVisualWorkspace::Inputs{
      .document = plate, .locale = "en", .onFeatureSelected = [&](const std::string& id) {
        log.push_back("feature " + id);
      }}));
  EXPECT_FALSE(has("drawing-workspace-empty"));
  EXPECT_TRUE(tester.exists(ui::find::text(en("workspaceComputed"))));
  const ModelBounds& b = layout.bounds();
  tester.tapAt(ui::find::byKey(ui::Key("drawing-workspace-model")),
               layout.project({(b.minX + b.maxX) / 2, b.minY}));
  tester.pump(ui::kDoubleTapTimeout);
  EXPECT_EQ(log, (std::vector<std::string>{"feature plate"}));

  // Its inspection offers points and reads them in mm.
  log.clear();
  show(make<GeometryInspection>(GeometryInspection::Inputs{
      .document = plate,
      .locale = "en",
      .selectedFeatureId = std::string("plate"),
      .onFeatureSelected = [&](const std::string& id) { log.push_back("feature " + id); }}));
  EXPECT_FALSE(tester.exists(ui::find::text(en("previewNoGeometry"))));
  tester.tap(ui::find::byKey(ui::Key("geometry-anchor-next")));
  tester.pumpAndSettle();
  EXPECT_EQ(log, (std::vector<std::string>{"feature plate"}));
  const std::string chosen = tester.textOf(ui::find::byKey(ui::Key("geometry-anchor-selection")));
  EXPECT_TRUE(chosen.ends_with(" mm")) << chosen;

  // The engine's mesh belongs to the plate's revision and shows with its facts.
  int loads = 0;
  show(make<DrawingModelPreview>(DrawingModelPreview::Inputs{
      .document = plate, .locale = "en", .preview = preview, .onLoad = [&] { ++loads; }}));
  tester.tap(ui::find::byKey(ui::Key("drawing-view-3d")));
  tester.pumpAndSettle();
  EXPECT_EQ(loads, 0);
  EXPECT_TRUE(has("drawing-mesh-orbit"));
  EXPECT_NE(tester.textOf(ui::find::byKey(ui::Key("drawing-mesh-facts"))).find("mm"), std::string::npos);

  // Every stored value of the plate is listed for the values layer.
  EXPECT_FALSE(geometryValueEntries(plate.document()).empty());
  show(make<GeometryValueInspection>(plate, "en", [](const std::string&) {}));

  // The imported drawing: its proposed outline is drawn, its unit is not confirmed yet, no solid.
  ASSERT_GT(drawing.entities().size(), 0u);
  show(make<DrawingVisualWorkspace>(DrawingVisualWorkspace::Inputs{.document = drawing, .locale = "en"}));
  EXPECT_FALSE(has("drawing-workspace-empty"));
  show(make<GeometryInspection>(GeometryInspection::Inputs{.document = drawing, .locale = "en"}));
  EXPECT_TRUE(has("geometry-unit-unconfirmed"));
  show(make<DrawingModelPreview>(
      DrawingModelPreview::Inputs{.document = drawing,
                                  .locale = "en",
                                  .preview = std::make_shared<const Json>(flat.value()["preview3d"]),
                                  .onLoad = [&] { ++loads; }}));
  tester.tap(ui::find::byKey(ui::Key("drawing-view-3d")));
  tester.pumpAndSettle();
  EXPECT_FALSE(has("drawing-mesh-orbit"));
  EXPECT_FALSE(has("drawing-model-help:model3dLoadHelp"));  // the answer is this revision's
  // Its reading's sheet inventory: one rectangle, chosen, with four round holes.
  show(make<DrawingPartsSummary>(drawing.document(), "en", [] {}));
  EXPECT_TRUE(has("parts-title"));
  EXPECT_TRUE(has("parts-selected:1"));
  EXPECT_EQ(tester.textOf(ui::find::byKey(ui::Key("parts-shape:1"))),
            partsKindLabel(Json("rectangle"), "en"));
  EXPECT_FALSE(has("parts-candidate:2"));

  // The bracket's proposed rounded end, drawn to scale over the sketch's stroke of it.
  const Json& bracket = bracketLoaded.value()["document"];
  const Json& outline = bracket["features"][0];
  const Json& options = outline["options"];
  EndShapeDiagram::Inputs end{.kind = "circular_arc",
                              .edge = reviewJsonText(options["roundedEndCandidate"]["edge"]),
                              .locale = "en",
                              .widthMm = endPreviewSize(bracket, outline, "width"),
                              .heightMm = endPreviewSize(bracket, outline, "height"),
                              .radiusMm = endPreviewMillimetres(options["arcRadiusProposal"]["value"]),
                              .radiusEstimated = true,
                              .candidateStrokePx = options["candidateStrokePx"],
                              .candidateBoundsPx = options["candidateBoundsPx"]};
  ASSERT_TRUE(end.widthMm && end.heightMm && end.radiusMm);
  EXPECT_TRUE((EndArcPreviewGeometry{*end.widthMm, *end.heightMm, *end.radiusMm, end.edge}.valid()));
  show(make<EndShapeDiagram>(end));
  EXPECT_TRUE(has("end-shape-preview"));
  EXPECT_FALSE(has("arc-preview-invalid"));
  EXPECT_TRUE(tester.exists(ui::find::text(en("arcPreviewLive"))));
  EXPECT_TRUE(tester.takeErrors().empty());
}

}  // namespace
}  // namespace talvaris::localbackend
