// The review's geometry inspection: the features in a drop-down, the laid-out geometry on a 280 px canvas
// that zooms (up to 8) and pans, the stable points of the selected feature chosen by tap, by the Previous
// and Next buttons or by the arrow keys, the chosen point's coordinates, and (while the user may edit) the
// points collected as chips for the binding editor. It never changes the document itself.
//
//   make<GeometryInspection>(GeometryInspection::Inputs{.document = doc, .locale = "pl",
//                                                       .onFeatureSelected = [this](auto& id) { select(id);
//                                                       }})
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/ui/state.h"
#include "kit/ui/widget.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/geometry/geometry_document.h"

namespace talvaris::drawing_to_dxf {

inline constexpr double kInspectionCanvasHeight = 280;
inline constexpr double kInspectionMaxZoom = 8;

class GeometryInspection final : public kit::ui::StatefulWidget {
 public:
  // What the binding editor is given: the document, the collected points in order, the language, the
  // request sender and the change callback.
  struct BindingEditorInputs {
    geometry::GeometryDocument document;
    std::vector<GeometryPreviewAnchor> anchors;
    std::string locale;
    std::function<void(const kit::Json&)> onSubmit;
    std::function<void()> onChanged;
  };
  struct Inputs {
    geometry::GeometryDocument document;
    std::string locale;
    std::optional<std::string> selectedFeatureId{};
    std::function<void(const std::string&)> onFeatureSelected{};
    // Present only while the user may edit the geometry: the point collection and the binding editor.
    std::function<void(const kit::Json&)> onSubmit{};
    // Called with the owner key "geometry" when an unsent geometry input changed.
    std::function<void(const std::string&)> onChanged{};
    // The binding editor shown under the chips; none: no editor.
    std::function<kit::ui::WidgetPtr(BindingEditorInputs)> bindingEditor{};
  };
  explicit GeometryInspection(Inputs inputs) : in(std::move(inputs)) {}
  std::unique_ptr<kit::ui::StateBase> createState() const override;
  const Inputs in;
};

// "Circle 2 · Hole": the feature's kind text, its 1-based position, " · " and its role text.
std::string geometryFeatureItemLabel(const kit::Json& feature, std::size_t index, const std::string& locale);
// The chosen point: "Vertex · e1", a line break, "X coordinate: 12.5 · Y coordinate: 0 mm".
std::string geometryAnchorSelectionText(const GeometryPreviewAnchor& anchor, const kit::Json& units,
                                        const std::string& locale);

}  // namespace talvaris::drawing_to_dxf
