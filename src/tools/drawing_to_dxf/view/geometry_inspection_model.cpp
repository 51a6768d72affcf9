// The state and rules of the review's geometry inspection.
#include "src/tools/drawing_to_dxf/view/geometry_inspection_model.h"

#include <algorithm>

namespace talvaris::drawing_to_dxf {

using kit::Json;

// Keeps the chosen anchor as an id and looks it up again among the anchors of the current document
// and feature, so the choice follows new inputs. Picked points are full copies and outlast a
// change of feature. choose() and advance() return a feature id without storing it; the caller
// passes it back through update(), which must run first because nothing is offered without a
// document.
void GeometryInspectionModel::update(const geometry::GeometryDocument& document,
                                     std::optional<std::string> selectedFeatureId) {
  // Both comparisons need the old values, so they come before the assignments.
  const bool newDocument = !document_ || document_->documentHash() != document.documentHash();
  const bool newFeature = selectedFeatureId_ != selectedFeatureId;
  document_ = document;
  selectedFeatureId_ = std::move(selectedFeatureId);
  if (newDocument) {
    selectedAnchorId_.reset();
    picked_.clear();
    zoom_ = 1;
  } else if (newFeature && !selected()) {
    // selected() already searches the new feature here, so an anchor it still offers stays chosen.
    selectedAnchorId_.reset();
  }
}

std::vector<GeometryPreviewAnchor> GeometryInspectionModel::anchors() const {
  std::vector<GeometryPreviewAnchor> out;
  if (!document_) return out;
  const auto entities = document_->entities().elements();
  // A selected feature without entities does not narrow the list.
  const bool focused = selectedFeatureId_ && std::ranges::any_of(entities, [&](const Json& e) {
                         return e["featureId"] == Json(*selectedFeatureId_);
                       });
  for (const Json& entity : entities) {
    if (focused && entity["featureId"] != Json(*selectedFeatureId_)) continue;
    for (GeometryPreviewAnchor& anchor : geometryPreviewAnchors(entity)) out.push_back(std::move(anchor));
  }
  return out;
}

std::optional<GeometryPreviewAnchor> GeometryInspectionModel::selected() const {
  if (!selectedAnchorId_) return std::nullopt;
  for (GeometryPreviewAnchor& anchor : anchors()) {
    if (anchor.id == *selectedAnchorId_) return std::move(anchor);
  }
  return std::nullopt;
}

std::string GeometryInspectionModel::choose(const GeometryPreviewAnchor& anchor) {
  selectedAnchorId_ = anchor.id;
  return anchor.featureId;
}

std::optional<std::string> GeometryInspectionModel::advance(int step) {
  const std::vector<GeometryPreviewAnchor> offered = anchors();
  if (offered.empty()) return std::nullopt;
  if (!selectedAnchorId_) return choose(offered.front());
  const auto at = std::ranges::find(offered, *selectedAnchorId_, &GeometryPreviewAnchor::id);
  // A chosen id that is no longer offered restarts at the end the step comes from: back at the
  // last, forward at the first.
  if (at == offered.end()) return choose(step < 0 ? offered.back() : offered.front());
  const auto n = static_cast<std::ptrdiff_t>(offered.size());
  // Adding n corrects the negative remainder: from index 0 of 5, step -1 gives (-1 + 5) % 5 = 4.
  const std::ptrdiff_t next = ((at - offered.begin() + step) % n + n) % n;
  return choose(offered[static_cast<std::size_t>(next)]);
}

std::optional<GeometryPreviewAnchor> GeometryInspectionModel::tap(const GeometryPreviewLayout& layout,
                                                                  kit::ui::Offset point) const {
  // At zoom 4 the radius is 20 / 4 = 5 canvas units.
  return layout.nearest(point, kInspectionTapRadius / zoom_);
}

bool GeometryInspectionModel::bind() {
  if (!canBind()) return false;
  // canBind() has confirmed that selected() holds a value.
  GeometryPreviewAnchor anchor = *selected();
  const auto at = std::ranges::find(picked_, anchor.id, &GeometryPreviewAnchor::id);
  if (at != picked_.end())
    *at = std::move(anchor);
  else
    picked_.push_back(std::move(anchor));
  return true;
}

void GeometryInspectionModel::unbind(const std::string& anchorId) {
  std::erase_if(picked_, [&](const GeometryPreviewAnchor& a) { return a.id == anchorId; });
}

std::optional<int> geometryInspectionKeyStep(const kit::ui::KeyEvent& event) {
  if (event.repeat) return std::nullopt;
  switch (event.key) {
    case kit::ui::LogicalKey::arrowLeft:
    case kit::ui::LogicalKey::arrowUp:
      return -1;
    case kit::ui::LogicalKey::arrowRight:
    case kit::ui::LogicalKey::arrowDown:
      return 1;
    default:
      return std::nullopt;
  }
}

}  // namespace talvaris::drawing_to_dxf
