// The contracts tool object: its manifest and policy, the export of one PDF, its texts, the two result
// views, and a delivery of a draft through the platform's run controller to the two saved files.
#include "src/tools/contracts_b2b/view/contracts_b2b_tool.h"

#include <gtest/gtest.h>

#include "kit/async/future.h"
#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/contracts_b2b/contract_test_support.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_argument_error.h"
#include "src/tools/platform/sdk/tool_run_controller.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::contracts_b2b {
namespace {

using kit::Json;
using namespace testing;

// Uses the tool's own manifest, so the tests' results match the tool that reads them. The payload
// is passed on as given, which lets a test hand over shapes that a real run might not produce.
ToolRunResult resultOf(const Json& payload) {
  return ToolRunResult::fromManifest(contractsB2BManifest(), "run-1", payload);
}

// GoogleTest builds a new fixture for each test, so no loop time or tool state carries over. The
// loop is declared first and is therefore destroyed after the tool.
class ContractsToolTest : public ::testing::Test {
 protected:
  kit::ManualEventLoop loop;
  std::shared_ptr<const ContractsB2BTool> tool = makeContractsB2BTool();
};

TEST_F(ContractsToolTest, ManifestIsTheSignedInServerTool) {
  const ToolManifest manifest = tool->manifest();
  EXPECT_EQ(manifest.key().value(), "contracts_b2b");
  EXPECT_EQ(manifest.productVersion(), "2.3.1");
  EXPECT_EQ(manifest.accessModes(), std::vector<ToolAccessMode>{ToolAccessMode::signedIn});
  EXPECT_EQ(manifest.inputSchemaId(), "contracts_b2b.input");
  EXPECT_EQ(manifest.outputSchemaVersion(), 2);
  EXPECT_EQ(manifest.maxInputBytes(), 2097152);
  EXPECT_EQ(manifest.maxOutputBytes(), 50331648);
  // The manifest itself demands no service; the table below shows that the need arises per
  // operation.
  EXPECT_TRUE(manifest.requiredServiceKeys().empty());
  EXPECT_EQ(manifest.optionalIntegrationKeys(),
            (std::vector<std::string>{"personal_library", "identity_directory", "contract_launch"}));
  struct Policy {
    const char* operation;
    const char* service;
  };
  // Both delivery operations must map to capability execution and the three engine operations to
  // the contract engine. The operation is streamed into each expectation so that a failure names
  // the row.
  for (const Policy& p :
       {Policy{"deliver", "capability_execution"}, Policy{"contract.export.deliver", "capability_execution"},
        Policy{"validate", "contract_engine"}, Policy{"createDraft", "contract_engine"},
        Policy{"applyChanges", "contract_engine"}}) {
    const ToolExecutionPolicy policy =
        tool->executionPolicyForInput(contractRequest(p.operation, Json::object()));
    EXPECT_EQ(policy.accessMode(), ToolAccessMode::signedIn) << p.operation;
    EXPECT_EQ(policy.requiredServiceKeys(), std::vector<std::string>{p.service}) << p.operation;
  }
  // An envelope without a request has no service to derive, so the call must throw; the exception
  // type is left open.
  EXPECT_ANY_THROW(tool->executionPolicyForInput(Json::object()));
}

TEST_F(ContractsToolTest, LocalizeGivesNameDescriptionAndElseError) {
  const auto& presentation = *tool->presentation();
  EXPECT_EQ(presentation.localize("contracts.name", "de"), "Vertragsassistent");
  EXPECT_EQ(presentation.localize("contracts.description", "en"),
            "Prepare your own contract draft from a description or choose its type.");
  // This key has no text of its own and must fall through to the form's error sentence, here in
  // English and then in Polish.
  EXPECT_EQ(presentation.localize("contracts.invalid_input", "en"),
            "Check the required fields, dates and amounts. The operation was not confirmed.");
  EXPECT_EQ(presentation.localize("contracts.invalid_input", "pl"),
            "Sprawdź wymagane dane, daty i kwoty. Operacja nie została potwierdzona.");
}

TEST_F(ContractsToolTest, ExportsTheOnePdfOrFails) {
  const ToolRunResult delivered = resultOf(testing::testDeliveryOutput(testDraft()));
  EXPECT_TRUE(tool->canExportResult(delivered));
  EXPECT_EQ(tool->createExportFile(delivered).safeFileName(), "umowa.pdf");
  std::vector<TestFile> twoPdfs = testFiles();
  // Only the type changes, so there are still two files but both count as PDF: the list export
  // returns 2 while the single export must refuse.
  twoPdfs[1].mime = kPdfMime;
  const ToolRunResult doubled =
      resultOf(Json{{"draft", testDraft()}, {"artifacts", testing::testArtifacts(twoPdfs)}});
  EXPECT_EQ(tool->createExportFiles(doubled).size(), 2u);
  EXPECT_THROW(tool->createExportFile(doubled), ToolArgumentError);
  // A draft without artifacts is a valid answer but nothing to export, so the check says false and
  // the list export throws.
  const ToolRunResult answer = resultOf(Json{{"draft", testDraft()}});
  EXPECT_FALSE(tool->canExportResult(answer));
  EXPECT_ANY_THROW(tool->createExportFiles(answer));
}

// Pumps a result through the tool's presentation rather than building a view directly, so the
// choice between the two views is tested as well. A null asked leaves the export callbacks unset,
// which disables the buttons. Otherwise each pressed file name is appended to asked, which must
// outlive the returned tester because the callback keeps the raw pointer.
std::unique_ptr<kit::ui::WidgetTester> showResult(const ContractsB2BTool& tool, const Json& payload,
                                                  const std::string& locale,
                                                  std::vector<std::string>* asked) {
  ToolResultBinding binding;
  binding.result = std::make_shared<const ToolRunResult>(resultOf(payload));
  if (asked != nullptr) {
    binding.exportResult = [] {};
    binding.exportArtifact = [asked](const std::string& name) { asked->push_back(name); };
  }
  auto tester = std::make_unique<kit::ui::WidgetTester>(kit::ui::WidgetTester::Options{.locale = locale});
  auto presentation = tool.presentation();
  tester->pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
      .home = [presentation, binding, locale](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
        return presentation->buildResult(binding, locale);
      }}));
  tester->pumpAndSettle();
  return tester;
}

