// The result binding's export rule.
#include "src/tools/platform/sdk/tool_bindings.h"

#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_argument_error.h"
#include "src/tools/platform/sdk/tool_host_services.h"

namespace talvaris {

// Builds a result view's binding, which carries the two export callbacks only if the host has an
// export port and the tool can export this very result.
ToolResultBinding ToolResultBinding::forHost(const ToolHostServices& services, const TalvarisTool& tool,
                                             std::shared_ptr<const ToolRunResult> result,
                                             std::function<void()> exportResult,
                                             std::function<void(const std::string&)> exportArtifact) {
  if (!result) throw ToolArgumentError("result", "", "A result binding needs a result.");
  ToolResultBinding binding{.result = std::move(result)};
  // The check reads binding.result because the parameter was moved from; when it fails, both
  // callbacks stay empty and canExport() is false.
  if (services.exportPort != nullptr && tool.canExportResult(*binding.result)) {
    binding.exportResult = std::move(exportResult);
    binding.exportArtifact = std::move(exportArtifact);
  }
  return binding;
}

}  // namespace talvaris
