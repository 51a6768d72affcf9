// Pressing a screen's write button while idle and again while its call is in flight.
#include "src/testing/screen_action.h"

#include <gtest/gtest.h>

namespace talvaris::testing {

bool expectOneCallPerPress(kit::ui::WidgetTester& tester, const ScreenAction& action) {
  if (!tester.exists(action.button)) {
    ADD_FAILURE() << "idle: no button " << action.button.description();
    return false;
  }
  if (!tester.isEnabled(action.button)) {
    ADD_FAILURE() << "idle: the button is disabled, so nothing can be sent";
    return false;
  }
  const std::size_t before = action.calls();
  if (action.press) {
    action.press();
  } else {
    tester.tap(action.button);
  }
  tester.pumpAndSettle();
  const std::size_t sent = action.calls() - before;
  EXPECT_EQ(sent, 1u) << "idle: one press sends one call";
  if (tester.exists(action.button)) {
    EXPECT_FALSE(tester.isEnabled(action.button)) << "in flight: the button is still enabled";
    // Pressed as a pointer would, past the tester's refusal to tap a disabled target.
    const kit::ui::Offset at = tester.rectOf(action.button).center();
    constexpr int kPointer = 9001;
    tester.sendPointer({.kind = kit::ui::PointerEventKind::down, .pointer = kPointer, .position = at});
    tester.sendPointer({.kind = kit::ui::PointerEventKind::up, .pointer = kPointer, .position = at});
    tester.pumpAndSettle();
  }
  EXPECT_EQ(action.calls() - before, sent) << "in flight: a second press sent another call";
  return sent == 1;
}

}  // namespace talvaris::testing
