// The scripted host service of the executor tests.
#include "src/tools/platform/sdk/testing/scripted_service.h"

#include <exception>

#include "src/tools/platform/sdk/tool_validation.h"

namespace talvaris::testing {

// Answers executor tests in the order failure, hold, reply, after recording the request, while
// runOutcome turns a future into a word that tests can compare.
kit::Future<kit::Json> ScriptedService::invoke(const kit::Json& request, const ToolRunContext&) {
  requests.push_back(request);
  if (failure)
    return kit::Future<kit::Json>::failed(std::make_exception_ptr(ToolExecutionFailure({{*failure, {}}})));
  if (hold) {
    // A deque keeps earlier elements in place when another request is held.
    held.emplace_back();
    return held.back().future();
  }
  return kit::Future<kit::Json>::ready(reply);
}

std::string runOutcome(const kit::Future<kit::Json>& future) {
  if (!future.isReady()) return "pending";
  if (!future.hasError()) return "ok";
  try {
    std::rethrow_exception(future.error());
  } catch (const ToolExecutionFailure& failure) {
    // Only the first issue counts, so the failure must carry at least one.
    return failure.issues().front().failureCode;
  } catch (const ToolExecutionCancelled&) {
    return "cancelled";
  } catch (const std::exception& e) {
    return std::string("error: ") + e.what();
  }
}

}  // namespace talvaris::testing
