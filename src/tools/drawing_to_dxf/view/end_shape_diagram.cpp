// The end-shape diagram.
#include "src/tools/drawing_to_dxf/view/end_shape_diagram.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kit/ui/basic_layout.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/semantics.h"
#include "kit/ui/text.h"
#include "src/tools/drawing_to_dxf/texts/reconstruction_texts.h"
#include "src/tools/drawing_to_dxf/view/geometry_preview.h"
#include "src/tools/drawing_to_dxf/view/review_parts.h"
#include "src/tools/platform/sdk/view/screen_names.h"

namespace talvaris::drawing_to_dxf {

namespace {

using namespace screen_names;
using ui::Offset;

// Draws one end of a sheet outline with an accessibility label and a hint beneath it.
// EndShapeDiagram::build asks scaled() whether the sizes suffice, creates an EndArcPreviewGeometry
// only then, and the painter takes its presence as the switch between scaled drawing and
// schematic. The geometry is computed along and across the arc's axis, and point() turns that into
// part coordinates, so one outline routine serves four edges. Painter and hint each ask valid(),
// so an impossible arc still shows the part's box, with an error text below. The endPreview
// functions read sizes from JSON and take no part in the drawing.
constexpr double kDiagramHeight = 160;
constexpr ui::Color kSketchGrey = ui::Color::fromRgb(0x9E, 0x9E, 0x9E);

// Any other string, an unknown edge included, counts as lying across the width; valid() is what
// rejects unknown edges.
bool acrossHeight(std::string_view edge) {
  return edge == "left" || edge == "right";
}

// An arc of radius r about `center` from angle a, sweeping `sweep` (positive: clockwise on screen).
void arcAbout(ui::Path& path, Offset center, double r, double a, double sweep) {
  path.arcTo(ui::Rect{center.dx - r, center.dy - r, center.dx + r, center.dy + r}, a, sweep);
}

// With y pointing down, this angle grows clockwise on screen, which matches the sign of the sweep
// in arcAbout().
double angleOf(Offset p, Offset center) {
  return std::atan2(p.dy - center.dy, p.dx - center.dx);
}

}  // namespace

double EndArcPreviewGeometry::chord() const {
  return acrossHeight(edge) ? height : width;
}

double EndArcPreviewGeometry::length() const {
  return acrossHeight(edge) ? width : height;
}

double EndArcPreviewGeometry::sagitta() const {
  const double c = chord();
  // An arc of this radius cannot span the chord. The NaN fails every comparison, so valid() checks
  // the radius itself first.
  if (radius < c / 2) return NAN;
  // Equals r - sqrt(r² - c²/4), written without subtracting two nearly equal numbers when the
  // radius is large. For c = 40 and r = 25 it is 1600 / (4 * (25 + 15)) = 10. The max() keeps
  // rounding from putting a negative number under the root.
  return c * c / (4 * (radius + std::sqrt(std::max(radius * radius - c * c / 4, 0.0))));
}

bool EndArcPreviewGeometry::valid() const {
  const auto positive = [](double v) { return std::isfinite(v) && v > 0; };
  if (!positive(width) || !positive(height) || !positive(radius)) return false;
  if (edge != "left" && edge != "right" && edge != "top" && edge != "bottom") return false;
  if (radius < chord() / 2) return false;
  const double s = sagitta();
  // The arc must bulge measurably and leave some straight side. A "top" end on a 40 x 20 part with
  // radius 20 has sagitta 20 and length 20, so nothing is left and it fails; with height 30 there
  // are 10 left.
  return s > 1e-6 && length() - s > 1e-6;
}

// For "left" and "top" the arc end sits at coordinate 0, so `along` is counted back from the far
// side: on a 40 x 20 part with "top", point(5, 3) is (3, 15).
Offset EndArcPreviewGeometry::point(double along, double across) const {
  if (edge == "left") return {length() - along, across};
  if (edge == "top") return {across, length() - along};
  if (edge == "bottom") return {across, along};
  return {along, across};
}

// Expects a geometry that passed valid(); with too small a radius the sagitta would put NaN into
// the points.
ui::Path EndArcPreviewGeometry::path() const {
  const double l = length(), s = sagitta(), c = chord();
  ui::Path out;
  out.moveTo(point(0, 0));
  out.lineTo(point(l - s, 0));
  // The shorter arc bulging outwards to the apex at `length`; its centre lies r back from the apex.
  const Offset center = point(l - radius, c / 2);
  // The start and end of the arc stay the same in the along/across frame, but point() mirrors that
  // frame for "left" and swaps its axes for "bottom", which reverses the turn. "top" does both, so
  // it turns like "right".
  const bool clockwise = edge == "right" || edge == "top";
  // The angle the chord spans at the centre: half a turn for c = 40 and r = 20, about 106 degrees
  // for r = 25. The min() keeps asin() within its domain.
  const double turn = 2 * std::asin(std::min(1.0, c / (2 * radius)));
  arcAbout(out, center, radius, angleOf(point(l - s, 0), center), clockwise ? turn : -turn);
  out.lineTo(point(l - s, c));
  out.lineTo(point(0, c));
  out.close();
  return out;
}

std::optional<double> endPreviewMillimetres(const Json& value) {
  // A number stored as a string is refused, not parsed.
  if (!value.isObject() || !value["value"].isNumber()) return std::nullopt;
  const Json& unit = value["unit"];
  double factor = 0;
  if (unit == Json("mm"))
    factor = 1;
  else if (unit == Json("cm"))
    factor = 10;
  else if (unit == Json("m"))
    factor = 1000;
  else if (unit == Json("in"))
    factor = 25.4;
  else
    return std::nullopt;
  return value["value"].asDouble() * factor;
}

std::optional<double> endPreviewSize(const Json& document, const Json& feature, std::string_view parameter) {
  const std::string id = feature["id"].isString() ? std::string(feature["id"].asString()) : std::string();
  const std::string target = id + "." + std::string(parameter);
  for (const Json& derivation : document["derivations"].elements()) {
    // The first matching derivation settles the answer: if its unit is not convertible, the result
    // is empty and the later sources are not tried.
    if (derivation["target"] == Json(target)) return endPreviewMillimetres(derivation["value"]);
  }
  const Json* own = feature["parameters"].isObject() ? feature["parameters"].find(parameter) : nullptr;
  // A parameter that is not confirmed is passed over, but a confirmed one ends the search even
  // when its unit gives nothing.
  if (own != nullptr && own->isObject() && (*own)["reviewStatus"] == Json("confirmed")) {
    return endPreviewMillimetres(*own);
  }
  for (const Json& dimension : document["dimensions"].elements()) {
    if (dimension["featureId"] == Json(id) && dimension["parameter"] == Json(parameter) &&
        dimension["value"]["reviewStatus"] == Json("confirmed")) {
      return endPreviewMillimetres(dimension["value"]);
    }
  }
  return std::nullopt;
}

void EndShapePainter::text(ui::Canvas& canvas, const std::string& label, Offset at) const {
  ui::TextStyle style = in_.textStyle;
  style.color = in_.color;
  style.fontSize = 14;
  canvas.drawText(label, at, style);
}

void EndShapePainter::paintScaled(ui::Canvas& canvas, ui::Size size) const {
  const EndArcPreviewGeometry& g = *in_.geometry;
  // Leaves 14 px on either side and at most 112 px of height. A 100 x 40 part in a 300 px area
  // gets min(272 / 100, 112 / 40) = 2.72.
  const double k = std::min(std::max(size.width - 28, 1.0) / g.width, 112 / g.height);
  canvas.save();
  canvas.translate(14, 8);
  canvas.scale(k, k);
  // Widths are divided by k because the canvas scale multiplies them again; the line stays 1 px on
  // screen.
  canvas.drawRect(ui::Rect{0, 0, g.width, g.height}, reviewStroke(in_.color.withAlpha(64), 1 / k));
  const Json& bounds = in_.boundsPx ? *in_.boundsPx : Json();
  const Json& stroke = in_.strokePx ? *in_.strokePx : Json();
  // Entries 2 and 3 are divisors below, so they must be above zero.
  const bool boundsUsable = bounds.isArray() && bounds.size() == 8 &&
                            std::ranges::all_of(bounds.elements(), reviewFinite) &&
                            bounds[2].asDouble() > 0 && bounds[3].asDouble() > 0;
  // A stroke with too many entries is dropped as a whole, not shortened.
  if (boundsUsable && stroke.isArray() && stroke.size() <= kEndStrokeMaxEntries) {
    const double b0 = bounds[0].asDouble(), b1 = bounds[1].asDouble(), b2 = bounds[2].asDouble(),
                 b3 = bounds[3].asDouble();
    ui::Path sketch;
    bool started = false;
    for (const Json& entry : stroke.elements()) {
      // A malformed entry is skipped, and the line then joins its neighbours.
      if (!entry.isArray() || entry.size() != 4 || !std::ranges::all_of(entry.elements(), reviewFinite))
        continue;
      // Stretches the sketch's box onto the part's box, each axis on its own. With bounds starting
      // 10, 20, 50, 20 and a 100 x 40 part, (35, 30) lands at (50, 20).
      const Offset p{(entry[0].asDouble() - b0) * g.width / b2, (entry[1].asDouble() - b1) * g.height / b3};
      started ? sketch.lineTo(p) : sketch.moveTo(p);
      started = true;
    }
    if (started) canvas.drawPath(sketch, reviewStroke(kSketchGrey, 1.5 / k));
  }
  if (g.valid()) canvas.drawPath(g.path(), reviewStroke(in_.color, 2 / k));
  // Restoring first puts the label in unscaled pixels, below the box, which ends at y = 120 at the
  // latest.
  canvas.restore();
  text(canvas, in_.label, {14, 132});
}

void EndShapePainter::paintSchematic(ui::Canvas& canvas, ui::Size size) const {
  // Keeps the shape between 40 and 200 px long, with 80 px set aside for the left margin and the
  // label.
  const double a = std::clamp(size.width - 80, 40.0, 200.0);
  const double right = a + 12;
  ui::Path shape;
  shape.moveTo({12, 12});
  if (in_.kind == "independent_radii") {
    shape.lineTo({right - 18, 12});
    // Quarter circles of radius 18 in 36 px squares; the side between them runs from y = 30 to y =
    // 74.
    shape.arcTo(ui::Rect{right - 36, 12, right, 48}, -std::numbers::pi / 2, std::numbers::pi / 2);
    shape.lineTo({right, 74});
    shape.arcTo(ui::Rect{right - 36, 56, right, 92}, 0, std::numbers::pi / 2);
    shape.lineTo({12, 92});
  } else {
    const double d = in_.kind == "semicircle" ? 40 : 22;
    // The radius from chord 80 and bulge d, as c² / (8d) + d / 2. d = 40 gives 40, a true half
    // circle; d = 22 gives about 47.4.
    const double r = 6400 / (8 * d) + d / 2;
    // The chord (right - d, 12)-(right - d, 92) bulging right to x = right: the centre is r left of it.
    const Offset center{right - r, 52};
    const double half = std::asin(std::min(1.0, 40 / r));
    shape.lineTo({right - d, 12});
    arcAbout(shape, center, r, -half, 2 * half);
    shape.lineTo({12, 92});
  }
  shape.close();
  canvas.drawPath(shape, reviewStroke(in_.color, 2));
  text(canvas, in_.kind == "independent_radii" ? "R\u2081 / R\u2082" : "R", {right + 8, 44});
}

void EndShapePainter::paint(ui::Canvas& canvas, ui::Size size) const {
  in_.geometry ? paintScaled(canvas, size) : paintSchematic(canvas, size);
}

bool EndShapePainter::shouldRepaint(const ui::CustomPainter& old) const {
  const auto* before = dynamic_cast<const EndShapePainter*>(&old);
  // The last three are compared as pointers. build() wraps the bounds in a new object, so painters
  // from two builds differ.
  return before == nullptr || before->in_.kind != in_.kind || before->in_.color != in_.color ||
         before->in_.label != in_.label || before->in_.textStyle != in_.textStyle ||
         before->in_.geometry != in_.geometry || before->in_.strokePx != in_.strokePx ||
         before->in_.boundsPx != in_.boundsPx;
}

bool EndShapeDiagram::scaled() const {
  // Two separate radii cannot be drawn from the single radiusMm, so that kind keeps the schematic
  // even with all sizes known.
  return in.widthMm && in.heightMm && in.radiusMm && in.kind != "independent_radii";
}

std::string EndShapeDiagram::radiusText() const {
  if (!scaled()) return "R";
  return std::string(in.radiusEstimated ? "R \u2248 " : "R = ") +
         geometryPreviewNumber(Json(*in.radiusMm), in.locale) + " mm";
}

std::string EndShapeDiagram::semanticLabel() const {
  return reconstructionText(in.kind, in.locale) + ". " + radiusText();
}

std::string EndShapeDiagram::painterLabel() const {
  if (!scaled()) return "R";
  return radiusText() + "   " + geometryPreviewNumber(Json(*in.widthMm), in.locale) + " \u00d7 " +
         geometryPreviewNumber(Json(*in.heightMm), in.locale) + " mm";
}

ui::WidgetPtr EndShapeDiagram::build(ui::BuildContext& context) const {
  const material::ThemeData& theme = material::Theme::of(context);
  std::shared_ptr<const EndArcPreviewGeometry> geometry;
  // scaled() also guarantees that the three optionals read here hold values.
  if (scaled()) {
    geometry = std::make_shared<const EndArcPreviewGeometry>(
        EndArcPreviewGeometry{*in.widthMm, *in.heightMm, *in.radiusMm, in.edge});
  }
  // The stroke is handed over only with a geometry, since the schematic does not read it.
  auto painter = std::make_shared<EndShapePainter>(EndShapePainter::Inputs{
      .kind = in.kind,
      .label = painterLabel(),
      .textStyle = theme.textTheme.bodyMedium,
      .color = theme.colorScheme.primary,
      .geometry = geometry,
      .strokePx = geometry ? std::make_shared<const Json>(in.candidateStrokePx) : nullptr,
      .boundsPx = std::make_shared<const Json>(in.candidateBoundsPx)});
  ui::WidgetPtr hint;
  if (!geometry) {
    hint = make<ui::Text>(reconstructionText("endDiagramHint", in.locale),
                          ui::TextOptions{.style = theme.textTheme.bodySmall});
  } else if (geometry->valid()) {
    hint = make<ui::Text>(reconstructionText("arcPreviewLive", in.locale),
                          ui::TextOptions{.style = theme.textTheme.bodySmall});
  } else {
    ui::TextStyle error = theme.textTheme.bodyMedium;
    error.color = theme.colorScheme.error;
    hint = ui::keyed<ui::Text>(ui::Key("arc-preview-invalid"),
                               reconstructionText("arcPreviewInvalid", in.locale),
                               ui::TextOptions{.style = error});
  }
  ui::WidgetList children;
  // The fixed height has to hold the label painted at y = 132.
  children.push_back(ui::keyed<ui::CustomPaint>(ui::Key("end-shape-preview"), std::move(painter),
                                                ui::Size{0, kDiagramHeight}));
  children.push_back(ui::SizedBox::ofHeight(4));
  children.push_back(std::move(hint));
  return make<ui::Semantics>(ui::SemanticsProperties{.label = semanticLabel()},
                             reviewColumn(std::move(children)));
}

}  // namespace talvaris::drawing_to_dxf
