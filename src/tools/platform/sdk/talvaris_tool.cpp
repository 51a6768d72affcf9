// A presentation of three functions, and the default answers of a tool's optional operations.
#include "src/tools/platform/sdk/talvaris_tool.h"

#include <utility>

#include "kit/core/errors.h"

namespace talvaris {

// The check reads parts_ because the parameter has already been moved from. Refusing an empty
// function here means that the calls below never meet one.
ToolScreens::ToolScreens(Parts parts) : parts_(std::move(parts)) {
  if (!parts_.input || !parts_.result || !parts_.text)
    throw kit::ArgumentError("ToolScreens needs its input, result and text functions.");
}

std::shared_ptr<const kit::ui::Widget> ToolScreens::buildInput(const ToolInputBinding& binding,
                                                               const std::string& languageCode) const {
  return parts_.input(binding, languageCode);
}

std::shared_ptr<const kit::ui::Widget> ToolScreens::buildResult(const ToolResultBinding& binding,
                                                                const std::string& languageCode) const {
  return parts_.result(binding, languageCode);
}

std::string ToolScreens::localize(const std::string& key, const std::string& languageCode) const {
  return parts_.text(key, languageCode);
}

// Ignores the input and asks the virtual manifest() anew on each call, so a tool whose policy
// depends on its input must override this.
ToolExecutionPolicy TalvarisTool::executionPolicyForInput(const kit::Json&) const {
  return ToolExecutionPolicy::fromManifest(manifest());
}

// Takes the file from the result and does not go through createExportFile, so a tool that
// overrides only one of the two leaves the other at its default.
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
