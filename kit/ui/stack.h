// Stack: children on top of each other (the last on top); Positioned children are placed by their sides.
//
//   make<Stack>(WidgetList{background, make<Positioned>(StackPlacement{.right = 16, .bottom = 16}, fab)})
#pragma once

#include "kit/ui/basic_layout.h"

namespace kit::ui {

// loose: children may be smaller than the stack; expand: as big as allowed; passthrough: the stack's own
// constraints.
enum class StackFit { loose, expand, passthrough };

class Stack final : public MultiChildRenderWidget {
 public:
  explicit Stack(WidgetList children, Alignment alignment = Alignment::topLeft(),
                 StackFit fit = StackFit::loose)
      : MultiChildRenderWidget(std::move(children)), alignment(alignment), fit(fit) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox& box) const override;
  const Alignment alignment;
  const StackFit fit;
};

class Positioned final : public ParentDataWidget {
 public:
  Positioned(StackPlacement placement, WidgetPtr child)
      : ParentDataWidget(std::move(child)), placement(placement) {}
  static std::shared_ptr<const Positioned> fill(WidgetPtr child);
  bool applyParentData(RenderBox& box) const override;
  const StackPlacement placement;
};

}  // namespace kit::ui
