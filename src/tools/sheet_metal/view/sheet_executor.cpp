// The sheet tool's executor: the engine for previews and imports, the capability for deliveries.
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/future.h"
#include "kit/core/errors.h"
#include "kit/crypto/base64.h"
#include "src/tools/platform/launch/sheet_specification.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_capability_delivery.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/sheet_metal/view/sheet_metal_tool.h"

namespace talvaris::sheet_metal {

namespace {

using kit::Json;

// A parent that is no object, a missing key and a value that is no object all fail with the
// caller's code. The result points into `object`, which must outlive it.
const Json& objectOr(const Json& object, std::string_view key, const char* code) {
  const Json* value = object.isObject() ? object.find(key) : nullptr;
  if (value == nullptr || !value->isObject()) throwToolFailure(code);
  return *value;
}

// A specification read as a run reads it: its issue code becomes the run's failure.
SheetSpecification readSpecification(const Json& json) {
  try {
    return SheetSpecification::fromJson(json);
  } catch (const kit::FormatError& error) {
    // The parser's message is itself the issue code: a quantity of 0 ends the run with
    // sheet.invalid_specification.
    throwToolFailure(error.what());
  }
}

// A context without a token cannot be cancelled, so a null one passes.
void throwIfCancelled(const ToolRunContext& context) {
  if (context.cancellation != nullptr && context.cancellation->isCancelled()) throw ToolExecutionCancelled();
}

// Whether the engine's import reply is the sent part with the sent file imported, one revision on.
bool isImportOf(const SheetSpecification& returned, const SheetSpecification& sent, const Json& payload) {
  const Json& profile = returned.toJson()["importedProfile"];
  // A part sent at revision 3 must come back at 4. The isString test keeps two missing digests
  // from counting as a match.
  return returned.isImported() && returned.revision() == sent.revision() + 1 &&
         returned.toJson()["partId"] == sent.toJson()["partId"] && profile["source"]["sha256"].isString() &&
         profile["source"]["sha256"] == payload["source"]["sha256"];
}

// Arguments come by value: the coroutine's frame keeps them across the wait, when the caller's own
// may be gone.
kit::Future<Json> askEngine(Json request, std::string operation, SheetSpecification sent,
                            ToolRunContext context) {
  const std::shared_ptr<ToolExternalServicePort> engine =
      context.externalServices ? context.externalServices->find(std::string(kSheetEngineService)) : nullptr;
  if (engine == nullptr) throwToolFailure("sheet.service_unavailable");
  const Json reply = co_await engine->invoke(request, context);
  // Checked before the reply is read, so a run cancelled during the wait ends cancelled whether
  // the engine agreed or refused.
  throwIfCancelled(context);
  if (!reply.isObject()) throwToolFailure("sheet.artifact_mismatch");
  // A refusal is an explicit false; a reply without `ok` goes on to the checks below.
  if (reply["ok"] == Json(false)) {
    const Json& code = reply["code"];
    throwToolFailure(code.isString() ? std::string(code.asString()) : "sheet.failed");
  }
  const SheetSpecification returned =
      readSpecification(objectOr(reply, "specification", "sheet.artifact_mismatch"));
  // An import changes the part, so it cannot be matched by hash. A preview must hash like the sent
  // part: key order does not matter, a changed name or revision does.
  const bool accepted = operation == "import_step"
                            ? isImportOf(returned, sent, request["payload"])
                            : toolInputHash(returned.toJson()) == toolInputHash(sent.toJson());
  if (!accepted) throwToolFailure("sheet.artifact_mismatch");
  co_return reply;
}

Json artifactsOf(const ToolCapabilityDelivery& delivery) {
  kit::JsonArrayBuilder artifacts;
  // The order follows the result's descriptors; a descriptor without its file fails the run rather
  // than returning fewer files.
  for (const ToolArtifactDescriptor& descriptor : delivery.result.artifacts()) {
    const ToolExportFile* file = delivery.file(descriptor.artifactId());
    if (file == nullptr) throwToolFailure("tool.capability.artifact_mismatch");
    artifacts.push(
        Json{{"descriptor", descriptor.toJson()}, {"bytesBase64", kit::base64Encode(file->bytes())}});
  }
  return std::move(artifacts).build();
}

kit::Future<Json> deliver(Json request, SheetSpecification sent, ToolRunContext context,
                          std::shared_ptr<ToolRequestIds> requestIds) {
  const Json& payload = request["payload"];
  const Json& requestId = request["requestId"];
  if (!requestId.isString()) throwToolFailure("sheet.invalid_specification");
  // Taken over the payload, which leaves out the request id, so a second press for the same part
  // finds the id kept under the same hash.
  const std::string hash = toolInputHash(payload);
  ToolCapabilityRequest capability({.toolKey = ToolKey(std::string(kSheetToolKey)),
                                    .capabilityId = ToolCapabilityId(std::string(kSheetCapability)),
                                    .productVersion = std::string(kSheetDeliveryVersion),
                                    .inputSchemaId = "sheet_metal.input",
                                    .inputSchemaVersion = 4,
                                    .requestId = requestIds->idFor(hash, std::string(requestId.asString())),
                                    .inputHash = hash,
                                    .expectedDraftRevision = sent.revision(),
                                    .input = payload});
  std::optional<ToolCapabilityDelivery> delivered;
  try {
    delivered.emplace(co_await executeToolCapability(std::move(capability), context));
    requestIds->settle(hash, nullptr);
  } catch (...) {
    // The failure itself is handed over because it decides the id's fate: after a pending delivery
    // the id is used again, after a refused one it is not. The rethrow keeps the run's own code.
    requestIds->settle(hash, std::current_exception());
    throw;
  }
  const ToolCapabilityDelivery& delivery = *delivered;
  // Comes after settle, so a cancelled run has still recorded how its delivery ended.
  throwIfCancelled(context);
  const Json& report = delivery.result.provenance();
  const Json& reported = report["specification"];
  if (!reported.isObject() || toolInputHash(reported) != toolInputHash(sent.toJson()))
    throwToolFailure("sheet.artifact_mismatch");
  co_return kit::JsonObjectBuilder()
      .set("specification", sent.toJson())
      .set("document", report["document"])
      .set("resultId", delivery.result.resultId().value())
      .set("operationId", delivery.result.operationId().value())
      .set("isDurable", delivery.result.isDurable())
      .set("artifacts", artifactsOf(delivery))
      .build();
}

kit::Future<Json> run(Json input, ToolRunContext context, std::shared_ptr<ToolRequestIds> requestIds) {
  // A copy that lives in this frame; `payload` and `operation` point into it.
  const Json request = objectOr(input, "request", "sheet.invalid_specification");
  const Json& payload = objectOr(request, "payload", "sheet.invalid_specification");
  SheetSpecification sent =
      readSpecification(objectOr(payload, "specification", "sheet.invalid_specification"));
  const Json& operation = request["operation"];
  // An operation that is no string becomes an empty name, and a name other than the two below
  // takes the delivery path.
  const std::string name = operation.isString() ? std::string(operation.asString()) : std::string();
  if (name == "preview" || name == "import_step")
    co_return co_await askEngine(request, name, std::move(sent), std::move(context));
  co_return co_await deliver(request, std::move(sent), std::move(context), std::move(requestIds));
}

}  // namespace

// One table for the executor's whole life, shared with its runs, so a later run can find the id an
// earlier one left.
SheetExecutor::SheetExecutor() : requestIds_(std::make_shared<ToolRequestIds>()) {}

kit::Future<Json> SheetExecutor::execute(const Json& input, const ToolRunContext& context) {
  // run takes copies, so the references given here need not outlive the call.
  return run(input, context, requestIds_);
}

}  // namespace talvaris::sheet_metal
