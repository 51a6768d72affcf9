// What the contract tool's screenshot tests share: an element of the shown window by its key, and the
// time a shown window runs for the frames and replies an action starts.
//
//   kit::ui::Element* start = contracts_b2b::shownElement(app, "creator-start");
//   contracts_b2b::settleShown();
#pragma once

#include <chrono>
#include <string>

#include "kit/qt/qt_host_application.h"
#include "kit/qt/testing/qt_test_support.h"
#include "kit/ui/element.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_root.h"

namespace talvaris::contracts_b2b {

// The first element keyed `key` in the shown window, or null.
inline kit::ui::Element* shownElement(kit::qt::QtHostApplication& app, const std::string& key) {
  kit::ui::Element* root = app.root().rootElement();
  if (root == nullptr) return nullptr;
  const auto found = kit::ui::find::byKey(kit::ui::Key(key)).evaluate(*root);
  return found.empty() ? nullptr : found.front();
}

inline void settleShown(std::chrono::milliseconds time = std::chrono::milliseconds(400)) {
  kit::qt::testing::runFor(time);
}

}  // namespace talvaris::contracts_b2b
