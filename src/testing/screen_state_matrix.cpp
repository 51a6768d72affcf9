/*
 * Compares the widget tree with the texts and controls a screen state expects, and sends the
 * Escape and back keys that move a screen to its next state. The comparison only reads the tree
 * and gathers all mismatches into one assertion result, so the caller decides how a failure
 * counts.
 */
#include "src/testing/screen_state_matrix.h"

#include <sstream>

#include "kit/ui/focus.h"
#include "kit/ui/testing/finders.h"

namespace talvaris::testing {

namespace find = kit::ui::find;

namespace {
// A control by its key, else by its semantics id (the screens use both).
kit::ui::Finder control(kit::ui::WidgetTester& tester, const std::string& name) {
  // The key wins when both would match. When neither does, the returned finder matches nothing, so
  // callers check `exists` before asking more of it.
  kit::ui::Finder byKey = find::byKey(kit::ui::Key(name));
  if (tester.exists(byKey)) return byKey;
  return find::semanticsId(name);
}
}  // namespace

::testing::AssertionResult screenShows(kit::ui::WidgetTester& tester, const ScreenShows& expected) {
  std::ostringstream wrong;
  auto textFinder = [&](const std::string& text) {
    if (expected.within.empty()) return find::text(text);
    return find::descendant(control(tester, expected.within), find::text(text));
  };
  // A missing area is an error by itself; otherwise a row with only notTexts would pass because
  // nothing can be found inside an area that is not there.
  if (!expected.within.empty() && !tester.exists(control(tester, expected.within)))
    wrong << "\n  not shown: " << expected.within;
  const std::string in = expected.within.empty() ? "" : " in " + expected.within;
  for (const std::string& text : expected.texts)
    if (!tester.exists(textFinder(text))) wrong << "\n  not shown" << in << ": \"" << text << "\"";
  for (const std::string& text : expected.notTexts)
    if (tester.exists(textFinder(text)))
      wrong << "\n  shown" << in << ", but must not be: \"" << text << "\"";
  // Controls are looked up in the whole screen; `within` narrows only the texts. Existence is
  // checked first, so a missing control is reported as not offered, not as disabled.
  for (const std::string& key : expected.enabled) {
    const kit::ui::Finder found = control(tester, key);
    if (!tester.exists(found))
      wrong << "\n  not offered: " << key;
    else if (!tester.isEnabled(found))
      wrong << "\n  offered but disabled: " << key;
  }
  // A control listed here must still be present; one that should be gone belongs in `absent`.
  for (const std::string& key : expected.disabled) {
    const kit::ui::Finder found = control(tester, key);
    if (!tester.exists(found))
      wrong << "\n  not offered: " << key;
    else if (tester.isEnabled(found))
      wrong << "\n  enabled, but must be disabled: " << key;
  }
  for (const std::string& key : expected.absent)
    if (tester.exists(control(tester, key))) wrong << "\n  offered, but must not be: " << key;
  if (wrong.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen differs from its state:" << wrong.str();
}

void pressEscape(kit::ui::WidgetTester& tester) {
  // Sent at the root, not to a named control, so the test does not pick which widget handles it.
  kit::ui::sendKeyEvent(tester.root(), {.key = kit::ui::LogicalKey::escape});
  tester.pumpAndSettle();
}

void pressBack(kit::ui::WidgetTester& tester) {
  kit::ui::sendKeyEvent(tester.root(), {.key = kit::ui::LogicalKey::back});
  tester.pumpAndSettle();
}

}  // namespace talvaris::testing
