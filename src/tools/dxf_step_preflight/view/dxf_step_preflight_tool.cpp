// The preflight's tool object, executor and presentation.
#include "src/tools/dxf_step_preflight/view/dxf_step_preflight_tool.h"

#include <exception>

#include "kit/async/future.h"
#include "kit/crypto/base64.h"
#include "src/tools/dxf_step_preflight/preflight_model.h"
#include "src/tools/dxf_step_preflight/preflight_text.h"
#include "src/tools/dxf_step_preflight/view/preflight_form.h"
#include "src/tools/dxf_step_preflight/view/preflight_result.h"
#include "src/tools/platform/sdk/tool_capability_delivery.h"
#include "src/tools/platform/sdk/tool_input_hash.h"
#include "src/tools/platform/sdk/tool_run_result.h"

namespace talvaris::dxf_step_preflight {

namespace {

using kit::Json;

// Handed to executeToolCapability as its limit. It has the value of kPreflightReportLimit, the
// total readPreflightExports accepts for both files, so the two belong together when one changes.
constexpr std::int64_t kDownloadLimit = 4194304;

ToolValidationResult invalidWith(const std::string& code) {
  return ToolValidationResult::invalid({{code, std::nullopt}});
}

// The report must describe exactly the files and options that were sent.
void bindReport(const Json& report, const std::vector<std::pair<std::string, Json>>& sources,
                const Json& input) {
  // Goes first, because the look-ups below count on a report that has passed its check.
  readPreflightReport(report);
  for (const auto& [kind, source] : sources) {
    const Json& reported = report["sources"][kind];
    if (!reported.isObject()) throw PreflightFailure("invalidOutput");
    if (reported["sha256"] != source["sha256"] || reported["name"] != source["safeFileName"] ||
        reported["bytes"] != source["byteLength"]) {
      throw PreflightFailure("sourceMismatch");
    }
  }
  // Compared by hash, with the same function that runPreflight uses for the input. Changed options
  // give "sourceMismatch" as well, although no file differs.
  if (toolInputHash(report["options"]) != toolInputHash(input["options"]))
    throw PreflightFailure("sourceMismatch");
}

Json outputOf(const Json& report, const ToolCapabilityDelivery& delivery) {
  kit::JsonArrayBuilder artifacts;
  for (const ToolArtifactDescriptor& descriptor : delivery.result.artifacts()) {
    const ToolExportFile* file = delivery.file(descriptor.artifactId());
    // A descriptor without its file fails the whole run. This uses throwToolFailure and not
    // PreflightFailure, since runPreflight calls outputOf outside its try blocks and nothing there
    // would translate the code.
    if (file == nullptr) throwToolFailure("invalidOutput");
    artifacts.push(kit::JsonObjectBuilder()
                       .set("descriptor", descriptor.toJson())
                       .set("bytesBase64", kit::base64Encode(std::span<const std::uint8_t>(file->bytes())))
                       .build());
  }
  return kit::JsonObjectBuilder()
      .set("report", report)
      .set("operationId", delivery.result.operationId().value())
      .set("resultId", delivery.result.resultId().value())
      .set("artifacts", artifacts.build())
      .build();
}

// Input and context are taken by value: the coroutine keeps its own copies in its frame, as the
// references given to execute may be gone when the awaited delivery arrives.
kit::Future<Json> runPreflight(Json input, ToolRunContext context,
                               std::shared_ptr<ToolRequestIds> requestIds) {
  std::vector<std::pair<std::string, Json>> sources;
  try {
    sources = readPreflightInput(input);
  } catch (const PreflightFailure& failure) {
    throwToolFailure(failure.code());
  }
  const ToolManifest manifest = dxfStepPreflightManifest();
  // One hash of the whole input serves three times: for the request id, inside the request and for
  // settling that id. All three must use the same value.
  const std::string hash = toolInputHash(input);
  ToolCapabilityRequest request({.toolKey = manifest.key(),
                                 .capabilityId = ToolCapabilityId(kPreflightCapability),
                                 .productVersion = manifest.productVersion(),
                                 .inputSchemaId = manifest.inputSchemaId(),
                                 .inputSchemaVersion = manifest.inputSchemaVersion(),
                                 .requestId = requestIds->idFor(hash),
                                 .inputHash = hash,
                                 .expectedDraftRevision = 0,
                                 .input = input});
  std::optional<ToolCapabilityDelivery> delivery;
  try {
    delivery.emplace(co_await executeToolCapability(std::move(request), context, kDownloadLimit));
    // The id is settled as soon as the delivery is in, before the report is checked. A report that
    // then fails bindReport ends the run, but the id has already been settled without an
    // exception.
    requestIds->settle(hash, nullptr);
  } catch (...) {
    requestIds->settle(hash, std::current_exception());
    throw;
  }
  // The report is used through delivery, which is declared outside the try block and must outlast
  // outputOf.
  const Json& report = delivery->result.provenance();
  try {
    bindReport(report, sources, input);
  } catch (const PreflightFailure& failure) {
    throwToolFailure(failure.code());
  }
  co_return outputOf(report, *delivery);
}

}  // namespace

ToolManifest dxfStepPreflightManifest() {
  // The limits leave room for Base64, which turns 3 bytes into 4 characters. Two files of 8388608
  // bytes give 2 x 11184812 = 22369624 characters, below 25165824; 4194304 bytes of report files
  // give about 5.6 million, below 8388608.
  return ToolManifest({.key = ToolKey("dxf_step_preflight"),
                       .productVersion = "0.1.0",
                       .nameKey = "name",
                       .descriptionKey = "description",
                       .accessModes = {ToolAccessMode::signedIn},
                       .inputSchemaId = kPreflightInputSchema,
                       .inputSchemaVersion = 1,
                       .outputSchemaId = kPreflightOutputSchema,
                       .outputSchemaVersion = 1,
                       .maxInputBytes = 25165824,
                       .maxOutputBytes = 8388608,
                       .requiredServiceKeys = {"capability_execution"}});
}

kit::Future<Json> PreflightExecutor::execute(const Json& input, const ToolRunContext& context) {
  return runPreflight(input, context, requestIds_);
}

DxfStepPreflightTool::DxfStepPreflightTool(std::shared_ptr<PreflightExecutor> executor)
    : ToolParts(dxfStepPreflightManifest(), std::move(executor),
                std::make_shared<const ToolScreens>(ToolScreens::Parts{
                    .input = makePreflightForm, .result = makePreflightResult, .text = preflightText})) {}

kit::Future<Json> DxfStepPreflightTool::execute(const Json& input, const ToolRunContext& context) const {
  return executor_->execute(input, context);
}

ToolValidationResult DxfStepPreflightTool::validateInput(const Json& input) const {
  // Passes the reader's own code on, such as "fileLimit" for a file of 8388609 bytes, whereas
  // validateOutput reduces each PreflightFailure to "invalidOutput".
  try {
    (void)readPreflightInput(input);
    return ToolValidationResult::valid();
  } catch (const PreflightFailure& failure) {
    return invalidWith(failure.code());
  }
}

ToolValidationResult DxfStepPreflightTool::validateOutput(const Json& output) const {
  try {
    // preflightObject refuses a report that is no object before it is read. Whether the report
    // fits the input isn't checked here, since the input isn't at hand; bindReport does that
    // during the run.
    readPreflightReport(preflightObject(output["report"]));
    (void)readPreflightExports(output);
    return ToolValidationResult::valid();
  } catch (const PreflightFailure&) {
    return invalidWith("invalidOutput");
  }
}

bool DxfStepPreflightTool::canExportResult(const ToolRunResult& result) const {
  // A quick look only: an empty array passes here and is refused by readPreflightExports later.
  return result.payload()["artifacts"].isArray();
}

std::vector<ToolExportFile> DxfStepPreflightTool::createExportFiles(const ToolRunResult& result) const {
  return readPreflightExports(result.payload());
}

ToolExportFile DxfStepPreflightTool::createExportFile(const ToolRunResult& result) const {
  for (ToolExportFile& file : readPreflightExports(result.payload())) {
    // Chosen by type and not by position, because the reader also accepts the CSV as first
    // artifact.
    if (file.mimeType() == "application/pdf") return file;
  }
  throw PreflightFailure("invalidOutput");
}

std::optional<std::string> DxfStepPreflightTool::guideUri(std::string_view publicSiteUrl,
                                                          std::string_view languageCode) const {
  return preflightGuideUri(publicSiteUrl, languageCode);
}

std::shared_ptr<const DxfStepPreflightTool> makeDxfStepPreflightTool() {
  return std::make_shared<const DxfStepPreflightTool>();
}

ToolPackage toolPackage() {
  return {.key = "dxf_step_preflight",
          .make = [](const ToolProductPorts&) -> std::shared_ptr<const TalvarisTool> {
            // The ports are ignored: the tool needs none of them to be built.
            return makeDxfStepPreflightTool();
          },
          .texts = {{.file = "src/tools/dxf_step_preflight/dxf_step_preflight_texts.inc",
                     .rows = preflightTextTable()}}};
}

}  // namespace talvaris::dxf_step_preflight
