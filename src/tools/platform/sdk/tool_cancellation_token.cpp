// The run cancellation flag.
#include "src/tools/platform/sdk/tool_cancellation_token.h"

#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris {

void ToolCancellationToken::throwIfCancelled() const {
  if (cancelled_) throw ToolExecutionCancelled();
}

}  // namespace talvaris
