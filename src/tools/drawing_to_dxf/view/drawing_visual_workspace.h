// The review canvas: the user's source column beside (or above, or on a tab next to) the model column,
// whose 240 px pane draws the laid-out document (else the engine's hypotheses, else a text), the dimension
// frames with the placement being picked, and the chosen sketch detail. Taps become picks through the
// callbacks; the workspace keeps no selection of its own and never changes the document.
//
//   make<DrawingVisualWorkspace>(DrawingVisualWorkspace::Inputs{
//       .document = doc, .locale = "pl", .onFeatureSelected = [this](const std::string& id) { select(id); }})
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/state.h"
#include "kit/ui/widget.h"
#include "src/tools/drawing_to_dxf/view/drawing_dimension_overlay.h"
#include "src/tools/drawing_to_dxf/view/source_preview.h"
#include "src/tools/geometry/geometry_document.h"

namespace talvaris::drawing_to_dxf {

inline constexpr double kWorkspacePaneHeight = 240;

class DrawingVisualWorkspace final : public kit::ui::StatelessWidget {
 public:
  struct Inputs {
    // In source coordinates; drawn only while the document cannot be laid out.
    std::vector<DrawingDimensionFrame> dimensionFrames{};
    std::optional<DrawingPlacementPreview> placementPreview{};
    std::optional<std::string> placementFeatureId{};
    std::string placementLabel{};
    // Present only while a placement is picked: every tap is a placement pick then (none on a miss).
    std::function<void(const std::optional<DrawingPlacementPick>&)> onPlacementPick{};
    // Wraps the model column into the model element; none: the column itself.
    std::function<kit::ui::WidgetPtr(kit::ui::WidgetPtr)> modelPane{};
    bool showSource = false;
    kit::ui::WidgetPtr sourcePane{};
    geometry::GeometryDocument document;
    std::string locale;
    // In source coordinates (y down).
    std::shared_ptr<const std::vector<DrawingSourceContour>> hypotheses{};
    kit::ui::Size sourceSize{1, 1};
    std::optional<std::string> selectedFeatureId{};
    std::function<void(const std::string&)> onFeatureSelected{};
    std::function<void(const DrawingSketchSelection&)> onDetailSelected{};
    std::function<void(const std::string&)> onContourSelected{};  // a double tap on a contour
    std::optional<DrawingSketchSelection> sketchSelection{};
  };
  explicit DrawingVisualWorkspace(Inputs inputs) : in(std::move(inputs)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const Inputs in;
};

// The narrow arrangement while a placement is picked: two choice chips (source first) and the chosen pane.
class DrawingDimensionPanes final : public kit::ui::StatefulWidget {
 public:
  DrawingDimensionPanes(kit::ui::WidgetPtr source, kit::ui::WidgetPtr model, std::string sourceTitle,
                        std::string modelTitle)
      : source(std::move(source)),
        model(std::move(model)),
        sourceTitle(std::move(sourceTitle)),
        modelTitle(std::move(modelTitle)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const kit::ui::WidgetPtr source;
  const kit::ui::WidgetPtr model;
  const std::string sourceTitle;
  const std::string modelTitle;
};

// Whether a feature's recognition says the preview was rectified (options.recognition.rectification.status
// is "applied"; a missing level counts as not).
bool drawingPlaneCorrected(const geometry::GeometryDocument& document);

}  // namespace talvaris::drawing_to_dxf
