// ToolCapabilityExecutionPort: the port through which a tool reaches the backend's server capabilities.
// Hosts hand it to tools in ToolHostServices and ToolRunContext; the start, poll, cancel, result and
// download operations come with the capability request and receipt values.
#pragma once

namespace talvaris {

class ToolCapabilityExecutionPort {
 public:
  virtual ~ToolCapabilityExecutionPort() = default;
};

}  // namespace talvaris
