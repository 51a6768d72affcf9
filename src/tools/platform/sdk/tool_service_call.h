// A direct call of a tool's external service outside a run (a preview, the saved projects): the request
// goes to the service under `token`; when no answer came within `limit`, the token is cancelled and the
// call fails with kit::TimeoutError.
//
//   Json answer = co_await invokeToolService(engine, request, token, std::chrono::seconds(45));
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "kit/async/future.h"
#include "kit/json/json.h"

namespace talvaris {

class ToolCancellationToken;
class ToolExternalServicePort;
class ToolExternalServiceRegistry;

// `services` is the registry the call's context carries (an empty one when none).
kit::Future<kit::Json> invokeToolService(
    std::shared_ptr<ToolExternalServicePort> service, kit::Json request,
    std::shared_ptr<ToolCancellationToken> token, std::optional<std::chrono::milliseconds> limit,
    std::shared_ptr<const ToolExternalServiceRegistry> services = nullptr);

}  // namespace talvaris
