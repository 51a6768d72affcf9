// The reconstruct mode: the request envelope, the deliver road through the capability (what is asked, which
// files come back, the kept request id of an unconfirmed deliver), the engine road (the reply read, its
// faults passed on, a cancel at the reply), the mode dispatch and the failure-to-text maps.
#include "src/tools/drawing_to_dxf/reconstruction_executor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kit/async/completer.h"
#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "src/tools/drawing_to_dxf/drawing_input.h"
#include "src/tools/drawing_to_dxf/drawing_validation.h"
#include "src/tools/drawing_to_dxf/testing/drawing_fixture.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris::drawing_to_dxf {
namespace {

using geometry::testing::baseDocument;
using geometry::testing::edited;
using geometry::testing::sealed;
using kit::Json;
using talvaris::testing::receiptOf;
using talvaris::testing::runOutcome;

// Runs the executors against a fake engine and a fake capability port on a loop that the tests
// move by hand. Each test sets what the fakes answer, runs a request, and then reads both the
// outcome and what the fakes were asked. runOutcome turns a future into one string: "ok",
// "pending", "cancelled", an issue code, or a text starting with "error: " for failures outside
// the codes. memberNames lists keys in their stored order, so a comparison catches missing, extra
// and reordered members alike.
std::vector<std::string> memberNames(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& member : object.members()) keys.emplace_back(member.key);
  return keys;
}

// The fakes, the loop, the cancel token and the run context come from ExecutorTestWorld.
// GoogleTest builds a new fixture for each test, so no request id is carried from one test to
// another.
class ReconstructionTest : public ::testing::Test, protected talvaris::testing::ExecutorTestWorld {
 protected:
  // The same text as kDrawingEngineKey, under which askEngine looks for its service.
  ReconstructionTest() : ExecutorTestWorld("drawing_engine") {}

  // Runs within one test share `executor`, and with it the kept request ids; the retry test
  // depends on this.
  kit::Future<Json> run(const Json& input) { return ExecutorTestWorld::run(executor, input); }

  DrawingReconstructionExecutor executor;
};

TEST(DrawingRequest, EnvelopeCarriesHashIdsAndRevision) {
  // No document in the payload, so the id must come out as null and the revision as 0.
  const Json created = drawingRequest(
      "createDocument",
      Json::object({{"features", Json::array({Json::object({{"kind", "rectangle"}})})}, {"units", "mm"}}));
  EXPECT_EQ(created["mode"], Json("reconstruct"));
  // Compares the order of the members too, not only their presence.
  EXPECT_EQ(memberNames(created["request"]),
            (std::vector<std::string>{"apiVersion", "operation", "payload", "inputHash", "requestId",
                                      "documentId", "expectedRevision"}));
  EXPECT_EQ(created["request"]["documentId"], Json());
  EXPECT_EQ(created["request"]["expectedRevision"], Json(0));
  const Json payload = Json::object({{"document", baseDocument()}, {"preview3d", true}});
  const Json first = drawingRequest("solve", payload)["request"];
  // The same payload a second time: the hash must repeat, while the request id must be new.
  const Json second = drawingRequest("solve", payload)["request"];
  EXPECT_EQ(first["documentId"], Json("doc-1"));
  EXPECT_EQ(first["expectedRevision"], Json(3));
  EXPECT_EQ(first["inputHash"], Json(toolInputHash(payload)));
  EXPECT_EQ(first["inputHash"], second["inputHash"]);
  EXPECT_NE(first["requestId"], second["requestId"]);
  // Member order does not change the hash.
  const Json reordered = Json::object({{"preview3d", true}, {"document", baseDocument()}});
  EXPECT_EQ(drawingRequest("solve", reordered)["request"]["inputHash"], first["inputHash"]);
  // The document's id in place of the document is refused before an envelope is made.
  EXPECT_THROW(drawingRequest("solve", Json::object({{"document", "doc-1"}})), kit::ArgumentError);
}

