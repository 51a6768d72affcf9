// Stack and wrap layout.
#include "kit/ui/stack.h"

#include "kit/ui/wrap.h"

namespace kit::ui {

namespace {

// Lays out in two passes: children without a placement decide the stack's size, then placed
// children are measured and positioned against that size. Placed children therefore never enlarge
// the stack.
class RenderStack final : public RenderBox {
 public:
  Alignment alignment;
  StackFit fit = StackFit::loose;

  void performLayout() override {
    const BoxConstraints& c = constraints();
    BoxConstraints inner = fit == StackFit::expand        ? BoxConstraints::tight(c.biggest())
                           : fit == StackFit::passthrough ? c
                                                          : c.loosen();
    bool any = false;
    double w = c.minWidth, h = c.minHeight;
    for (RenderBox* ch : children()) {
      if (ch->parentData().placement) continue;
      any = true;
      ch->layout(inner);
      w = std::max(w, ch->size().width);
      h = std::max(h, ch->size().height);
    }
    // With no unplaced child to measure, the stack takes the largest size allowed. If that is
    // unbounded on either axis, the next line falls back to the minimum sizes gathered in `w` and
    // `h`.
    Size s = any ? c.constrain({w, h}) : c.biggest();
    if (!std::isfinite(s.width) || !std::isfinite(s.height)) s = c.constrain({w, h});
    setSize(s);
    for (RenderBox* ch : children()) {
      const auto& p = ch->parentData().placement;
      if (!p) {
        ch->setOffset(alignment.inscribe(s, ch->size()));
        continue;
      }
      BoxConstraints cc;
      // Two opposite sides outrank an explicit width: in a stack 300 wide, left 20 and right 30
      // give 250. Sides that overlap give 0 and not a negative width.
      if (p->left && p->right) {
        cc.minWidth = cc.maxWidth = std::max(0.0, s.width - *p->left - *p->right);
      } else if (p->width) {
        cc.minWidth = cc.maxWidth = *p->width;
      }
      if (p->top && p->bottom) {
        cc.minHeight = cc.maxHeight = std::max(0.0, s.height - *p->top - *p->bottom);
      } else if (p->height) {
        cc.minHeight = cc.maxHeight = *p->height;
      }
      ch->layout(cc);
      Size cs = ch->size();
      Offset fallback = alignment.inscribe(s, cs);
      // The left side wins over the right. With only right = 16, a child 56 wide in a stack of 300
      // lands at 228; with neither side, the stack's alignment decides.
      double x = p->left ? *p->left : p->right ? s.width - *p->right - cs.width : fallback.dx;
      double y = p->top ? *p->top : p->bottom ? s.height - *p->bottom - cs.height : fallback.dy;
      ch->setOffset({x, y});
    }
  }
};

// Fills runs along the main axis until a child no longer fits, sizes itself from the runs, then
// spreads the leftover space among runs and among the children of each run.
class RenderWrap final : public RenderBox {
 public:
  WrapOptions options;

  void performLayout() override {
    const BoxConstraints& c = constraints();
    const bool horizontal = options.direction == Axis::horizontal;
    const double maxMain = horizontal ? c.maxWidth : c.maxHeight;
    auto mainOf = [&](Size s) { return horizontal ? s.width : s.height; };
    auto crossOf = [&](Size s) { return horizontal ? s.height : s.width; };
    struct Run {
      std::size_t first = 0, count = 0;
      double main = 0, cross = 0;
    };
    std::vector<Run> runs;
    Run run;
    // Children are capped at the main extent but unbounded across it, so a run grows as tall as
    // its largest child.
    BoxConstraints childC =
        horizontal ? BoxConstraints{0, maxMain, 0, kInfinity} : BoxConstraints{0, kInfinity, 0, maxMain};
    const auto& kids = children();
    for (std::size_t i = 0; i < kids.size(); ++i) {
      kids[i]->layout(childC);
      double m = mainOf(kids[i]->size());
      // With a limit of 100 and spacing 10, children of 40 and 40 fill 90, and a third of 20 would
      // reach 120 and starts a new run. A run's first child is accepted whatever its size, so no
      // run is empty. The small tolerance keeps rounding in the sums from breaking a run that fits
      // exactly.
      if (run.count > 0 && run.main + options.spacing + m > maxMain + 1e-9) {
        runs.push_back(run);
        run = Run{i, 0, 0, 0};
      }
      run.main += (run.count > 0 ? options.spacing : 0) + m;
      run.cross = std::max(run.cross, crossOf(kids[i]->size()));
      ++run.count;
    }
    // The loop stores a run only when the next one begins, so the last is added here.
    if (run.count > 0) runs.push_back(run);

    double mainExtent = 0, crossExtent = 0;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      mainExtent = std::max(mainExtent, runs[r].main);
      crossExtent += runs[r].cross + (r > 0 ? options.runSpacing : 0);
    }
    Size s = horizontal ? c.constrain({mainExtent, crossExtent}) : c.constrain({crossExtent, mainExtent});
    setSize(s);
    const double containerMain = mainOf(s), containerCross = crossOf(s);

