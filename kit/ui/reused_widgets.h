// Widgets kept from one build of a State to the next, by slot: while a slot's signature (everything its
// widget shows or acts on) stays the same, the same widget object comes back, so the element under it is
// not rebuilt and its boxes keep their layout. A parent that rebuilds on every keystroke thus rebuilds
// none of its unchanged lists.
//
//   WidgetPtr build(BuildContext&) override {
//     reused_.beginBuild();   // slots the last build did not ask for are forgotten
//     auto rows = reused_.get("rows", documentHash + locale, [&] { return makeRows(); });
//   }
//
// The signature must name every input of the widget that can change while the slot is kept (callbacks
// included: a kept widget keeps the callbacks it was made with). clear() on a new theme or language.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "kit/ui/widget.h"

namespace kit::ui {

class ReusedWidgets {
 public:
  void beginBuild();
  void clear() { slots_.clear(); }
  WidgetPtr get(const std::string& slot, std::string signature, const std::function<WidgetPtr()>& make);
  std::size_t size() const { return slots_.size(); }

 private:
  struct Slot {
    std::string signature;
    WidgetPtr widget;
    std::int64_t build = 0;
  };
  std::unordered_map<std::string, Slot> slots_;
  std::int64_t build_ = 0;
};

}  // namespace kit::ui
