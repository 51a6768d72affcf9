// The tool object: manifest, checks, the executor's engine and export paths with the report bound to its
// request, the export request id kept while unconfirmed, the export files and the result view's buttons.
#include "src/tools/dxf_to_document/view/dxf_to_document_tool.h"

#include <gtest/gtest.h>

#include <chrono>

#include "kit/async/future.h"
#include "kit/async/manual_event_loop.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "src/tools/dxf_to_document/dxf_document_model.h"
#include "src/tools/dxf_to_document/dxf_document_test_support.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::dxf_to_document {
namespace {

using kit::Json;
using talvaris::testing::artifactFor;
using talvaris::testing::receiptOf;
using talvaris::testing::runOutcome;
using talvaris::testing::ScriptedCapabilityPort;

// Tests the tool through its public interface against fakes: a scripted engine answers inspect and
// preview, and a scripted port delivers exports. The helpers build a report that fits a request,
// and the cases then change one part to show which check refuses it. run starts the executor and
// moves a manual clock, so no test waits in real time. An export that should succeed needs deliver
// before run, because it fills the port's receipts, files and result.
constexpr const char* kSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M0 0L1 1\"/></svg>";

// Keeps each request before answering, so a test can compare what the tool sent. reply must be set
// first: calling an empty std::function throws.
class ScriptedEngine final : public ToolExternalServicePort {
 public:
  kit::Future<Json> invoke(const Json& request, const ToolRunContext&) override {
    requests.push_back(request);
    // The future is complete at once, so engine runs do not depend on how far the clock moves.
    return kit::Future<Json>::ready(reply(request));
  }
  std::function<Json(const Json&)> reply;
  std::vector<Json> requests;
};

// Builds a new object and leaves the given one unchanged, which lets many cases start from one
// valid value.
Json set(const Json& object, const std::string& key, const Json& value) {
  return kit::JsonObjectBuilder(object).set(key, value).build();
}

// The report a converter gives for `request` (with the request id it names).
Json reportFor(const Json& request, const Json& requestId) {
  // The request id is passed separately because an engine report names the request and an export
  // report names the operation. The other bound fields are copied from the request, so the result
  // passes bindReport when the id is right.
  return Json{
      {"schemaVersion", 1},
      {"implementationVersion", "0.1.1"},
      {"sourceHash", request["payload"]["sourceHash"]},
      {"sourceRef", request["payload"]["sourceRef"]},
      {"inputHash", request["inputHash"]},
      {"requestId", requestId},
      {"layers", Json::array({Json{{"name", "0"}, {"off", false}, {"frozen", false}, {"selected", true}}})},
      {"issues", Json::array()}};
}

class DxfToolTest : public ::testing::Test {
 protected:
  // Declared first and therefore destroyed last, after the tool, engine and port.
  kit::ManualEventLoop loop;
  std::shared_ptr<const DxfToDocumentTool> tool = makeDxfToDocumentTool();
  std::shared_ptr<ScriptedEngine> engine = std::make_shared<ScriptedEngine>();
  std::shared_ptr<ScriptedCapabilityPort> port = std::make_shared<ScriptedCapabilityPort>();
  DxfSource source{testing::kSourceId, "demo.dxf", "0\nSECTION\n0\nENDSEC\n0\nEOF\n"};

  // Only the request id differs between two calls for one operation. Payload and input hash stay
  // the same, and the test of repeated exports depends on that.
  Json input(const std::string& operation, const std::string& requestId = testing::kRequestId) const {
    return makeDxfRunInput(operation, requestId, source, testing::demoSettings());
  }

  kit::Future<Json> run(const Json& in, bool withEngine = true) {
    // Without the engine the registry is present but empty, so the lookup itself has to fail.
    ToolRunContext context{
        .cancellation = std::make_shared<ToolCancellationToken>(),
        .capabilities = port,
        .externalServices = std::make_shared<const ToolExternalServiceRegistry>(
            withEngine ? ToolExternalServiceRegistry::Services{{"dxf_document_engine", engine}}
                       : ToolExternalServiceRegistry::Services{})};
    kit::Future<Json> future = tool->executor()->execute(in, context);
    // One second is enough for the port's running and delivered receipts to be read; an operation
    // that stays running remains pending.
    loop.advance(std::chrono::seconds(1));
    return future;
  }

