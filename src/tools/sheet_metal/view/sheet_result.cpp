// The sheet tool's result view.
#include "src/tools/sheet_metal/view/sheet_result.h"

#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/wrap.h"
#include "src/tools/platform/sdk/tool_run_result.h"
#include "src/tools/sheet_metal/sheet_text.h"

namespace talvaris::sheet_metal {

// Turns the artifact list of a finished run into a wrapping row of download buttons. The file name
// read from each artifact's descriptor serves as identifier, key, label and the argument handed to
// the export callback. A missing result, or a payload without an artifact array, gives an empty
// row rather than an error.
std::shared_ptr<const kit::ui::Widget> makeSheetResult(const ToolResultBinding& binding,
                                                       const std::string& languageCode) {
  namespace material = kit::ui::material;
  kit::ui::WidgetList buttons;
  const kit::Json& artifacts = binding.result ? binding.result->payload()["artifacts"] : kit::Json();
  if (artifacts.isArray()) {
    for (const kit::Json& artifact : artifacts.elements()) {
      const kit::Json& field = artifact["descriptor"]["safeFileName"];
      const std::string name = field.isString() ? std::string(field.asString()) : std::string();
      material::ButtonOptions options{
          .icon = kit::ui::make<kit::ui::Icon>("download", kit::ui::IconOptions{.size = 18}),
          .semanticsIdentifier = "sheet-download:" + name};
      // The callback and the name are captured by value because a press comes after this function
      // has returned and its locals are gone.
      if (binding.exportArtifact)
        options.onPressed = [exportArtifact = binding.exportArtifact, name] { exportArtifact(name); };
      buttons.push_back(kit::ui::keyed<material::FilledTonalButton>(
          kit::ui::Key("sheet-download:" + name), sheetText("download", languageCode) + " " + name,
          std::move(options)));
    }
  }
  return kit::ui::make<kit::ui::Wrap>(std::move(buttons),
                                      kit::ui::WrapOptions{.spacing = 8, .runSpacing = 8});
}

}  // namespace talvaris::sheet_metal
