// The preflight's tool object: manifest, input and output checks, the executor's request and its binding
// of the report to what was sent, the request id kept while a run is unconfirmed, the exports, the texts
// and the guide address.
#include "src/tools/dxf_step_preflight/view/dxf_step_preflight_tool.h"

#include <gtest/gtest.h>

#include <chrono>

#include "kit/async/future.h"
#include "kit/async/manual_event_loop.h"
#include "kit/crypto/base64.h"
#include "src/tools/dxf_step_preflight/preflight_model.h"
#include "src/tools/dxf_step_preflight/preflight_test_fixtures.h"
#include "src/tools/dxf_step_preflight/preflight_text.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::dxf_step_preflight {
namespace {

using kit::Json;
using namespace testing;
using talvaris::testing::artifactFor;
using talvaris::testing::receiptOf;
using talvaris::testing::runOutcome;
using talvaris::testing::ScriptedCapabilityPort;

// The fixture runs the real tool and executor against a scripted capability port, on a clock that
// only the test moves. deliver() loads the port with receipts, files and a report, then run()
// starts one execution and gives it a second of manual time. The port, the clock and the id
// counter live as long as one test, so several runs in the same test share the executor's memory
// of request ids. Tests of that memory depend on the order of their runs.
class PreflightToolTest : public ::testing::Test {
 protected:
  kit::ManualEventLoop loop;
  // Last digit of the next request id. Values 1 to 9 keep the twelve-digit last group; a tenth id
  // in one test would make the string one character too long.
  int ids = 0;
  // The id source captures the fixture and raises ids on each call, so the first new request gets
  // the id ending in 1 and the expected ids can be written out.
  std::shared_ptr<const DxfStepPreflightTool> tool = std::make_shared<const DxfStepPreflightTool>(
      std::make_shared<PreflightExecutor>(std::make_shared<ToolRequestIds>(
          [this] { return "00000000-0000-4000-8000-00000000000" + std::to_string(++ids); })));
  std::shared_ptr<ScriptedCapabilityPort> port = std::make_shared<ScriptedCapabilityPort>();
  Json input = makePreflightInput(demoDxf(), defaultPreflightOptions(), demoStep());

  // The port delivers `report` with the PDF and the CSV (and the extra files).
  void deliver(const Json& report, std::vector<std::pair<std::string, std::string>> extra = {}) {
    std::vector<std::pair<std::string, std::string>> files = {{"report-pdf", demoPdf()},
                                                              {"report-csv", demoCsv()}};
    // Extra files go behind the two reports, so index 0 stays the PDF and index 1 the CSV in the
    // output.
    files.insert(files.end(), extra.begin(), extra.end());
    std::vector<ToolArtifactDescriptor> descriptors;
    // A test may call deliver() several times; without the clearing, files of an earlier delivery
    // would stay in the port beside the new ones.
    port->files.clear();
    for (const auto& [id, bytes] : files) {
      // Only the id "report-pdf" is treated as a PDF. Any other file is named after its id, which
      // is where the name "report-csv.csv" in the export test comes from.
      const bool pdf = id == "report-pdf";
      descriptors.push_back(artifactFor(id, pdf ? "preflight-report.pdf" : id + ".csv", bytes,
                                        pdf ? "application/pdf" : "text/csv"));
      port->files.emplace_back(toolArtifactId(id), bytes);
    }
    // The run first sees a running operation and only then the delivered one, so the path through
    // an unfinished state is covered too.
    port->receipts = {receiptOf(ToolOperationStatus::running, 0),
                      receiptOf(ToolOperationStatus::delivered, 1, descriptors)};
    // The report travels as the provenance of the result. emplace also replaces an older result,
    // or puts one back after a test has reset it.
    port->result.emplace(
        ToolCapabilityResult::Fields{.resultId = toolResultId(talvaris::testing::kResultId),
                                     .operationId = toolOperationId(talvaris::testing::kOperationId),
                                     .artifacts = descriptors,
                                     .provenance = report});
  }

