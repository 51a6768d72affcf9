// The product's tools extension: the tools compiled into the app, in the product's order (the bend planner
// last), each checked against its compiled release record first.
//
//   extensions.push_back(talvaris::talvarisToolsExtension(ports));
#pragma once

#include <memory>
#include <vector>

#include "src/module_entry/platform_ports.h"

namespace talvaris {

class TalvarisExtension;
class TalvarisTool;

// The compiled tools over the platform's ports (the bend sheet's PDF writer).
std::vector<std::shared_ptr<const TalvarisTool>> talvarisProductTools(const TalvarisPlatformPorts& ports);

// The extension "tools" holding them; kit::StateError "Compiled release mismatch" (or "Tool is not included
// in the compiled release") when a tool's manifest left its release record.
std::shared_ptr<const TalvarisExtension> talvarisToolsExtension(const TalvarisPlatformPorts& ports);

}  // namespace talvaris