  // The port delivers one file with `report`.
  void deliver(const Json& report, const std::string& bytes = "%PDF-1.7\n%%EOF\n",
               const std::string& mime = "application/pdf") {
    // One descriptor goes into both the receipt and the result, so the two agree on name, length
    // and hash.
    const ToolArtifactDescriptor descriptor = artifactFor("document", "rysunek.pdf", bytes, mime);
    port->files = {{toolArtifactId("document"), bytes}};
    // The running receipt comes first, so the executor has to ask again before it sees the
    // delivery.
    port->receipts = {receiptOf(ToolOperationStatus::running, 0),
                      receiptOf(ToolOperationStatus::delivered, 1, {descriptor})};
    // The operation id is fixed here; a report must name exactly this id to pass as an export
    // report.
    port->result.emplace(
        ToolCapabilityResult::Fields{.resultId = toolResultId(talvaris::testing::kResultId),
                                     .operationId = toolOperationId(talvaris::testing::kOperationId),
                                     .artifacts = {descriptor},
                                     .provenance = report});
  }
};

TEST_F(DxfToolTest, ManifestIsItsCompiledRowAndThePolicyFollowsTheOperation) {
  // The expected values are written out and not taken from the tool's constants, so an unintended
  // change of a constant fails here.
  const ToolManifest manifest = tool->manifest();
  EXPECT_EQ(manifest.key().value(), "dxf_to_document");
  EXPECT_EQ(manifest.productVersion(), "0.1.1");
  EXPECT_EQ(manifest.nameKey(), "dxf.name");
  EXPECT_EQ(manifest.accessModes(), std::vector<ToolAccessMode>{ToolAccessMode::signedIn});
  EXPECT_EQ(manifest.maxInputBytes(), 16777216);
  EXPECT_EQ(manifest.maxOutputBytes(), 33554432);
  EXPECT_TRUE(manifest.requiredServiceKeys().empty());
  EXPECT_EQ(manifest.optionalIntegrationKeys(), std::vector<std::string>{"personal_library"});
  // The manifest requires no service, so the policy alone says which one an operation needs: the
  // capability service for an export, the engine for a preview.
  EXPECT_EQ(tool->executionPolicyForInput(input("export")).requiredServiceKeys(),
            std::vector<std::string>{"capability_execution"});
  EXPECT_EQ(tool->executionPolicyForInput(input("preview")).requiredServiceKeys(),
            std::vector<std::string>{"dxf_document_engine"});
  EXPECT_EQ(tool->presentation()->localize("dxf.name", "pl"), "DXF → PDF / SVG");
}

TEST_F(DxfToolTest, ValidateInputGivesOneInvalidRequestIssue) {
  EXPECT_TRUE(tool->validateInput(input("inspect")).isValid());
  // The request is a number where an object is due; however many checks it would miss, one issue
  // is reported.
  const ToolValidationResult refused = tool->validateInput(Json{{"request", 1}});
  ASSERT_EQ(refused.issues().size(), 1u);
  EXPECT_EQ(refused.issues()[0].failureCode, "dxf_document.invalid_request");
}

TEST_F(DxfToolTest, InspectAndPreviewGoThroughTheEngineAndTheirReportIsBoundToTheRequest) {
  const std::string svg64 = kit::base64Encode(std::string(kSvg));
  // failure holds the expected outcome of the run, with "ok" standing for success.
  struct Case {
    const char* name;
    std::function<Json(const Json&)> reply;
    std::string failure;
  };
  const auto ok = [](const Json& report) { return Json{{"ok", true}, {"report", report}}; };
  const std::vector<Case> cases = {
      {"bound",
       [&](const Json& r) { return set(ok(reportFor(r, r["requestId"])), "previewSvgBase64", svg64); }, "ok"},
      {"sourceRef in another key order",
       [&](const Json& r) {
         // Puts revision before sourceId with the same values. The run must succeed, because
         // bindReport compares hashes that do not depend on key order.
         return ok(set(reportFor(r, r["requestId"]), "sourceRef",
                       Json{{"revision", 1}, {"sourceId", r["payload"]["sourceRef"]["sourceId"]}}));
       },
       "ok"},
      {"another request id",
       [&](const Json& r) { return ok(reportFor(r, Json("00000000-0000-4000-8000-000000000000"))); },
       "dxf_document.source_mismatch"},
      {"another source hash",
       [&](const Json& r) {
         // A hash of the right length and alphabet, so the case fails because it differs and not
         // because it is malformed.
         return ok(set(reportFor(r, r["requestId"]), "sourceHash", std::string(64, 'a')));
       },
       "dxf_document.source_mismatch"},
      {"another input hash",
       [&](const Json& r) {
         return ok(set(reportFor(r, r["requestId"]), "inputHash", std::string(64, 'b')));
       },
       "dxf_document.source_mismatch"},
      {"refused with a code",
       [](const Json&) {
         // The engine's own code must reach the caller unchanged.
         return Json{{"ok", false}, {"code", "dxf_document.time_limit"}};
       },
       "dxf_document.time_limit"},
      {"refused without a code",
       [](const Json&) {
         // With no code to pass on, the executor supplies its general one.
         return Json{{"ok", false}};
       },
       "dxf_document.failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine->reply = c.reply;
    EXPECT_EQ(runOutcome(run(input("preview"))), c.failure);
  }
  // Goes back to the bound reply, since the loop left the engine refusing without a code.
  engine->reply = cases[0].reply;
  const kit::Future<Json> inspected = run(input("inspect"));
  ASSERT_EQ(runOutcome(inspected), "ok");
  // The engine receives the inner request, not the input object around it.
  EXPECT_EQ(engine->requests.back(), input("inspect")["request"]);
  EXPECT_EQ(inspected.value()["previewSvgBase64"].asString(), svg64);
  EXPECT_TRUE(tool->validateOutput(inspected.value()).isValid());
  // The engine's reply is still a good one, so only the missing registry entry can cause this
  // failure.
  EXPECT_EQ(runOutcome(run(input("inspect"), false)), "dxf_document.service_unavailable");
}

TEST_F(DxfToolTest, TheOutputCheckRefusesAnInvalidPreviewAndABrokenReport) {
  const Json request = input("preview")["request"];
  // A report alone is a complete output, because the preview is optional. The cases below each
  // spoil one part of it.
  const Json output{{"report", reportFor(request, request["requestId"])}};
  EXPECT_TRUE(tool->validateOutput(output).isValid());
  // Valid base64 around an SVG with a script element, so the refusal comes from the SVG check and
  // not from decoding.
  const ToolValidationResult script = tool->validateOutput(
      set(output, "previewSvgBase64",
          kit::base64Encode(std::string("<svg xmlns=\"http://www.w3.org/2000/svg\"><script/></svg>"))));
  ASSERT_FALSE(script.isValid());
  EXPECT_EQ(script.issues()[0].failureCode, "dxf_document.invalid_output");
  // Two characters outside the base64 alphabet; this text never becomes an SVG.
  EXPECT_FALSE(tool->validateOutput(set(output, "previewSvgBase64", "!!")).isValid());
  // The report must come from the tool's own version, so even an earlier patch version is refused.
  EXPECT_FALSE(
      tool->validateOutput(set(output, "report", set(output["report"], "implementationVersion", "0.1.0")))
          .isValid());
  EXPECT_FALSE(tool->validateOutput(set(output, "report", set(output["report"], "layers", 1))).isValid());
}

TEST_F(DxfToolTest, ExportRunsTheCapabilityAndItsReportNamesTheOperation) {
  const Json request = input("export")["request"];
  // The report names the operation, which is what runExport expects in place of the request id.
  deliver(reportFor(request, Json(talvaris::testing::kOperationId)));
  const kit::Future<Json> output = run(input("export"));
  ASSERT_EQ(runOutcome(output), "ok");
  ASSERT_TRUE(port->lastRequest.has_value());
  EXPECT_EQ(port->lastRequest->capabilityId().value(), "dxf.document_export");
  // Nothing was unconfirmed before this run, so the offered id is used as it stands.
  EXPECT_EQ(port->lastRequest->requestId(), testing::kRequestId);
  EXPECT_EQ(port->lastRequest->input(), request["payload"]);
  // The executor hashes the payload itself; this shows that its result equals the hash the request
  // carries.
  EXPECT_EQ(port->lastRequest->inputHash(), request["inputHash"].asString());
  EXPECT_EQ(port->lastRequest->expectedDraftRevision(), 1);
  EXPECT_TRUE(tool->validateOutput(output.value()).isValid());
  const ToolRunResult result({.toolKey = ToolKey("dxf_to_document"), .payload = output.value()});
  EXPECT_TRUE(tool->canExportResult(result));
  const ToolExportFile file = tool->createExportFile(result);
  EXPECT_EQ(file.safeFileName(), "rysunek.pdf");
  EXPECT_EQ(std::string(file.bytes().begin(), file.bytes().end()), "%PDF-1.7\n%%EOF\n");
  // The same payload without its artifacts, as an inspect or preview gives it, offers nothing to
  // export.
  EXPECT_FALSE(tool->canExportResult(ToolRunResult(
      {.toolKey = ToolKey("dxf_to_document"), .payload = Json{{"report", output.value()["report"]}}})));

  // The request's own id in the report, where the operation's was due.
  deliver(reportFor(request, request["requestId"]));
  // The delivery succeeds and only the report's id is wrong, so the failure comes from bindReport.
  EXPECT_EQ(runOutcome(run(input("export"))), "dxf_document.source_mismatch");
}

TEST_F(DxfToolTest, ExportOutputsWithOtherArtifactsAreRefused) {
  const Json request = input("export")["request"];
  deliver(reportFor(request, Json(talvaris::testing::kOperationId)));
  // Starts from the output of a real run, so each case below differs from an accepted output in
  // the part it names.
  const Json output = run(input("export")).value();
  const Json artifact = output["artifacts"][0];
  // Length and hash follow the given bytes unless a case overrides them. Without that, every
  // changed file would already fail on its length or hash and the later checks would go untested.
  const auto withFile = [&](const std::string& bytes, const std::string& mime,
                            std::optional<std::int64_t> length = {}, std::optional<std::string> hash = {}) {
    Json descriptor =
        set(artifact["descriptor"], "byteLength", length ? *length : static_cast<std::int64_t>(bytes.size()));
    descriptor = set(descriptor, "sha256", hash ? *hash : kit::sha256Hex(std::string_view(bytes)));
    descriptor = set(descriptor, "mimeType", mime);
    return set(output, "artifacts",
               Json::array({Json{{"descriptor", descriptor}, {"bytesBase64", kit::base64Encode(bytes)}}}));
  };
  struct Case {
    const char* name;
    Json output;
    bool valid;
  };
  // The oversized file has 5 + (kDxfSvgLimit - 4) bytes, one more than the limit, with the right
  // signature, length and hash. The wrong length case claims 7 for six bytes. The case with odd
  // bytes after %PDF- is valid because only the signature is checked.
  const std::vector<Case> cases = {
      {"as delivered", output, true},
      {"two artifacts", set(output, "artifacts", Json::array({artifact, artifact})), false},
      {"no artifact", set(output, "artifacts", Json::array()), false},
      {"zero bytes", withFile("", "application/pdf"), false},
      {"one byte over 20 MiB", withFile("%PDF-" + std::string(kDxfSvgLimit - 4, 'x'), "application/pdf"),
       false},
      {"wrong byte length", withFile("%PDF-1", "application/pdf", 7), false},
      {"wrong hash", withFile("%PDF-1", "application/pdf", std::nullopt, std::string(64, 'c')), false},
      {"a byte order mark before %PDF-", withFile("\xEF\xBB\xBF%PDF-1.7", "application/pdf"), false},
      {"%PDF- and anything after", withFile("%PDF-\x01\xFF", "application/pdf"), true},
      {"another type", withFile("%PDF-1", "application/octet-stream"), false},
      {"a valid SVG", withFile(kSvg, "image/svg+xml"), true},
      {"an SVG with a script",
       withFile("<svg xmlns=\"http://www.w3.org/2000/svg\"><script/></svg>", "image/svg+xml"), false},
      {"no result id", set(output, "resultId", 1), false},
  };
  // The case name is added to the message, since the loop goes on after a failure.
  for (const Case& c : cases) EXPECT_EQ(tool->validateOutput(c.output).isValid(), c.valid) << c.name;
}

TEST_F(DxfToolTest, AnUnconfirmedExportIsSentAgainUnderItsFirstRequestId) {
  // Two further ids that the caller offers; whether the port sees them depends on how the run
  // before ended.
  const std::string second = "0a1b2c3d-0000-4000-8000-000000000002";
  const std::string third = "0a1b2c3d-0000-4000-8000-000000000003";
  // The only receipt says running, so the operation has no outcome that could confirm it.
  port->receipts = {receiptOf(ToolOperationStatus::running, 0)};
  kit::Future<Json> pending = run(input("export"));
  // Together with the second inside run, the clock has moved 122 seconds, past the time the
  // executor waits for a delivery.
  loop.advance(std::chrono::seconds(121));
  EXPECT_EQ(runOutcome(pending), "tool.capability.pending");
  // One delivery serves the runs under different request ids, because its report is bound to the
  // operation.
  deliver(reportFor(input("export")["request"], Json(talvaris::testing::kOperationId)));
  EXPECT_EQ(runOutcome(run(input("export", second))), "ok");
  // second was offered, but the input hash still had an unconfirmed run, so the first id went out
  // again. The service can then recognise the repeat as the same request.
  EXPECT_EQ(port->lastRequest->requestId(), testing::kRequestId);
  // Delivered: the next export of the same input is a new request.
  EXPECT_EQ(runOutcome(run(input("export", third))), "ok");
  // The delivered run settled the hash, so the id offered now is used. If the old id were kept, a
  // deliberate new export would pass for a repeat.
  EXPECT_EQ(port->lastRequest->requestId(), third);
}

}  // namespace
}  // namespace talvaris::dxf_to_document
