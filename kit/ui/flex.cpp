// Flex layout for rows and columns.
#include "kit/ui/flex.h"

#include <algorithm>

namespace kit::ui {

namespace {

// Lays out children in a line with one render box for both axes: small helpers turn sizes, offsets
// and constraints into main and cross terms, so the algorithm is written once. Layout measures the
// children without flex first, divides what is left among the flexible ones, then fixes its own
// size and places them all. Flexible leaves a child's factor and fit in its parent data, where
// layout reads them. The widgets copy direction and options into the box, and a change there marks
// it for a new layout.
class RenderFlex final : public RenderBox {
 public:
  RenderFlex(Axis d, FlexOptions o) : direction(d), options(o) {}
  Axis direction;
  FlexOptions options;

  double mainOf(Size s) const { return direction == Axis::horizontal ? s.width : s.height; }
  double crossOf(Size s) const { return direction == Axis::horizontal ? s.height : s.width; }
  Offset at(double main, double cross) const {
    return direction == Axis::horizontal ? Offset{main, cross} : Offset{cross, main};
  }
  BoxConstraints make(double minMain, double maxMain, double minCross, double maxCross) const {
    return direction == Axis::horizontal ? BoxConstraints{minMain, maxMain, minCross, maxCross}
                                         : BoxConstraints{minCross, maxCross, minMain, maxMain};
  }

  void performLayout() override {
    const BoxConstraints& c = constraints();
    const bool horizontal = direction == Axis::horizontal;
    const double maxMain = horizontal ? c.maxWidth : c.maxHeight;
    const double maxCross = horizontal ? c.maxHeight : c.maxWidth;
    const bool bounded = maxMain < kInfinity;
    const bool stretch = options.crossAxisAlignment == CrossAxisAlignment::stretch;
    const double minCross = stretch ? maxCross : 0;

    int totalFlex = 0;
    double allocated = 0;
    double crossSize = 0;
    for (RenderBox* ch : children()) {
      // An unbounded main axis has no free space to share, so flex counts as 0 there. Such
      // children take their natural size, totalFlex stays 0 and the second pass is skipped.
      int flex = bounded ? ch->parentData().flex : 0;
      if (flex > 0) {
        totalFlex += flex;
        continue;
      }
      ch->layout(make(0, kInfinity, minCross, maxCross));
      allocated += mainOf(ch->size());
      crossSize = std::max(crossSize, crossOf(ch->size()));
    }
    // Clamped at 0 when the inflexible children already overflow, which leaves the flexible ones
    // an extent of 0.
    const double free = std::max(0.0, (bounded ? maxMain : 0) - allocated);
    if (totalFlex > 0) {
      // With maxMain 300 and 100 used by inflexible children, 200 is free; factors 1 and 3 give
      // perFlex 50 and extents of 50 and 150.
      const double perFlex = free / totalFlex;
      for (RenderBox* ch : children()) {
        int flex = ch->parentData().flex;
        if (flex <= 0) continue;
        double extent = perFlex * flex;
        bool tight = ch->parentData().fit == FlexFit::tight;
        // A loose child may take less than its extent. What it leaves is not offered to the other
        // flexible children; it ends up in `remaining` for the main axis alignment.
        ch->layout(make(tight ? extent : 0, extent, minCross, maxCross));
        allocated += mainOf(ch->size());
        crossSize = std::max(crossSize, crossOf(ch->size()));
      }
    }
    double mainSize = options.mainAxisSize == MainAxisSize::max && bounded ? maxMain : allocated;
    Size s = horizontal ? c.constrain({mainSize, stretch ? maxCross : crossSize})
                        : c.constrain({stretch ? maxCross : crossSize, mainSize});
    setSize(s);
    // The constraints may have enlarged or cut the wanted size, so alignment works from the final
    // one.
    mainSize = mainOf(s);
    crossSize = crossOf(s);

    const double remaining = std::max(0.0, mainSize - allocated);
    const std::size_t n = children().size();
    double leading = 0, between = 0;
    // Three children with 60 remaining: spaceBetween puts 30 between them, spaceAround 20 between
    // and 10 at the ends, spaceEvenly 15 everywhere.
    switch (options.mainAxisAlignment) {
      case MainAxisAlignment::start:
        break;
      case MainAxisAlignment::end:
        leading = remaining;
        break;
      case MainAxisAlignment::center:
        leading = remaining / 2;
        break;
      case MainAxisAlignment::spaceBetween:
        // A single child has no gap to fill and stays at the start; the check also avoids dividing
        // by zero.
        between = n > 1 ? remaining / static_cast<double>(n - 1) : 0;
        break;
      case MainAxisAlignment::spaceAround:
        between = n > 0 ? remaining / static_cast<double>(n) : 0;
        leading = between / 2;
        break;
      case MainAxisAlignment::spaceEvenly:
        between = remaining / static_cast<double>(n + 1);
        leading = between;
        break;
    }
    double pos = leading;
    for (RenderBox* ch : children()) {
      double cross = 0;
      double free = crossSize - crossOf(ch->size());
      switch (options.crossAxisAlignment) {
        case CrossAxisAlignment::start:
        case CrossAxisAlignment::stretch:
          break;
        case CrossAxisAlignment::end:
          cross = free;
          break;
        case CrossAxisAlignment::center:
          cross = free / 2;
          break;
      }
      ch->setOffset(at(pos, cross));
      pos += mainOf(ch->size()) + between;
    }
  }

