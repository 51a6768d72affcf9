// The sheet designer's 2D and 3D painters.
#include "src/tools/sheet_metal/view/sheet_painters.h"

#include <algorithm>
#include <cmath>

#include "kit/intl/language.h"
#include "kit/intl/number_format.h"
#include "kit/json/json.h"
#include "kit/paint/label_estimate.h"
#include "src/tools/platform/launch/sheet_construction.h"

namespace talvaris::sheet_metal {

namespace {

using kit::ui::Color;
using kit::ui::Offset;
using kit::ui::Paint;
using kit::ui::PaintStyle;

// Turns a sheet specification into drawing commands for a flat view and an extruded view.
// SheetPreview samples the contours once, in sheet millimetres, and both painters read that
// shared, unchanging data. Each paint derives its fit from the preview and the canvas size, so
// nothing is cached between calls, and the flat view's hit test goes back through the same mapping
// that placed the drawing. The order of drawing calls matters throughout, because later shapes
// cover earlier ones.
constexpr Color kFace = Color::fromRgb(0xE1, 0xEB, 0xF7);
constexpr Color kOutline = Color::fromRgb(0x34, 0x46, 0x5C);
// The painter tests compare recorded colours with this value and with kOutline, so a change to
// either has to be made there too.
constexpr Color kSelected = Color::fromRgb(0x12, 0x69, 0xBF);
constexpr Color kDimension = Color::fromRgb(0x9B, 0x4D, 0x00);
constexpr Color kDimensionLabel = Color::fromRgb(0x7B, 0x3D, 0x00);
constexpr Color kDrawing = Color::fromRgb(0xFF, 0x57, 0x22);
constexpr Color kPicked = Color::fromRgb(0x00, 0x9E, 0x73);
constexpr Color kOuterWall = Color::fromRgb(0xA8, 0xB8, 0xCB);
constexpr Color kHoleWall = Color::fromRgb(0x81, 0x92, 0xA8);
constexpr Color kWallEdge = Color::fromRgb(0x72, 0x85, 0x9D);

Paint fill(Color color) {
  return Paint{.color = color, .style = PaintStyle::fill};
}
Paint stroke(Color color, double width) {
  return Paint{.color = color, .style = PaintStyle::stroke, .strokeWidth = width};
}

// Every contour in one even-odd path: the holes stay open.
kit::ui::Path joinedPath(const std::vector<SheetContour>& contours) {
  kit::ui::Path path;
  for (const SheetContour& contour : contours) {
    for (const kit::ui::Path::Contour& piece : contour.path.contours()) path.addPolygon(piece.points, true);
  }
  // With even-odd filling a point inside a hole lies within two contours, the outer and the hole,
  // and stays unfilled whichever way the contours wind.
  path.setFillType(kit::ui::FillType::evenOdd);
  return path;
}

// The label sits at `at` along the line (the middle unless another label is there).
void drawDimension(kit::ui::Canvas& canvas, Offset a, Offset b, const std::string& label, double at = 0.5) {
  canvas.drawLine(a, b, stroke(kDimension, 1.2));
  const double dx = b.dx - a.dx;
  const double dy = b.dy - a.dy;
  const double length = std::hypot(dx, dy);
  // A line shorter than 2 px gets neither arrowheads nor a label. Leaving here also keeps the
  // division below away from zero when both ends coincide.
  if (length < 2) return;
  const Offset u{dx / length, dy / length};
  const Offset across{-u.dy, u.dx};
  // One arrowhead per end, its tip on the end point and its base 7 px inward, 3 px to each side.
  // From (0, 0) to (100, 0) the heads are (0, 0), (7, 3), (7, -3) and (100, 0), (93, 3), (93, -3);
  // the sign turns the second one round.
  for (const auto& [p, sign] : {std::pair<Offset, double>{a, 1}, {b, -1}}) {
    const Offset c{p.dx + sign * 7 * u.dx, p.dy + sign * 7 * u.dy};
    kit::ui::Path head;
    head.addPolygon(
        {p, {c.dx + 3 * across.dx, c.dy + 3 * across.dy}, {c.dx - 3 * across.dx, c.dy - 3 * across.dy}},
        true);
    canvas.drawPath(head, fill(kDimension));
  }
  const kit::ui::Size size = kit::ui::estimatedLineSize(label, 12);
  const Offset topLeft{a.dx + at * dx - size.width / 2, a.dy + at * dy - size.height / 2};
  // The white plate goes on before the text, so the dimension line does not run through the
  // figures. Its size comes from an estimate of the text, widened by 2 px at the sides and 1 px
  // above and below.
  canvas.drawRect(kit::ui::Rect::fromLTWH(topLeft.dx - 2, topLeft.dy - 1, size.width + 4, size.height + 2),
                  fill(Color::white()));
  kit::ui::TextStyle style;
  style.fontSize = 12;
  style.color = kDimensionLabel;
  canvas.drawText(label, topLeft, style);
}

// The picked element in canvas points: the vertex alone, or the picked segment's samples and the point.
struct PickedMarks {
  std::vector<Offset> segment;
  Offset point;
};

std::optional<PickedMarks> pickedMarks(const kit::Json& specification, const SheetCanvasPick& pick,
                                       const SheetCanvasMapping& map) {
  kit::Json rings;
  try {
    rings = sheetConstructionRings(specification);
  } catch (const std::exception&) {
    return std::nullopt;  // rings that cannot be built: nothing picked to show
  }
  const auto canvasAt = [&](const kit::Json& segment, double t) {
    const SheetVector p = sheetSegmentFrame(segment, t).point;
    return map.toCanvas({p.x, p.y});
  };
  for (const kit::Json& ring : rings.elements()) {
    if (ring["id"] != kit::Json(pick.ringId)) continue;
    const kit::Json& segments = ring["segments"];
    // An index past the ring's last segment yields no marks instead of an access out of range.
    if (!segments.isArray() || pick.segment >= segments.size()) return std::nullopt;
    const kit::Json& segment = segments[pick.segment];
    PickedMarks marks{.point = canvasAt(segment, pick.t)};
    // For a vertex the segment list stays empty, and paint() relies on that to choose between a
    // ring and a traced edge.
    if (!pick.vertex) {
      // A straight line needs just its two ends; other kinds are followed in 48 steps, which gives
      // 49 points including both ends.
      const int n = segment["kind"] == kit::Json("line") ? 1 : 48;
      for (int i = 0; i <= n; ++i) marks.segment.push_back(canvasAt(segment, double(i) / n));
    }
    return marks;
  }
  return std::nullopt;
}

}  // namespace

std::string sheetTwoDecimals(double value, std::string_view language) {
  // Grouping is off so that a long part reads 1234.50, without a thousands separator that could be
  // mistaken for a decimal one.
  return kit::intl::formatDecimal(value, kit::intl::supportedLanguage(language, "en"),
                                  {.minFractionDigits = 2, .maxFractionDigits = 2, .grouping = false});
}

// specification_ is declared before contours_ in the class, so it is filled first and
// sheetContours reads the member, not the parameter that was just moved from. Swapping the two
// declarations would break this.
SheetPreview::SheetPreview(kit::Json specification)
    : specification_(std::move(specification)), contours_(sheetContours(specification_)) {
  // Drawn and hit through their sampled points, so that small holes stay round at any zoom.
  for (SheetContour& contour : contours_) {
    contour.points = sheetPolygon(contour.points);
    // Fewer than three points enclose no area; such a contour keeps the path that sheetContours
    // gave it.
    if (contour.points.size() < 3) continue;
    kit::ui::Path path;
    path.addPolygon(contour.points, true);
    path.setFillType(kit::ui::FillType::evenOdd);
    contour.path = std::move(path);
  }
  // Bounds and joined path are taken after the loop, so that they are built from the contours as
  // they will be drawn and hit.
  bounds_ = sheetBounds(contours_);
  partPath_ = joinedPath(contours_);
}

std::shared_ptr<const SheetPreview> SheetPreview::of(kit::Json specification) {
  return std::make_shared<const SheetPreview>(std::move(specification));
}

SheetCanvasMapping SheetCanvasMapping::fit(const kit::ui::Rect& bounds, kit::ui::Size size) {
  // The margins are 20 px on each side and 25 px above and below. Counting a part as at least 1 mm
  // wide and high avoids a division by zero for a degenerate one.
  const double sx = (size.width - 40) / std::max(bounds.width(), 1.0);
  const double sy = (size.height - 50) / std::max(bounds.height(), 1.0);
  // The smaller ratio wins, so the whole part fits undistorted: 100 by 50 mm on 400 by 300 px
  // gives min(3.6, 5) = 3.6. A canvas smaller than its margins gives a negative ratio, which the
  // clamp raises to a tiny positive scale, so toSheet can divide by it.
  return {.bounds = bounds, .scale = std::clamp(std::min(sx, sy), 0.000001, 1000.0), .height = size.height};
}

Offset SheetCanvasMapping::toCanvas(Offset sheet) const {
  // Sheet y grows upwards and canvas y downwards, hence the subtraction. At scale 3.6 on a canvas
  // 300 px high, with bounds starting at 0, (10, 5) lands on (56, 257).
  return {(sheet.dx - bounds.left) * scale + 20, height - 25 - (sheet.dy - bounds.top) * scale};
}

Offset SheetCanvasMapping::toSheet(Offset canvas) const {
  // The exact inverse of toCanvas; the margins and the flip must change in both together, or hits
  // drift away from the drawing.
  return {(canvas.dx - 20) / scale + bounds.left, (height - 25 - canvas.dy) / scale + bounds.top};
}

SheetCanvasMapping SheetPainter::mapping(kit::ui::Size size) const {
  return SheetCanvasMapping::fit(preview_->bounds(), size);
}

bool SheetPainter::isSelected(const std::string& id) const {
  if (!options_.selection) return false;
  const std::string& selection = *options_.selection;
  // "pattern:" has 8 characters, so "pattern:p1" selects the ids that start with "cut_p1_". The
  // closing underscore keeps the members of a pattern p10 out.
  if (selection.starts_with("pattern:")) return id.starts_with("cut_" + selection.substr(8) + "_");
  return id == selection;
}

void SheetPainter::paint(kit::ui::Canvas& canvas, kit::ui::Size size) const {
  const std::vector<SheetContour>& contours = preview_->contours();
  if (contours.empty()) return;
  const SheetCanvasMapping map = mapping(size);
  const kit::ui::Rect& b = map.bounds;
  const double s = map.scale;
  canvas.save();
  // These three calls apply to a point in reverse order: shift by the bounds, scale with y
  // flipped, move to the margin. The result equals map.toCanvas, which places the dimensions and
  // marks drawn later, so the two must stay in step.
  canvas.translate(20, size.height - 25);
  canvas.scale(s, -s);
  canvas.translate(-b.left, -b.top);
  canvas.drawPath(preview_->partPath(), fill(kFace));
  for (const SheetContour& contour : contours) {
    const bool selected = isSelected(contour.id);
    // The canvas is scaled by s here, so the width is divided by it to stay 3 or 1.5 px at any
    // fit.
    canvas.drawPath(contour.path, stroke(selected ? kSelected : kOutline, (selected ? 3 : 1.5) / s));
  }
  // Everything after this is in plain canvas pixels; under the flipped scale the texts would come
  // out mirrored and resized.
  canvas.restore();

  const std::string selection = options_.selection.value_or("");
  // A list that is present but empty also takes this branch, so it still suppresses the position
  // of a selected hole.
  if (options_.dimensions) {
    std::vector<Offset> middles;
    for (const SheetDimension& dimension : *options_.dimensions) {
      const Offset start = map.toCanvas(dimension.start);
      const Offset end = map.toCanvas(dimension.end);
      if (dimension.leaderFrom)
        canvas.drawLine(map.toCanvas(*dimension.leaderFrom), start, stroke(kDimension, 0.8));
      // Lines crossing at their middles (a shape's width and height) keep their labels apart.
      const Offset middle{(start.dx + end.dx) / 2, (start.dy + end.dy) / 2};
      // A middle within 24 px of an earlier one counts as taken, and the label moves to 80 % of
      // its line.
      const bool taken = std::any_of(middles.begin(), middles.end(), [&](Offset m) {
        return std::hypot(m.dx - middle.dx, m.dy - middle.dy) < 24;
      });
      middles.push_back(middle);
      drawDimension(canvas, start, end, dimension.label, taken ? 0.8 : 0.5);
    }
  } else if (!selection.empty() && selection != "outer" && !selection.starts_with("pattern:")) {
    const auto found = std::find_if(contours.begin(), contours.end(),
                                    [&](const SheetContour& contour) { return contour.id == selection; });
    if (found != contours.end()) {
      const kit::ui::Rect hole = found->path.bounds();
      // A rectangle's top is its smallest y, which is the lower edge here because sheet y points
      // up; left and top together are thus the lower-left corner as seen on the drawing.
      const Offset r = options_.edgeReference ? Offset{hole.left, hole.top} : hole.center();
      const auto shifted = [](Offset p, double dx, double dy) { return Offset{p.dx + dx, p.dy + dy}; };
      // The horizontal dimension is moved 14 px down and the vertical one 14 px to the right, off
      // the reference point itself. The figures come from sheet coordinates, so neither the shift
      // nor the zoom affects them.
      drawDimension(canvas, shifted(map.toCanvas({b.left, r.dy}), 0, 14), shifted(map.toCanvas(r), 0, 14),
                    sheetTwoDecimals(r.dx - b.left, options_.language) + " mm");
      drawDimension(canvas, shifted(map.toCanvas({r.dx, b.top}), 14, 0), shifted(map.toCanvas(r), 14, 0),
                    sheetTwoDecimals(r.dy - b.top, options_.language) + " mm");
    }
  }

  if (options_.pick) {
    if (const std::optional<PickedMarks> marks =
            pickedMarks(preview_->specification(), *options_.pick, map)) {
      if (marks->segment.size() > 1) {
        kit::ui::Path traced;
        // Left open, since an edge is a stretch of the ring and must not be closed back to its
        // start.
        traced.addPolygon(marks->segment, false);
        canvas.drawPath(traced, stroke(kPicked, 4));
        canvas.drawCircle(marks->point, 4, fill(kPicked));
      } else {
        canvas.drawCircle(marks->point, 7, stroke(kPicked, 3));
        canvas.drawCircle(marks->point, 3, fill(kPicked));
      }
    }
  }

  if (!options_.outline.empty()) {
    kit::ui::Path drawn;
    std::vector<Offset> points;
    for (const Offset& p : options_.outline) points.push_back(map.toCanvas(p));
    // The outline is still being drawn, so its last point is not joined to the first. A single
    // point shows as a dot.
    drawn.addPolygon(points, false);
    for (const Offset& p : points) canvas.drawCircle(p, 4, fill(kDrawing));
    canvas.drawPath(drawn, stroke(kDrawing, 2));
  }

  kit::ui::TextStyle style;
  style.fontSize = 13;
  style.color = kOutline;
  // Written inside the 25 px bottom margin, below the part, whatever is selected.
  canvas.drawText(sheetTwoDecimals(b.width(), options_.language) + " \u00d7 " +
                      sheetTwoDecimals(b.height(), options_.language) + " mm",
                  {20, size.height - 20}, style);
}

std::optional<std::string> SheetPainter::hit(Offset point, kit::ui::Size size) const {
  const std::vector<SheetContour>& contours = preview_->contours();
  const Offset p = mapping(size).toSheet(point);
  // Searched from the last contour backwards because the outer comes first and its path also
  // covers the holes. In a 100 by 50 plate with a hole around (15, 10), that point lies in both,
  // and the hole is the answer.
  for (auto it = contours.rbegin(); it != contours.rend(); ++it) {
    if (it->path.contains(p)) return it->id;
  }
  return std::nullopt;
}

namespace {

// The 3D view's projection: the plan turned by the angle, foreshortened to 0.45, lifted by height, fitted
// with a 16 px margin.
struct SolidFrame {
  double ca = 1, sa = 0, minX = 0, minY = 0, g = 1, t = 0;

