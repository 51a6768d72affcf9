// The review's 2D preview core: a geometry document's entities sampled into model points (mm, y up), fitted
// into a preview area (16 px margin, y down on screen), the pickable anchors of every entity, the anchor
// nearest a tap, the painter, and geometryPreviewNumber (how every preview prints a number).
//
//   const GeometryPreviewLayout layout(document, {400, 240});
//   if (auto anchor = layout.nearest(tap, 16)) ...
//   auto painter = std::make_shared<GeometryPainter>(document, layout, ink, accent);
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/json/json.h"
#include "kit/paint/canvas.h"
#include "kit/ui/custom_paint.h"
#include "src/tools/geometry/geometry_document.h"

namespace talvaris::drawing_to_dxf {

// A model rectangle (document millimetres, y up: "top" is maxY).
struct ModelBounds {
  double minX = 0;
  double minY = 0;
  double maxX = 0;
  double maxY = 0;
  friend bool operator==(const ModelBounds&, const ModelBounds&) = default;
};

// Sampled model points of an entity: line [start, end]; polyline its vertices (closed: the first again);
// circle, arc and ellipse 97 points (96 segments); any other kind none. An arc whose end equals its start
// modulo 2π has a sweep of 0 (all its points coincide).
std::vector<kit::ui::Offset> geometryPreviewPoints(const kit::Json& entity);

struct GeometryPreviewAnchor {
  std::string id;  // entity id + "/" + local key ("e7/vertex/2", "e7/edge/2/midpoint")
  std::string featureId;
  std::string entityId;
  std::string label;  // text key: previewVertex, previewEdgeMidpoint, previewCenter, previewAxis
  kit::ui::Offset point;
};

// The anchors of an entity in their fixed order.
std::vector<GeometryPreviewAnchor> geometryPreviewAnchors(const kit::Json& entity);

struct GeometryPreviewPath {
  kit::Json entity;
  std::vector<kit::ui::Offset> points;
};

class GeometryPreviewLayout {
 public:
  GeometryPreviewLayout(geometry::GeometryDocument document, kit::ui::Size size);

  const geometry::GeometryDocument& document() const { return document_; }
  kit::ui::Size size() const { return size_; }
  const std::vector<GeometryPreviewPath>& paths() const { return paths_; }
  const ModelBounds& bounds() const { return bounds_; }
  double scale() const { return scale_; }
  kit::ui::Offset origin() const { return origin_; }
  bool valid() const { return valid_; }

  kit::ui::Offset project(kit::ui::Offset model) const;
  // The nearest anchor within `radius` px (inclusive); ties go to the earlier entity, then anchor.
  std::optional<GeometryPreviewAnchor> nearest(kit::ui::Offset screen, double radius) const;

 private:
  geometry::GeometryDocument document_;
  kit::ui::Size size_;
  std::vector<GeometryPreviewPath> paths_;
  ModelBounds bounds_;
  double scale_ = 1;
  kit::ui::Offset origin_;
  bool valid_ = false;
};

// Paints a document: outer and construction entities in strokeColor, holes and cutouts in accentColor,
// the selected feature 5 px wide (else 2 px), and the anchor's marker. Uses `layout` while it was built
// for the same document hash and painted size.
class GeometryPainter final : public kit::ui::CustomPainter {
 public:
  GeometryPainter(geometry::GeometryDocument document, GeometryPreviewLayout layout,
                  kit::ui::Color strokeColor, kit::ui::Color accentColor,
                  std::optional<std::string> selectedFeatureId = {},
                  std::optional<GeometryPreviewAnchor> anchor = {})
      : document_(std::move(document)),
        layout_(std::move(layout)),
        strokeColor_(strokeColor),
        accentColor_(accentColor),
        selectedFeatureId_(std::move(selectedFeatureId)),
        anchor_(std::move(anchor)) {}

  void paint(kit::ui::Canvas& canvas, kit::ui::Size size) const override;
  // The document hash, both colours, the selected feature and the anchor's id; never the layout.
  bool shouldRepaint(const kit::ui::CustomPainter& old) const override;
  const GeometryPreviewLayout& layout() const { return layout_; }

 private:
  geometry::GeometryDocument document_;
  GeometryPreviewLayout layout_;
  kit::ui::Color strokeColor_;
  kit::ui::Color accentColor_;
  std::optional<std::string> selectedFeatureId_;
  std::optional<GeometryPreviewAnchor> anchor_;
};

// The shortest form that reads back the same: an integer without a fraction (12), a real always with one
// (12.0, 0.1), exponent form from 1e21 and below 1e-6 (1e-7). Never localised.
std::string geometryPlainNumber(const kit::Json& value);
// The plain form with "," for "." in Polish and German; anything not a finite number reads previewUnknown.
std::string geometryPreviewNumber(const kit::Json& value, std::string_view locale);

}  // namespace talvaris::drawing_to_dxf
