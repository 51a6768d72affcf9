// The product's tools extension "talvaris_tools": the tools compiled into the app in the product's order
// (talvarisProductToolKeys), each checked against its release first.
//
//   extensions.push_back(talvaris::talvarisToolsExtension(ports));
#pragma once

#include <memory>
#include <vector>

#include "src/module_entry/platform_ports.h"
#include "src/tools/platform/sdk/tool_package.h"

namespace talvaris {

class TalvarisExtension;
class TalvarisTool;

// The tool packages compiled into the product (src/tools/<key>/), one line each.
std::vector<ToolPackage> talvarisToolPackages();

// The compiled tools over the platform's ports (the bend sheet's PDF writer), in the product's order.
std::vector<std::shared_ptr<const TalvarisTool>> talvarisProductTools(const TalvarisPlatformPorts& ports);

// kit::StateError "Compiled release mismatch" (or "Tool is not included in the compiled release") when a
// tool's manifest left its release.
std::shared_ptr<const TalvarisExtension> talvarisToolsExtension(const TalvarisPlatformPorts& ports);

}  // namespace talvaris
