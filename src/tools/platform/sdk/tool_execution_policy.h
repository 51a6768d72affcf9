// ToolExecutionPolicy: what one run needs from the host (who may run it, which services).
//
//   auto policy = talvaris::ToolExecutionPolicy::fromManifest(manifest);
#pragma once

#include <string>
#include <vector>

#include "src/tools/platform/sdk/tool_enums.h"

namespace talvaris {

class ToolManifest;

class ToolExecutionPolicy {
 public:
  // Every key must match ^[a-z][a-z0-9_]*$, else ToolArgumentError "Invalid required service key.".
  explicit ToolExecutionPolicy(ToolAccessMode accessMode, std::vector<std::string> requiredServiceKeys = {});
  // anonymous when the manifest allows it, else signedIn; the manifest's required services.
  static ToolExecutionPolicy fromManifest(const ToolManifest& manifest);

  ToolAccessMode accessMode() const { return accessMode_; }
  const std::vector<std::string>& requiredServiceKeys() const { return requiredServiceKeys_; }

 private:
  ToolAccessMode accessMode_;
  std::vector<std::string> requiredServiceKeys_;
};

}  // namespace talvaris
