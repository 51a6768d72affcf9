// Test-only: a screen under test as the app shows it (1200 x 2400, English) and what its screens tests ask of
// it by key: a text shown, a control there or enabled, a tap that settles.
//
//   struct Screens : Sources, talvaris::testing::KeyedScreen {
//     void start() {
//       open(overrides(), nullptr, [](kit::ui::WidgetTester& t) {
//         const projects::ProjectScope scope = readScopeRecord(t.container());
//         return [scope] { return scrolled(make<Section>(SectionOptions{.scope = scope})); };
//       });
//     }
//   };
//   screens.tap("worker-document-archive-" + id);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/state/ref.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/widget.h"

namespace talvaris::testing {

class KeyedScreen {
 public:
  std::unique_ptr<kit::ui::WidgetTester> tester;

  bool shows(const std::string& text) const;
  bool has(const std::string& key) const;
  bool enabled(const std::string& key) const;
  // Taps the control of that key (a test failure naming it when there is none) and lets the screen settle.
  void tap(const std::string& key);

 protected:
  // Makes the tester over `overrides`, lets `prepare` (when given) set the container's state, shows a frame,
  // then puts what `home` makes of the tester (its scope read by then) as the app's first page and settles.
  void open(std::vector<kit::Override> overrides, const std::function<void(kit::ui::WidgetTester&)>& prepare,
            const std::function<std::function<kit::ui::WidgetPtr()>(kit::ui::WidgetTester&)>& home);
  // A section as a page shows it: on a scaffold, scrolling.
  static kit::ui::WidgetPtr scrolled(kit::ui::WidgetPtr section);
};

}  // namespace talvaris::testing