TEST_F(ReconstructionTest, DeliverAsksTheCapabilityAndKeepsOnlyTheKnownFiles) {
  // This `deliver` sets what the fake port will hand back, each file as id, name, type and
  // content; the map after the files is the provenance. The five files cover every branch of the
  // sorting: main, solid, two further exports and one that is ignored.
  deliver({{"dxf", "drawing.dxf", "application/dxf", "0\nEOF\n"},
           {"solid", "sheet-metal-3d.dxf", "application/dxf", "3DFACE"},
           {"pdf", "drawing.pdf", "application/pdf", "%PDF"},
           {"report", "report.json", "application/json", "{}"},
           {"svg", "drawing.svg", "image/svg+xml", "<svg/>"}},
          Json::object({{"sheetSolid", Json::object({{"status", "ok"}})}}));
  const Json input = drawingRequest("deliver", Json::object({{"document", baseDocument()}}));
  const kit::Future<Json> future = run(input);
  // ASSERT stops the test here on a failure, so neither the sent request nor the value is read
  // from a run that did not finish.
  ASSERT_EQ(runOutcome(future), "ok");
  const ToolCapabilityRequest& sent = *port->lastRequest;
  EXPECT_EQ(sent.toolKey().value(), "drawing_to_dxf");
  EXPECT_EQ(sent.capabilityId().value(), "drawing.reconstruct");
  EXPECT_EQ(sent.productVersion(), "2.7.2");
  EXPECT_EQ(sent.inputSchemaId(), "talvaris.geometry_document");
  EXPECT_EQ(sent.inputSchemaVersion(), 1);
  // Nothing was kept from an earlier run, so the envelope's own id is sent.
  EXPECT_EQ(sent.requestId(), input["request"]["requestId"].asString());
  EXPECT_EQ(sent.inputHash(), toolInputHash(baseDocument()));
  // The capability's hash covers the document, the envelope's covers the payload map around it, so
  // the two must differ.
  EXPECT_NE(sent.inputHash(), input["request"]["inputHash"].asString());
  // Taken from the document's own revision, which is 3.
  EXPECT_EQ(sent.expectedDraftRevision(), 3);
  EXPECT_EQ(sent.input(), baseDocument());
  const Json out = future.value();
  EXPECT_EQ(memberNames(out),
            (std::vector<std::string>{"mode", "document", "resultId", "operationId", "sheetSolid", "artifact",
                                      "dxfBase64", "additionalExports", "solidArtifact", "solidBase64"}));
  EXPECT_EQ(out["artifact"]["safeFileName"], Json("drawing.dxf"));
  EXPECT_EQ(kit::base64Decode(out["dxfBase64"].asString()), "0\nEOF\n");
  // Five files less the main one, the solid and the report leave two, in the order they were
  // delivered.
  ASSERT_EQ(out["additionalExports"].size(), 2u);  // the report is ignored
  EXPECT_EQ(out["additionalExports"][0]["artifact"]["safeFileName"], Json("drawing.pdf"));
  EXPECT_EQ(out["additionalExports"][1]["artifact"]["safeFileName"], Json("drawing.svg"));
  EXPECT_EQ(kit::base64Decode(out["solidBase64"].asString()), "3DFACE");
  EXPECT_EQ(out["sheetSolid"]["status"], Json("ok"));
  // The output must also satisfy the tool's own validation, with the optional solid present.
  EXPECT_TRUE(validateDrawingOutput(out).isValid());
}

TEST_F(ReconstructionTest, DeliverWithoutASolidOrWithoutTheMainDxf) {
  // One file and no provenance: the smallest delivery that still succeeds.
  deliver({{"dxf", "drawing.dxf", "application/dxf", "0\nEOF\n"}});
  const Json input = drawingRequest("deliver", Json::object({{"document", baseDocument()}}));
  const Json out = run(input).value();
  EXPECT_FALSE(out.contains("solidArtifact"));
  EXPECT_FALSE(out.contains("solidBase64"));
  // Without a solid the file keys are missing altogether, but sheetSolid stays as an explicit
  // null.
  EXPECT_TRUE(out.contains("sheetSolid"));
  EXPECT_EQ(out["sheetSolid"], Json());
  // Without a main DXF, or with two, the run fails outside the issue codes (the controller's generic
  // failure).
  deliver({{"pdf", "drawing.pdf", "application/pdf", "%PDF"}});
  EXPECT_THAT(runOutcome(run(input)), ::testing::StartsWith("error: "));
  // The two files differ in id and content but share name and type, so neither can be chosen as
  // the main one.
  deliver({{"a", "drawing.dxf", "application/dxf", "1"}, {"b", "drawing.dxf", "application/dxf", "2"}});
  EXPECT_THAT(runOutcome(run(input)), ::testing::StartsWith("error: "));
  // The executor's own guard: an incomplete document asks nothing.
  const int starts = port->starts;
  // Sealed again after the edit, so that the document still parses and it is the status that stops
  // the export.
  const Json open = sealed(edited(baseDocument(), "status", Json("underconstrained")));
  EXPECT_EQ(runOutcome(run(drawingRequest("deliver", Json::object({{"document", open}})))),
            "drawing.reconstruct.precise_export_unavailable");
  // An unchanged count shows that the port was not asked.
  EXPECT_EQ(port->starts, starts);
}

