// The semantics box.
#include "kit/ui/semantics.h"

namespace kit::ui {

// A rebuild with equal properties ends at the comparison, so the host update is requested only for
// a real difference. No layout is requested in either case.
void RenderSemantics::setProperties(SemanticsProperties p) {
  if (p == properties_) return;
  properties_ = std::move(p);
  markNeedsHostUpdate();
}

std::unique_ptr<RenderBox> Semantics::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderSemantics>(properties);
}

void Semantics::updateRenderBox(BuildContext&, RenderBox& box) const {
  static_cast<RenderSemantics&>(box).setProperties(properties);
}

}  // namespace kit::ui
