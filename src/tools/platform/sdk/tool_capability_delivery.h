// Running one server capability for a run: start it, poll it every 500 ms for at most 120 s, fetch the
// result, check it against the receipt and download and verify every file. Request ids come from
// src/core/request_ids.h.
//
//   ToolCapabilityDelivery d = co_await talvaris::executeToolCapability(request, context);
#pragma once

#include <cstdint>
#include <string>

#include "src/tools/platform/sdk/talvaris_tool.h"
#include "src/tools/platform/sdk/tool_capability.h"

namespace kit {
class RandomSource;
template <class T>
class Future;
}  // namespace kit

namespace talvaris {

inline constexpr std::int64_t kDefaultCapabilityByteBudget = 33554432;

// Fails with ToolExecutionFailure ("tool.capability.unavailable", "tool.capability.pending",
// "tool.capability.invalid_receipt", "tool.capability.not_delivered", "tool.output.too_large",
// "tool.capability.artifact_mismatch"), ToolExecutionCancelled, or a port error. Cancelling while the
// operation is pending sends one best-effort cancel whose own failure is ignored.
kit::Future<ToolCapabilityDelivery> executeToolCapability(ToolCapabilityRequest request,
                                                          ToolRunContext context);
kit::Future<ToolCapabilityDelivery> executeToolCapability(ToolCapabilityRequest request,
                                                          ToolRunContext context, std::int64_t maxTotalBytes);

// A ToolExecutionFailure with one issue carrying `code`.
[[noreturn]] void throwToolFailure(const std::string& code);

}  // namespace talvaris
