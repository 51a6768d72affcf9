// A write a screen sends on a press: while idle its button is enabled and one press sends exactly one call;
// while that call is in flight the button is disabled and another press on it sends nothing. The test holds
// the call (a store that waits, a backend call kept pending) and checks the one call's values after.
//
//   ASSERT_TRUE(talvaris::testing::expectOneCallPerPress(
//       tester, {.button = find::byKey("rental-save"), .calls = [&] { return store->sent.size(); }}));
//   EXPECT_EQ(store->sent[0].amount, "120,00");
#pragma once

#include <cstddef>
#include <functional>

#include "kit/ui/testing/finders.h"
#include "kit/ui/testing/widget_tester.h"

namespace talvaris::testing {

struct ScreenAction {
  kit::ui::Finder button;
  // The calls the write has sent so far.
  std::function<std::size_t()> calls;
  // What the user does to send, when more than a tap on `button` (a tap, then a dialog filled and confirmed).
  std::function<void()> press{};
};

// Checks both halves (non-fatal failures naming the half that broke); true when the press sent one call.
bool expectOneCallPerPress(kit::ui::WidgetTester& tester, const ScreenAction& action);

}  // namespace talvaris::testing
