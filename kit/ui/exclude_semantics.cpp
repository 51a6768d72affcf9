// The subtree left out of the semantics.
#include "kit/ui/exclude_semantics.h"

#include <typeinfo>

namespace kit::ui {

std::unique_ptr<RenderBox> ExcludeSemantics::createRenderBox(BuildContext&) const {
  return std::make_unique<RenderExcludeSemantics>();
}

bool semanticsExcluded(const RenderBox& box) {
  for (const RenderBox* b = &box; b != nullptr; b = b->parent()) {
    if (typeid(*b) == typeid(RenderExcludeSemantics)) return true;
  }
  return false;
}

}  // namespace kit::ui
