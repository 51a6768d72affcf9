// The sheet tool in the host: a delivery run by the run controller through the capability to its checked
// output and the files saved one by one through the export port; the input check's and the policy's
// answers; the result view's buttons with and without an export.
#include "src/tools/sheet_metal/view/sheet_metal_tool.h"

#include <gtest/gtest.h>

#include "kit/async/helpers.h"
#include "kit/async/manual_event_loop.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/widget_tester.h"
#include "src/tools/platform/sdk/testing/tools_sdk_fakes.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_run_controller.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/sheet_metal/sheet_requests.h"
#include "src/tools/sheet_metal/testing/sheet_test_fixtures.h"

namespace talvaris::sheet_metal {
namespace {

using kit::Json;
using talvaris::testing::artifactFor;
using talvaris::testing::receiptOf;

// Exercises the sheet tool from the outside with scripted ports in place of a server and a disk.
// Fixtures turn one part into a request, its files and a matching output, so the tool's own checks
// have consistent data to accept. The delivery case runs through ToolRunController, which polls
// the scripted port while the test moves the clock by hand. The other two cases call the tool or
// its presentation directly, without a controller.
TEST(SheetMetalTool, ManifestAndPolicy) {
  const auto tool = makeSheetMetalTool();
  const ToolManifest manifest = tool->manifest();
  EXPECT_EQ(manifest.key().value(), "sheet_metal");
  EXPECT_EQ(manifest.productVersion(), "2.1.3");
  EXPECT_EQ(manifest.toDistributionJson()["optionalIntegrationKeys"],
            Json::array({"personal_library", "sheet_help", "sheet_history", "sheet_launch"}));
  const SheetSpecification spec = SheetSpecification::fromJson(testing::sheetPart(4));
  EXPECT_EQ(tool->executionPolicyForInput(sheetRequest("deliver", spec)).requiredServiceKeys(),
            std::vector<std::string>{"capability_execution"});
  EXPECT_EQ(tool->executionPolicyForInput(sheetRequest("preview", spec)).requiredServiceKeys(),
            std::vector<std::string>{"sheet_engine"});
  EXPECT_EQ(tool->executionPolicyForInput(sheetRequest("preview", spec)).accessMode(),
            ToolAccessMode::anonymous);
  EXPECT_TRUE(tool->validateInput(sheetRequest("preview", spec)).isValid());
  const ToolValidationResult refused =
      tool->validateInput(testing::with(sheetRequest("preview", spec), "x", 1));
  ASSERT_EQ(refused.issues().size(), 1u);
  EXPECT_EQ(refused.issues()[0].failureCode, "sheet.invalid_specification");
  const ToolValidationResult mismatch = tool->validateOutput(Json::object());
  ASSERT_EQ(mismatch.issues().size(), 1u);
  EXPECT_EQ(mismatch.issues()[0].failureCode, "sheet.artifact_mismatch");
}

TEST(SheetMetalTool, DeliversInTheHostAndSavesEachFileThroughTheExportPort) {
  kit::ManualEventLoop loop;
  const auto tool = makeSheetMetalTool();
  const Json part = testing::sheetPart(4, {"dxf_2d", "pdf"});
  auto port = std::make_shared<talvaris::testing::ScriptedCapabilityPort>();
  std::vector<ToolArtifactDescriptor> artifacts;
  for (const testing::SheetTestFile& file : testing::sheetFiles(part)) {
    artifacts.push_back(artifactFor(file.name, file.name, file.bytes, file.mime));
    // Descriptor and bytes are added from the same fixture file in one pass, under an id made from
    // the same name, so each artifact the receipt announces has its content in the port.
    port->files.emplace_back(toolArtifactId(file.name), file.bytes);
  }
  // Two receipts make the run pass through an unfinished state first: the delivery has to be asked
  // for again before it can succeed.
  port->receipts = {receiptOf(ToolOperationStatus::running, 0),
                    receiptOf(ToolOperationStatus::delivered, 1, artifacts)};
  // The provenance carries the same part that is sent below and the document made from it, because
  // the executor binds what comes back to what was sent.
  port->result = ToolCapabilityResult(
      {.resultId = toolResultId(talvaris::testing::kResultId),
       .operationId = toolOperationId(talvaris::testing::kOperationId),
       .artifacts = artifacts,
       .provenance = Json{{"specification", part}, {"document", testing::sheetDocument(part)}}});
  auto exports = std::make_shared<talvaris::testing::RecordingExportPort>();
  auto controller =
      ToolRunController::create(ToolHostServices{.exportPort = exports, .capabilities = port}, tool);
  kit::spawn(controller->run(sheetRequest("deliver", SheetSpecification::fromJson(part))));
  // Time moves only by hand here: at most 10 steps of 500 ms, 5 simulated seconds. The bound lets
  // a run that stays unfinished reach the assertion below instead of looping forever.
  for (int i = 0; i < 10 && controller->state().status != ToolRunStatus::success; ++i) {
    loop.advance(std::chrono::milliseconds(500));
    loop.runUntilIdle();
  }
  ASSERT_EQ(controller->state().status, ToolRunStatus::success);
  const std::shared_ptr<const ToolRunResult> result = controller->state().result;
  ASSERT_TRUE(result);
  EXPECT_TRUE(tool->canExportResult(*result));
  EXPECT_EQ(tool->createExportFile(*result).safeFileName(), "part.dxf");
  // The PDF is asked for first although the DXF is the first delivered file, so the saved order
  // below shows that each export is chosen by name and not by position.
  kit::spawn(controller->exportArtifact("part.pdf"));
  kit::spawn(controller->exportArtifact("part.dxf"));
  loop.runUntilIdle();
  EXPECT_EQ(exports->saved, (std::vector<std::string>{"part.pdf", "part.dxf"}));
  // The controller is disposed while the loop, declared first and therefore destroyed last, still
  // exists.
  controller->dispose();
}

TEST(SheetMetalTool, ResultViewOffersOneButtonPerFile) {
  const auto tool = makeSheetMetalTool();
  const Json part = testing::sheetPart(4, {"dxf_2d", "pdf"});
  const auto result = std::make_shared<const ToolRunResult>(ToolRunResult::fromManifest(
      tool->manifest(), "run-1", testing::deliveryOutput(part, testing::sheetFiles(part))));
  // The second pass leaves both callbacks unset: the buttons must still be shown, but disabled.
  for (const bool exporting : {true, false}) {
    SCOPED_TRACE(exporting);
    // Declared before the tester, so it outlives the widgets whose callback holds a reference to
    // it.
    std::vector<std::string> asked;
    ToolResultBinding binding{.result = result};
    if (exporting) {
      // Does nothing on purpose: the names collected in `asked` can come from exportArtifact
      // alone.
      binding.exportResult = [] {};
      binding.exportArtifact = [&asked](const std::string& name) { asked.push_back(name); };
    }
    kit::ui::WidgetTester tester({.locale = "pl"});
    tester.pumpWidget(kit::ui::make<kit::ui::material::MaterialApp>(kit::ui::material::MaterialAppOptions{
        .home = [tool, binding](kit::ui::BuildContext&) -> kit::ui::WidgetPtr {
          return tool->presentation()->buildResult(binding, "pl");
        }}));
    tester.pumpAndSettle();
    const kit::ui::Finder pdf = kit::ui::find::byKey(kit::ui::Key("sheet-download:part.pdf"));
    EXPECT_TRUE(tester.exists(kit::ui::find::text("Pobierz part.pdf")));
    // This file is not among the two formats the part asks for, yet it is delivered with them and
    // gets its own button.
    EXPECT_TRUE(tester.exists(kit::ui::find::text("Pobierz geometry.json")));
    EXPECT_EQ(tester.isEnabled(pdf), exporting);
    // Without an export there is nothing to tap, so the pass ends once the disabled state is
    // checked.
    if (!exporting) continue;
    tester.tap(pdf);
    tester.tap(kit::ui::find::byKey(kit::ui::Key("sheet-download:part.dxf")));
    EXPECT_EQ(asked, (std::vector<std::string>{"part.pdf", "part.dxf"}));
  }
}

}  // namespace
}  // namespace talvaris::sheet_metal