  // Returns after one second of manual time whether or not the run has ended. A run whose port
  // only reports running is still open here, and the test has to move the clock further itself.
  kit::Future<Json> run(const Json& in) {
    ToolRunContext context{.cancellation = std::make_shared<ToolCancellationToken>(), .capabilities = port};
    kit::Future<Json> future = tool->execute(in, context);
    loop.advance(std::chrono::seconds(1));
    return future;
  }
};

TEST_F(PreflightToolTest, ManifestIsTheSignedInServerTool) {
  const ToolManifest manifest = tool->manifest();
  EXPECT_EQ(manifest.key().value(), "dxf_step_preflight");
  EXPECT_EQ(manifest.productVersion(), "0.1.0");
  EXPECT_EQ(manifest.accessModes(), std::vector<ToolAccessMode>{ToolAccessMode::signedIn});
  EXPECT_EQ(manifest.inputSchemaId(), "dxf_step_preflight.input");
  EXPECT_EQ(manifest.outputSchemaId(), "dxf_step_preflight.output");
  EXPECT_EQ(manifest.maxInputBytes(), 25165824);
  EXPECT_EQ(manifest.maxOutputBytes(), 8388608);
  EXPECT_EQ(manifest.requiredServiceKeys(), std::vector<std::string>{"capability_execution"});
  EXPECT_TRUE(manifest.optionalIntegrationKeys().empty());
}

TEST_F(PreflightToolTest, ValidateInputGivesTheReadersCode) {
  EXPECT_TRUE(tool->validateInput(input).isValid());
  // A wrong schema version is reported under the reader's code "options", as the single issue.
  const ToolValidationResult refused = tool->validateInput(with(input, "schemaVersion", 2));
  ASSERT_EQ(refused.issues().size(), 1u);
  EXPECT_EQ(refused.issues()[0].failureCode, "options");
}

TEST_F(PreflightToolTest, SendsTheInputUnchangedAndReturnsTheReportWithBothFiles) {
  deliver(demoReport());
  const kit::Future<Json> output = run(input);
  ASSERT_EQ(runOutcome(output), "ok");
  ASSERT_TRUE(port->lastRequest.has_value());
  const ToolCapabilityRequest& request = *port->lastRequest;
  EXPECT_EQ(request.capabilityId().value(), "dxf_step.compare");
  EXPECT_EQ(request.productVersion(), "0.1.0");
  EXPECT_EQ(request.inputSchemaId(), "dxf_step_preflight.input");
  // The hash is computed from the test's own input, so a change to the input on its way to the
  // port would fail here as well as in the comparison below.
  EXPECT_EQ(request.inputHash(), toolInputHash(input));
  EXPECT_EQ(request.input(), input);
  EXPECT_EQ(request.expectedDraftRevision(), 0);

  const Json& out = output.value();
  EXPECT_EQ(out["report"], demoReport());
  EXPECT_EQ(out["operationId"], Json(talvaris::testing::kOperationId));
  EXPECT_EQ(out["resultId"], Json(talvaris::testing::kResultId));
  ASSERT_EQ(out["artifacts"].size(), 2u);
  EXPECT_EQ(out["artifacts"][0]["descriptor"]["artifactId"], Json("report-pdf"));
  // Files travel as base64 beside their descriptor; decoding shows that the bytes survived the
  // trip.
  EXPECT_EQ(kit::base64Decode(out["artifacts"][1]["bytesBase64"].asString()), demoCsv());
  EXPECT_TRUE(tool->validateOutput(out).isValid());

  // The executor's output becomes the payload of a run result, the form in which the export
  // methods receive it.
  const ToolRunResult result({.toolKey = ToolKey("dxf_step_preflight"), .payload = out});
  EXPECT_TRUE(tool->canExportResult(result));
  const std::vector<ToolExportFile> files = tool->createExportFiles(result);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[1].safeFileName(), "report-csv.csv");
  // The single export picks the PDF out of the two files.
  EXPECT_EQ(tool->createExportFile(result).mimeType(), "application/pdf");
  EXPECT_FALSE(tool->canExportResult(
      ToolRunResult({.toolKey = ToolKey("dxf_step_preflight"), .payload = without(out, "artifacts")})));
}

