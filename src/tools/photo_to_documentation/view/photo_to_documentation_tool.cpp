// The photo documentation tool object, executor and presentation.
#include "src/tools/photo_to_documentation/view/photo_to_documentation_tool.h"

#include <exception>

#include "kit/async/future.h"
#include "kit/crypto/base64.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/text.h"
#include "kit/ui/wrap.h"
#include "src/tools/photo_to_documentation/photo_model.h"
#include "src/tools/photo_to_documentation/photo_text.h"
#include "src/tools/photo_to_documentation/view/photo_scene.h"
#include "src/tools/platform/sdk/immutable_json.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_capability_delivery.h"
#include "src/tools/platform/sdk/tool_host_services.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::photo_to_documentation {

namespace {

using namespace screen_names;

// A coroutine that takes its parameters by value: execute() receives references, which may be gone
// when the run resumes after a wait. The shared pointer likewise keeps the request ids alive if
// the executor goes first.
kit::Future<Json> runDelivery(Json request, ToolRunContext context,
                              std::shared_ptr<ToolRequestIds> requestIds) {
  const Json payload = request["payload"];
  // Validated before a request id is taken and before anything is sent, so a refused document
  // fails the run without touching either.
  const Json document = validatePhotoDocument(payload["document"]).document();
  // Covers the whole payload, not just the document: the same document with another print mode or
  // locale is another delivery with its own request id.
  const std::string hash = toolInputHash(payload);
  const ToolManifest manifest = photoManifest();
  // idFor gives back the id of an earlier unconfirmed run with this hash, else the request's own.
  // If a delivery under id A timed out and the user sends the same payload again under id B, it
  // goes out as A, so the server can recognise the repeat.
  ToolCapabilityRequest capability(
      {.toolKey = manifest.key(),
       .capabilityId = ToolCapabilityId(kPhotoCapability),
       .productVersion = manifest.productVersion(),
       .inputSchemaId = manifest.inputSchemaId(),
       .inputSchemaVersion = manifest.inputSchemaVersion(),
       .requestId = requestIds->idFor(hash, std::string(request["requestId"].asString())),
       .inputHash = hash,
       .expectedDraftRevision = document["revision"].asInt(),
       .input = payload});
  // Filled inside the try block and read after it; the optional lets it outlive the block without
  // a default-constructed delivery.
  std::optional<ToolCapabilityDelivery> delivery;
  try {
    delivery.emplace(
        co_await executeToolCapability(std::move(capability), context, photoManifest().maxOutputBytes()));
    // Settled before the checks below. A delivery that arrives but fails one of them counts as
    // confirmed, and the next attempt runs under a new id.
    requestIds->settle(hash, nullptr);
  } catch (...) {
    // The exception itself decides whether the id is kept: an unconfirmed outcome keeps it for the
    // next attempt, any other forgets it. The rethrow passes the same failure on to the caller.
    requestIds->settle(hash, std::current_exception());
    throw;
  }
  const Json& report = delivery->result.provenance();
  // The server may not change the document it documents.
  if (!report["document"].isObject() || toolInputHash(report["document"]) != toolInputHash(document))
    throwToolFailure("photo.artifact_mismatch");
  kit::JsonArrayBuilder artifacts;
  for (const ToolArtifactDescriptor& descriptor : delivery->result.artifacts()) {
    // A descriptor without its bytes fails the whole delivery, so the output never holds a shorter
    // list than the result announced. The order of the descriptors is kept, and the export methods
    // rely on it.
    const ToolExportFile* file = delivery->file(descriptor.artifactId());
    if (file == nullptr) throwToolFailure("photo.artifact_mismatch");
    // JSON text cannot carry raw bytes. Base64 takes four characters for three bytes, so 30 bytes
    // become 40 characters; createExportFiles() turns them back into files.
    artifacts.push(kit::JsonObjectBuilder()
                       .set("descriptor", immutableJsonObject(descriptor.toJson()))
                       .set("bytesBase64", kit::base64Encode(std::span<const std::uint8_t>(file->bytes())))
                       .build());
  }
  // The document put out is the one validated here; the hash comparison above has shown that the
  // reported one has the same content.
  co_return kit::JsonObjectBuilder()
      .set("document", document)
      .set("resultId", delivery->result.resultId().value())
      .set("operationId", delivery->result.operationId().value())
      .set("handoff", report["handoff"])
      .set("artifacts", artifacts.build())
      .build();
}

// Serves the operations other than "deliver". The shape of the answer, not the operation, decides
// the output: a refusal first, then an analysis, then a document.
kit::Future<Json> runEngine(Json request, ToolRunContext context) {
  // A context without a registry and a registry without this engine end the same way, as
  // "photo.service_unavailable".
  const std::shared_ptr<ToolExternalServicePort> engine =
      context.externalServices ? context.externalServices->find(kPhotoEngineKey) : nullptr;
  if (engine == nullptr) throwToolFailure("photo.service_unavailable");
  const Json answer = co_await engine->invoke(request, context);
  // Checked after the wait and before the answer is looked at, so a run cancelled meanwhile ends
  // as cancelled even if the engine refused or answered with something malformed.
  if (context.cancellation != nullptr && context.cancellation->isCancelled()) throw ToolExecutionCancelled();
  if (!answer.isObject()) throw kit::FormatError("photo_engine answer");
  if (answer["ok"] == Json(false)) {
    const Json& code = answer["code"];
    throwToolFailure(code.isString() ? std::string(code.asString()) : "photo.failed");
  }
  // An analysis takes precedence: when the answer also holds a document, the document is dropped.
  // A missing "analysis" reads as null and leads to the document branch.
  const Json& analysis = answer["analysis"];
  if (analysis.isNull()) {
    kit::JsonObjectBuilder output;
    output.set("document", validatePhotoDocument(answer["document"]).document());
    // A null draft reference is left out, so the output has either a real "draftRef" or no such
    // key.
    if (!answer["draftRef"].isNull()) output.set("draftRef", answer["draftRef"]);
    co_return output.build();
  }
  // The shape is checked first, then the photo: an analysis is accepted only for the hash that was
  // sent, since its pixel bounds mean nothing on another picture.
  validatePhotoAnalysis(analysis);
  if (analysis["sourceSha256"] != request["payload"]["sourceSha256"])
    throwToolFailure("photo.artifact_mismatch");
  co_return Json{{"analysis", analysis}};
}

std::shared_ptr<const kit::ui::Widget> resultView(const ToolResultBinding& binding,
                                                  const std::string& locale) {
  // The two branches of the conditional yield a temporary, which the const reference keeps alive
  // to the end of the function. Without a result it is null and takes the empty-column exit below.
  const Json& artifacts = binding.result ? binding.result->payload()["artifacts"] : Json();
  if (!artifacts.isArray()) return make<kit::ui::Column>(kit::ui::WidgetList{});
  kit::ui::WidgetList buttons;
  for (const Json& artifact : artifacts.elements()) {
    const Json& name = artifact["descriptor"]["safeFileName"];
    // The file name is label, key and export argument at once, so an entry without one gets no
    // button.
    if (!name.isString()) continue;
    const std::string file(name.asString());
    material::ButtonOptions options{.icon = make<kit::ui::Icon>("download", kit::ui::IconOptions{.size = 18}),
                                    .semanticsIdentifier = "photo-download-" + file};
    // Without an export port onPressed stays empty, which shows the button disabled instead of
    // hiding it. The handler holds copies, because it is called after this function and its loop
    // variables are gone.
    if (binding.exportArtifact) {
      options.onPressed = [exportArtifact = binding.exportArtifact, file] { exportArtifact(file); };
    }
    buttons.push_back(keyed<material::OutlinedButton>(
        Key("photo-download-" + file), photoText("download", locale) + " " + file, std::move(options)));
  }
  return make<kit::ui::Column>(
      kit::ui::WidgetList{
          make<kit::ui::Text>(photoText("handoff", locale)),
          make<kit::ui::Padding>(kit::ui::EdgeInsets::only(0, 4, 0, 8),
                                 make<kit::ui::Text>(photoText("ownership", locale))),
          make<kit::ui::Wrap>(std::move(buttons), kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8})},
      kit::ui::FlexOptions{.crossAxisAlignment = kit::ui::CrossAxisAlignment::stretch,
                           .mainAxisSize = kit::ui::MainAxisSize::min});
}

}  // namespace

