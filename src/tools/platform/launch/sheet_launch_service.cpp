// The sheet designer's launch service.
#include "src/tools/platform/launch/sheet_launch_service.h"

#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris::sheet_metal {

// Hands a delivered result's id to the host's return action, and answers a run with the starting
// specification or null, without reading the request.
kit::Future<void> SheetLaunchService::attachResult(ToolResultId resultId) const {
  return onReturn_(std::move(resultId));
}

kit::Future<kit::Json> SheetLaunchService::invoke(const kit::Json&, const ToolRunContext& context) {
  // A context without a token counts as not cancelled; cancellation arrives as a failed future,
  // not a throw.
  if (context.cancellation && context.cancellation->isCancelled()) {
    return kit::Future<kit::Json>::failed(std::make_exception_ptr(ToolExecutionCancelled()));
  }
  return kit::Future<kit::Json>::ready(
      kit::Json{{"specification", specification_ ? specification_->toJson() : kit::Json()}});
}

}  // namespace talvaris::sheet_metal