TEST_F(PreflightToolTest, TheReportMustDescribeTheSentFilesAndOptions) {
  const Json report = demoReport();
  const Json sources = report["sources"];
  Json reordered = Json::object();
  {
    kit::JsonObjectBuilder backwards;
    const Json options = defaultPreflightOptions();
    const auto members = options.members();
    // Setting the members from last to first gives the same keys and values in another order. The
    // binding has to compare content, since this report is expected to pass.
    for (auto it = members.rbegin(); it != members.rend(); ++it) backwards.set(it->key, it->value);
    reordered = backwards.build();
  }
  struct Case {
    const char* name;
    Json report;
    std::string expected;
  };
  // Each case after the first changes one thing in a report that otherwise fits. The false hash
  // has 64 hex characters, so the reader accepts the report and the comparison with the sent file
  // is what fails; the status "passed" is already refused by the reader and so ends as
  // "invalidOutput".
  const Case cases[] = {
      {"as sent", report, "ok"},
      {"options in another key order", with(report, "options", reordered), "ok"},
      {"another tolerance", with(report, "options", with(defaultPreflightOptions(), "tolerance_mm", 0.1)),
       "sourceMismatch"},
      {"another STEP name",
       with(report, "sources", with(sources, "step", with(sources["step"], "name", "other.step"))),
       "sourceMismatch"},
      {"another DXF hash",
       with(report, "sources", with(sources, "dxf", with(sources["dxf"], "sha256", std::string(64, 'a')))),
       "sourceMismatch"},
      {"another byte count", with(report, "sources", with(sources, "dxf", with(sources["dxf"], "bytes", 7))),
       "sourceMismatch"},
      {"a report its reader refuses", with(report, "status", "passed"), "invalidOutput"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    deliver(c.report);
    EXPECT_EQ(runOutcome(run(input)), c.expected);
  }
}

// The executor hands on whatever files the port lists, while validateOutput() holds the output to
// the two report files.
TEST_F(PreflightToolTest, ThreeArtifactsAreReturnedButRefusedByTheOutputCheck) {
  deliver(demoReport(), {{"report-extra", "x;y\n"}});
  const kit::Future<Json> output = run(input);
  ASSERT_EQ(runOutcome(output), "ok");
  EXPECT_EQ(output.value()["artifacts"].size(), 3u);
  const ToolValidationResult checked = tool->validateOutput(output.value());
  ASSERT_FALSE(checked.isValid());
  EXPECT_EQ(checked.issues()[0].failureCode, "invalidOutput");
  EXPECT_FALSE(tool->validateOutput(with(output.value(), "report", "x")).isValid());
}

TEST_F(PreflightToolTest, AnUnconfirmedRunIsSentAgainUnderItsRequestId) {
  std::vector<std::string> sent;
  // The port keeps only its latest request, so the id is noted right after each run, before the
  // next one overwrites it.
  const auto runOnce = [&](const Json& in) {
    const kit::Future<Json> future = run(in);
    sent.push_back(port->lastRequest->requestId());
    return future;
  };
  // Pending for more than 120 s on the manual clock.
  port->receipts = {receiptOf(ToolOperationStatus::running, 0)};
  kit::Future<Json> pending = runOnce(input);
  // Together with the second spent in run() this makes 122 s, past the 120 s limit.
  loop.advance(std::chrono::seconds(121));
  EXPECT_EQ(runOutcome(pending), "tool.capability.pending");
  // A transport failure after delivery (the result cannot be read).
  deliver(demoReport());
  // The receipts still say delivered, but there is no result to fetch, so the outcome stays
  // unconfirmed and the id is kept.
  port->result.reset();
  EXPECT_EQ(runOutcome(runOnce(input)).rfind("error:", 0), 0u);
  // Delivered: the next run of the same input is a new request.
  deliver(demoReport());
  EXPECT_EQ(runOutcome(runOnce(input)), "ok");
  EXPECT_EQ(runOutcome(runOnce(input)), "ok");
  // A definite refusal is not sent again either.
  port->receipts = {receiptOf(ToolOperationStatus::failed, 1)};
  EXPECT_EQ(runOutcome(runOnce(input)), "tool.capability.not_delivered");
  port->receipts = {receiptOf(ToolOperationStatus::running, 0)};
  (void)runOnce(input);
  loop.advance(std::chrono::seconds(121));
  // Other options while that run is unconfirmed: a new request.
  deliver(demoReport(with(defaultPreflightOptions(), "tolerance_mm", 0.1)));
  // The report delivered above carries the same tolerance of 0.1 as this input; with the default
  // options in it the run would end as "sourceMismatch".
  EXPECT_EQ(runOutcome(runOnce(makePreflightInput(
                demoDxf(), with(defaultPreflightOptions(), "tolerance_mm", 0.1), demoStep()))),
            "ok");
  const std::string one = "00000000-0000-4000-8000-000000000001";
  // Runs one to three share an id: pending, unreadable, then delivered. Run four follows a success
  // and gets 2, run five is refused under 3, run six stays pending under 4, and run seven has
  // other options and therefore gets 5.
  EXPECT_EQ(sent,
            (std::vector<std::string>{
                one, one, one, "00000000-0000-4000-8000-000000000002", "00000000-0000-4000-8000-000000000003",
                "00000000-0000-4000-8000-000000000004", "00000000-0000-4000-8000-000000000005"}));
}

// An unknown key gives the general advice text, an unknown language gives English, and a region is
// dropped after either separator, as in "de-AT" and "pl_PL".
TEST(PreflightTexts, FallBackToUnknownAndToEnglish) {
  EXPECT_EQ(preflightText("noSuchKey", "pl"), "Sprawdź ustawienia lub spróbuj ponownie.");
  EXPECT_EQ(preflightText("name", "fr"), "DXF–STEP preflight");
  EXPECT_EQ(preflightText("name", "de-AT"), "DXF–STEP-Prüfung vor dem Zuschnitt");
  EXPECT_EQ(preflightText("toleranceLimit", "pl_PL"), "Od 0,01 do 1 mm");
  // Pins the size of the text table, so adding or removing a key means changing this number too.
  EXPECT_EQ(preflightTextTable().size(), 77u);
  EXPECT_EQ(makeDxfStepPreflightTool()->presentation()->localize("sourceMismatch", "de"),
            "Die Quelldaten im Bericht weichen vom Upload ab.");
}

// Polish has no language prefix in the path, German has "de", and a language without its own
// guide, here "es", goes to the English one. A slash at the end of the site address is not
// doubled, and an empty address gives no guide.
TEST(PreflightGuide, IsTheToolsOwnAddressPerLanguage) {
  const DxfStepPreflightTool tool;
  EXPECT_EQ(tool.guideUri("https://talvaris.test/", "pl"),
            "https://talvaris.test/narzedzia/kontrola-dxf-step");
  EXPECT_EQ(tool.guideUri("https://talvaris.test", "de-CH"),
            "https://talvaris.test/de/narzedzia/dxf-und-step-vergleichen");
  EXPECT_EQ(tool.guideUri("https://talvaris.test", "es"),
            "https://talvaris.test/en/narzedzia/compare-dxf-and-step");
  EXPECT_EQ(tool.guideUri("", "pl"), std::nullopt);
}

}  // namespace
}  // namespace talvaris::dxf_step_preflight
