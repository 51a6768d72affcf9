// Tooltips: shown after the theme's hover wait until the pointer leaves or presses, and after a long press
// for a while, without pressing the control.
#include "kit/ui/material/tooltip.h"

#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/testing/widget_tester.h"

namespace kit::ui::material {
namespace {

using std::chrono::milliseconds;

struct DeleteButton {
  WidgetTester tester;
  int presses = 0;
  explicit DeleteButton(milliseconds wait = milliseconds(0)) {
    ThemeData theme = ThemeData::light();
    theme.tooltipTheme.waitDuration = wait;
    tester.pumpWidget(make<Theme>(
        theme, make<Center>(make<IconButton>(
                   "delete", IconButtonOptions{.onPressed = [this] { ++presses; }, .tooltip = "Usuń"}))));
  }
  bool shown() { return tester.exists(find::text("Usuń")); }
  void leave() {
    tester.sendPointer({.kind = PointerEventKind::hover, .pointer = 0, .position = {1, 1}, .buttons = 0});
    tester.pump();
  }
};

// The theme's waits: at once (the default) and a desktop's half second.
const milliseconds kWaits[] = {milliseconds(0), milliseconds(500)};

TEST(Tooltip, ALongPressShowsTheMessageForAWhileWithoutPressing) {
  DeleteButton b;
  EXPECT_FALSE(b.shown());
  EXPECT_TRUE(b.tester.longPress(find::icon("delete")));
  b.tester.pump();
  EXPECT_TRUE(b.shown());
  EXPECT_EQ(b.presses, 0);

  b.tester.pump(kTooltipShowDuration - std::chrono::milliseconds(100));
  EXPECT_TRUE(b.shown());
  b.tester.pump(std::chrono::milliseconds(200));
  EXPECT_FALSE(b.shown());

  // A tap still presses and shows nothing.
  EXPECT_TRUE(b.tester.tap(find::icon("delete")));
  b.tester.pump(std::chrono::seconds(1));
  EXPECT_EQ(b.presses, 1);
  EXPECT_FALSE(b.shown());
}

TEST(Tooltip, HoverShowsAfterTheThemesWaitAndStaysUntilThePointerLeaves) {
  for (milliseconds wait : kWaits) {
    SCOPED_TRACE(wait.count());
    DeleteButton b(wait);
    EXPECT_TRUE(b.tester.hover(find::icon("delete")));
    if (wait.count() > 0) {
      b.tester.pump(wait - milliseconds(100));
      EXPECT_FALSE(b.shown());
    }
    b.tester.pump(milliseconds(200));
    EXPECT_TRUE(b.shown());
    b.tester.pump(std::chrono::minutes(1));  // no time limit while hovered
    EXPECT_TRUE(b.shown());
    b.leave();
    EXPECT_FALSE(b.shown());
  }
  // Passing over without resting shows nothing.
  DeleteButton b(milliseconds(500));
  EXPECT_TRUE(b.tester.hover(find::icon("delete")));
  b.tester.pump(milliseconds(100));
  b.leave();
  b.tester.pump(std::chrono::seconds(1));
  EXPECT_FALSE(b.shown());
}

TEST(Tooltip, APressHidesAHoveredTooltipUntilThePointerComesBack) {
  for (milliseconds wait : kWaits) {
    SCOPED_TRACE(wait.count());
    DeleteButton b(wait);
    EXPECT_TRUE(b.tester.hover(find::icon("delete")));
    b.tester.pump(wait);
    ASSERT_TRUE(b.shown());
    EXPECT_TRUE(b.tester.tap(find::icon("delete")));
    b.tester.pump();
    EXPECT_EQ(b.presses, 1);
    EXPECT_FALSE(b.shown());
    b.tester.pump(std::chrono::seconds(5));  // still over the control: it stays hidden
    EXPECT_FALSE(b.shown());

    b.leave();
    EXPECT_TRUE(b.tester.hover(find::icon("delete")));
    b.tester.pump(wait);
    EXPECT_TRUE(b.shown());
  }
  // A press before the wait is over keeps it from showing.
  DeleteButton b(milliseconds(500));
  EXPECT_TRUE(b.tester.hover(find::icon("delete")));
  b.tester.pump(milliseconds(100));
  EXPECT_TRUE(b.tester.tap(find::icon("delete")));
  b.tester.pump(std::chrono::seconds(1));
  EXPECT_FALSE(b.shown());
}

}  // namespace
}  // namespace kit::ui::material
