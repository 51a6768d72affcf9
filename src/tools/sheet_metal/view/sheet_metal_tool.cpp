// The sheet-metal tool object, its presentation and its package.
#include "src/tools/sheet_metal/view/sheet_metal_tool.h"

#include "kit/core/errors.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/sheet_metal/sheet_text.h"
#include "src/tools/sheet_metal/sheet_tool_checks.h"
#include "src/tools/sheet_metal/view/sheet_editor.h"
#include "src/tools/sheet_metal/view/sheet_result.h"

namespace talvaris::sheet_metal {

// The constructor hands this manifest to the ToolParts base, and its key comes from the same
// constant as the one in toolPackage(), so the two agree. The byte limits are binary sizes:
// 4194304 is 4 * 1024 * 1024 and 33554432 is 32 * 1024 * 1024.
ToolManifest sheetMetalManifest() {
  return ToolManifest(
      {.key = ToolKey(std::string(kSheetToolKey)),
       .productVersion = "2.1.3",
       .nameKey = "sheet.name",
       .descriptionKey = "sheet.description",
       .accessModes = {ToolAccessMode::anonymous, ToolAccessMode::signedIn},
       .inputSchemaId = "sheet_metal.input",
       .inputSchemaVersion = 4,
       .outputSchemaId = "sheet_metal.output",
       .outputSchemaVersion = 4,
       .maxInputBytes = 4194304,
       .maxOutputBytes = 33554432,
       .optionalIntegrationKeys = {"sheet_launch", "sheet_help", "personal_library", "sheet_history"}});
}

SheetMetalTool::SheetMetalTool()
    : ToolParts(sheetMetalManifest(), std::make_shared<SheetExecutor>(),
                std::make_shared<const ToolScreens>(ToolScreens::Parts{
                    .input = makeSheetEditor, .result = makeSheetResult, .text = sheetText})) {}

// The check yields just a yes or no, so every rejected input gets the same message key, with no
// detail on what failed.
ToolValidationResult SheetMetalTool::validateInput(const kit::Json& input) const {
  if (validateSheetInput(input)) return ToolValidationResult::valid();
  return ToolValidationResult::invalid({{"sheet.invalid_specification", std::nullopt}});
}

ToolValidationResult SheetMetalTool::validateOutput(const kit::Json& output) const {
  if (validateSheetOutput(output)) return ToolValidationResult::valid();
  return ToolValidationResult::invalid({{"sheet.artifact_mismatch", std::nullopt}});
}

// Access stays anonymous whatever the input; only the single listed service varies. An operation
// equal to "deliver" selects "capability_execution", and any other value selects
// kSheetEngineService.
ToolExecutionPolicy SheetMetalTool::executionPolicyForInput(const kit::Json& input) const {
  const bool delivery = input["request"]["operation"] == kit::Json("deliver");
  return ToolExecutionPolicy(ToolAccessMode::anonymous,
                             {delivery ? "capability_execution" : std::string(kSheetEngineService)});
}

// Tests the type, not the length: an empty artifacts array still passes here.
bool SheetMetalTool::canExportResult(const ToolRunResult& result) const {
  return result.payload()["artifacts"].isArray();
}

std::vector<ToolExportFile> SheetMetalTool::createExportFiles(const ToolRunResult& result) const {
  return sheetExportFiles(result.payload());
}

ToolExportFile SheetMetalTool::createExportFile(const ToolRunResult& result) const {
  std::vector<ToolExportFile> files = createExportFiles(result);
  // Calling front() on an empty vector is undefined behaviour, so an empty list must throw first.
  if (files.empty()) throw kit::StateError("sheet.artifact_mismatch");
  // The element is not itself a local variable, so without std::move it would be copied.
  return std::move(files.front());
}

// Reports the delivery constant, which is separate from productVersion in the manifest.
std::optional<std::string> SheetMetalTool::engineProductVersion() const {
  return std::string(kSheetDeliveryVersion);
}

std::shared_ptr<const SheetMetalTool> makeSheetMetalTool() {
  return std::make_shared<const SheetMetalTool>();
}

ToolPackage toolPackage() {
  return {.key = std::string(kSheetToolKey),
          .make = [](const ToolProductPorts&) -> std::shared_ptr<const TalvarisTool> {
            return makeSheetMetalTool();
          },
          .texts = {{.file = "src/tools/sheet_metal/sheet_metal_texts.inc", .rows = sheetTextTable()}}};
}

}  // namespace talvaris::sheet_metal
