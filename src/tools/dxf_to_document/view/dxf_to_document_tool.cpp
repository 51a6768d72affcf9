// The DXF-to-document tool object, executor and presentation.
#include "src/tools/dxf_to_document/view/dxf_to_document_tool.h"

#include <exception>

#include "kit/async/future.h"
#include "kit/crypto/base64.h"
#include "kit/crypto/sha256.h"
#include "kit/json/readers.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/wrap.h"
#include "src/tools/dxf_to_document/dxf_document_model.h"
#include "src/tools/dxf_to_document/dxf_text.h"
#include "src/tools/dxf_to_document/view/dxf_document_editor.h"
#include "src/tools/platform/sdk/immutable_json.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_capability_delivery.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::dxf_to_document {

namespace {

using namespace screen_names;

// Offers DXF conversion as a platform tool: it describes the tool, runs its requests, checks the
// outputs and shows download buttons. execute sends an export through the capability service and
// every other operation to the external engine. Both paths end in bindReport, which refuses a
// report made for another request. The artifacts list built for an export is what checkOutput,
// resultView and the export file methods read. Running exports share the executor's offered
// request id and id store, so an unconfirmed export can be repeated under its first id.
constexpr std::int64_t kDownloadLimit = 20971520;

// The message is empty because validateOutput reports one fixed failure code whichever check
// failed.
void require(bool holds) {
  if (!holds) throw kit::FormatError("");
}

// The report must answer exactly the request that was sent.
void bindReport(const Json& report, const Json& request, const std::string& expectedRequestId) {
  // The expected id is a parameter because the two paths differ: an engine report names the
  // request, an export report names the operation. The sourceRef objects are compared by hash, so
  // the same fields in another key order still match.
  const Json& payload = request["payload"];
  if (!report.isObject() || report["sourceHash"] != payload["sourceHash"] ||
      report["inputHash"] != request["inputHash"] || !report["sourceRef"].isObject() ||
      toolInputHash(report["sourceRef"]) != toolInputHash(payload["sourceRef"]) ||
      report["requestId"] != Json(expectedRequestId)) {
    throwToolFailure("dxf_document.source_mismatch");
  }
}

Json exportOutputOf(const ToolCapabilityDelivery& delivery) {
  kit::JsonArrayBuilder artifacts;
  for (const ToolArtifactDescriptor& descriptor : delivery.result.artifacts()) {
    // Each descriptor needs its delivered bytes; one missing file fails the whole export instead
    // of giving a partial list.
    const ToolExportFile* file = delivery.file(descriptor.artifactId());
    if (file == nullptr) throwToolFailure("dxf_document.invalid_output");
    artifacts.push(kit::JsonObjectBuilder()
                       .set("descriptor", immutableJsonObject(descriptor.toJson()))
                       .set("bytesBase64", kit::base64Encode(std::span<const std::uint8_t>(file->bytes())))
                       .build());
  }
  // The report is taken from the result's provenance and put under the same key as in engine
  // output, so bindReport and checkOutput read both alike.
  return kit::JsonObjectBuilder()
      .set("report", delivery.result.provenance())
      .set("resultId", delivery.result.resultId().value())
      .set("operationId", delivery.result.operationId().value())
      .set("artifacts", artifacts.build())
      .build();
}

// The arguments are taken by value because this is a coroutine: they must live in its frame after
// execute has returned and its references may be gone.
kit::Future<Json> runExport(Json request, ToolRunContext context, std::shared_ptr<std::string> offered,
                            std::shared_ptr<ToolRequestIds> requestIds) {
  const Json payload = request["payload"];
  // Hashed from the payload without the request id, so a repeated export of the same input finds
  // the same entry in the id store.
  const std::string hash = toolInputHash(payload);
  *offered = std::string(request["requestId"].asString());
  const ToolManifest manifest = dxfToDocumentManifest();
  // idFor runs here and needs *offered set first: a new hash takes the id just offered, while a
  // hash still unconfirmed keeps its earlier one. Keep co_await out from between the two steps,
  // since another export writes to the same string.
  ToolCapabilityRequest capability({.toolKey = manifest.key(),
                                    .capabilityId = ToolCapabilityId(kDxfExportCapability),
                                    .productVersion = manifest.productVersion(),
                                    .inputSchemaId = manifest.inputSchemaId(),
                                    .inputSchemaVersion = manifest.inputSchemaVersion(),
                                    .requestId = requestIds->idFor(hash),
                                    .inputHash = hash,
                                    .expectedDraftRevision = 1,
                                    .input = payload});
  // Declared outside the try block because the output is built from it afterwards; optional lets
  // it start empty.
  std::optional<ToolCapabilityDelivery> delivery;
  try {
    delivery.emplace(co_await executeToolCapability(std::move(capability), context, kDownloadLimit));
    requestIds->settle(hash, nullptr);
  } catch (...) {
    // The store gets the exception itself, as the kind of failure decides whether the id is kept
    // for a repeat. The rethrow leaves the caller's failure unchanged.
    requestIds->settle(hash, std::current_exception());
    throw;
  }
  // The id is already settled at this point, so a missing file or a foreign report fails this run
  // without holding the id for the next one.
  Json output = exportOutputOf(*delivery);
  bindReport(output["report"], request, delivery->result.operationId().value());
  co_return output;
}

kit::Future<Json> runEngine(Json request, ToolRunContext context) {
  // A context without a registry and a registry without this engine end in the same failure.
  const std::shared_ptr<ToolExternalServicePort> engine =
      context.externalServices ? context.externalServices->find(kDxfEngineKey) : nullptr;
  if (engine == nullptr) throwToolFailure("dxf_document.service_unavailable");
  const Json answer = co_await engine->invoke(request, context);
  // Checked again after the wait, so an answer that arrives after the user cancelled is dropped.
  if (context.cancellation != nullptr && context.cancellation->isCancelled()) throw ToolExecutionCancelled();
  if (!answer.isObject()) throw kit::FormatError("dxf_document_engine answer");
  // Only a true value counts as success; a missing ok or one of another type is treated as a
  // refusal.
  if (answer["ok"] != Json(true)) {
    const Json& code = answer["code"];
    throwToolFailure(code.isString() ? std::string(code.asString()) : "dxf_document.failed");
  }
  kit::JsonObjectBuilder output;
  output.set("report", answer["report"]);
  // A null preview is left out like a missing one, because checkOutput requires text wherever the
  // key is present.
  if (answer.contains("previewSvgBase64") && !answer["previewSvgBase64"].isNull())
    output.set("previewSvgBase64", answer["previewSvgBase64"]);
  Json built = output.build();
  bindReport(built["report"], request, std::string(request["requestId"].asString()));
  co_return built;
}

std::string decoded(const Json& text) {
  require(text.isString());
  return kit::base64Decode(text.asString());
}

void checkOutput(const Json& output) {
  require(output.isObject());
  const Json& report = output["report"];
  require(report.isObject() && report["schemaVersion"] == Json(1) &&
          report["implementationVersion"] == Json(kDxfProductVersion) && report["sourceHash"].isString() &&
          report["sourceRef"].isObject() && report["layers"].isArray() && report["issues"].isArray());
  // The preview is optional, but once the key exists its text must decode and pass the SVG check.
  if (output.contains("previewSvgBase64")) validateDxfSvg(decoded(output["previewSvgBase64"]));
  // Inspect and preview outputs end here; only an output with artifacts needs the ids and the file
  // checks below.
  if (!output.contains("artifacts")) return;
  require(output["resultId"].isString() && output["operationId"].isString());
  const Json& artifacts = output["artifacts"];
  // Must come before elements()[0] is read, since an empty list has no first element.
  require(artifacts.isArray() && artifacts.size() == 1);
  const Json& entry = artifacts.elements()[0];
  require(entry.isObject() && entry["descriptor"].isObject());
  const Json& descriptor = entry["descriptor"];
  const std::string bytes = decoded(entry["bytesBase64"]);
  require(!bytes.empty() && static_cast<std::int64_t>(bytes.size()) <= kDxfSvgLimit);
  // Length and hash are taken from the decoded bytes, so a descriptor of other content is refused:
  // the six bytes %PDF-1 with a byteLength of 7 fail.
  require(kit::json::intIfWithin(descriptor["byteLength"]) == static_cast<std::int64_t>(bytes.size()));
  require(descriptor["sha256"] == Json(kit::sha256Hex(std::string_view(bytes))));
  const Json& mime = descriptor["mimeType"];
  if (mime == Json("image/svg+xml")) {
    validateDxfSvg(bytes);
  } else {
    // Any type but SVG has to be PDF, with its signature at byte 0; even a byte order mark before
    // it is refused. What follows the signature is not examined.
    require(mime == Json("application/pdf") && bytes.starts_with("%PDF-"));
  }
}

std::shared_ptr<const kit::ui::Widget> resultView(const ToolResultBinding& binding,
                                                  const std::string& locale) {
  kit::ui::WidgetList buttons;
  // Without a result this is a null Json, which is no array, so the view comes out empty. The
  // const reference keeps the temporary alive to the end of the function.
  const Json& artifacts = binding.result ? binding.result->payload()["artifacts"] : Json();
  if (artifacts.isArray()) {
    for (const Json& artifact : artifacts.elements()) {
      const Json& name = artifact["descriptor"]["safeFileName"];
      // The file name is the button's key, its label and the argument of the export call, so an
      // artifact without one gets no button.
      if (!name.isString()) continue;
      material::ButtonOptions options{
          .icon = make<kit::ui::Icon>("download", kit::ui::IconOptions{.size = 18}),
          .semanticsIdentifier = "dxf-download"};
      if (binding.exportArtifact) {
        // The callback and the name are copied because the button outlives both the binding
        // reference and this loop.
        options.onPressed = [exportArtifact = binding.exportArtifact, file = std::string(name.asString())] {
          exportArtifact(file);
        };
      }
      buttons.push_back(keyed<material::FilledButton>(
          Key("dxf-download-" + std::string(name.asString())),
          dxfText("download", locale) + " " + std::string(name.asString()), std::move(options)));
    }
  }
  return make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8});
}

}  // namespace

