// The DXF/STEP preflight as a tool of the tool platform: DxfStepPreflightTool (manifest
// "dxf_step_preflight" 0.1.0, signed in, through the server capability "dxf_step.compare"), its executor
// (the report bound to the sent files and options, the two report files in the output) and
// its screens (the form, the result view with its overlay).
//
//   auto tool = talvaris::dxf_step_preflight::makeDxfStepPreflightTool();
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_package.h"
#include "src/tools/platform/sdk/tool_request_ids.h"

namespace talvaris::dxf_step_preflight {

ToolManifest dxfStepPreflightManifest();

// Sends the input to "dxf_step.compare" and binds the report to it. The request id of an input whose
// last run stayed unconfirmed (pending, timed out, unreachable) is sent again; any other outcome makes
// the next run of that input a new request.
class PreflightExecutor final : public ToolExecutor {
 public:
  explicit PreflightExecutor(std::shared_ptr<ToolRequestIds> requestIds = std::make_shared<ToolRequestIds>())
      : requestIds_(std::move(requestIds)) {}
  // The output {report, operationId, resultId, artifacts}. A report or source fault is a
  // ToolExecutionFailure "invalidOutput" or "sourceMismatch"; the capability's failures pass unchanged.
  kit::Future<kit::Json> execute(const kit::Json& input, const ToolRunContext& context) override;

 private:
  std::shared_ptr<ToolRequestIds> requestIds_;
};

class DxfStepPreflightTool final : public ToolParts<PreflightExecutor> {
 public:
  explicit DxfStepPreflightTool(
      std::shared_ptr<PreflightExecutor> executor = std::make_shared<PreflightExecutor>());

  kit::Future<kit::Json> execute(const kit::Json& input, const ToolRunContext& context) const;
  // One issue with the input reader's code.
  ToolValidationResult validateInput(const kit::Json& input) const override;
  // One issue "invalidOutput" unless the report and both report files pass their readers.
  ToolValidationResult validateOutput(const kit::Json& output) const override;
  // When the payload holds an artifact list.
  bool canExportResult(const ToolRunResult& result) const override;
  // The PDF and the CSV report, read again.
  std::vector<ToolExportFile> createExportFiles(const ToolRunResult& result) const override;
  // The PDF report.
  ToolExportFile createExportFile(const ToolRunResult& result) const override;
  std::optional<std::string> guideUri(std::string_view publicSiteUrl,
                                      std::string_view languageCode) const override;
};

std::shared_ptr<const DxfStepPreflightTool> makeDxfStepPreflightTool();

// The preflight as the product makes it.
ToolPackage toolPackage();

}  // namespace talvaris::dxf_step_preflight
