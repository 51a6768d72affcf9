// Affine transforms.
#include "kit/paint/affine.h"

#include <cmath>

namespace kit::ui {

// Builds rotations, maps rectangles to upright bounding boxes and inverts transforms, using the
// column layout documented in the header.
Affine Affine::rotation(double radians) {
  double cs = std::cos(radians);
  double sn = std::sin(radians);
  return {cs, sn, -sn, cs, 0, 0};
}

// All four corners are mapped, because after a rotation any of them can become the outermost one.
Rect Affine::apply(const Rect& r) const {
  Offset p[] = {apply(Offset{r.left, r.top}), apply(Offset{r.right, r.top}), apply(Offset{r.left, r.bottom}),
                apply(Offset{r.right, r.bottom})};
  Rect out{p[0].dx, p[0].dy, p[0].dx, p[0].dy};
  for (const Offset& q : p) {
    out.left = std::min(out.left, q.dx);
    out.top = std::min(out.top, q.dy);
    out.right = std::max(out.right, q.dx);
    out.bottom = std::max(out.bottom, q.dy);
  }
  return out;
}

std::optional<Affine> Affine::inverted() const {
  double det = a * d - b * c;
  // A determinant near zero means the plane is squashed to a line or point, as with scaling(0, 1),
  // so no inverse exists.
  if (std::abs(det) < 1e-12) return std::nullopt;
  double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return Affine{ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
}

}  // namespace kit::ui
