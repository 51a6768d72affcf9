// The metadata editor of the review: material, sheet thickness with its unit and the confirmation a
// changed thickness needs, the part quantity (stage 3) and the export formats (stage 4). Saving sends
// setMetadata with what changed through the screen's submission; without one the editor is inactive.
//
//   make<DrawingMetadataEditor>(DrawingMetadataEditor::Inputs{.document = d, .locale = "pl", .partFields =
//   true});
#pragma once

#include <functional>
#include <string>

#include "kit/async/future.h"
#include "kit/json/json.h"
#include "kit/ui/widget.h"

namespace talvaris::drawing_to_dxf {

class DrawingMetadataEditor final : public kit::ui::StatefulWidget {
 public:
  struct Inputs {
    kit::Json document;
    std::string locale;
    // Sends an engine request envelope; none makes every control inactive.
    std::function<kit::Future<void>(const kit::Json& envelope)> submit;
    std::function<void()> onChanged;
    std::function<void()> onNothingToSave;
    bool partFields = false;
    bool formats = false;
  };
  explicit DrawingMetadataEditor(Inputs inputs) : in(std::move(inputs)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Inputs in;
};

}  // namespace talvaris::drawing_to_dxf
