// Test-only: a screen under test as the app shows it (1200 x 2400, English) and what its screens tests ask of
// it by key: a text shown, a control there, enabled or its text, a tap that settles, typing into a field.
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
  // The text of the control of that key.
  std::string textAt(const std::string& key) const;
  // Taps the control of that key (a test failure naming it when there is none) and lets the screen settle.
  void tap(const std::string& key);
  // The same for the control showing `text`.
  void tapText(const std::string& text);
  // Types `text` into the field of that semantics id (a test failure naming it when there is none), one
  // frame.
  void type(const std::string& field, const std::string& text);

 protected:
  // Makes the tester over `overrides`, lets `prepare` (when given) set the container's state, shows a frame,
  // then puts what `home` makes of the tester (its scope read by then) as the app's first page and settles.
  void open(std::vector<kit::Override> overrides, const std::function<void(kit::ui::WidgetTester&)>& prepare,
            const std::function<std::function<kit::ui::WidgetPtr()>(kit::ui::WidgetTester&)>& home);
  // A section as a page shows it: on a scaffold, scrolling.
  static kit::ui::WidgetPtr scrolled(kit::ui::WidgetPtr section);
};

}  // namespace talvaris::testing