  Offset project(Offset p, double z) const {
    // Height is subtracted because canvas y grows downwards. At angle 0 the point (100, 50) at
    // height 2 projects to (100, 50 * 0.45 - 2) = (100, 20.5).
    return {p.dx * ca - p.dy * sa, (p.dx * sa + p.dy * ca) * 0.45 - z};
  }
  Offset screen(Offset p, double z) const {
    const Offset q = project(p, z);
    return {(q.dx - minX) * g + 16, (q.dy - minY) * g + 16};
  }
};

std::optional<SolidFrame> solidFrame(const SheetPreview& preview, double angle, kit::ui::Size size) {
  const kit::Json& thickness = preview.specification()["thickness"];
  if (preview.contours().empty() || !thickness.isNumber()) return std::nullopt;
  SolidFrame frame{.ca = std::cos(angle), .sa = std::sin(angle), .t = thickness.asDouble()};
  // An infinite or undefined thickness is refused along with zero and negative ones, as it would
  // spoil every coordinate derived from it.
  if (!std::isfinite(frame.t) || frame.t <= 0) return std::nullopt;
  double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  for (const SheetContour& contour : preview.contours()) {
    for (const Offset& p : contour.points) {
      // Both faces count towards the extent: the raised one reaches further up the canvas, the
      // lower one further down.
      for (double z : {0.0, frame.t}) {
        const Offset q = frame.project(p, z);
        minX = std::min(minX, q.dx), maxX = std::max(maxX, q.dx);
        minY = std::min(minY, q.dy), maxY = std::max(maxY, q.dy);
      }
    }
  }
  // Still infinite when no contour has a point, so there is nothing to fit.
  if (!std::isfinite(minX)) return std::nullopt;
  frame.minX = minX;
  frame.minY = minY;
  // One scale for both directions keeps the proportions, and the floor of 0.01 prevents a division
  // by zero. A 100 by 50 plate 2 thick at angle 0 spans 100 by 24.5, so 232 by 100 px gives
  // min(200 / 100, 68 / 24.5) = 2.
  frame.g = std::min((size.width - 32) / std::max(maxX - minX, 0.01),
                     (size.height - 32) / std::max(maxY - minY, 0.01));
  return frame;
}

std::vector<SheetWall> wallsOf(const SheetPreview& preview, const SolidFrame& frame) {
  const std::vector<SheetContour>& contours = preview.contours();
  std::vector<SheetWall> walls;
  std::size_t count = 0;
  for (const SheetContour& contour : contours) count += contour.points.size();
  walls.reserve(count);
  for (std::size_t i = 0; i < contours.size(); ++i) {
    const std::vector<Offset>& points = contours[i].points;
    for (std::size_t j = 0; j < points.size(); ++j) {
      const Offset a = points[j];
      // The modulo joins the last point to the first, so the ring of walls closes and a contour
      // has as many walls as points.
      const Offset b = points[(j + 1) % points.size()];
      // Depth is the projected y of the wall's middle on the base; a larger value is lower on the
      // canvas and nearer to the viewer. It stays unfitted, as one common scale and offset would
      // not alter the order.
      walls.push_back({.corners = {frame.screen(a, 0), frame.screen(b, 0), frame.screen(b, frame.t),
                                   frame.screen(a, frame.t)},
                       .depth = frame.project({(a.dx + b.dx) / 2, (a.dy + b.dy) / 2}, 0).dy,
                       .hole = i > 0});
    }
  }
  // Far walls come first so that nearer ones paint over them. The stable sort keeps walls of equal
  // depth in contour order.
  std::stable_sort(walls.begin(), walls.end(),
                   [](const SheetWall& x, const SheetWall& y) { return x.depth < y.depth; });
  return walls;
}

}  // namespace

std::vector<SheetWall> SheetSolidPainter::walls(kit::ui::Size size) const {
  const std::optional<SolidFrame> frame = solidFrame(*preview_, angle_, size);
  return frame ? wallsOf(*preview_, *frame) : std::vector<SheetWall>{};
}

void paintSheetWalls(kit::ui::Canvas& canvas, const std::vector<SheetWall>& walls) {
  for (const SheetWall& wall : walls) {
    kit::ui::Path quad;
    quad.moveTo(wall.corners[0]);
    for (std::size_t i = 1; i < wall.corners.size(); ++i) quad.lineTo(wall.corners[i]);
    quad.close();
    canvas.drawPath(quad, fill(wall.hole ? kHoleWall : kOuterWall));
    canvas.drawPath(quad, stroke(kWallEdge, 0.4));
  }
}

void SheetSolidPainter::paint(kit::ui::Canvas& canvas, kit::ui::Size size) const {
  const std::optional<SolidFrame> frame = solidFrame(*preview_, angle_, size);
  if (!frame) return;
  // Uses the frame already computed instead of calling walls(), so the walls and the top face
  // share one fit.
  paintSheetWalls(canvas, wallsOf(*preview_, *frame));
  // The top face: the exact contour paths through the screen mapping at the thickness.
  const SolidFrame& f = *frame;
  // This is SolidFrame::screen at z = t written as a matrix: the first four numbers turn, flatten
  // and scale, the last two move. A change to project() or to the 16 px margin has to be repeated
  // here, or the face no longer sits on its walls.
  const kit::ui::Affine top{f.ca * f.g,        f.sa * 0.45 * f.g, -f.sa * f.g,
                            f.ca * 0.45 * f.g, 16 - f.minX * f.g, 16 - (f.minY + f.t) * f.g};
  const kit::ui::Path face = preview_->partPath().transformed(top);
  // Filled without antialiasing: the antialiased outline drawn over it covers the edge pixels.
  Paint faceFill = fill(kFace);
  faceFill.antiAlias = false;
  // The face follows the walls because it is the surface nearest to the viewer, and it must cover
  // the parts of them that lie behind it. Its open holes leave the inner walls visible.
  canvas.drawPath(face, faceFill);
  canvas.drawPath(face, stroke(kOutline, 1));
}

}  // namespace talvaris::sheet_metal