// runExport reads key, version and schema from here too, so a capability request matches the
// registered tool. The output limit leaves room for a 20971520-byte file, which takes 27962028
// characters as base64. No service is listed as required because that depends on the operation;
// see executionPolicyForInput.
ToolManifest dxfToDocumentManifest() {
  return ToolManifest({.key = ToolKey(kDxfToolKey),
                       .productVersion = kDxfProductVersion,
                       .nameKey = "dxf.name",
                       .descriptionKey = "dxf.description",
                       .accessModes = {ToolAccessMode::signedIn},
                       .inputSchemaId = kDxfInputSchema,
                       .inputSchemaVersion = 1,
                       .outputSchemaId = kDxfOutputSchema,
                       .outputSchemaVersion = 1,
                       .maxInputBytes = 16777216,
                       .maxOutputBytes = 33554432,
                       .requiredServiceKeys = {},
                       .optionalIntegrationKeys = {"personal_library"}});
}

// offered_ is declared before requestIds_ and so is initialised first, which the capture relies
// on. The lambda shares the string, so it stays valid for exports that outlive the executor.
DxfDocumentExecutor::DxfDocumentExecutor()
    : offered_(std::make_shared<std::string>()),
      requestIds_(std::make_shared<ToolRequestIds>([offered = offered_] { return *offered; })) {}

