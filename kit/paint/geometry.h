// Geometric values of the UI: offsets, sizes, rectangles, rounded rectangles, insets, alignments and axes.
//
//   kit::ui::Rect r = kit::ui::Rect::fromLTWH(0, 0, 100, 40);
//   if (r.contains({10, 10})) ...
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace kit::ui {

// Supplies the plain value types that layout and painting calculate with. Rectangles are stored as
// four edges, so shifting, joining and intersecting work edge by edge, while width and height are
// derived. The vertical axis grows downward, so top is normally the smaller value. Nothing here
// normalises its input: negative sizes and crossed edges are kept as given, and isEmpty is how
// callers detect them.
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

enum class Axis { horizontal, vertical };
inline Axis flipAxis(Axis a) {
  return a == Axis::horizontal ? Axis::vertical : Axis::horizontal;
}

struct Offset {
  double dx = 0;
  double dy = 0;
  friend Offset operator+(Offset a, Offset b) { return {a.dx + b.dx, a.dy + b.dy}; }
  friend Offset operator-(Offset a, Offset b) { return {a.dx - b.dx, a.dy - b.dy}; }
  friend Offset operator*(Offset a, double s) { return {a.dx * s, a.dy * s}; }
  friend bool operator==(Offset, Offset) = default;
  double distance() const { return std::hypot(dx, dy); }
};

struct Size {
  double width = 0;
  double height = 0;
  friend bool operator==(Size, Size) = default;
  // Half-open like Rect::contains: a 10 x 10 size holds (0, 0) but not (10, 10).
  bool contains(Offset p) const { return p.dx >= 0 && p.dy >= 0 && p.dx < width && p.dy < height; }
  Offset center() const { return {width / 2, height / 2}; }
  double along(Axis a) const { return a == Axis::horizontal ? width : height; }
  // Negative sides count as empty too, and one such side is enough.
  bool isEmpty() const { return width <= 0 || height <= 0; }
};

struct Rect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  static Rect fromLTWH(double l, double t, double w, double h) { return {l, t, l + w, t + h}; }
  static Rect fromOffsetSize(Offset o, Size s) { return {o.dx, o.dy, o.dx + s.width, o.dy + s.height}; }
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  Size size() const { return {width(), height()}; }
  Offset topLeft() const { return {left, top}; }
  Offset center() const { return {(left + right) / 2, (top + bottom) / 2}; }
  bool isEmpty() const { return right <= left || bottom <= top; }
  // The right and bottom edges are outside, so a point on the border shared by two adjacent
  // rectangles belongs to only one of them.
  bool contains(Offset p) const { return p.dx >= left && p.dx < right && p.dy >= top && p.dy < bottom; }
  bool overlaps(const Rect& o) const {
    // Strict comparisons mean that rectangles which merely touch do not overlap: 0 to 10 and 10 to
    // 20 fail at 10 < 10.
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  Rect shift(Offset o) const { return {left + o.dx, top + o.dy, right + o.dx, bottom + o.dy}; }
  // A negative distance shrinks the rectangle and can make its edges cross: a width of 10 inflated
  // by -6 becomes -2.
  Rect inflate(double d) const { return {left - d, top - d, right + d, bottom + d}; }
  // Disjoint rectangles give crossed edges rather than a zero rectangle: 0 to 10 with 20 to 30
  // yields left 20 and right 10. Test isEmpty before using the size.
  Rect intersect(const Rect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  // Empty operands are not skipped, so a default Rect stretches the result to the origin. Start a
  // running union from its first real element.
  Rect expandToInclude(const Rect& o) const {
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Corner radii, the same in both directions.
struct BorderRadius {
  // The corners run clockwise from the top left, so positional initialisers must put bottom right
  // before bottom left.
  double topLeft = 0;
  double topRight = 0;
  double bottomRight = 0;
  double bottomLeft = 0;
  static BorderRadius circular(double r) { return {r, r, r, r}; }
  bool isZero() const { return topLeft == 0 && topRight == 0 && bottomRight == 0 && bottomLeft == 0; }
  friend bool operator==(const BorderRadius&, const BorderRadius&) = default;
};

// The radii are stored as given and are not limited to the size of the rectangle.
struct RRect {
  Rect rect;
  BorderRadius radius;
  friend bool operator==(const RRect&, const RRect&) = default;
};

struct EdgeInsets {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  static EdgeInsets all(double v) { return {v, v, v, v}; }
  // Each argument is applied to both sides, not split between them: symmetric(8, 4) makes
  // horizontal() 16 and vertical() 8.
  static EdgeInsets symmetric(double horizontal, double vertical) {
    return {horizontal, vertical, horizontal, vertical};
  }
  static EdgeInsets only(double l, double t, double r, double b) { return {l, t, r, b}; }
  double horizontal() const { return left + right; }
  double vertical() const { return top + bottom; }
  friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// A point inside a box: (-1,-1) is the top left corner, (0,0) the centre, (1,1) the bottom right.
struct Alignment {
  double x = 0;
  double y = 0;
  static constexpr Alignment topLeft() { return {-1, -1}; }
  static constexpr Alignment topCenter() { return {0, -1}; }
  static constexpr Alignment topRight() { return {1, -1}; }
  static constexpr Alignment centerLeft() { return {-1, 0}; }
  static constexpr Alignment center() { return {0, 0}; }
  static constexpr Alignment centerRight() { return {1, 0}; }
  static constexpr Alignment bottomLeft() { return {-1, 1}; }
  static constexpr Alignment bottomCenter() { return {0, 1}; }
  static constexpr Alignment bottomRight() { return {1, 1}; }
  // Where a child of `child` size sits inside `parent`.
  Offset inscribe(Size parent, Size child) const {
    // Adding 1 and halving turns -1..1 into a share 0..1 of the free space: parent 100, child 40,
    // x = 0 gives 60 * 1 / 2 = 30. A child wider than its parent gets a negative offset when
    // centred, such as -20 for 140 in 100.
    return {(parent.width - child.width) * (x + 1) / 2, (parent.height - child.height) * (y + 1) / 2};
  }
  friend bool operator==(const Alignment&, const Alignment&) = default;
};

std::string toString(Offset o);
std::string toString(Size s);
std::string toString(const Rect& r);

}  // namespace kit::ui
