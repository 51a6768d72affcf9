// Paths: lines, arcs, ovals and polygons, filled by the non-zero or even-odd rule.
//
//   Path p;
//   p.addRect(Rect::fromLTWH(0, 0, 10, 10));
//   p.addRect(Rect::fromLTWH(2, 2, 6, 6));
//   p.setFillType(FillType::evenOdd);
//   p.contains({5, 5});   // false: the inner square is a hole
// Curves are kept as flattened polylines (tolerance below 0.1 unit for shapes up to a few thousand units).
#pragma once

#include <vector>

#include "kit/paint/affine.h"
#include "kit/paint/geometry.h"

namespace kit::ui {

enum class FillType { nonZero, evenOdd };

class Path {
 public:
  struct Contour {
    std::vector<Offset> points;
    bool closed = false;
  };

  void moveTo(Offset p);
  void lineTo(Offset p);
  void quadraticTo(Offset control, Offset end);
  void cubicTo(Offset c1, Offset c2, Offset end);
  // An arc of the oval inscribed in `oval`, from `startAngle` sweeping `sweepAngle` radians (clockwise on
  // screen for positive sweeps); continues the current contour or starts one when `forceMoveTo`.
  void arcTo(const Rect& oval, double startAngle, double sweepAngle, bool forceMoveTo = false);
  void addArc(const Rect& oval, double startAngle, double sweepAngle) {
    arcTo(oval, startAngle, sweepAngle, true);
  }
  void addRect(const Rect& r);
  void addOval(const Rect& r);
  void addRRect(const Rect& r, double radius);
  void addPolygon(const std::vector<Offset>& points, bool close);
  void close();

  void setFillType(FillType t) { fillType_ = t; }
  FillType fillType() const { return fillType_; }
  bool isEmpty() const { return contours_.empty(); }
  const std::vector<Contour>& contours() const { return contours_; }
  // Bounds of every point; an empty rectangle at the origin for an empty path.
  Rect bounds() const;
  // True when the fill (every contour treated as closed) covers `p` under the fill type.
  bool contains(Offset p) const;
  Path transformed(const Affine& t) const;

 private:
  Contour& current();
  std::vector<Contour> contours_;
  FillType fillType_ = FillType::nonZero;
  bool open_ = false;
};

}  // namespace kit::ui
