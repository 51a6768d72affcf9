// Widgets kept across builds by slot and signature.
#include "kit/ui/reused_widgets.h"

namespace kit::ui {

// Each slot is stamped with the number of the build that last asked for it. beginBuild drops slots
// the previous build left unstamped, then raises the number, so it must run once, before a build's
// first get.
void ReusedWidgets::beginBuild() {
  std::erase_if(slots_, [this](const auto& entry) { return entry.second.build < build_; });
  ++build_;
}

WidgetPtr ReusedWidgets::get(const std::string& slot, std::string signature,
                             const std::function<WidgetPtr()>& make) {
  Slot& kept = slots_[slot];
  if (kept.widget == nullptr || kept.signature != signature) {
    kept.widget = make();
    kept.signature = std::move(signature);
  }
  kept.build = build_;
  return kept.widget;
}

}  // namespace kit::ui
