// The state and rules of the review's geometry inspection: the anchors it offers (those of the selected
// feature when it has entities, else all), choosing and stepping through them (wrapping), the tap radius
// (20 screen px at any zoom), the points collected for a binding (at most 200, one per anchor id) and what
// new inputs reset (a new document hash: all of it; another feature: the chosen anchor unless still offered).
//
//   GeometryInspectionModel model;
//   model.update(document, selectedFeatureId);
//   if (auto featureId = model.advance(+1)) onFeatureSelected(*featureId);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/ui/focus.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/geometry/geometry_document.h"

namespace talvaris::drawing_to_dxf {

inline constexpr std::size_t kInspectionMaxPicked = 200;
inline constexpr double kInspectionTapRadius = 20;

class GeometryInspectionModel {
 public:
  // New inputs; the first call sets them.
  void update(const geometry::GeometryDocument& document, std::optional<std::string> selectedFeatureId);

  std::vector<GeometryPreviewAnchor> anchors() const;
  std::optional<GeometryPreviewAnchor> selected() const;
  // Chooses the anchor; the feature to select.
  std::string choose(const GeometryPreviewAnchor& anchor);
  // One step through the offered anchors; the feature to select, or none when nothing is offered.
  std::optional<std::string> advance(int step);
  // The anchor within 20 screen px of a tap in the canvas's unzoomed coordinates, at this zoom.
  std::optional<GeometryPreviewAnchor> tap(const GeometryPreviewLayout& layout, kit::ui::Offset point) const;
  void clearChoice() { selectedAnchorId_.reset(); }

  bool canBind() const { return selected().has_value() && picked_.size() < kInspectionMaxPicked; }
  // Stores the chosen anchor under its id (one already there keeps its place).
  bool bind();
  void unbind(const std::string& anchorId);
  const std::vector<GeometryPreviewAnchor>& picked() const { return picked_; }

  double zoom() const { return zoom_; }
  void setZoom(double zoom) { zoom_ = zoom; }

 private:
  std::optional<geometry::GeometryDocument> document_;
  std::optional<std::string> selectedFeatureId_;
  std::optional<std::string> selectedAnchorId_;
  std::vector<GeometryPreviewAnchor> picked_;
  double zoom_ = 1;
};

// The step of a key press on the focused canvas: left and up -1, right and down +1; none for a repeat
// and for any other key (not handled, so it travels on).
std::optional<int> geometryInspectionKeyStep(const kit::ui::KeyEvent& event);

}  // namespace talvaris::drawing_to_dxf