// The limits are 32 MiB in and 48 MiB out; runDelivery passes the latter on to the capability
// call. No service is listed as required, because which one is needed depends on the operation:
// see executionPolicyForInput.
ToolManifest photoManifest() {
  return ToolManifest({.key = ToolKey(kPhotoToolKey),
                       .productVersion = kPhotoProductVersion,
                       .nameKey = "photo.name",
                       .descriptionKey = "photo.description",
                       .accessModes = {ToolAccessMode::signedIn},
                       .inputSchemaId = kPhotoInputSchema,
                       .inputSchemaVersion = 1,
                       .outputSchemaId = kPhotoOutputSchema,
                       .outputSchemaVersion = 1,
                       .maxInputBytes = 33554432,
                       .maxOutputBytes = 50331648,
                       .requiredServiceKeys = {},
                       .optionalIntegrationKeys = {"personal_library"}});
}

// One store per executor, kept across runs. A store per run would forget an unconfirmed delivery
// before it could be repeated.
PhotoExecutor::PhotoExecutor() : requestIds_(std::make_shared<ToolRequestIds>()) {}

// Not a coroutine itself: malformed input throws straight to the caller, while later failures
// arrive through the future. The request and the context are copied into the run that is started.
kit::Future<Json> PhotoExecutor::execute(const Json& input, const ToolRunContext& context) {
  const Json& request = input["request"];
  if (!request.isObject() || !request["payload"].isObject() || !request["requestId"].isString())
    throwToolFailure("photo.invalid_input");
  if (request["operation"] == Json("deliver")) return runDelivery(request, context, requestIds_);
  return runEngine(request, context);
}

