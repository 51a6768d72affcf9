// The tool object: manifest and policy, the input and output checks as one issue, the executor's engine
// paths (shape of the answer, another photo, refusals, cancellation), the delivery through the capability
// (the document the server reports, the request id kept while unconfirmed), the export files and the result
// view's buttons.
#include "src/tools/photo_to_documentation/view/photo_to_documentation_tool.h"

#include <gtest/gtest.h>

#include <chrono>

#include "kit/async/future.h"
#include "kit/async/manual_event_loop.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/geometry/testing/geometry_test_documents.h"
#include "src/tools/photo_to_documentation/photo_model.h"
#include "src/tools/photo_to_documentation/photo_test_support.h"
#include "src/tools/photo_to_documentation/photo_text.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_argument_error.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::photo_to_documentation {
namespace {

using geometry::testing::edited;
using geometry::testing::sealed;
using kit::Json;
using talvaris::testing::artifactFor;
using talvaris::testing::receiptOf;
using talvaris::testing::runOutcome;
using talvaris::testing::ScriptedCapabilityPort;
using talvaris::testing::ScriptedServicePort;

// A well-formed analysis in which only the photo's hash varies, so the same shape serves for the
// requested photo and for another one.
Json analysisOf(const std::string& sha) {
  return Json{
      {"sourceSha256", sha},
      {"objects", Json::array({Json{{"index", 3}, {"boundsPx", Json::array({1, 2, 3, 4})}, {"areaPx", 9}}})},
      {"quality", Json{{"limitations", Json::array()}, {"blurVariance", 40}, {"backgroundRejected", false}}}};
}

class PhotoToolTest : public ::testing::Test {
 protected:
  // Time moves only when a test advances it, which makes waits and time-outs repeatable. Declared
  // first, the loop is destroyed last, after the ports and the tool that may still have work on
  // it.
  kit::ManualEventLoop loop;
  // One tool for the whole test: its executor remembers unconfirmed request ids from one run to
  // the next.
  std::shared_ptr<const PhotoToDocumentationTool> tool = makePhotoToDocumentationTool();
  std::shared_ptr<ScriptedServicePort> engine = std::make_shared<ScriptedServicePort>();
  std::shared_ptr<ScriptedCapabilityPort> port = std::make_shared<ScriptedCapabilityPort>();
  // Passed to every run of a test, so cancelling it reaches them all. That is why the cancelled
  // case comes last in its test.
  std::shared_ptr<ToolCancellationToken> token = std::make_shared<ToolCancellationToken>();
  const Json document = testing::photoDocument(2);

  // The payload is the same at each call and so is its hash, by which the executor recognises a
  // repeated delivery.
  Json deliverInput() const {
    return photoRequest("deliver", Json{{"document", document}, {"printMode", "fit"}, {"locale", "en"}});
  }

  // Goes straight to the executor, past validateInput, so the executor's own checks are what is
  // tested. The context is a local and `in` is often a temporary; the run outlives both because it
  // holds copies. The future may still be pending on return, for instance while the engine is held
  // or a delivery stays unconfirmed.
  kit::Future<Json> run(const Json& in, bool withEngine = true) {
    // Without the engine the registry is present but empty, which exercises the failed lookup and
    // not the missing registry.
    ToolRunContext context{.cancellation = token,
                           .capabilities = port,
                           .externalServices = std::make_shared<const ToolExternalServiceRegistry>(
                               withEngine ? ToolExternalServiceRegistry::Services{{"photo_engine", engine}}
                                          : ToolExternalServiceRegistry::Services{})};
    kit::Future<Json> future = tool->executor()->execute(in, context);
    loop.advance(std::chrono::seconds(1));
    return future;
  }