TEST_F(ContractsToolTest, FormResultShowsNoticeRevisionAndBothDownloads) {
  // The revision is raised to 3 with parent 2, so that the number expected in the revision line
  // comes from the draft and can't be mistaken for a fixed 1.
  const Json draft = changed(changed(testDraft(), {"revision"}, 3), {"parentRevision"}, 2);
  std::vector<TestFile> files = testFiles();
  // An unfamiliar type on the second file checks the label's fallback: it must still read
  // "Download DOCX".
  files[1].mime = "application/octet-stream";
  std::vector<std::string> asked;
  auto tester = showResult(*tool, testing::testDeliveryOutput(draft, files), "en", &asked);
  EXPECT_TRUE(tester->exists(
      kit::ui::find::text("Test template. This is not an approved contract and must not be signed.")));
  EXPECT_TRUE(tester->exists(
      kit::ui::find::text("These files belong to the last delivered draft revision. Draft revision 3")));
  EXPECT_TRUE(tester->exists(kit::ui::find::text("Download PDF")));
  EXPECT_TRUE(tester->exists(kit::ui::find::text("Download DOCX")));
  // DOCX is tapped before PDF, against the order of the files, so the recorded names prove that
  // each button passes on its own file.
  tester->tap(kit::ui::find::byKey(kit::ui::Key("contract-download:umowa.docx")));
  tester->tap(kit::ui::find::byKey(kit::ui::Key("contract-download:umowa.pdf")));
  EXPECT_EQ(asked, (std::vector<std::string>{"umowa.docx", "umowa.pdf"}));

  // Without callbacks the buttons stay visible with their labels but can't be pressed.
  auto disabled = showResult(*tool, testing::testDeliveryOutput(draft), "pl", nullptr);
  EXPECT_FALSE(disabled->isEnabled(kit::ui::find::byKey(kit::ui::Key("contract-download:umowa.pdf"))));
  EXPECT_TRUE(disabled->exists(kit::ui::find::text("Pobierz DOCX")));

  // With no artifacts the test notice remains, since it depends on the draft alone, while the
  // revision line goes away together with the downloads.
  auto answer = showResult(*tool, Json{{"draft", draft}}, "en", nullptr);
  EXPECT_TRUE(answer->exists(kit::ui::find::byKey(kit::ui::Key("contract-notice"))));
  EXPECT_FALSE(answer->exists(kit::ui::find::byKey(kit::ui::Key("contract-latest"))));
}

