// The values layer of the review: every stored value of a document (feature parameters, dimensions,
// derived values, the thickness) with its review status, kind, origin, uncertainty, what it was derived
// from and its tolerance, in a collapsible section. Selecting an entry selects its feature; it changes
// nothing.
//
//   make<GeometryValueInspection>(document, "de", [this](const std::string& id) { select(id); });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "kit/json/json.h"
#include "kit/ui/widget.h"
#include "src/tools/geometry/geometry_document.h"

namespace talvaris::drawing_to_dxf {

struct GeometryValueEntry {
  std::string featureId;
  std::string parameter;
  kit::Json record;
};

// Feature parameters, dimensions, derivations (a target that is not a text is skipped; one without "."
// is the feature id whole with an empty parameter), then the thickness as ("document", "metadataThickness").
std::vector<GeometryValueEntry> geometryValueEntries(const kit::Json& document);

// "X position 12" for x12, a key's own text, else previewDimension.
std::string geometryParameterLabel(std::string_view key, const std::string& locale);
// What a parent reference names: a frame, a feature parameter, a dimension, a constraint, or a relation.
std::string geometrySourceLabel(const kit::Json& document, std::string_view reference,
                                const std::string& locale);

struct GeometryValueTile {
  std::string icon;  // by review status
  std::string title;
  std::string subtitle;  // three lines, a fourth with the tolerance
};
GeometryValueTile geometryValueTile(const kit::Json& document, const GeometryValueEntry& entry,
                                    const std::string& locale);

class GeometryValueInspection final : public kit::ui::StatelessWidget {
 public:
  GeometryValueInspection(geometry::GeometryDocument document, std::string locale,
                          std::function<void(const std::string&)> onFeatureSelected)
      : document(std::move(document)),
        locale(std::move(locale)),
        onFeatureSelected(std::move(onFeatureSelected)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  const geometry::GeometryDocument document;
  const std::string locale;
  const std::function<void(const std::string&)> onFeatureSelected;
};

}  // namespace talvaris::drawing_to_dxf
