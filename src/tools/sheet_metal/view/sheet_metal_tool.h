// The sheet-metal designer as a tool of the tool platform: SheetMetalTool (manifest "sheet_metal" 2.1.3,
// anonymous or signed in), its executor SheetExecutor ("preview" and "import_step" through the host's
// "sheet_engine", "deliver" through the server capability "sheet.generate"), the checks of a run's input
// and output, the export of the delivered files and its screens (the designer, the result's buttons).
//
//   auto tool = talvaris::sheet_metal::makeSheetMetalTool();
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_package.h"
#include "src/tools/platform/sdk/tool_request_ids.h"

namespace talvaris::sheet_metal {

inline constexpr std::string_view kSheetToolKey = "sheet_metal";
inline constexpr std::string_view kSheetCapability = "sheet.generate";
inline constexpr std::string_view kSheetEngineService = "sheet_engine";
// The release the engine and the capability are asked for while the manifest says 2.1.3 (the one place:
// the host asks the engine for engineProductVersion), kept until the backend confirms which it serves.
inline constexpr std::string_view kSheetDeliveryVersion = "2.1.2";

ToolManifest sheetMetalManifest();

// Routes a run by the envelope's operation and binds what comes back to what was sent. Failures are
// ToolExecutionFailure with the issue code ("sheet.service_unavailable", "sheet.failed", the engine's own
// code, "sheet.artifact_mismatch", a specification's code, or the capability's), or ToolExecutionCancelled.
// A "deliver" whose last run stayed unconfirmed (pending, timed out, unreachable) is sent again under that
// run's request id, per input hash; any other outcome forgets it.
class SheetExecutor final : public ToolExecutor {
 public:
  SheetExecutor();
  kit::Future<kit::Json> execute(const kit::Json& input, const ToolRunContext& context) override;

 private:
  std::shared_ptr<ToolRequestIds> requestIds_;
};

class SheetMetalTool final : public ToolParts<SheetExecutor> {
 public:
  SheetMetalTool();

  // One issue "sheet.invalid_specification" unless the envelope passes validateSheetInput.
  ToolValidationResult validateInput(const kit::Json& input) const override;
  // One issue "sheet.artifact_mismatch" unless the output passes validateSheetOutput.
  ToolValidationResult validateOutput(const kit::Json& output) const override;
  // Anonymous; "capability_execution" for a delivery, else "sheet_engine".
  ToolExecutionPolicy executionPolicyForInput(const kit::Json& input) const override;
  bool canExportResult(const ToolRunResult& result) const override;
  std::vector<ToolExportFile> createExportFiles(const ToolRunResult& result) const override;
  // The first delivered file; a kit::StateError for a result without files.
  ToolExportFile createExportFile(const ToolRunResult& result) const override;
  // kSheetDeliveryVersion.
  std::optional<std::string> engineProductVersion() const override;
};

std::shared_ptr<const SheetMetalTool> makeSheetMetalTool();

// The designer as the product makes it.
ToolPackage toolPackage();

}  // namespace talvaris::sheet_metal
