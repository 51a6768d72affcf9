// The drawing tool's shell: its manifest, the policy per input, which results export, the export files in
// order with the trace file's name, the texts of issue codes, and both modes run end to end through the
// run controller (a trace saved through the export port; engine and deliver runs with their services).
#include "src/tools/drawing_to_dxf/view/drawing_to_dxf_tool.h"

#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "src/tools/drawing_to_dxf/testing/drawing_fixture.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_run_controller.h"

namespace talvaris::drawing_to_dxf {
namespace {

using geometry::testing::baseDocument;
using geometry::testing::edited;
using kit::Json;
using talvaris::testing::artifactFor;
using talvaris::testing::receiptOf;

// Builds a result straight from a payload, so the export rules can be tested without running the
// tool.
ToolRunResult runResultOf(const Json& payload, std::string runId = "drawing_to_dxf-1-1") {
  return ToolRunResult::fromManifest(drawingToDxfManifest(), std::move(runId), payload);
}

// A full deliver result with every kind of export: the flat DXF, two further files and the solid.
// The short plain contents make decoded bytes easy to compare, and tests derive their broken
// variants from it with edited.
Json reconstructPayload() {
  return Json::object(
      {{"mode", "reconstruct"},
       {"document", baseDocument()},
       {"resultId", "r"},
       {"operationId", "o"},
       {"sheetSolid", nullptr},
       {"artifact", testing::artifactJson("dxf", "drawing.dxf", "application/dxf", "flat")},
       {"dxfBase64", kit::base64Encode(std::string("flat"))},
       {"additionalExports",
        Json::array({Json::object({{"artifact",
                                    testing::artifactJson("svg", "drawing.svg", "image/svg+xml", "<svg/>")},
                                   {"bytesBase64", kit::base64Encode(std::string("<svg/>"))}}),
                     Json::object({{"artifact",
                                    testing::artifactJson("step", "sheet-metal.step", "model/step", "ISO")},
                                   {"bytesBase64", kit::base64Encode(std::string("ISO"))}})})},
       {"solidArtifact", testing::artifactJson("solid", "sheet-metal-3d.dxf", "application/dxf", "3d")},
       {"solidBase64", kit::base64Encode(std::string("3d"))}});
}

// Sets three pixels of a 4 by 4 raster, (1,0), (1,1) and (1,2): a short vertical stroke, which is
// enough for a trace to succeed.
Json traceInput() {
  return testing::traceInput(4, 4, testing::rasterOf(4, 4, [](int x, int y) { return x == 1 && y < 3; }));
}

TEST(DrawingTool, ManifestAndPolicyPerInput) {
  const DrawingToDxfTool tool;
  const ToolManifest manifest = tool.manifest();
  EXPECT_EQ(manifest.key().value(), "drawing_to_dxf");
  EXPECT_EQ(manifest.productVersion(), "2.7.2");
  EXPECT_EQ(manifest.nameKey(), "drawing.name");
  EXPECT_EQ(manifest.inputSchemaId(), "drawing_to_dxf.input");
  EXPECT_EQ(manifest.outputSchemaVersion(), 2);
  EXPECT_EQ(manifest.maxInputBytes(), 33554432);
  EXPECT_EQ(manifest.optionalIntegrationKeys(), (std::vector<std::string>{"personal_library"}));
  // Must stay empty: a service required by the manifest would apply to traces too, which need
  // none.
  EXPECT_TRUE(manifest.requiredServiceKeys().empty());
  // Each row pairs an input with the access and services it must get. The createDocument row has
  // an empty request body, showing that the policy looks at the operation and not at the rest of
  // the request.
  const struct {
    const char* name;
    Json input;
    ToolAccessMode mode;
    std::vector<std::string> services;
  } cases[] = {
      {"a trace", traceInput(), ToolAccessMode::anonymous, {}},
      {"a trace by name", Json::object({{"mode", "trace"}}), ToolAccessMode::anonymous, {}},
      {"a deliver",
       drawingRequest("deliver", Json::object({{"document", baseDocument()}})),
       ToolAccessMode::signedIn,
       {"capability_execution"}},
      {"a solve",
       drawingRequest("solve", Json::object({{"document", baseDocument()}})),
       ToolAccessMode::signedIn,
       {"drawing_engine"}},
      {"a createDocument",
       drawingRequest("createDocument", Json::object()),
       ToolAccessMode::signedIn,
       {"drawing_engine"}},
  };
  for (const auto& c : cases) {
    const ToolExecutionPolicy policy = tool.executionPolicyForInput(c.input);
    // The row's name is printed on failure, since the loop gives no other hint of which input
    // broke.
    EXPECT_EQ(policy.accessMode(), c.mode) << c.name;
    EXPECT_EQ(policy.requiredServiceKeys(), c.services) << c.name;
  }
}

TEST(DrawingTool, ExportFilesInOrder) {
  const DrawingToDxfTool tool;
  const ToolRunResult delivered = runResultOf(reconstructPayload());
  // Stops the test if the payload is not exportable, because createExportFiles reads the artifact
  // without a check of its own.
  ASSERT_TRUE(tool.canExportResult(delivered));
  std::vector<std::string> names;
  std::vector<std::string> types;
  for (const ToolExportFile& file : tool.createExportFiles(delivered)) {
    names.push_back(file.safeFileName());
    types.push_back(file.mimeType());
  }
  // The order is part of the contract: flat DXF first, then the additional exports as the payload
  // lists them, the solid last.
  EXPECT_EQ(names, (std::vector<std::string>{"drawing.dxf", "drawing.svg", "sheet-metal.step",
                                             "sheet-metal-3d.dxf"}));
  EXPECT_EQ(types,
            (std::vector<std::string>{"application/dxf", "image/svg+xml", "model/step", "application/dxf"}));
  // The single export must be the flat DXF and not the solid, though both have the same type; the
  // decoded bytes tell them apart.
  const ToolExportFile flat = tool.createExportFile(delivered);
  EXPECT_EQ(std::string(flat.bytes().begin(), flat.bytes().end()), "flat");
  // An engine answer is not exportable; a trace result always is.
  const Json engine =
      Json::object({{"mode", "reconstruct"}, {"document", baseDocument()}, {"operation", "solve"}});
  // The answer has the reconstruct mode but neither an artifact nor a result id.
  EXPECT_FALSE(tool.canExportResult(runResultOf(engine)));
  // The artifact is still there, so this shows that losing the result id alone is enough to block
  // the export.
  EXPECT_FALSE(tool.canExportResult(runResultOf(edited(reconstructPayload(), "resultId", std::nullopt))));
  // The payload has no "mode" at all, which makes it a trace result.
  const ToolRunResult trace =
      runResultOf(Json::object({{"dxfText", "0\nEOF\n"}}), "drawing_to_dxf-1766920000000000-4");
  EXPECT_TRUE(tool.canExportResult(trace));
  const std::vector<ToolExportFile> files = tool.createExportFiles(trace);
  // A trace adds neither further exports nor a solid, so one file is all there is; the assertion
  // also guards the files[0] reads below.
  ASSERT_EQ(files.size(), 1u);
  // The prefix appears twice because the run id already begins with it and the tool puts its own
  // in front.
  EXPECT_EQ(files[0].safeFileName(), "drawing_to_dxf-drawing_to_dxf-1766920000000000-4.dxf");
  EXPECT_EQ(std::string(files[0].bytes().begin(), files[0].bytes().end()), "0\nEOF\n");
  // A file name outside the safe characters is refused.
  EXPECT_ANY_THROW(tool.createExportFiles(runResultOf(
      edited(reconstructPayload(), "additionalExports.0.artifact.safeFileName", Json("a/b.svg")))));
}

TEST(DrawingTool, IssueCodesReadAsReviewTexts) {
  // The tool is a temporary that is released at the end of this statement, so the presentation is
  // used below without it.
  const auto presentation = makeDrawingToDxfTool()->presentation();
  // The rows cover the separate routes of the text lookup: a plain drawing message, a general tool
  // key, listed and unlisted reconstruct reasons, and the complexity key. The locales vary to show
  // that the language reaches the lookup.
  const struct {
    const char* code;
    const char* locale;
    const char* text;
  } cases[] = {
      {"drawing.name", "en", "Sketch → CAD"},
      {"tool.service.busy", "en",
       "The service is currently handling too many tasks. Try again shortly; your draft remains preserved."},
      {"drawing.reconstruct.delivery_pending", "pl",
       "Wynik jest nadal przygotowywany. Sprawdź historię wyników przed ponowieniem."},
      {"drawing.reconstruct.service_unavailable", "en",
       "The analysis server cannot be reached. Your image remains in the form. Try again shortly. If this "
       "continues, the server connection needs to be restored."},
      {"drawing.reconstruct.no_such_reason", "de",
       "Der Vorgang wurde nicht bestätigt. Prüfen Sie die Verfügbarkeit des Dienstes und die Entwurfsdaten."},
      {"drawing.complexity", "en",
       "The source exceeds 10,000 outlines or 100,000 vertices. Reduce resolution or complexity and retry "
       "analysis."},
  };
  for (const auto& c : cases) EXPECT_EQ(presentation->localize(c.code, c.locale), c.text) << c.code;
  // Two codes that share their text key with others, so the key differs from the code's own
  // reason.
  EXPECT_EQ(reconstructCodeKey("drawing.reconstruct.entity_limit"), "sourceLimit");
  EXPECT_EQ(reconstructCodeKey("drawing.reconstruct.binding_confirmation_required"), "bindingInvalid");
  // The reason is a listed one, but the prefix is not "drawing.reconstruct.", so the lookup must
  // not match on the reason alone.
  EXPECT_EQ(reconstructCodeKey("tool.reconstruct.entity_limit"), "serviceError");
}

// Each test gets a fresh loop, tool and ports. The ports are shared pointers so that the
// controller and the test hold the same objects, and the test can read what was saved or change
// the session midway.
class DrawingToolRunTest : public ::testing::Test {
 protected:
  // Runs the loop dry, then moves its clock ten times by 500 ms, 5 seconds in all, and drains it
  // after every step. The first drain lets a spawned run reach its first wait; the later ones let
  // work released by a timer start further timers, which one single jump could miss.
  void settle() {
    loop.runUntilIdle();
    for (int i = 0; i < 10; ++i) {
      loop.advance(std::chrono::milliseconds(500));
      loop.runUntilIdle();
    }
  }
  // Declared first so that it is destroyed last, after the tool and ports declared below it.
  kit::ManualEventLoop loop;
  std::shared_ptr<const DrawingToDxfTool> tool = makeDrawingToDxfTool();
  std::shared_ptr<talvaris::testing::RecordingExportPort> exports =
      std::make_shared<talvaris::testing::RecordingExportPort>();
  std::shared_ptr<talvaris::testing::ManualToolSessionPort> session =
      std::make_shared<talvaris::testing::ManualToolSessionPort>();
};

TEST_F(DrawingToolRunTest, ATraceRunsSignedOutAndSavesItsDxf) {
  // No sign-in, services or capabilities are given, so success shows that a trace needs none of
  // them.
  auto controller = ToolRunController::create({.sessionPort = session, .exportPort = exports}, tool);
  kit::spawn(controller->run(traceInput()));
  settle();
  // Must hold before the next line, which reads through the result.
  ASSERT_EQ(controller->state().status, ToolRunStatus::success);
  const std::string runId = controller->state().result->runId();
  kit::spawn(controller->exportResult());
  loop.runUntilIdle();
  EXPECT_EQ(exports->saved, (std::vector<std::string>{"drawing_to_dxf-" + runId + ".dxf"}));
  // Searching backwards from position 0 can only match at the start, so this checks that the run
  // id begins with the prefix.
  EXPECT_EQ(runId.rfind("drawing_to_dxf-", 0), 0u);
  // A blank raster is refused before the run.
  kit::spawn(
      controller->run(testing::traceInput(4, 4, testing::rasterOf(4, 4, [](int, int) { return false; }))));
  settle();
  EXPECT_EQ(controller->state().status, ToolRunStatus::inputInvalid);
  EXPECT_EQ(controller->state().issues.front().failureCode, "empty");
  controller->dispose();
}

// Takes away one precondition at a time: first the engine with a session present, then the session
// with the engine present. After that it runs a solve and a deliver with everything in place.
TEST_F(DrawingToolRunTest, ReconstructRunsNeedASessionAndTheirService) {
  auto engine = std::make_shared<talvaris::testing::ScriptedServicePort>();
  engine->reply = Json::object({{"ok", true}, {"document", baseDocument()}});
  auto port = std::make_shared<talvaris::testing::ScriptedCapabilityPort>();
  // The key must equal the one the policy names for engine operations, or the run would find no
  // service.
  const auto services = std::make_shared<ToolExternalServiceRegistry>(
      ToolExternalServiceRegistry::Services{{"drawing_engine", engine}});
  const Json solve = drawingRequest("solve", Json::object({{"document", baseDocument()}}));
  const Json deliver = drawingRequest("deliver", Json::object({{"document", baseDocument()}}));

  auto withoutEngine = ToolRunController::create({.sessionPort = session, .exportPort = exports}, tool);
  // Signed in before the run, so the missing engine is the only thing that can stop it.
  session->signIn("user-1", 1);
  kit::spawn(withoutEngine->run(solve));
  settle();
  EXPECT_EQ(withoutEngine->state().messageKey, "tool.unavailable.service");
  withoutEngine->dispose();

  auto controller = ToolRunController::create(
      {.sessionPort = session, .exportPort = exports, .capabilities = port, .externalServices = services},
      tool);
  // The engine is now registered, so the missing session alone must explain the refusal.
  session->signOut(2);
  kit::spawn(controller->run(solve));
  settle();
  EXPECT_EQ(controller->state().messageKey, "tool.unavailable.session");
  session->signIn("user-1", 3);
  kit::spawn(controller->run(solve));
  settle();
  ASSERT_EQ(controller->state().status, ToolRunStatus::success);
  // Exactly one request after two solve runs on this controller: the signed-out run was stopped
  // before it reached the engine.
  ASSERT_EQ(engine->requests.size(), 1u);
  // The service gets only the inner request, without the mode that wraps it.
  EXPECT_EQ(engine->requests[0], solve["request"]);
  // A successful run is not always exportable: the solve returned a document but no delivered
  // artifact.
  EXPECT_FALSE(tool->canExportResult(*controller->state().result));

  const std::vector<std::pair<std::string, std::string>> files = {
      {"drawing.dxf", "0\nEOF\n"}, {"drawing.pdf", "%PDF-1.4"}, {"sheet-metal-3d.dxf", "3DFACE"}};
  std::vector<ToolArtifactDescriptor> descriptors;
  for (const auto& [name, bytes] : files) {
    // The id is the name up to its first dot, with "-pdf" added for the PDF. Otherwise
    // "drawing.dxf" and "drawing.pdf" would both become "drawing"; now they are "drawing" and
    // "drawing-pdf".
    const std::string id = name.substr(0, name.find('.')) + (name.ends_with(".pdf") ? "-pdf" : "");
    descriptors.push_back(
        artifactFor(id, name, bytes, name.ends_with(".pdf") ? "application/pdf" : "application/dxf"));
    // Stored under the same id as the descriptor, which ties the listed artifact to its bytes.
    port->files.emplace_back(toolArtifactId(id), bytes);
  }
  // The receipt and the result below carry the same descriptors, so the delivered operation and
  // its result agree on the files.
  port->receipts = {receiptOf(ToolOperationStatus::delivered, 1, descriptors)};
  port->result = ToolCapabilityResult({.resultId = toolResultId(talvaris::testing::kResultId),
                                       .operationId = toolOperationId(talvaris::testing::kOperationId),
                                       .artifacts = descriptors,
                                       .provenance = Json::object({{"sheetSolid", nullptr}})});
  // Runs on the same controller and the session signed in above, now through the capability port
  // and not the engine.
  kit::spawn(controller->run(deliver));
  settle();
  ASSERT_EQ(controller->state().status, ToolRunStatus::success);
  // All three exports are started before the loop runs, and each picks its file by name; the saved
  // list must still follow the order in which they were started.
  for (const char* name : {"drawing.dxf", "drawing.pdf", "sheet-metal-3d.dxf"})
    kit::spawn(controller->exportArtifact(name));
  loop.runUntilIdle();
  EXPECT_EQ(exports->saved, (std::vector<std::string>{"drawing.dxf", "drawing.pdf", "sheet-metal-3d.dxf"}));
  controller->dispose();
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