TEST_F(ReconstructionTest, AnUnconfirmedDeliverIsRetriedUnderItsRequestId) {
  // Both envelopes hold the same document but have different request ids, so the id that is sent
  // shows which one was used.
  const Json first = drawingRequest("deliver", Json::object({{"document", baseDocument()}}));
  const Json retry = drawingRequest("deliver", Json::object({{"document", baseDocument()}}));
  std::vector<std::string> sent;
  // Notes the id right after each run, since the next run replaces lastRequest.
  const auto runOnce = [&](const Json& input) {
    const kit::Future<Json> future = run(input);
    sent.push_back(port->lastRequest->requestId());
    return future;
  };
  // The operation is only ever reported as running, so the deliver cannot be confirmed.
  port->receipts = {receiptOf(ToolOperationStatus::running, 0)};
  kit::Future<Json> pending = runOnce(first);
  // Moves the loop's time past the wait for a result; the run then ends as pending and its id is
  // kept.
  loop.advance(std::chrono::seconds(121));
  loop.runUntilIdle();
  EXPECT_EQ(runOutcome(pending), "tool.capability.pending");
  deliver({{"dxf", "drawing.dxf", "application/dxf", "0\nEOF\n"}});
  // The same document again, so this goes out under the first envelope's id.
  EXPECT_EQ(runOutcome(runOnce(retry)), "ok");
  // Delivered: the next deliver is a new request, and so is a definite refusal's retry.
  port->receipts = {receiptOf(ToolOperationStatus::failed, 1)};
  // The success before it released the first id, so this run uses the retry's own. The failed
  // receipt is a definite answer and keeps nothing for later.
  EXPECT_EQ(runOutcome(runOnce(retry)), "tool.capability.not_delivered");
  deliver({{"dxf", "drawing.dxf", "application/dxf", "0\nEOF\n"}});
  EXPECT_EQ(runOutcome(runOnce(retry)), "ok");
  const std::string firstId(first["request"]["requestId"].asString());
  const std::string retryId(retry["request"]["requestId"].asString());
  // Run by run: the first id is sent and left pending, sent again by the retry and confirmed, then
  // the retry's id is refused, then sent once more and confirmed.
  EXPECT_EQ(sent, (std::vector<std::string>{firstId, firstId, retryId, retryId}));
  // Another document while one is unconfirmed gets its own id.
  port->receipts = {receiptOf(ToolOperationStatus::running, 0)};
  (void)runOnce(first);
  // Leaves a deliver of the base document unconfirmed once more, so there is a kept id that must
  // not be used for another document.
  loop.advance(std::chrono::seconds(121));
  // A changed material changes the document's hash, under which the ids are kept.
  const Json other = sealed(edited(baseDocument(), "material", Json("S355")));
  deliver({{"dxf", "drawing.dxf", "application/dxf", "0\nEOF\n"}});
  const Json otherInput = drawingRequest("deliver", Json::object({{"document", other}}));
  EXPECT_EQ(runOutcome(runOnce(otherInput)), "ok");
  EXPECT_EQ(sent.back(), otherInput["request"]["requestId"].asString());
}