TEST_F(ContractsToolTest, CreatorResultShowsTheTestOnlyNoticeOnlyForATestBundle) {
  std::vector<std::string> asked;
  // This output has to carry a "document" object, as that is what makes the tool choose the
  // creator view.
  const Json output = testing::testCreatorOutput();
  auto tester = showResult(*tool, output, "de", &asked);
  EXPECT_TRUE(tester->exists(kit::ui::find::byKey(kit::ui::Key("creator-not-signed"))));
  EXPECT_TRUE(tester->exists(kit::ui::find::byKey(kit::ui::Key("creator-test-only"))));
  EXPECT_TRUE(tester->exists(kit::ui::find::text("Herunterladen umowa.pdf")));
  tester->tap(kit::ui::find::byKey(kit::ui::Key("contract-download:umowa.pdf")));
  EXPECT_EQ(asked, std::vector<std::string>{"umowa.pdf"});
  // Removing only the status keeps the manifest an object, so the missing notice is due to the
  // status comparison. The null list also checks that this view disables its buttons.
  auto untested = showResult(*tool, testing::without(output, {"bundleManifest", "status"}), "de", nullptr);
  EXPECT_FALSE(untested->exists(kit::ui::find::byKey(kit::ui::Key("creator-test-only"))));
  EXPECT_FALSE(untested->isEnabled(kit::ui::find::byKey(kit::ui::Key("contract-download:umowa.docx"))));
}

TEST_F(ContractsToolTest, DeliveryRunsThroughTheControllerToBothSavedFiles) {
  const Json draft = testing::testImportedDraft();
  const std::vector<TestFile> files = testFiles();
  std::vector<ToolArtifactDescriptor> descriptors;
  auto port = std::make_shared<talvaris::testing::ScriptedCapabilityPort>();
  // Descriptor and stored bytes come from the same entry, so the id, name, type and content that
  // the run compares or saves belong together.
  for (const TestFile& file : files) {
    descriptors.push_back(talvaris::testing::artifactFor(file.id, file.name, file.bytes, file.mime));
    port->files.emplace_back(toolArtifactId(file.id), file.bytes);
  }
  port->receipts = {talvaris::testing::receiptOf(ToolOperationStatus::delivered, 1, descriptors)};
  // The files arrive as artifacts, while the draft and its bundle manifest travel in the
  // provenance; the second half of the test changes only that manifest.
  port->result = ToolCapabilityResult(
      {.resultId = toolResultId(talvaris::testing::kResultId),
       .operationId = toolOperationId(talvaris::testing::kOperationId),
       .artifacts = descriptors,
       .provenance = Json{{"draft", draft}, {"bundleManifest", testing::testBundleManifest(draft)}}});
  auto session = std::make_shared<talvaris::testing::ManualToolSessionPort>();
  // The tool accepts signed-in access only, so the session must exist before the run starts.
  session->signIn("user-1", 1);
  auto exports = std::make_shared<talvaris::testing::RecordingExportPort>();
  auto controller =
      ToolRunController::create({.sessionPort = session, .exportPort = exports, .capabilities = port}, tool);
  // The run is started without waiting for it; it moves on only when the loop below is driven by
  // hand.
  kit::spawn(controller->run(contractRequest("deliver", Json{{"draft", draft}})));
  // Ten steps of 500 ms give the run 5 seconds of simulated time. The loop is drained after every
  // step, so work that one step releases can set its next timer before time moves again.
  for (int i = 0; i < 10; ++i) {
    loop.advance(std::chrono::milliseconds(500));
    loop.runUntilIdle();
  }
  // An assertion rather than an expectation, because the exports below make sense only after a
  // successful run.
  ASSERT_EQ(controller->state().status, ToolRunStatus::success);
  kit::spawn(controller->exportArtifact("umowa.docx"));
  kit::spawn(controller->exportArtifact("umowa.pdf"));
  // The clock isn't advanced here: both exports must finish with the work already queued.
  loop.runUntilIdle();
  EXPECT_EQ(exports->saved, (std::vector<std::string>{"umowa.docx", "umowa.pdf"}));

  // A manifest that names another draft revision rejects the run.
  port->result = ToolCapabilityResult(
      {.resultId = toolResultId(talvaris::testing::kResultId),
       .operationId = toolOperationId(talvaris::testing::kOperationId),
       .artifacts = descriptors,
       .provenance = Json{{"draft", draft},
                          {"bundleManifest", changed(testing::testBundleManifest(draft), {"revision"}, 1)}}});
  // The same controller runs again with the same request, so it must leave its earlier success
  // behind and end in failure.
  kit::spawn(controller->run(contractRequest("deliver", Json{{"draft", draft}})));
  for (int i = 0; i < 10; ++i) {
    loop.advance(std::chrono::milliseconds(500));
    loop.runUntilIdle();
  }
  EXPECT_EQ(controller->state().status, ToolRunStatus::failure);
  // Disposed while the session, the ports and the loop still exist, so nothing the controller uses
  // has gone before it shuts down.
  controller->dispose();
}

}  // namespace
}  // namespace talvaris::contracts_b2b
