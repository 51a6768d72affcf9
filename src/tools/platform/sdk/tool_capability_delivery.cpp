// The capability delivery loop and request ids.
#include "src/tools/platform/sdk/tool_capability_delivery.h"

#include <chrono>

#include "kit/async/helpers.h"
#include "kit/crypto/random.h"
#include "kit/crypto/sha256.h"
#include "kit/crypto/uuid.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_capability_execution_port.h"
#include "src/tools/platform/sdk/tool_input_hash.h"

namespace talvaris {

namespace {

// Runs one capability operation from start to verified files as a coroutine on the current event
// loop. It starts the operation, polls its receipt until that is no longer pending, then fetches
// the result and compares it with the receipt before the first download. Each file is checked
// against its descriptor before it joins the delivery, so a caller gets all files or an error. The
// cancellation token is only polled, at fixed points between the awaited calls.
constexpr kit::Duration kPollInterval = std::chrono::milliseconds(500);
constexpr kit::Duration kPendingLimit = std::chrono::microseconds(120000000);
constexpr std::size_t kMaxArtifacts = 16;

// A context without a token counts as not cancelled.
bool isSet(const ToolRunContext& context) {
  return context.cancellation && context.cancellation->isCancelled();
}

// Puts the list into an object so that toolInputHash can compare two manifests by one value.
// Artifact order matters, since the list is a JSON array.
kit::Json artifactManifest(const std::vector<ToolArtifactDescriptor>& artifacts) {
  kit::JsonArrayBuilder list;
  for (const auto& artifact : artifacts) list.push(artifact.toJson());
  kit::JsonObjectBuilder out;
  out.set("artifacts", list.build());
  return out.build();
}

// Compares names, type and length first, so the file is hashed only when those already match.
bool matchesDescriptor(const ToolExportFile& file, const ToolArtifactDescriptor& descriptor) {
  if (file.safeFileName() != descriptor.safeFileName() || file.mimeType() != descriptor.mimeType())
    return false;
  if (static_cast<std::int64_t>(file.bytes().size()) != descriptor.byteLength()) return false;
  return kit::sha256Hex(std::span<const std::uint8_t>(file.bytes())) == descriptor.sha256();
}

// The best-effort server cancel: its failure is ignored.
kit::Future<void> cancelQuietly(std::shared_ptr<ToolCapabilityExecutionPort> port,
                                ToolOperationId operationId) {
  try {
    (void)co_await port->cancel(operationId);
  } catch (...) {
  }
}

}  // namespace

void throwToolFailure(const std::string& code) {
  throw ToolExecutionFailure({ToolValidationIssue{code, std::nullopt}});
}

kit::Future<ToolCapabilityDelivery> executeToolCapability(ToolCapabilityRequest request,
                                                          ToolRunContext context) {
  return executeToolCapability(std::move(request), std::move(context), kDefaultCapabilityByteBudget);
}

kit::Future<ToolCapabilityDelivery> executeToolCapability(ToolCapabilityRequest request,
                                                          ToolRunContext context,
                                                          std::int64_t maxTotalBytes) {
  const std::shared_ptr<ToolCapabilityExecutionPort> port = context.capabilities;
  // This check and the next come before start, so a refused run leaves no operation behind on the
  // port.
  if (!port) throwToolFailure("tool.capability.unavailable");
  if (isSet(context)) throw ToolExecutionCancelled();

  ToolOperationReceipt receipt = co_await port->start(request);
  const ToolOperationId operationId = receipt.operationId();
  kit::EventLoop& loop = kit::EventLoop::current();
  // The clock starts once start has answered, so the time that call took does not count towards
  // the limit.
  const kit::Duration startedAt = loop.monotonicNow();

  while (receipt.isPending()) {
    if (isSet(context)) {
      co_await cancelQuietly(port, operationId);
      throw ToolExecutionCancelled();
    }
    // Strictly greater, so a run at exactly 120 s sleeps and polls once more. This exit sends no
    // cancel to the port.
    if (loop.monotonicNow() - startedAt > kPendingLimit) throwToolFailure("tool.capability.pending");
    co_await kit::delay(kPollInterval);
    ToolOperationReceipt next = co_await port->getOperation(operationId);
    // An equal revision is fine, as an operation may report no progress between polls. Only a step
    // back is refused.
    if (next.operationId() != operationId || next.revision() < receipt.revision()) {
      throwToolFailure("tool.capability.invalid_receipt");
    }
    receipt = std::move(next);
  }
  if (isSet(context)) throw ToolExecutionCancelled();
  if (receipt.status() != ToolOperationStatus::delivered) throwToolFailure("tool.capability.not_delivered");

  // The optional is set here, because a delivered receipt cannot be constructed without a result
  // id.
  const ToolResultId resultId = *receipt.resultId();
  ToolCapabilityResult result = co_await port->getResult(resultId);
  if (result.operationId() != operationId || result.resultId() != resultId ||
      result.artifacts().size() > kMaxArtifacts ||
      toolInputHash(artifactManifest(result.artifacts())) !=
          toolInputHash(artifactManifest(receipt.artifacts()))) {
    throwToolFailure("tool.capability.invalid_receipt");
  }

  std::vector<std::pair<ToolArtifactId, ToolExportFile>> files;
  std::int64_t declared = 0;
  for (const auto& descriptor : result.artifacts()) {
    // Adds up declared lengths before each download. With the default budget of 33554432 bytes,
    // two files of 20971520 reach 41943040, so the second is never requested.
    declared += descriptor.byteLength();
    if (declared > maxTotalBytes) throwToolFailure("tool.output.too_large");
    ToolExportFile file = co_await port->download(resultId, descriptor.artifactId());
    // Checked after every download, the last included, so a late cancel still discards the files.
    if (isSet(context)) throw ToolExecutionCancelled();
    if (!matchesDescriptor(file, descriptor)) throwToolFailure("tool.capability.artifact_mismatch");
    files.emplace_back(descriptor.artifactId(), std::move(file));
  }
  co_return ToolCapabilityDelivery{std::move(result), std::move(files)};
}

}  // namespace talvaris
