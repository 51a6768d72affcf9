// What a host gives a tool's screens: ToolInputBinding for the input screen, ToolResultBinding for the
// result view. A tool's ToolPresentationAdapter builds its widgets from them.
//
//   auto binding = talvaris::ToolResultBinding::forHost(services, tool, result, exportDefault, exportNamed);
//   if (binding.canExport()) ... show the export buttons ...
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris {

class TalvarisTool;
class ToolExternalServiceRegistry;
class ToolRunResult;
struct ToolHostServices;

struct ToolInputBinding {
  // Starts a run with the input map.
  std::function<void(const kit::Json& input)> run{};
  // The current state's issues.
  std::vector<ToolValidationIssue> issues{};
  // False while a run is in progress.
  bool enabled = true;
  // The screen calls it whenever the user changes the input.
  std::function<void()> invalidateInput{};
  // The current result, if any.
  std::shared_ptr<const ToolRunResult> result{};
  // The run controller's presentation session fingerprint; absent without a session port.
  std::optional<std::string> sessionFingerprint{};
  std::shared_ptr<const ToolExternalServiceRegistry> externalServices{};
};

struct ToolResultBinding {
  std::shared_ptr<const ToolRunResult> result{};
  // Exports the tool's default file of the result; empty when export is not offered.
  std::function<void()> exportResult{};
  // Exports the one export file of that safe file name; empty when export is not offered.
  std::function<void(const std::string& safeFileName)> exportArtifact{};

  bool canExport() const { return exportResult && exportArtifact; }

  // The binding a host offers: both callbacks are dropped when the host has no export port or the tool
  // does not export this result. A missing result is a ToolArgumentError.
  static ToolResultBinding forHost(const ToolHostServices& services, const TalvarisTool& tool,
                                   std::shared_ptr<const ToolRunResult> result,
                                   std::function<void()> exportResult,
                                   std::function<void(const std::string&)> exportArtifact);
};

}  // namespace talvaris
