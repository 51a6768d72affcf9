// The timed direct call of a tool service.
#include "src/tools/platform/sdk/tool_service_call.h"

#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_host_services.h"

namespace talvaris {

// Calls a service directly with a context built from the request, then either waits without limit
// or cancels the token on a timeout.
kit::Future<kit::Json> invokeToolService(std::shared_ptr<ToolExternalServicePort> service, kit::Json request,
                                         std::shared_ptr<ToolCancellationToken> token,
                                         std::optional<std::chrono::milliseconds> limit,
                                         std::shared_ptr<const ToolExternalServiceRegistry> services) {
  ToolRunContext context;
  // A missing or non-string id becomes an empty one instead of failing the call.
  context.requestId = request["requestId"].isString() ? std::string(request["requestId"].asString()) : "";
  context.cancellation = token;
  // A callable that does nothing, because invoking an empty std::function would throw.
  context.reportProgress = [](double) {};
  context.externalServices =
      services ? std::move(services) : std::make_shared<const ToolExternalServiceRegistry>();
  if (!limit) co_return co_await service->invoke(request, context);
  try {
    co_return co_await kit::timeout(service->invoke(request, context), *limit);
  } catch (const kit::TimeoutError&) {
    // The timeout ends only the waiting, so the token tells the service to stop. It must not be
    // null when a limit is given.
    token->cancel();
    throw;
  }
}

}  // namespace talvaris
