// Material actions for widget tests: picking a dropdown item, the system back action and key presses,
// driven through a WidgetTester as a user would.
//
//   material::selectDropdownItem(tester, find::byKey("language"), "Polski");
//   material::selectDropdownValue(tester, find::byKey("priority"), Priority::high);
//   material::pageBack(tester);
#pragma once

#include <any>
#include <string>
#include <vector>

#include "kit/ui/focus.h"
#include "kit/ui/testing/widget_tester.h"

namespace kit::ui::material {

// Opens the dropdown found by `dropdown` (the dropdown, a widget around it or one inside it) and picks the
// item labelled `itemText`, scrolling the menu to it. Fails the test and returns false when the dropdown
// is missing, disabled, hidden or covered, or the item is absent or disabled.
bool selectDropdownItem(WidgetTester& tester, const Finder& dropdown, const std::string& itemText);
// The same for the item holding `value` (`value` must be of the dropdown's item type).
bool selectDropdownValueAny(WidgetTester& tester, const Finder& dropdown, const std::any& value,
                            const std::string& valueDescription);
template <class T>
bool selectDropdownValue(WidgetTester& tester, const Finder& dropdown, const T& value) {
  return selectDropdownValueAny(tester, dropdown, std::any(value), "the given value");
}

// The system back action; fails the test when nothing could go back (a pop guard that refuses still
// counts as handled).
bool pageBack(WidgetTester& tester);
// A key press delivered to the focused control; true when something handled it.
bool pressKey(WidgetTester& tester, LogicalKey key, bool shift = false);

// The control with the keyboard focus, named by the nearest text key, semantics identifier or label at or
// around it; "none" without focus.
std::string focusedControl(WidgetTester& tester);
// Presses Tab (Shift+Tab when `backwards`) and pumps until the focus comes back to a control reached before,
// at most `limit` times; the controls reached, in order (the repeated one not included).
std::vector<std::string> tabOrder(WidgetTester& tester, bool backwards = false, int limit = 200);

}  // namespace kit::ui::material
