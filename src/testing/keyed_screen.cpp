/*
 * Drives one screen through a WidgetTester that open creates and every query and action then uses,
 * so open comes first. Controls are found by key, by shown text or, for typing, by semantics id.
 * Taps and typing pump frames before they return, so the next query sees the screen they led to.
 */
#include "src/testing/keyed_screen.h"

#include <gtest/gtest.h>

#include "kit/ui/material/app.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/finders.h"

namespace talvaris::testing {

namespace find = kit::ui::find;
namespace material = kit::ui::material;

bool KeyedScreen::shows(const std::string& text) const {
  return tester->exists(find::text(text));
}

bool KeyedScreen::has(const std::string& key) const {
  return tester->exists(find::byKey(kit::ui::Key(key)));
}

bool KeyedScreen::enabled(const std::string& key) const {
  return tester->isEnabled(find::byKey(kit::ui::Key(key)));
}

std::string KeyedScreen::textAt(const std::string& key) const {
  return tester->textOf(find::byKey(kit::ui::Key(key)));
}

void KeyedScreen::tap(const std::string& key) {
  // A failed ASSERT_TRUE returns from this method only: the failure is recorded and settling is
  // skipped, but the calling test runs on.
  ASSERT_TRUE(tester->tap(find::byKey(kit::ui::Key(key)))) << key;
  tester->pumpAndSettle();
}

void KeyedScreen::tapText(const std::string& text) {
  ASSERT_TRUE(tester->tap(find::text(text))) << text;
  tester->pumpAndSettle();
}

void KeyedScreen::type(const std::string& field, const std::string& text) {
  ASSERT_TRUE(tester->enterText(find::semanticsId(field), text)) << field;
  tester->pump();
}

void KeyedScreen::open(
    std::vector<kit::Override> overrides, const std::function<void(kit::ui::WidgetTester&)>& prepare,
    const std::function<std::function<kit::ui::WidgetPtr()>(kit::ui::WidgetTester&)>& home) {
  tester = std::make_unique<kit::ui::WidgetTester>(kit::ui::WidgetTester::Options{
      .surfaceSize = {1200, 2400}, .locale = "en", .overrides = std::move(overrides)});
  // An empty function, such as the nullptr a caller may pass, is skipped here; home has no such
  // check and must be callable.
  if (prepare) prepare(*tester);
  tester->pump();
  // home runs after prepare and one frame, so it can read the state they set up. The function it
  // returns is copied into the app and may be called after open has returned, so it must own what
  // it captures.
  std::function<kit::ui::WidgetPtr()> page = home(*tester);
  tester->pumpWidget(kit::ui::make<material::MaterialApp>(
      material::MaterialAppOptions{.home = [page](kit::ui::BuildContext&) { return page(); }}));
  tester->pumpAndSettle();
}

kit::ui::WidgetPtr KeyedScreen::scrolled(kit::ui::WidgetPtr section) {
  return kit::ui::make<material::Scaffold>(
      material::ScaffoldOptions{.body = kit::ui::make<kit::ui::SingleChildScrollView>(std::move(section))});
}

}  // namespace talvaris::testing
