// Box constraint arithmetic.
#include "kit/ui/box_constraints.h"

#include <sstream>

namespace kit::ui {

// Derives new ranges without changing the ones it reads: a negative extent leaves an axis open,
// padding narrows a range, and enforcing moves both ends into another range.
BoxConstraints BoxConstraints::tightFor(double width, double height) {
  BoxConstraints c;
  if (width >= 0) c.minWidth = c.maxWidth = width;
  if (height >= 0) c.minHeight = c.maxHeight = height;
  return c;
}

BoxConstraints BoxConstraints::deflate(const EdgeInsets& e) const {
  double h = e.horizontal();
  double v = e.vertical();
  double minW = std::max(0.0, minWidth - h);
  double minH = std::max(0.0, minHeight - v);
  // The maximum never falls below the new minimum. A range of 20 to 100 less 30 becomes 0 to 70;
  // less 120 it becomes 0 to 0.
  return {minW, std::max(minW, maxWidth - h), minH, std::max(minH, maxHeight - v)};
}

BoxConstraints BoxConstraints::enforce(const BoxConstraints& o) const {
  // std::clamp requires ordered bounds, so an upper bound below the lower one is raised to it and
  // the minimum wins.
  auto clampTo = [](double v, double lo, double hi) { return std::clamp(v, lo, std::max(lo, hi)); };
  return {clampTo(minWidth, o.minWidth, o.maxWidth), clampTo(maxWidth, o.minWidth, o.maxWidth),
          clampTo(minHeight, o.minHeight, o.maxHeight), clampTo(maxHeight, o.minHeight, o.maxHeight)};
}

std::string toString(const BoxConstraints& c) {
  std::ostringstream out;
  out << "BoxConstraints(" << c.minWidth << "<=w<=" << c.maxWidth << ", " << c.minHeight
      << "<=h<=" << c.maxHeight << ")";
  return out.str();
}

}  // namespace kit::ui