  // The port delivers the three files of `reported`'s delivery, reporting `reported`.
  void deliver(const Json& reported) {
    std::vector<ToolArtifactDescriptor> descriptors;
    // Files of an earlier call are dropped, so a test can call deliver() again with another
    // document.
    port->files.clear();
    const std::vector<testing::DeliveryFile> files = testing::deliveryFiles(reported);
    for (const testing::DeliveryFile& file : files) {
      descriptors.push_back(artifactFor(file.artifactId, file.safeFileName, file.bytes, file.mimeType));
      // Stored under the id that the descriptor carries: the executor looks the bytes up by it and
      // fails the delivery when they are absent.
      port->files.emplace_back(toolArtifactId(file.artifactId), file.bytes);
    }
    // One running receipt before the delivered one, so the run has to wait and ask again instead
    // of finishing at the first answer.
    port->receipts = {receiptOf(ToolOperationStatus::running, 0),
                      receiptOf(ToolOperationStatus::delivered, 1, descriptors)};
    port->result.emplace(ToolCapabilityResult::Fields{
        .resultId = toolResultId(talvaris::testing::kResultId),
        .operationId = toolOperationId(talvaris::testing::kOperationId),
        .artifacts = descriptors,
        .provenance = Json{{"document", reported}, {"handoff", testing::handoffOf(files)}}});
  }
};

TEST_F(PhotoToolTest, ManifestAndPolicyFollowTheOperation) {
  const ToolManifest manifest = tool->manifest();
  EXPECT_EQ(manifest.key().value(), "photo_to_documentation");
  EXPECT_EQ(manifest.productVersion(), "1.0.6");
  EXPECT_EQ(manifest.nameKey(), "photo.name");
  EXPECT_EQ(manifest.descriptionKey(), "photo.description");
  EXPECT_EQ(manifest.accessModes(), std::vector<ToolAccessMode>{ToolAccessMode::signedIn});
  EXPECT_EQ(manifest.maxInputBytes(), 33554432);
  EXPECT_EQ(manifest.maxOutputBytes(), 50331648);
  EXPECT_TRUE(manifest.requiredServiceKeys().empty());
  EXPECT_EQ(manifest.optionalIntegrationKeys(), std::vector<std::string>{"personal_library"});
  EXPECT_EQ(tool->executionPolicyForInput(deliverInput()).requiredServiceKeys(),
            std::vector<std::string>{"capability_execution"});
  // An empty payload is enough, since the policy looks at nothing but the operation.
  for (const char* operation : {"analyze", "createDocument", "calibrate", "validate"}) {
    EXPECT_EQ(tool->executionPolicyForInput(photoRequest(operation, Json::object())).requiredServiceKeys(),
              std::vector<std::string>{"photo_engine"})
        << operation;
  }
  // The presentation resolves both manifest keys and failure codes; the code
  // "photo.reference_order" shares the general calibration text.
  EXPECT_EQ(tool->presentation()->localize("photo.name", "pl"), "Zdjęcie → kontur i PDF");
  EXPECT_EQ(tool->presentation()->localize("photo.reference_order", "en"),
            photoText("calibrationError", "en"));
}

TEST_F(PhotoToolTest, ChecksGiveOneIssueEach) {
  EXPECT_TRUE(tool->validateInput(photoRequest("analyze", testing::photoPayload())).isValid());
  // "request" is a number, so the input is wrong at its first level and still gives exactly one
  // issue, not one per missing field.
  const ToolValidationResult input = tool->validateInput(Json{{"request", 1}});
  ASSERT_EQ(input.issues().size(), 1u);
  EXPECT_EQ(input.issues()[0].failureCode, "photo.invalid_input");
  const ToolValidationResult output = tool->validateOutput(Json{{"document", 1}});
  ASSERT_EQ(output.issues().size(), 1u);
  EXPECT_EQ(output.issues()[0].failureCode, "photo.invalid_output");
}

TEST_F(PhotoToolTest, TheEnginesAnswerDecidesTheOutputAndIsCheckedAgainstTheRequest) {
  const Json input = photoRequest("analyze", testing::photoPayload());
  // The hash of the photo that photoPayload() sends; an analysis has to name it to be accepted.
  const std::string sha = kit::sha256Hex(std::string_view(testing::photoBytes()));
  const Json draftRef{{"draftId", "d-1"}, {"revision", 2}};
  // `outcome` is what runOutcome gives: "ok", a failure code, "cancelled", or "error: " with the
  // message of an exception. `keys` are the output's members in their order, empty when the run
  // fails.
  struct Case {
    const char* name;
    Json reply;
    std::string outcome;
    std::vector<std::string> keys;
  };
  // The table follows the branches of runEngine. The second row fixes that an analysis wins over a
  // document sent with it. The row for another photo uses 64 times 'e', which has the form of a
  // SHA-256 hex string, so it fails at the comparison and not at the shape check. The row with a
  // null draft expects the key to be absent, not null.
  const std::vector<Case> cases = {
      {"an analysis", Json{{"ok", true}, {"analysis", analysisOf(sha)}}, "ok", {"analysis"}},
      {"an analysis and a document",
       Json{{"ok", true}, {"analysis", analysisOf(sha)}, {"document", document}},
       "ok",
       {"analysis"}},
      {"an analysis of another photo",
       Json{{"ok", true}, {"analysis", analysisOf(std::string(64, 'e'))}},
       "photo.artifact_mismatch",
       {}},
      {"a document with its draft",
       Json{{"ok", true}, {"document", document}, {"draftRef", draftRef}},
       "ok",
       {"document", "draftRef"}},
      {"a document, draft null",
       Json{{"ok", true}, {"document", document}, {"draftRef", nullptr}},
       "ok",
       {"document"}},
      {"a document of no measurement",
       Json{{"ok", true}, {"document", sealed(edited(document, "accuracyClass", Json("nominal")))}},
       "error: Measurement provenance required",
       {}},
      {"refused with a code",
       Json{{"ok", false}, {"code", "photo.reference_order"}},
       "photo.reference_order",
       {}},
      {"refused without a code", Json{{"ok", false}}, "photo.failed", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine->reply = c.reply;
    const kit::Future<Json> output = run(input);
    // ASSERT and not EXPECT: after an unexpected failure there would be no value to read below.
    ASSERT_EQ(runOutcome(output), c.outcome);
    // A run that failed as expected has no value either, so the loop leaves before the keys are
    // collected.
    if (c.outcome != "ok") continue;
    std::vector<std::string> keys;
    for (const kit::JsonMember& member : output.value().members()) keys.emplace_back(member.key);
    EXPECT_EQ(keys, c.keys);
    EXPECT_TRUE(tool->validateOutput(output.value()).isValid());
  }
  // The whole envelope goes to the engine.
  EXPECT_EQ(engine->requests.back(), input["request"]);
  // The reply is still set, so only the missing registration can cause this failure.
  EXPECT_EQ(runOutcome(run(input, false)), "photo.service_unavailable");
  // Cancelled while the engine worked: its answer is dropped.
  engine->hold = true;
  engine->reply = Json{{"ok", true}, {"analysis", analysisOf(sha)}};
  const kit::Future<Json> held = run(input);
  // Cancelled before the answer is completed: the executor looks at the token when it resumes, and
  // so drops an answer that would otherwise be valid.
  token->cancel();
  engine->held.front().complete(engine->reply);
  // Completing the reply is not enough; the loop has to run for the waiting executor to resume.
  loop.advance(std::chrono::seconds(1));
  EXPECT_EQ(runOutcome(held), "cancelled");
}

TEST_F(PhotoToolTest, DeliveryRunsTheCapabilityAndRefusesAChangedDocument) {
  deliver(document);
  const Json input = deliverInput();
  const kit::Future<Json> output = run(input);
  ASSERT_EQ(runOutcome(output), "ok");
  ASSERT_TRUE(port->lastRequest.has_value());
  EXPECT_EQ(port->lastRequest->capabilityId().value(), "photo.document");
  // Nothing unconfirmed precedes this delivery, so it goes out under the request's own id.
  EXPECT_EQ(port->lastRequest->requestId(), input["request"]["requestId"].asString());
  EXPECT_EQ(port->lastRequest->input(), input["request"]["payload"]);
  // The executor computes the hash from the payload itself and does not copy it from the envelope;
  // the two have to agree.
  EXPECT_EQ(port->lastRequest->inputHash(), input["request"]["inputHash"].asString());
  // Taken from the revision of the document, which photoDocument(2) sets to 2.
  EXPECT_EQ(port->lastRequest->expectedDraftRevision(), 2);
  EXPECT_EQ(port->lastRequest->productVersion(), "1.0.6");
  EXPECT_TRUE(tool->validateOutput(output.value()).isValid());
  EXPECT_EQ(output.value()["document"], document);
  EXPECT_EQ(output.value()["artifacts"].size(), 3u);

  const ToolRunResult result({.toolKey = ToolKey("photo_to_documentation"), .payload = output.value()});
  ASSERT_TRUE(tool->canExportResult(result));
  std::vector<std::string> names;
  for (const ToolExportFile& file : tool->createExportFiles(result)) names.push_back(file.safeFileName());
  // The order of the delivery survives the way through the output. createExportFile takes the
  // first file and therefore gives the PDF.
  EXPECT_EQ(names, (std::vector<std::string>{"photo-documentation.pdf", "geometry.json", "handoff.json"}));
  const ToolExportFile first = tool->createExportFile(result);
  EXPECT_EQ(first.mimeType(), "application/pdf");
  // The bytes have been through base64 and back and must equal what the port delivered.
  EXPECT_EQ(std::string(first.bytes().begin(), first.bytes().end()),
            testing::deliveryFiles(document)[0].bytes);
  // A document result has no "artifacts", so there is nothing to export.
  EXPECT_FALSE(tool->canExportResult(ToolRunResult(
      {.toolKey = ToolKey("photo_to_documentation"), .payload = Json{{"document", document}}})));
  // Only the name inside the payload is changed. The refusal shows that export checks the
  // descriptors again and does not rely on the checks of the run.
  const Json unsafe = edited(output.value(), "artifacts.0.descriptor.safeFileName", Json("../x.pdf"));
  EXPECT_THROW(tool->createExportFiles(
                   ToolRunResult({.toolKey = ToolKey("photo_to_documentation"), .payload = unsafe})),
               ToolArgumentError);

  // One value changed on the server's side.
  deliver(sealed(edited(document, "material", Json("S235"))));
  // The request holds the original document while the port reports the one with "S235". The
  // capability itself succeeds; the run fails because the two hashes differ.
  EXPECT_EQ(runOutcome(run(deliverInput())), "photo.artifact_mismatch");
  // A delivery of another tool's document never leaves.
  EXPECT_EQ(
      runOutcome(run(photoRequest(
          "deliver", Json{{"document", sealed(edited(document, "producer.toolKey", Json("sheet_metal")))}}))),
      "error: Measurement provenance required");
}

TEST_F(PhotoToolTest, AnUnconfirmedDeliveryIsSentAgainUnderItsFirstRequestId) {
  // With nothing but a running receipt the delivery is never confirmed.
  port->receipts = {receiptOf(ToolOperationStatus::running, 0)};
  const Json first = deliverInput();
  kit::Future<Json> pending = run(first);
  // Together with the second spent in run() this makes 122 seconds, by which time the executor has
  // stopped waiting and reports the delivery as pending.
  loop.advance(std::chrono::seconds(121));
  EXPECT_EQ(runOutcome(pending), "tool.capability.pending");
  // Replaces the lone running receipt with a complete delivery, so the repeated run can finish.
  deliver(document);
  EXPECT_EQ(runOutcome(run(deliverInput())), "ok");
  // The second run had its own envelope, yet the port saw the first one's id: the pending outcome
  // kept it under the hash of the payload.
  EXPECT_EQ(port->lastRequest->requestId(), first["request"]["requestId"].asString());
  // Delivered: the next delivery of the same input is a new request.
  const Json third = deliverInput();
  EXPECT_EQ(runOutcome(run(third)), "ok");
  EXPECT_EQ(port->lastRequest->requestId(), third["request"]["requestId"].asString());
}

// The view as the host shows it: the hand-off note, and a button per file, pressed or disabled.
struct ShownResult {
  bool note = false;
  std::vector<bool> enabled;
};

// Builds the view through the presentation, as a host would, in a tester of its own, so calls do
// not affect each other. It also taps each enabled button it finds, which means that the binding's
// export callback has run by the time this returns.
ShownResult showResult(const ToolResultBinding& binding) {
  namespace material = kit::ui::material;
  kit::ui::WidgetTester tester({.surfaceSize = {900, 500}});
  const std::shared_ptr<const kit::ui::Widget> view =
      makePhotoToDocumentationTool()->presentation()->buildResult(binding, "en");
  tester.pumpWidget(kit::ui::make<material::MaterialApp>(
      material::MaterialAppOptions{.home = [view](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
        return kit::ui::make<material::Scaffold>(material::ScaffoldOptions{.body = view});
      }}));
  tester.pumpAndSettle();
  ShownResult shown{.note = tester.exists(kit::ui::find::text(photoText("handoff", "en")))};
  for (const char* name : {"photo-documentation.pdf", "geometry.json", "handoff.json"}) {
    // Must equal the key that resultView gives the button, the prefix followed by the file name.
    const auto button = kit::ui::find::byKey(kit::ui::Key(std::string("photo-download-") + name));
    if (!tester.exists(button)) continue;
    shown.enabled.push_back(tester.isEnabled(button));
    if (shown.enabled.back()) tester.tap(button);
  }
  return shown;
}

TEST_F(PhotoToolTest, TheResultViewOffersOneDownloadPerFileOnlyWithAnExportPort) {
  deliver(document);
  const kit::Future<Json> output = run(deliverInput());
  ASSERT_EQ(runOutcome(output), "ok");
  const auto result = std::make_shared<const ToolRunResult>(
      ToolRunResult::Fields{.toolKey = ToolKey("photo_to_documentation"), .payload = output.value()});
  std::vector<std::string> exported;
  // The callback writes to `exported` by reference; the vector is declared before the binding and
  // so outlives it.
  ToolResultBinding binding{.result = result,
                            .exportResult = [] {},
                            .exportArtifact = [&](const std::string& name) { exported.push_back(name); }};
  const ShownResult withPort = showResult(binding);
  EXPECT_TRUE(withPort.note);
  EXPECT_EQ(withPort.enabled, (std::vector<bool>{true, true, true}));
  // One call per tap with the plain file name, in the order in which showResult taps the buttons.
  EXPECT_EQ(exported, (std::vector<std::string>{"photo-documentation.pdf", "geometry.json", "handoff.json"}));
  // Only the result is bound. The buttons stay visible, which tells a missing export port apart
  // from a result without files.
  const ShownResult withoutPort = showResult(ToolResultBinding{.result = result});
  EXPECT_EQ(withoutPort.enabled, (std::vector<bool>{false, false, false}));
  // An analysis or a document result shows nothing.
  const ShownResult documentOnly = showResult(ToolResultBinding{
      .result = std::make_shared<const ToolRunResult>(ToolRunResult::Fields{
          .toolKey = ToolKey("photo_to_documentation"), .payload = Json{{"document", document}}})});
  EXPECT_FALSE(documentOnly.note);
  EXPECT_TRUE(documentOnly.enabled.empty());
}

}  // namespace
}  // namespace talvaris::photo_to_documentation
