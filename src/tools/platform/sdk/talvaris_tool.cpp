// Default answers of a tool's optional operations.
#include "src/tools/platform/sdk/talvaris_tool.h"

namespace talvaris {

ToolExecutionPolicy TalvarisTool::executionPolicyForInput(const kit::Json&) const {
  return ToolExecutionPolicy::fromManifest(manifest());
}

std::vector<ToolExportFile> TalvarisTool::createExportFiles(const ToolRunResult& result) const {
  return {result.toExportFile()};
}

ToolExportFile TalvarisTool::createExportFile(const ToolRunResult& result) const {
  return result.toExportFile();
}

std::optional<std::string> TalvarisTool::guideUri(std::string_view, std::string_view) const {
  return std::nullopt;
}

}  // namespace talvaris
