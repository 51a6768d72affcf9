// The product's tools against the releases it was built with: the start-up check of every compiled tool
// and where a tool's processing runs.
//
//   auto tools = talvaris::verifyCompiledProductTools(compiled);   // or kit::StateError: start-up stops
//   auto profile = talvaris::processingProfileFor(&tool->manifest());
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "src/tools/platform/releases/compiled_tool_releases.h"

namespace talvaris {

class CompiledReleaseRegistry;
class TalvarisTool;
class ToolManifest;

// The product's tool keys in the order its tools extension lists them.
const std::vector<std::string>& talvarisProductToolKeys();

// The same tools, in the same order, once each has a binding and its manifest is the released one:
// kit::StateError "Tool is not included in the compiled release" or "Compiled release mismatch".
std::vector<std::shared_ptr<const TalvarisTool>> verifyCompiledProductTools(
    const std::vector<std::shared_ptr<const TalvarisTool>>& tools,
    const CompiledReleaseRegistry& releases = compiledToolReleaseRegistry());

// The profile of the manifest's key when it was written for the manifest's product version; none without
// a manifest, for another release or an unknown key.
std::optional<ToolProcessingProfile> processingProfileFor(const ToolManifest* manifest);

}  // namespace talvaris
