// Tooltips: shown while hovered, and after a long press for a while, without pressing the control.
#include "kit/ui/material/tooltip.h"

#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/testing/widget_tester.h"

namespace kit::ui::material {
namespace {

struct DeleteButton {
  WidgetTester tester;
  int presses = 0;
  DeleteButton() {
    tester.pumpWidget(make<Theme>(
        ThemeData::light(),
        make<Center>(make<IconButton>(
            "delete", IconButtonOptions{.onPressed = [this] { ++presses; }, .tooltip = "Usuń"}))));
  }
  bool shown() { return tester.exists(find::text("Usuń")); }
};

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

TEST(Tooltip, HoverShowsUntilThePointerLeaves) {
  DeleteButton b;
  EXPECT_TRUE(b.tester.hover(find::icon("delete")));
  b.tester.pump(std::chrono::seconds(5));  // no time limit while hovered
  EXPECT_TRUE(b.shown());
  b.tester.sendPointer({.kind = PointerEventKind::hover, .pointer = 0, .position = {1, 1}, .buttons = 0});
  b.tester.pump();
  EXPECT_FALSE(b.shown());
}

}  // namespace
}  // namespace kit::ui::material
