// ExcludeSemantics: takes a subtree out of what assistive technology sees. The subtree still paints and
// takes the pointer; its semantics nodes get no platform view, and its painted views no accessible name.
//
//   make<ExcludeSemantics>(make<GestureDetector>(callbacks, canvas))
#pragma once

#include "kit/ui/render_box.h"
#include "kit/ui/render_widget.h"

namespace kit::ui {

class RenderExcludeSemantics final : public RenderProxyBox {};

class ExcludeSemantics final : public SingleChildRenderWidget {
 public:
  explicit ExcludeSemantics(WidgetPtr child) : SingleChildRenderWidget(std::move(child)) {}
  std::unique_ptr<RenderBox> createRenderBox(BuildContext&) const override;
  void updateRenderBox(BuildContext&, RenderBox&) const override {}
};

// Whether the box or one of its ancestors is an ExcludeSemantics box.
bool semanticsExcluded(const RenderBox& box);

}  // namespace kit::ui
