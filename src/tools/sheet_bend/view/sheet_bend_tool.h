// The bend planner as a tool of the tool platform: SheetBendTool (manifest "sheet_bend", anonymous, on the
// device), BendExecutor (solves again, writes the operator PDF and the cutting DXF) and its screens
// (the editor with its live previews, and the result view with the two downloads).
//
//   auto tool = talvaris::sheet_bend::makeSheetBendTool({.pdfWriter = writer, .fonts = fonts});
#pragma once

#include <memory>
#include <string>

#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_package.h"
#include "src/tools/sheet_bend/bend_exports.h"

namespace talvaris::sheet_bend {

// What the executor writes the PDF with.
struct SheetBendPorts {
  std::shared_ptr<kit::media::PdfWriter> pdfWriter{};
  std::shared_ptr<BendFontSource> fonts{};
};

ToolManifest sheetBendManifest();

class BendExecutor final : public ToolExecutor {
 public:
  explicit BendExecutor(SheetBendPorts ports) : ports_(std::move(ports)) {}
  // {"dxf", "pdf"} in Base64; any failure but the cancellation is ToolExecutionFailure "exportError"; the
  // cancellation token is read once, after the PDF.
  kit::Future<kit::Json> execute(const kit::Json& input, const ToolRunContext& context) override;

 private:
  SheetBendPorts ports_;
};

class SheetBendTool final : public ToolParts<BendExecutor> {
 public:
  explicit SheetBendTool(SheetBendPorts ports);

  // Solves the input; "locale" must be absent, null, "pl", "de" or "en". One issue with the problem's code.
  ToolValidationResult validateInput(const kit::Json& input) const override;
  // One issue "exportError" unless bendFiles accepts the output.
  ToolValidationResult validateOutput(const kit::Json& output) const override;
  // A successful result is always offered for download.
  bool canExportResult(const ToolRunResult& result) const override;
  std::vector<ToolExportFile> createExportFiles(const ToolRunResult& result) const override;
};

std::shared_ptr<const SheetBendTool> makeSheetBendTool(SheetBendPorts ports);

// The planner as the product makes it: the product's PDF writer, the fonts from kBendFontFolder.
ToolPackage toolPackage();

}  // namespace talvaris::sheet_bend
