// The drawing tool's object and its screens.
#include "src/tools/drawing_to_dxf/view/drawing_to_dxf_tool.h"

#include "src/tools/drawing_to_dxf/view/reconstruction_input.h"

#include "kit/crypto/base64.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/key.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/text.h"
#include "src/tools/drawing_to_dxf/drawing_messages.h"
#include "src/tools/drawing_to_dxf/drawing_validation.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/drawing_presentation.h"
#include "src/tools/drawing_to_dxf/view/reconstruction_result.h"
#include "src/tools/platform/sdk/tool_execution_policy.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

namespace {

using namespace screen_names;

// The one test that splits the two modes for policy, screens and exports. Only the exact string
// "reconstruct" counts, so a payload with no "mode", such as a trace result holding just
// "dxfText", takes the trace path.
bool isReconstruct(const Json& map) {
  return map["mode"] == Json("reconstruct");
}

// Copies each character as one byte and adds no terminator, so zero bytes inside the text survive.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// File contents travel in the JSON payload as base64 text, so they must be decoded before they
// become an export file.
std::vector<std::uint8_t> decodedAt(const Json& object, std::string_view key) {
  return bytesOf(kit::base64Decode(object[key].asString()));
}

std::string nameOf(const Json& artifact) {
  return std::string(artifact["safeFileName"].asString());
}

}  // namespace

ToolManifest drawingToDxfManifest() {
  // 33554432 is 32 * 1024 * 1024. Both access modes are listed because a trace runs signed out
  // while a reconstruct run needs a session. No required service is declared here, since the
  // service depends on the input and is named by executionPolicyForInput.
  return ToolManifest({.key = ToolKey(kDrawingToolKey),
                       .productVersion = kDrawingProductVersion,
                       .nameKey = "drawing.name",
                       .descriptionKey = "drawing.description",
                       .accessModes = {ToolAccessMode::anonymous, ToolAccessMode::signedIn},
                       .inputSchemaId = "drawing_to_dxf.input",
                       .inputSchemaVersion = 2,
                       .outputSchemaId = "drawing_to_dxf.output",
                       .outputSchemaVersion = 2,
                       .maxInputBytes = 33554432,
                       .maxOutputBytes = 33554432,
                       .optionalIntegrationKeys = {"personal_library"}});
}

std::string reconstructCodeKey(std::string_view code) {
  // Several codes share one text on purpose: each kind of exceeded limit reads as "sourceLimit",
  // for example. Names are unique, so the order of the rows does not matter.
  static constexpr std::pair<std::string_view, std::string_view> keys[] = {
      {"solid_thickness_required", "solidThicknessRequired"},
      {"solid_one_part_required", "solidOnePart"},
      {"invalid_binding", "bindingInvalid"},
      {"binding_confirmation_required", "bindingInvalid"},
      {"stale_binding", "bindingStale"},
      {"delivery_pending", "deliveryPending"},
      {"service_unavailable", "serviceUnavailable"},
      {"invalid_pdf", "sourceInvalid"},
      {"invalid_source", "sourceInvalid"},
      {"source_mismatch", "sourceInvalid"},
      {"encrypted_pdf", "sourceEncrypted"},
      {"invalid_pdf_page", "sourcePageInvalid"},
      {"pdf_content_limit", "sourceLimit"},
      {"source_limit", "sourceLimit"},
      {"pdf_page_limit", "sourceLimit"},
      {"recognition_limit", "sourceLimit"},
      {"entity_limit", "sourceLimit"},
      {"unsupported_pdf_geometry", "sourcePdfUnsupported"},
      {"crop_required", "sourceCropRequired"},
      {"invalid_crop", "invalidCrop"},
      {"consent_required", "sourceConsentRequired"},
      {"precise_export_unavailable", "sourcePreciseUnavailable"}};
  constexpr std::string_view prefix = "drawing.reconstruct.";
  // The prefix ends in a dot, so what remains is the bare reason:
  // "drawing.reconstruct.entity_limit" leaves "entity_limit", which maps to "sourceLimit".
  if (code.starts_with(prefix)) {
    const std::string_view reason = code.substr(prefix.size());
    for (const auto& [name, key] : keys) {
      if (name == reason) return std::string(key);
    }
  }
  // Reached both by a code without the prefix and by a prefixed one with an unlisted reason, so a
  // caller gets a usable key in either case.
  return "serviceError";
}

