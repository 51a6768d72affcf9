// Affine transforms of the plane: x' = a*x + c*y + e, y' = b*x + d*y + f.
//
//   Affine t = Affine::translation(10, 0) * Affine::rotation(std::numbers::pi / 2);
//   Offset p = t.apply({1, 0});   // (10, 1)
#pragma once

#include <optional>

#include "kit/paint/geometry.h"

namespace kit::ui {

struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  static Affine identity() { return {}; }
  static Affine translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
  static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotation(double radians);

  Offset apply(Offset p) const { return {a * p.dx + c * p.dy + e, b * p.dx + d * p.dy + f}; }
  // The bounds of `r` after transforming its corners.
  Rect apply(const Rect& r) const;
  // this after `o`: (this * o).apply(p) == this->apply(o.apply(p)).
  friend Affine operator*(const Affine& l, const Affine& r) {
    return {l.a * r.a + l.c * r.b, l.b * r.a + l.d * r.b,       l.a * r.c + l.c * r.d,
            l.b * r.c + l.d * r.d, l.a * r.e + l.c * r.f + l.e, l.b * r.e + l.d * r.f + l.f};
  }
  std::optional<Affine> inverted() const;
  bool isIdentity() const { return *this == Affine{}; }
  friend bool operator==(const Affine&, const Affine&) = default;
};

}  // namespace kit::ui
