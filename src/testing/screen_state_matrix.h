// Test-only: the screen-state matrix every page's and dialog's tests run beside the store fault matrix. A
// screen is driven, on a fresh fixture per row, into one state its rules name (loading, failed for each kind
// of failure it tells apart, empty, loaded, saving, refused, stale), and the row states what is shown there
// (texts read from the widget tree, no pixels), which controls are offered and which of them enabled, and
// what the next key or press does (Escape, back, a second press): a dialog with typed input asks before
// discarding it, a clean one closes.
//
//   talvaris::testing::runScreenStateMatrix<PortalScreens>("PortalServiceRequestFormDialog", {
//       {.state = "a clean form",
//        .enter = [](PortalScreens& s) { s.openCreate(); },
//        .shows = {.texts = {"New request"}, .enabled = {"portal-request-submit"}},
//        .then = {{.action = "Escape", .act = talvaris::testing::escapeKey<PortalScreens>,
//                  .shows = {.absent = {"portal-request-dialog"}}}}},
//   });
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "kit/ui/testing/widget_tester.h"

namespace talvaris::testing {

// What a state shows and offers, read from the widget tree. Controls (and the areas a state shows) are
// named by their key or semantics id; texts are the sentences a user reads.
struct ScreenShows {
  // The area the texts are read in (a key or semantics id); empty: the whole screen.
  std::string within{};
  std::vector<std::string> texts;
  std::vector<std::string> notTexts;
  std::vector<std::string> enabled;   // offered, and pressing does something
  std::vector<std::string> disabled;  // offered, greyed out
  std::vector<std::string> absent;    // not offered (or not shown) in this state
};

// Every mismatch between the tree and `expected`, one line each.
::testing::AssertionResult screenShows(kit::ui::WidgetTester& tester, const ScreenShows& expected);

// The keys a user presses, each followed by settling.
void pressEscape(kit::ui::WidgetTester& tester);
void pressBack(kit::ui::WidgetTester& tester);

// The tester of a fixture: a `tester` member held by value or by pointer (KeyedScreen's).
template <class Screen>
kit::ui::WidgetTester& screenTesterOf(Screen& screen) {
  if constexpr (requires { screen.tester.get(); })
    return *screen.tester;
  else
    return screen.tester;
}

// The same as steps of a row: `.act = talvaris::testing::escapeKey<Screens>`.
template <class Screen>
void escapeKey(Screen& screen) {
  pressEscape(screenTesterOf(screen));
}
template <class Screen>
void backKey(Screen& screen) {
  pressBack(screenTesterOf(screen));
}

template <class Screen>
struct ScreenStep {
  std::string action;  // what the user does, for the trace ("Escape", "a second Save")
  std::function<void(Screen&)> act;
  ScreenShows shows;  // what is shown after it
  // Further checks that need the fixture (the calls sent, the request id reused); may be empty.
  std::function<void(Screen&)> check{};
};

template <class Screen>
struct ScreenState {
  std::string state;  // as the screen's rules name it
  std::function<void(Screen&)> enter;
  ScreenShows shows;
  std::vector<ScreenStep<Screen>> then{};  // in order, on the same fixture
  std::function<void(Screen&)> check{};    // further checks in the state itself
};

// Runs each row of the screen named `screen` (its class: scripts/screen-matrix-coverage reads the name) on a
// fixture made by `make` (default: Screen's default constructor). A fixture that still holds calls is
// released by its own destructor.
template <class Screen>
void runScreenStateMatrix(const std::string& screen, const std::vector<ScreenState<Screen>>& states,
                          const std::function<std::unique_ptr<Screen>()>& make = {}) {
  for (const ScreenState<Screen>& row : states) {
    SCOPED_TRACE(screen + ", state: " + row.state);
    std::unique_ptr<Screen> fixture;
    if (make) {
      fixture = make();
    } else if constexpr (std::is_default_constructible_v<Screen>) {
      fixture = std::make_unique<Screen>();
    } else {
      FAIL() << "a fixture without a default constructor needs `make`";
    }
    row.enter(*fixture);
    if (::testing::Test::HasFatalFailure()) return;
    EXPECT_TRUE(screenShows(screenTesterOf(*fixture), row.shows));
    if (row.check) row.check(*fixture);
    for (const ScreenStep<Screen>& step : row.then) {
      SCOPED_TRACE("after: " + step.action);
      step.act(*fixture);
      EXPECT_TRUE(screenShows(screenTesterOf(*fixture), step.shows));
      if (step.check) step.check(*fixture);
    }
  }
}

}  // namespace talvaris::testing
