// DXF to document as a tool of the tool platform: DxfToDocumentTool (manifest "dxf_to_document" 0.1.1,
// signed in), DxfDocumentExecutor ("inspect" and "preview" through the engine "dxf_document_engine",
// "export" through the capability "dxf.document_export"; every report bound to its request) and
// its screens (the four-step editor with its print preview, the result view).
//
//   auto tool = talvaris::dxf_to_document::makeDxfToDocumentTool();
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_package.h"
#include "src/tools/platform/sdk/tool_request_ids.h"

namespace talvaris::dxf_to_document {

ToolManifest dxfToDocumentManifest();

// Runs one request. An "export" whose last run stayed unconfirmed (pending, timed out, unreachable) is
// sent again under that run's request id, per input hash; any other outcome forgets it.
class DxfDocumentExecutor final : public ToolExecutor {
 public:
  DxfDocumentExecutor();
  // {report, previewSvgBase64?} or {report, resultId, operationId, artifacts}. A report of another request
  // or source fails "dxf_document.source_mismatch"; the engine's refusal fails with its code.
  kit::Future<kit::Json> execute(const kit::Json& input, const ToolRunContext& context) override;

 private:
  std::shared_ptr<std::string> offered_;
  std::shared_ptr<ToolRequestIds> requestIds_;
};

class DxfToDocumentTool final : public ToolParts<DxfDocumentExecutor> {
 public:
  explicit DxfToDocumentTool(std::string publicSiteUrl = {});

  // One issue "dxf_document.invalid_request" unless validateDxfInput accepts.
  ToolValidationResult validateInput(const kit::Json& input) const override;
  // One issue "dxf_document.invalid_output" unless the report, the preview and the one artifact pass.
  ToolValidationResult validateOutput(const kit::Json& output) const override;
  // "capability_execution" for "export", "dxf_document_engine" otherwise.
  ToolExecutionPolicy executionPolicyForInput(const kit::Json& input) const override;
  // When the payload holds an artifact list (an "export" result).
  bool canExportResult(const ToolRunResult& result) const override;
  std::vector<ToolExportFile> createExportFiles(const ToolRunResult& result) const override;
  // The only file; anything but one is an error.
  ToolExportFile createExportFile(const ToolRunResult& result) const override;
  std::optional<std::string> guideUri(std::string_view publicSiteUrl,
                                      std::string_view languageCode) const override;
};

std::shared_ptr<const DxfToDocumentTool> makeDxfToDocumentTool(std::string publicSiteUrl = {});

// The tool as the product makes it.
ToolPackage toolPackage();

}  // namespace talvaris::dxf_to_document
