// The bend planner's tool object, executor and screens.
#include "src/tools/sheet_bend/view/sheet_bend_tool.h"

#include <optional>

#include "kit/async/future.h"
#include "kit/crypto/base64.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/wrap.h"
#include "src/tools/platform/sdk/tool_cancellation_token.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/sheet_bend/bend_text.h"
#include "src/tools/sheet_bend/view/bend_editor.h"

namespace talvaris::sheet_bend {

namespace {

ToolExecutionFailure exportFailure() {
  return ToolExecutionFailure({{"exportError", std::nullopt}});
}

// All parameters are taken by value because a coroutine keeps its own copies across co_await,
// while references from the caller could be gone by the time it resumes.
kit::Future<kit::Json> runBend(kit::Json input, std::shared_ptr<ToolCancellationToken> token,
                               SheetBendPorts ports) {
  // Declared outside the try block because the DXF is written from the same plan after the PDF is
  // done.
  std::optional<BendPlan> plan;
  std::string pdf;
  try {
    plan.emplace(BendPlan::solve(BendInput::fromJson(input)));
    const kit::Json* locale = input.find("locale");
    // Null passes validateInput and ends up here as "en", as does a missing locale or one that is
    // not a string.
    const std::string language =
        locale != nullptr && locale->isString() ? std::string(locale->asString()) : "en";
    pdf = co_await operatorPdf(*plan, language, ports.pdfWriter, ports.fonts);
  } catch (...) {
    // Replaces whatever was thrown, a BendProblem included, so the caller sees a single kind of
    // failure.
    throw exportFailure();
  }
  // Must stay outside both try blocks, since their catch (...) would turn the cancellation into an
  // export failure. A null token means the run cannot be cancelled.
  if (token && token->isCancelled()) throw ToolExecutionCancelled();
  std::string dxf;
  try {
    dxf = cuttingDxf(*plan);
  } catch (...) {
    throw exportFailure();
  }
  // Base64 lets the PDF's binary bytes travel in a JSON string. It turns 3 bytes into 4
  // characters, so an output of 3145728 bytes has room for at most 2359296 bytes of the two files
  // together.
  co_return kit::JsonObjectBuilder()
      .set("dxf", kit::base64Encode(dxf))
      .set("pdf", kit::base64Encode(pdf))
      .build();
}

}  // namespace

ToolManifest sheetBendManifest() {
  return ToolManifest({.key = ToolKey("sheet_bend"),
                       .productVersion = "0.1.0",
                       .nameKey = "name",
                       .descriptionKey = "description",
                       .accessModes = {ToolAccessMode::anonymous},
                       .inputSchemaId = "sheet_bend.input",
                       .inputSchemaVersion = 1,
                       .outputSchemaId = "sheet_bend.output",
                       .outputSchemaVersion = 1,
                       .maxInputBytes = 16384,
                       .maxOutputBytes = 3145728});
}

kit::Future<kit::Json> BendExecutor::execute(const kit::Json& input, const ToolRunContext& context) {
  return runBend(input, context.cancellation, ports_);
}

namespace {

// One download button per file, the DXF first.
std::shared_ptr<const kit::ui::Widget> bendResult(const ToolResultBinding& binding,
                                                  const std::string& languageCode) {
  namespace material = kit::ui::material;
  kit::ui::WidgetList buttons;
  for (const auto& [key, file] :
       {std::pair{"downloadDxf", kBendDxfName}, std::pair{"downloadPdf", kBendPdfName}}) {
    material::ButtonOptions options{
        .icon = kit::ui::make<kit::ui::Icon>("download", kit::ui::IconOptions{.size = 18})};
    if (binding.exportArtifact) {
      // The callback and the file name are copied into the handler, because a press comes long
      // after this function and its reference to the binding have ended.
      options.onPressed = [exportArtifact = binding.exportArtifact, name = std::string(file)] {
        exportArtifact(name);
      };
    }
    // The key carries the file name, as in "download-flat-pattern.dxf", and the screen tests find
    // the button by it.
    buttons.push_back(kit::ui::keyed<material::FilledTonalButton>(
        kit::ui::Key(std::string("download-") + file), bendText(key, languageCode), std::move(options)));
  }
  return kit::ui::make<kit::ui::Wrap>(std::move(buttons),
                                      kit::ui::WrapOptions{.spacing = 12, .runSpacing = 8});
}

}  // namespace

SheetBendTool::SheetBendTool(SheetBendPorts ports)
    : ToolParts(sheetBendManifest(), std::make_shared<BendExecutor>(std::move(ports)),
                std::make_shared<const ToolScreens>(ToolScreens::Parts{
                    .input = [](const ToolInputBinding& binding,
                                const std::string& languageCode) -> std::shared_ptr<const kit::ui::Widget> {
                      return kit::ui::make<BendEditor>(binding, languageCode);
                    },
                    .result = bendResult,
                    .text = bendText})) {}

ToolValidationResult SheetBendTool::validateInput(const kit::Json& input) const {
  try {
    // The plan itself is thrown away; the call is made for the BendProblem it throws when the
    // input has no solution.
    BendPlan::solve(BendInput::fromJson(input));
    const kit::Json* locale = input.isObject() ? input.find("locale") : nullptr;
    if (locale != nullptr && !locale->isNull() &&
        !(locale->isString() &&
          (locale->asString() == "pl" || locale->asString() == "de" || locale->asString() == "en"))) {
      // An unknown locale such as "fr" is reported under the same code as bad dimensions.
      throw BendProblem("dimensions");
    }
    return ToolValidationResult::valid();
  } catch (const BendProblem& problem) {
    // Only a BendProblem becomes an issue; an exception of another type passes on to the caller.
    return ToolValidationResult::invalid({{problem.code(), std::nullopt}});
  }
}

ToolValidationResult SheetBendTool::validateOutput(const kit::Json& output) const {
  try {
    // createExportFiles decodes the payload with the same function, so an output accepted here can
    // also be turned into files there.
    bendFiles(output);
    return ToolValidationResult::valid();
  } catch (...) {
    return ToolValidationResult::invalid({{"exportError", std::nullopt}});
  }
}

bool SheetBendTool::canExportResult(const ToolRunResult&) const {
  return true;
}

std::vector<ToolExportFile> SheetBendTool::createExportFiles(const ToolRunResult& result) const {
  return bendFiles(result.payload());
}

std::shared_ptr<const SheetBendTool> makeSheetBendTool(SheetBendPorts ports) {
  return std::make_shared<const SheetBendTool>(std::move(ports));
}

ToolPackage toolPackage() {
  return {.key = "sheet_bend",
          .make = [](const ToolProductPorts& ports) -> std::shared_ptr<const TalvarisTool> {
            // The PDF writer comes from the product, while each call makes its own font source.
            return makeSheetBendTool({.pdfWriter = ports.pdfWriter,
                                      .fonts = std::make_shared<FolderBendFontSource>(kBendFontFolder)});
          },
          .texts = {{.file = "src/tools/sheet_bend/sheet_bend_texts.inc", .rows = sheetBendTextTable()}}};
}

}  // namespace talvaris::sheet_bend