TEST_F(ReconstructionTest, EngineRepliesAreReadAndPassedOn) {
  // "ok" is not among the members that are passed on, and the preview is a list and not a map, so
  // both must be missing from the output.
  engine->reply = Json::object({{"ok", true},
                                {"document", baseDocument()},
                                {"preview3d", Json::array()},
                                {"draftRef", Json::object({{"draftId", "d"}, {"revision", 3}})}});
  const Json input = drawingRequest("solve", Json::object({{"document", baseDocument()}}));
  const Json out = run(input).value();
  // The engine gets the inner request map, without the `mode` member around it.
  EXPECT_EQ(engine->requests.back(), input["request"]);
  EXPECT_EQ(memberNames(out), (std::vector<std::string>{"mode", "document", "operation", "draftRef"}));
  EXPECT_EQ(out["operation"], Json("solve"));
  // The reverse case: a preview that is a map is kept whatever its status, and a null draftRef is
  // dropped.
  engine->reply = Json::object({{"document", baseDocument()},
                                {"preview3d", Json::object({{"status", "unavailable"}})},
                                {"draftRef", nullptr}});
  EXPECT_EQ(memberNames(run(input).value()),
            (std::vector<std::string>{"mode", "document", "operation", "preview3d"}));
  // A reply without a valid document fails outside the issue codes.
  engine->reply = Json::object({{"document", edited(baseDocument(), "revision", Json(4))}});
  // The revision was edited without sealing the document again, so parsing it must fail.
  EXPECT_THAT(runOutcome(run(input)), ::testing::StartsWith("error: "));
  // An "ok" does not replace the document; the reply is refused without one.
  engine->reply = Json::object({{"ok", true}});
  EXPECT_THAT(runOutcome(run(input)), ::testing::StartsWith("error: "));
}

TEST_F(ReconstructionTest, EngineFaultsEachKeepTheirIssue) {
  const Json input = drawingRequest("applyAnswer", Json::object({{"document", baseDocument()}}));
  // askEngine catches nothing, so each code must arrive as the engine raised it, whether or not it
  // has a text key.
  for (const char* code : {"tool.service.unavailable", "tool.service.timeout", "tool.service.busy",
                           "tool.service.configuration_required", "drawing.reconstruct.invalid_answer",
                           "drawing.reconstruct.revision_conflict"}) {
    engine->error = std::make_exception_ptr(ToolExecutionFailure({{code, std::nullopt}}));
    EXPECT_EQ(runOutcome(run(input)), code);
  }
  // Cleared so that the outcomes below cannot come from the last fault of the loop.
  engine->error = nullptr;
  // No engine at all.
  context.externalServices = std::make_shared<ToolExternalServiceRegistry>();
  // An empty registry here and none at all below: two ways to have no engine, with one code for
  // both.
  EXPECT_EQ(runOutcome(run(input)), "drawing.reconstruct.service_unavailable");
  context.externalServices = nullptr;
  EXPECT_EQ(runOutcome(run(input)), "drawing.reconstruct.service_unavailable");
}

TEST_F(ReconstructionTest, ACancelWhileTheEngineWorksEndsAtTheReply) {
  // Keeps the engine's call open until the test completes it by hand.
  engine->hold = true;
  const kit::Future<Json> future = run(drawingRequest("solve", Json::object({{"document", baseDocument()}})));
  EXPECT_EQ(runOutcome(future), "pending");
  // The cancel has to come before the reply, as the token is looked at once the reply is in.
  token->cancel();
  // A valid document, so without the cancel this run would succeed; only the check after the await
  // can end it.
  engine->held.front().complete(Json::object({{"document", baseDocument()}}));
  loop.runUntilIdle();
  EXPECT_EQ(runOutcome(future), "cancelled");
}

TEST_F(ReconstructionTest, TheProductExecutorDispatchesOnMode) {
  // Built with its own reconstruction executor, so the fixture's executor has no part here; the
  // context is still the fixture's.
  DrawingProductExecutor product(std::make_shared<DrawingReconstructionExecutor>());
  engine->reply = Json::object({{"document", baseDocument()}});
  kit::Future<Json> reconstruct =
      product.execute(drawingRequest("solve", Json::object({{"document", baseDocument()}})), context);
  // product.execute is called directly and not through the fixture's `run`, so the test drives the
  // loop itself.
  loop.runUntilIdle();
  EXPECT_EQ(runOutcome(reconstruct), "ok");
  EXPECT_EQ(engine->requests.size(), 1u);
  // A raster of 3 by 3 with only the middle pixel set, a small input that still gives an outline
  // to trace.
  const Json trace =
      testing::traceInput(3, 3, testing::rasterOf(3, 3, [](int x, int y) { return x == 1 && y == 1; }));
  // The input as built, the exact word "trace" and a different spelling must all reach the trace
  // executor.
  for (const Json& input :
       {trace, edited(trace, "mode", Json("trace")), edited(trace, "mode", Json("Trace"))}) {
    kit::Future<Json> traced = product.execute(input, context);
    loop.runUntilIdle();
    ASSERT_EQ(runOutcome(traced), "ok");
    // dxfText belongs to the trace output; the reconstruct outputs above carry no such member.
    EXPECT_TRUE(traced.value().contains("dxfText"));
  }
  // Still the one request from the solve, so none of the three traces asked the engine.
  EXPECT_EQ(engine->requests.size(), 1u);
}

