// The end-shape diagram of the review: how one end of a sheet outline is shaped (one arc replacing an edge,
// a semicircle, two filleted corners). With the part's width, height and arc radius known it is drawn to
// scale with the recognised sketch stroke laid over it; otherwise a fixed schematic.
//
//   make<EndShapeDiagram>(EndShapeDiagram::Inputs{.kind = "circular_arc", .edge = "right", .locale = "pl",
//                                                 .widthMm = 100, .heightMm = 40, .radiusMm = 20});
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/json/json.h"
#include "kit/paint/canvas.h"
#include "kit/paint/path.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/widget.h"

namespace talvaris::drawing_to_dxf {

// An arc end of a part box 0..width x 0..height (y down; "top" is y = 0) on the side `edge`.
struct EndArcPreviewGeometry {
  double width = 0;
  double height = 0;
  double radius = 0;
  std::string edge;

  double chord() const;    // the size across the arc
  double length() const;   // the size along which it bulges
  double sagitta() const;  // NaN when the radius is below half the chord
  bool valid() const;
  // A position `along` from the straight end towards the arc and `across` the chord, in the part frame.
  kit::ui::Offset point(double along, double across) const;
  // The closed outline with the arc end bulging outwards.
  kit::ui::Path path() const;
};

// A value map's millimetres: value × 1 (mm), 10 (cm), 1000 (m) or 25.4 (in); none for another unit.
std::optional<double> endPreviewMillimetres(const kit::Json& value);
// A feature's "width" or "height": its derivation first, then its confirmed parameter, then a confirmed
// dimension.
std::optional<double> endPreviewSize(const kit::Json& document, const kit::Json& feature,
                                     std::string_view parameter);

class EndShapePainter final : public kit::ui::CustomPainter {
 public:
  struct Inputs {
    std::string kind;
    std::string label;
    kit::ui::TextStyle textStyle;
    kit::ui::Color color;
    std::shared_ptr<const EndArcPreviewGeometry> geometry;  // none: the schematic
    std::shared_ptr<const kit::Json> strokePx;
    std::shared_ptr<const kit::Json> boundsPx;
  };
  explicit EndShapePainter(Inputs inputs) : in_(std::move(inputs)) {}
  void paint(kit::ui::Canvas& canvas, kit::ui::Size size) const override;
  // Kind, colour, label and style by value; geometry, stroke and bounds by object.
  bool shouldRepaint(const kit::ui::CustomPainter& old) const override;

 private:
  void paintScaled(kit::ui::Canvas& canvas, kit::ui::Size size) const;
  void paintSchematic(kit::ui::Canvas& canvas, kit::ui::Size size) const;
  void text(kit::ui::Canvas& canvas, const std::string& text, kit::ui::Offset at) const;
  Inputs in_;
};

inline constexpr std::size_t kEndStrokeMaxEntries = 1024;

class EndShapeDiagram final : public kit::ui::StatelessWidget {
 public:
  struct Inputs {
    std::string kind;
    std::string edge;
    std::string locale;
    std::optional<double> widthMm;
    std::optional<double> heightMm;
    std::optional<double> radiusMm;
    bool radiusEstimated = false;
    kit::Json candidateStrokePx;
    kit::Json candidateBoundsPx;
  };
  explicit EndShapeDiagram(Inputs inputs) : in(std::move(inputs)) {}
  kit::ui::WidgetPtr build(kit::ui::BuildContext& context) const override;
  // The accessibility label and the painter's label.
  std::string semanticLabel() const;
  std::string painterLabel() const;
  const Inputs in;

 private:
  bool scaled() const;
  std::string radiusText() const;
};

}  // namespace talvaris::drawing_to_dxf
