// Photo documentation as a tool of the tool platform: PhotoToDocumentationTool (manifest
// "photo_to_documentation" 1.0.6, signed in), PhotoExecutor ("analyze", "createDocument", "calibrate" and
// "validate" through the engine "photo_engine", "deliver" through the capability "photo.document"; every
// answer checked against its request) and its screens (the photo scene, the result view's downloads).
//
//   auto tool = talvaris::photo_to_documentation::makePhotoToDocumentationTool();
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_package.h"
#include "src/tools/platform/sdk/tool_request_ids.h"

namespace talvaris::photo_to_documentation {

ToolManifest photoManifest();

// Runs one request. A "deliver" whose last run stayed unconfirmed (pending, timed out, unreachable) is sent
// again under that run's request id, per input hash; any other outcome forgets it.
class PhotoExecutor final : public ToolExecutor {
 public:
  PhotoExecutor();
  // {analysis}, {document, draftRef?} or {document, resultId, operationId, handoff, artifacts}. An analysis
  // of another photo or a delivery of another document fails "photo.artifact_mismatch"; the engine's
  // refusal fails with its code ("photo.failed" without one).
  kit::Future<kit::Json> execute(const kit::Json& input, const ToolRunContext& context) override;

 private:
  std::shared_ptr<ToolRequestIds> requestIds_;
};

class PhotoToDocumentationTool final : public ToolParts<PhotoExecutor> {
 public:
  explicit PhotoToDocumentationTool(std::string publicSiteUrl = {});

  // One issue "photo.invalid_input" unless checkPhotoInput accepts.
  ToolValidationResult validateInput(const kit::Json& input) const override;
  // One issue "photo.invalid_output" unless checkPhotoOutput accepts.
  ToolValidationResult validateOutput(const kit::Json& output) const override;
  // "capability_execution" for "deliver", "photo_engine" otherwise.
  ToolExecutionPolicy executionPolicyForInput(const kit::Json& input) const override;
  // When the payload's "artifacts" is a list (a delivery).
  bool canExportResult(const ToolRunResult& result) const override;
  // One file per artifact, in the delivery's order.
  std::vector<ToolExportFile> createExportFiles(const ToolRunResult& result) const override;
  // The first of them.
  ToolExportFile createExportFile(const ToolRunResult& result) const override;
  std::optional<std::string> guideUri(std::string_view publicSiteUrl,
                                      std::string_view languageCode) const override;
};

std::shared_ptr<const PhotoToDocumentationTool> makePhotoToDocumentationTool(std::string publicSiteUrl = {});

// The tool as the product makes it.
ToolPackage toolPackage();

}  // namespace talvaris::photo_to_documentation
