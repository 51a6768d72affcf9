// The drawing tool as a tool of the tool platform: DrawingToDxfTool (manifest "drawing_to_dxf" 2.7.2, equal
// to its compiled row), its executor (the mode dispatch), its checks, its policy per input (a trace needs
// no sign-in and no service; a deliver the capability port; every other reconstruct operation the drawing
// engine) and its export files, and its screens (the reconstruction review, the trace or reconstruction
// result, the texts of issue codes).
//
//   auto tool = talvaris::drawing_to_dxf::makeDrawingToDxfTool();
#pragma once

#include <memory>
#include <string>

#include "src/tools/drawing_to_dxf/reconstruction_executor.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_package.h"

namespace talvaris::drawing_to_dxf {

ToolManifest drawingToDxfManifest();

// The reconstruction text key of a "drawing.reconstruct." code ("serviceError" for an unknown one).
std::string reconstructCodeKey(std::string_view code);

class DrawingToDxfTool final : public ToolParts<DrawingProductExecutor> {
 public:
  explicit DrawingToDxfTool(
      std::shared_ptr<DrawingProductExecutor> executor = std::make_shared<DrawingProductExecutor>());

  ToolValidationResult validateInput(const kit::Json& input) const override;
  ToolValidationResult validateOutput(const kit::Json& output) const override;
  ToolExecutionPolicy executionPolicyForInput(const kit::Json& input) const override;
  // Every trace result; a reconstruct result with an artifact map and a result id.
  bool canExportResult(const ToolRunResult& result) const override;
  // The DXF: the delivered "drawing.dxf", or "drawing_to_dxf-" + run id + ".dxf" of a trace.
  ToolExportFile createExportFile(const ToolRunResult& result) const override;
  // The DXF, the further exports in payload order, then the solid's 3D DXF.
  std::vector<ToolExportFile> createExportFiles(const ToolRunResult& result) const override;
};

std::shared_ptr<const DrawingToDxfTool> makeDrawingToDxfTool();

// The drawing tool as the product makes it.
ToolPackage toolPackage();

}  // namespace talvaris::drawing_to_dxf