kit::Future<Json> DxfDocumentExecutor::execute(const Json& input, const ToolRunContext& context) {
  // This is no coroutine, so a malformed request throws straight from the call and not through the
  // future.
  const Json& request = input["request"];
  if (!request.isObject() || !request["payload"].isObject() || !request["requestId"].isString())
    throwToolFailure("dxf_document.invalid_request");
  if (request["operation"] == Json("export")) return runExport(request, context, offered_, requestIds_);
  return runEngine(request, context);
}

// The site address moves into the input screen's callback, so each editor opened later receives
// it.
DxfToDocumentTool::DxfToDocumentTool(std::string publicSiteUrl)
    : ToolParts(dxfToDocumentManifest(), std::make_shared<DxfDocumentExecutor>(),
                std::make_shared<const ToolScreens>(ToolScreens::Parts{
                    .input =
                        [publicSiteUrl = std::move(publicSiteUrl)](const ToolInputBinding& binding,
                                                                   const std::string& languageCode) {
                          return makeDxfDocumentEditor(binding, languageCode, publicSiteUrl);
                        },
                    .result = resultView,
                    .text = dxfText})) {}

ToolValidationResult DxfToDocumentTool::validateInput(const Json& input) const {
  return validatedBy([&] { validateDxfInput(input); }, "dxf_document.invalid_request");
}

ToolValidationResult DxfToDocumentTool::validateOutput(const Json& output) const {
  return validatedBy([&] { checkOutput(output); }, "dxf_document.invalid_output");
}

// Splits operations the same way as execute; change both together, or a run is admitted for a
// service it does not use. Input of another shape falls to the engine's key without throwing.
ToolExecutionPolicy DxfToDocumentTool::executionPolicyForInput(const Json& input) const {
  const bool exports =
      input.isObject() && input["request"].isObject() && input["request"]["operation"] == Json("export");
  return ToolExecutionPolicy(ToolAccessMode::signedIn,
                             {exports ? std::string("capability_execution") : std::string(kDxfEngineKey)});
}

bool DxfToDocumentTool::canExportResult(const ToolRunResult& result) const {
  return result.payload()["artifacts"].isArray();
}

std::vector<ToolExportFile> DxfToDocumentTool::createExportFiles(const ToolRunResult& result) const {
  return toolExportFilesOf(result.payload()["artifacts"]);
}

ToolExportFile DxfToDocumentTool::createExportFile(const ToolRunResult& result) const {
  std::vector<ToolExportFile> files = createExportFiles(result);
  // Zero files and several files are both errors, matching the single artifact that checkOutput
  // accepts.
  if (files.size() != 1) throw kit::FormatError("dxf_to_document: not one export file");
  return std::move(files.front());
}

std::optional<std::string> DxfToDocumentTool::guideUri(std::string_view publicSiteUrl,
                                                       std::string_view languageCode) const {
  return dxfGuideUri(publicSiteUrl, languageCode);
}

std::shared_ptr<const DxfToDocumentTool> makeDxfToDocumentTool(std::string publicSiteUrl) {
  return std::make_shared<const DxfToDocumentTool>(std::move(publicSiteUrl));
}

ToolPackage toolPackage() {
  return {.key = kDxfToolKey,
          .make = [](const ToolProductPorts&) -> std::shared_ptr<const TalvarisTool> {
            return makeDxfToDocumentTool();
          },
          .texts = {{.file = "src/tools/dxf_to_document/dxf_to_document_texts.inc", .rows = dxfTextTable()}}};
}

}  // namespace talvaris::dxf_to_document
