// ToolCapabilityExecutionPort: the port through which a tool reaches the backend's server capabilities
// (start, poll, cancel, result, download). Any operation may fail; executeToolCapability lets those errors
// pass to the run.
//
//   kit::Future<ToolOperationReceipt> receipt = port->start(request);
#pragma once

#include "src/tools/platform/sdk/tool_capability.h"

namespace kit {
template <class T>
class Future;
}  // namespace kit

namespace talvaris {

class ToolCapabilityExecutionPort {
 public:
  virtual ~ToolCapabilityExecutionPort() = default;
  // Submits the request, identified by its request id (a repeated start is the same operation).
  virtual kit::Future<ToolOperationReceipt> start(const ToolCapabilityRequest& request) = 0;
  virtual kit::Future<ToolOperationReceipt> getOperation(const ToolOperationId& operationId) = 0;
  virtual kit::Future<ToolOperationReceipt> cancel(const ToolOperationId& operationId) = 0;
  virtual kit::Future<ToolCapabilityResult> getResult(const ToolResultId& resultId) = 0;
  virtual kit::Future<ToolExportFile> download(const ToolResultId& resultId,
                                               const ToolArtifactId& artifactId) = 0;
};

}  // namespace talvaris