namespace {

// ReconstructionPage for a reconstruct payload, else the trace result view.
std::shared_ptr<const ui::Widget> drawingResult(const ToolResultBinding& binding,
                                                const std::string& languageCode) {
  // The result is tested before its payload is read, because a binding may hold none; the trace
  // view then handles the empty case.
  if (binding.result && isReconstruct(binding.result->payload()))
    return make<ReconstructionPage>(binding, languageCode);
  return make<DrawingResultView>(binding, languageCode);
}

// The text of an issue code or of one of the drawing messages' keys.
std::string drawingToolText(const std::string& key, const std::string& languageCode) {
  // Matched by its full key, because it lacks the "drawing.reconstruct." prefix and the prefix
  // test below would miss it.
  if (key == "drawing.complexity") return reconstructionText("sourceComplexity", languageCode);
  // Asked before the prefix test, so a mapping found here wins over reconstructCodeKey.
  if (std::optional<std::string> mapped = executionMessageKey(key))
    return reconstructionText(*mapped, languageCode);
  // An unlisted reason still gets the general service error text here and does not fall through to
  // drawingMessage.
  if (key.starts_with("drawing.reconstruct."))
    return reconstructionText(reconstructCodeKey(key), languageCode);
  return drawingMessage(key, languageCode);
}

}  // namespace

DrawingToDxfTool::DrawingToDxfTool(std::shared_ptr<DrawingProductExecutor> executor)
    : ToolParts(drawingToDxfManifest(), std::move(executor),
                std::make_shared<const ToolScreens>(ToolScreens::Parts{
                    .input =
                        [](const ToolInputBinding& binding, const std::string& languageCode) {
                          return make<ReconstructionInput>(
                              ReconstructionInput::Inputs{.binding = binding, .locale = languageCode});
                        },
                    .result = drawingResult,
                    .text = drawingToolText})) {}

ToolValidationResult DrawingToDxfTool::validateInput(const Json& input) const {
  return validateDrawingInput(input);
}

ToolValidationResult DrawingToDxfTool::validateOutput(const Json& output) const {
  return validateDrawingOutput(output);
}

ToolExecutionPolicy DrawingToDxfTool::executionPolicyForInput(const Json& input) const {
  // Returns before "request" is read, since a trace input need not have one.
  if (!isReconstruct(input)) return ToolExecutionPolicy(ToolAccessMode::anonymous);
  // Only "deliver" picks the capability port; a missing or unknown operation falls to the engine
  // key.
  const bool delivers = input["request"]["operation"] == Json("deliver");
  return ToolExecutionPolicy(ToolAccessMode::signedIn,
                             {delivers ? "capability_execution" : kDrawingEngineKey});
}

bool DrawingToDxfTool::canExportResult(const ToolRunResult& result) const {
  const Json& payload = result.payload();
  if (!isReconstruct(payload)) return true;
  // An engine answer, such as that of a solve, carries a document but no artifact, so it is
  // refused. createExportFile reads the artifact without checking it again, so ask here first.
  return payload["artifact"].isObject() && payload["resultId"].isString();
}

ToolExportFile DrawingToDxfTool::createExportFile(const ToolRunResult& result) const {
  const Json& payload = result.payload();
  if (isReconstruct(payload))
    return ToolExportFile(decodedAt(payload, "dxfBase64"), "application/dxf", nameOf(payload["artifact"]));
  // The DXF text is used as it stands, without base64. The run id goes in whole, so an id that
  // already starts with "drawing_to_dxf-" gives a name with that prefix twice.
  return ToolExportFile(bytesOf(std::string(payload["dxfText"].asString())), "application/dxf",
                        "drawing_to_dxf-" + result.runId() + ".dxf");
}

std::vector<ToolExportFile> DrawingToDxfTool::createExportFiles(const ToolRunResult& result) const {
  const Json& payload = result.payload();
  std::vector<ToolExportFile> files{createExportFile(result)};
  // The guard also covers trace payloads, which have no such list and so yield a single file.
  if (payload["additionalExports"].isArray()) {
    for (const Json& entry : payload["additionalExports"].elements()) {
      // The type comes from the entry's own artifact, as these exports differ in format, for
      // example SVG and STEP.
      files.emplace_back(decodedAt(entry, "bytesBase64"),
                         std::string(entry["artifact"]["mimeType"].asString()), nameOf(entry["artifact"]));
    }
  }
  // The solid's descriptor and its bytes are two sibling keys of the payload; a null or absent
  // descriptor means no third kind of file.
  if (payload["solidArtifact"].isObject()) {
    files.emplace_back(decodedAt(payload, "solidBase64"), "application/dxf",
                       nameOf(payload["solidArtifact"]));
  }
  return files;
}

std::shared_ptr<const DrawingToDxfTool> makeDrawingToDxfTool() {
  return std::make_shared<const DrawingToDxfTool>();
}

ToolPackage toolPackage() {
  // The ports are ignored: the tool is built with its default executor alone. Both text tables are
  // listed because drawingToolText draws on both.
  return {.key = kDrawingToolKey,
          .make = [](const ToolProductPorts&) -> std::shared_ptr<const TalvarisTool> {
            return makeDrawingToDxfTool();
          },
          .texts = {{.file = "src/tools/drawing_to_dxf/drawing_texts.inc", .rows = drawingTextTable()},
                    {.file = "src/tools/drawing_to_dxf/texts/reconstruction_texts.inc",
                     .rows = reconstructionTextTable()}}};
}

}  // namespace talvaris::drawing_to_dxf
