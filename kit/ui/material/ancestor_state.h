// The State of the nearest ancestor of a given type, found by walking the element tree.
//
//   auto* nav = ancestorStateOf<NavigatorState>(context);
// (BuildContext::findAncestorStateOfType of the core does not match yet; this walk stands in for it.)
#pragma once

#include "kit/ui/element.h"

namespace kit::ui::material {

template <class S>
S* ancestorStateOf(BuildContext& context) {
  auto* e = dynamic_cast<Element*>(&context);
  for (Element* p = e ? e->parent() : nullptr; p; p = p->parent()) {
    if (auto* se = dynamic_cast<StatefulElement*>(p)) {
      if (auto* s = dynamic_cast<S*>(&se->state())) return s;
    }
  }
  return nullptr;
}

}  // namespace kit::ui::material