    // Splits `free` into a lead-in and an extra gap. For 60 free and 3 items, spaceBetween gives 0
    // and 30, spaceAround 10 and 20, spaceEvenly 15 and 15. A single item under spaceBetween stays
    // at the start.
    auto spread = [](WrapAlignment a, double free, std::size_t n, double& leading, double& between) {
      leading = 0;
      between = 0;
      switch (a) {
        case WrapAlignment::start:
          break;
        case WrapAlignment::end:
          leading = free;
          break;
        case WrapAlignment::center:
          leading = free / 2;
          break;
        case WrapAlignment::spaceBetween:
          between = n > 1 ? free / static_cast<double>(n - 1) : 0;
          break;
        case WrapAlignment::spaceAround:
          between = n > 0 ? free / static_cast<double>(n) : 0;
          leading = between / 2;
          break;
        case WrapAlignment::spaceEvenly:
          between = free / static_cast<double>(n + 1);
          leading = between;
          break;
      }
    };
    double runLeading, runBetween;
    // The constraints may have made the box smaller than its runs; free space then counts as 0 and
    // the runs overflow at the end.
    spread(options.runAlignment, std::max(0.0, containerCross - crossExtent), runs.size(), runLeading,
           runBetween);
    double crossPos = runLeading;
    for (const Run& r : runs) {
      double leading, between;
      spread(options.alignment, std::max(0.0, containerMain - r.main), r.count, leading, between);
      double mainPos = leading;
      for (std::size_t i = r.first; i < r.first + r.count; ++i) {
        RenderBox* ch = kids[i];
        // Measured against the child's own run, not the whole box.
        double free = r.cross - crossOf(ch->size());
        double cross = options.crossAxisAlignment == WrapCrossAlignment::end      ? free
                       : options.crossAxisAlignment == WrapCrossAlignment::center ? free / 2
                                                                                  : 0;
        ch->setOffset(horizontal ? Offset{mainPos, crossPos + cross} : Offset{crossPos + cross, mainPos});
        // `between` comes on top of the fixed spacing, which r.main already included when the free
        // space was worked out.
        mainPos += mainOf(ch->size()) + options.spacing + between;
      }
      crossPos += r.cross + options.runSpacing + runBetween;
    }
  }
};

}  // namespace

std::unique_ptr<RenderBox> Stack::createRenderBox(BuildContext& ctx) const {
  auto b = std::make_unique<RenderStack>();
  // Creation and update share one path, so a new box gets its values in the same place as a reused
  // one.
  updateRenderBox(ctx, *b);
  return b;
}

void Stack::updateRenderBox(BuildContext&, RenderBox& box) const {
  auto& b = static_cast<RenderStack&>(box);
  if (b.alignment == alignment && b.fit == fit) return;
  b.alignment = alignment;
  b.fit = fit;
  box.markNeedsLayout();
}

std::shared_ptr<const Positioned> Positioned::fill(WidgetPtr child) {
  // With both pairs of sides set to 0, the child is given exactly the stack's size.
  return make<Positioned>(StackPlacement{.left = 0, .top = 0, .right = 0, .bottom = 0}, std::move(child));
}

bool Positioned::applyParentData(RenderBox& box) const {
  auto& p = box.parentData().placement;
  // Returns false for an unchanged placement, so the result tells whether the box's data really
  // changed.
  if (p && *p == placement) return false;
  p = placement;
  return true;
}

std::unique_ptr<RenderBox> Wrap::createRenderBox(BuildContext& ctx) const {
  auto b = std::make_unique<RenderWrap>();
  updateRenderBox(ctx, *b);
  return b;
}

void Wrap::updateRenderBox(BuildContext&, RenderBox& box) const {
  auto& b = static_cast<RenderWrap&>(box);
  // Equal options leave the existing layout in place.
  if (b.options == options) return;
  b.options = options;
  box.markNeedsLayout();
}

}  // namespace kit::ui