// The site is moved into the input builder and lives there as long as the screens do. The result
// view is a plain function without state of its own.
PhotoToDocumentationTool::PhotoToDocumentationTool(std::string publicSiteUrl)
    : ToolParts(photoManifest(), std::make_shared<PhotoExecutor>(),
                std::make_shared<const ToolScreens>(ToolScreens::Parts{
                    .input =
                        [publicSiteUrl = std::move(publicSiteUrl)](const ToolInputBinding& binding,
                                                                   const std::string& languageCode) {
                          return makePhotoScene(binding, languageCode, publicSiteUrl);
                        },
                    .result = resultView,
                    .text = photoMessage})) {}

ToolValidationResult PhotoToDocumentationTool::validateInput(const Json& input) const {
  return validatedBy([&] { checkPhotoInput(input); }, "photo.invalid_input");
}

ToolValidationResult PhotoToDocumentationTool::validateOutput(const Json& output) const {
  return validatedBy([&] { checkPhotoOutput(output); }, "photo.invalid_output");
}

// Copes with input that has not been validated: each level is tested before the next is read, and
// anything malformed falls to the engine key. The choice must match the branch in execute(), or
// the host would prepare the wrong service.
ToolExecutionPolicy PhotoToDocumentationTool::executionPolicyForInput(const Json& input) const {
  const bool delivers =
      input.isObject() && input["request"].isObject() && input["request"]["operation"] == Json("deliver");
  return ToolExecutionPolicy(ToolAccessMode::signedIn,
                             {delivers ? std::string("capability_execution") : std::string(kPhotoEngineKey)});
}

bool PhotoToDocumentationTool::canExportResult(const ToolRunResult& result) const {
  return result.payload()["artifacts"].isArray();
}

// Rebuilds the files from the payload alone, so no delivery object has to be kept. The descriptors
// are checked again on the way: a name such as "../x.pdf" is refused with a ToolArgumentError.
std::vector<ToolExportFile> PhotoToDocumentationTool::createExportFiles(const ToolRunResult& result) const {
  return toolExportFilesOf(result.payload()["artifacts"]);
}

ToolExportFile PhotoToDocumentationTool::createExportFile(const ToolRunResult& result) const {
  std::vector<ToolExportFile> files = createExportFiles(result);
  // The list may be empty, and front() on an empty vector is undefined behaviour.
  if (files.empty()) throw kit::FormatError("photo_to_documentation: no export file");
  return std::move(files.front());
}

// Builds on the site passed in, not on the one given to the constructor, which goes only to the
// scene.
std::optional<std::string> PhotoToDocumentationTool::guideUri(std::string_view publicSiteUrl,
                                                              std::string_view languageCode) const {
  return photoGuideUri(publicSiteUrl, languageCode);
}

std::shared_ptr<const PhotoToDocumentationTool> makePhotoToDocumentationTool(std::string publicSiteUrl) {
  return std::make_shared<const PhotoToDocumentationTool>(std::move(publicSiteUrl));
}

ToolPackage toolPackage() {
  return {.key = kPhotoToolKey,
          .make = [](const ToolProductPorts&) -> std::shared_ptr<const TalvarisTool> {
            // Made without a site of its own, so the guide link in the scene takes the site from
            // the run's settings.
            return makePhotoToDocumentationTool();
          },
          .texts = {
              {.file = "src/tools/photo_to_documentation/texts/photo_texts.inc", .rows = photoTextTable()}}};
}

}  // namespace talvaris::photo_to_documentation
