// Paths: building, flattening, bounds, containment and transforms.
#include "kit/paint/path.h"

#include <cmath>
#include <numbers>

namespace kit::ui {

namespace {
// Turns curves and arcs into polylines as they are added, so bounds, containment and transforms
// need only look at points. While open_ is set, segments extend the last contour; otherwise
// current or moveTo begins a new one, and close ends it. segmentsFor sets how finely a curve is
// cut.
int segmentsFor(double extent, double sweep) {
  // The extent, held between 8 and 256, is the piece count for a full turn, and shorter sweeps
  // take their share: a quarter turn at extent 50 gives ceil(12.5) = 13.
  double n = std::ceil(std::abs(sweep) / (2 * std::numbers::pi) * std::clamp(extent, 8.0, 256.0));
  return std::max(1, static_cast<int>(n));
}
}  // namespace

Path::Contour& Path::current() {
  // With no open contour, drawing continues from the last stored point, or from the origin when
  // there is none.
  if (!open_) {
    Offset start =
        contours_.empty() || contours_.back().points.empty() ? Offset{} : contours_.back().points.back();
    contours_.push_back({{start}, false});
    open_ = true;
  }
  return contours_.back();
}

void Path::moveTo(Offset p) {
  contours_.push_back({{p}, false});
  open_ = true;
}

void Path::lineTo(Offset p) {
  current().points.push_back(p);
}

void Path::quadraticTo(Offset c, Offset end) {
  Contour& k = current();
  Offset s = k.points.back();
  // Passing a full turn makes the count follow the length of the control polygon, which is never
  // shorter than the curve.
  int n = segmentsFor((c - s).distance() + (end - c).distance(), 2 * std::numbers::pi);
  // Starts at 1 because the start point is already stored; at i = n, t is exactly 1.
  for (int i = 1; i <= n; ++i) {
    double t = static_cast<double>(i) / n, u = 1 - t;
    k.points.push_back(s * (u * u) + c * (2 * u * t) + end * (t * t));
  }
}

void Path::cubicTo(Offset c1, Offset c2, Offset end) {
  Contour& k = current();
  Offset s = k.points.back();
  int n =
      segmentsFor((c1 - s).distance() + (c2 - c1).distance() + (end - c2).distance(), 2 * std::numbers::pi);
  for (int i = 1; i <= n; ++i) {
    double t = static_cast<double>(i) / n, u = 1 - t;
    k.points.push_back(s * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + end * (t * t * t));
  }
}

void Path::arcTo(const Rect& oval, double start, double sweep, bool forceMoveTo) {
  Offset c = oval.center();
  double rx = oval.width() / 2, ry = oval.height() / 2;
  auto at = [&](double angle) { return Offset{c.dx + rx * std::cos(angle), c.dy + ry * std::sin(angle)}; };
  // In an open contour the arc is joined by a straight line from the current point, which is how a
  // pie slice gets its first edge.
  if (forceMoveTo || !open_) {
    moveTo(at(start));
  } else {
    lineTo(at(start));
  }
  int n = segmentsFor(std::max(rx, ry), sweep);
  // Taken only after moveTo or lineTo, since adding a contour can move the vector's elements.
  Contour& k = contours_.back();
  for (int i = 1; i <= n; ++i) k.points.push_back(at(start + sweep * i / n));
}

void Path::addRect(const Rect& r) {
  addPolygon({{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}}, true);
}

void Path::addOval(const Rect& r) {
  addArc(r, 0, 2 * std::numbers::pi);
  close();
}

void Path::addRRect(const Rect& r, double radius) {
  // Limiting the radius to half the shorter side keeps corners from overlapping: radius 8 in a 20
  // x 10 rectangle becomes 5.
  double rad = std::min({radius, r.width() / 2, r.height() / 2});
  if (rad <= 0) return addRect(r);
  constexpr double pi = std::numbers::pi;
  moveTo({r.left + rad, r.top});
  // The corners run clockwise from the top right, and the line that arcTo adds before each arc
  // draws the straight side.
  arcTo(Rect{r.right - 2 * rad, r.top, r.right, r.top + 2 * rad}, -pi / 2, pi / 2);
  arcTo(Rect{r.right - 2 * rad, r.bottom - 2 * rad, r.right, r.bottom}, 0, pi / 2);
  arcTo(Rect{r.left, r.bottom - 2 * rad, r.left + 2 * rad, r.bottom}, pi / 2, pi / 2);
  arcTo(Rect{r.left, r.top, r.left + 2 * rad, r.top + 2 * rad}, pi, pi / 2);
  close();
}

void Path::addPolygon(const std::vector<Offset>& points, bool closeIt) {
  if (points.empty()) return;
  contours_.push_back({points, false});
  open_ = true;
  if (closeIt) close();
}

void Path::close() {
  // Only the flag is set; the first point is not repeated at the end.
  if (open_ && !contours_.empty()) contours_.back().closed = true;
  open_ = false;
}

Rect Path::bounds() const {
  bool any = false;
  Rect out;
  for (const Contour& k : contours_) {
    for (const Offset& p : k.points) {
      if (!any) {
        out = {p.dx, p.dy, p.dx, p.dy};
        any = true;
      }
      out = out.expandToInclude({p.dx, p.dy, p.dx, p.dy});
    }
  }
  return out;
}

bool Path::contains(Offset p) const {
  int winding = 0;
  int crossings = 0;
  for (const Contour& k : contours_) {
    std::size_t n = k.points.size();
    if (n < 3) continue;
    for (std::size_t i = 0; i < n; ++i) {
      Offset a = k.points[i];
      Offset b = k.points[(i + 1) % n];
      // Including one end of the edge and not the other counts a vertex at the height of p once
      // where the outline passes through. Horizontal edges match neither test, so the division
      // below never has a zero divisor.
      bool upward = a.dy <= p.dy && b.dy > p.dy;
      bool downward = a.dy > p.dy && b.dy <= p.dy;
      if (!upward && !downward) continue;
      double x = a.dx + (p.dy - a.dy) * (b.dx - a.dx) / (b.dy - a.dy);
      // Only crossings to the right of p count. Inside two nested squares of the same direction
      // there are 2 crossings and a winding of 2: a hole for evenOdd, filled for nonZero.
      if (x > p.dx) {
        ++crossings;
        winding += upward ? 1 : -1;
      }
    }
  }
  return fillType_ == FillType::evenOdd ? (crossings % 2) == 1 : winding != 0;
}

Path Path::transformed(const Affine& t) const {
  Path out = *this;
  for (Contour& k : out.contours_) {
    // Affine maps keep straight lines straight, so moving the points is enough, but curves are not
    // cut finer when enlarged.
    for (Offset& p : k.points) p = t.apply(p);
  }
  return out;
}

}  // namespace kit::ui
