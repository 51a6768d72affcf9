// Box constraints: the minimum and maximum width and height a parent allows a child.
//
//   BoxConstraints c = BoxConstraints::tight({100, 40});
//   Size s = c.constrain({300, 10});   // {100, 40}
#pragma once

#include <string>

#include "kit/paint/geometry.h"

namespace kit::ui {

// Holds one permitted range per axis and fits sizes into it. Equal ends fix an extent, and an
// infinite maximum leaves it unbounded; the defaults allow anything from 0 up. It is a plain
// value, so the deriving methods return changed copies and leave the source as it was.
struct BoxConstraints {
  double minWidth = 0;
  double maxWidth = kInfinity;
  double minHeight = 0;
  double maxHeight = kInfinity;

  static BoxConstraints tight(Size s) { return {s.width, s.width, s.height, s.height}; }
  static BoxConstraints loose(Size s) { return {0, s.width, 0, s.height}; }
  static BoxConstraints tightFor(double width = -1, double height = -1);
  // Each axis is tight and unbounded at once, so it yields a finite size only after being enforced
  // within finite limits.
  static BoxConstraints expand() { return {kInfinity, kInfinity, kInfinity, kInfinity}; }

  bool hasBoundedWidth() const { return maxWidth < kInfinity; }
  bool hasBoundedHeight() const { return maxHeight < kInfinity; }
  // An inverted range, with the minimum above the maximum, also counts as tight; constrainWidth
  // then returns the minimum.
  bool hasTightWidth() const { return minWidth >= maxWidth; }
  bool hasTightHeight() const { return minHeight >= maxHeight; }
  bool isTight() const { return hasTightWidth() && hasTightHeight(); }
  // An unbounded axis stays infinite in the result.
  Size biggest() const { return constrain({kInfinity, kInfinity}); }
  Size smallest() const { return {minWidth, minHeight}; }

  // Raising the upper bound to the minimum keeps std::clamp's bounds in order: with 50 to 20,
  // every width gives 50.
  double constrainWidth(double w) const { return std::clamp(w, minWidth, std::max(minWidth, maxWidth)); }
  double constrainHeight(double h) const { return std::clamp(h, minHeight, std::max(minHeight, maxHeight)); }
  Size constrain(Size s) const { return {constrainWidth(s.width), constrainHeight(s.height)}; }

  BoxConstraints loosen() const { return {0, maxWidth, 0, maxHeight}; }
  BoxConstraints deflate(const EdgeInsets& e) const;
  // These constraints, kept within `outer`.
  BoxConstraints enforce(const BoxConstraints& outer) const;
  // The minimum comes down with the maximum to keep the range ordered: 100 to 300 with 80 becomes
  // 80 to 80. A larger value widens the range.
  BoxConstraints withMaxWidth(double w) const { return {std::min(minWidth, w), w, minHeight, maxHeight}; }
  BoxConstraints withMaxHeight(double h) const { return {minWidth, maxWidth, std::min(minHeight, h), h}; }
  friend bool operator==(const BoxConstraints&, const BoxConstraints&) = default;
};

std::string toString(const BoxConstraints& c);

}  // namespace kit::ui