  // Finds the extent at which each flexible child gets at least what it asks for, given that
  // shares are proportional. With 50 inflexible, a flex 1 child asking 40 and a flex 2 child
  // asking 100, the largest need per flex unit is 50, so the result is 50 + 50 * 3 = 200.
  double mainIntrinsic(double crossExtent, bool max) const {
    double inflexible = 0, maxPerFlex = 0;
    int totalFlex = 0;
    for (RenderBox* ch : children()) {
      double v = direction == Axis::horizontal
                     ? (max ? ch->maxIntrinsicWidth(crossExtent) : ch->minIntrinsicWidth(crossExtent))
                     : (max ? ch->maxIntrinsicHeight(crossExtent) : ch->minIntrinsicHeight(crossExtent));
      int flex = ch->parentData().flex;
      if (flex > 0) {
        totalFlex += flex;
        maxPerFlex = std::max(maxPerFlex, v / flex);
      } else {
        inflexible += v;
      }
    }
    return inflexible + maxPerFlex * totalFlex;
  }
  double crossIntrinsic(double mainExtent, bool max) const {
    double out = 0;
    for (RenderBox* ch : children()) {
      double v = direction == Axis::horizontal
                     ? (max ? ch->maxIntrinsicHeight(kInfinity) : ch->minIntrinsicHeight(kInfinity))
                     : (max ? ch->maxIntrinsicWidth(kInfinity) : ch->minIntrinsicWidth(kInfinity));
      out = std::max(out, v);
    }
    (void)mainExtent;
    return out;
  }
  double minIntrinsicWidth(double h) const override {
    return direction == Axis::horizontal ? mainIntrinsic(h, false) : crossIntrinsic(h, false);
  }
  double maxIntrinsicWidth(double h) const override {
    return direction == Axis::horizontal ? mainIntrinsic(h, true) : crossIntrinsic(h, true);
  }
  double minIntrinsicHeight(double w) const override {
    return direction == Axis::vertical ? mainIntrinsic(w, false) : crossIntrinsic(w, false);
  }
  double maxIntrinsicHeight(double w) const override {
    return direction == Axis::vertical ? mainIntrinsic(w, true) : crossIntrinsic(w, true);
  }
};

}  // namespace

std::unique_ptr<RenderBox> Flex::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderFlex>(direction, options);
}

void Flex::updateRenderBox(BuildContext&, RenderBox& box) const {
  auto& b = static_cast<RenderFlex&>(box);
  // A rebuild with equal values costs no layout.
  if (b.direction == direction && b.options == options) return;
  b.direction = direction;
  b.options = options;
  box.markNeedsLayout();
}

// Returns true only when the stored values really changed, so an equal rebuild can be told from
// one that affects layout.
bool Flexible::applyParentData(RenderBox& box) const {
  ParentData& d = box.parentData();
  if (d.flex == flex && d.fit == fit) return false;
  d.flex = flex;
  d.fit = fit;
  return true;
}

WidgetPtr Spacer::build(BuildContext&) const {
  // The tight fit is what makes the empty box take its whole share instead of shrinking to
  // nothing.
  return make<Expanded>(SizedBox::shrink(), flex);
}

WidgetList withVerticalGaps(WidgetList children, double gap) {
  WidgetList spaced;
  spaced.reserve(children.size() * 2);
  for (WidgetPtr& child : children) {
    // Null children are dropped before the gap is considered, so they leave no doubled or trailing
    // gap: A, null, B with gap 8 gives A, gap, B.
    if (!child) continue;
    if (!spaced.empty() && gap > 0) spaced.push_back(SizedBox::ofHeight(gap));
    spaced.push_back(std::move(child));
  }
  return spaced;
}

}  // namespace kit::ui