// Keeps the codes in the order given, which matters because the first code with a key decides the
// text.
std::exception_ptr failureWith(std::vector<std::string> codes) {
  std::vector<ToolValidationIssue> issues;
  for (std::string& code : codes) issues.push_back({std::move(code), std::nullopt});
  return std::make_exception_ptr(ToolExecutionFailure(std::move(issues)));
}

TEST(FailureMessageKeys, MapFailuresToReviewTexts) {
  // "corrupt" stands for the DrawingException keys without a case of their own. The two rows with
  // a pair of codes show that an unmapped issue is skipped and that the first mapped one wins. The
  // time-out is neither of the two known exception types, and the null row checks that no
  // exception is rethrown.
  const struct {
    const char* name;
    std::exception_ptr error;
    const char* key;
  } cases[] = {
      {"fileLimit", std::make_exception_ptr(DrawingException("fileLimit")), "sourceLimit"},
      {"resolution", std::make_exception_ptr(DrawingException("resolution")), "sourceLimit"},
      {"pageLimit", std::make_exception_ptr(DrawingException("pageLimit")), "sourceLimit"},
      {"encrypted", std::make_exception_ptr(DrawingException("encrypted")), "sourceEncrypted"},
      {"page", std::make_exception_ptr(DrawingException("page")), "sourcePageInvalid"},
      {"decoder", std::make_exception_ptr(DrawingException("decoder")), "sourceDecoderUnavailable"},
      {"browser", std::make_exception_ptr(DrawingException("browser")), "sourceImportUnavailable"},
      {"corrupt", std::make_exception_ptr(DrawingException("corrupt")), "sourceInvalid"},
      {"pending then busy", failureWith({"tool.capability.pending", "tool.service.busy"}), "serviceBusy"},
      {"busy then timeout", failureWith({"tool.service.busy", "tool.service.timeout"}), "serviceBusy"},
      {"nothing mapped", failureWith({"tool.capability.not_delivered"}), "serviceError"},
      {"complexity", failureWith({"drawing.complexity"}), "sourceComplexity"},
      {"recognition limit", failureWith({"drawing.reconstruct.recognition_limit"}), "sourceLimit"},
      {"recognition timeout", failureWith({"drawing.reconstruct.recognition_timeout"}),
       "sourceRecognitionTimeout"},
      {"session", failureWith({"tool.unavailable.session"}), "sessionRequired"},
      {"session changed", failureWith({"tool.unavailable.session_changed"}), "sessionChanged"},
      {"configuration", failureWith({"tool.service.configuration_required"}), "serviceConfigurationRequired"},
      {"unavailable", failureWith({"tool.service.unavailable"}), "serviceUnavailable"},
      {"a 3D preview's time-out", std::make_exception_ptr(kit::TimeoutError("45 s")), "serviceError"},
      {"none", nullptr, "serviceError"},
  };
  // Calls without a fallback, so rows with nothing to map expect the default "serviceError".
  for (const auto& c : cases) EXPECT_EQ(failureMessageKey(c.error), c.key) << c.name;
  // The same kind of unmapped failure with the caller's own fallback, which must come back
  // unchanged.
  EXPECT_EQ(failureMessageKey(failureWith({"tool.capability.pending"}), "deliveryPending"),
            "deliveryPending");
  // One letter more than a known code, which a prefix match would wrongly accept.
  EXPECT_EQ(executionMessageKey("tool.service.timeouts"), std::nullopt);
  EXPECT_EQ(executionMessageKey("drawing.reconstruct.recognition_limit"), "sourceLimit");
}

}  // namespace
}  // namespace talvaris::drawing_to_dxf
