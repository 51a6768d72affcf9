// The animated colour box: a change moves frame by frame from the colour shown, a zero duration jumps.
#include <gtest/gtest.h>

#include "kit/ui/decorated_box.h"
#include "kit/ui/element.h"
#include "kit/ui/material/animated_colored_box.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui::material {
namespace {

// Checks the animation through the render tree: paintedColor finds the box's render object and
// reads the colour it would paint. One test interrupts a run halfway and turns it back, the other
// gives no duration and expects the new colour without a further pump.
Color paintedColor(WidgetTester& tester) {
  Element* element = tester.element(find::byType<AnimatedColoredBox>());
  const auto* box = element ? dynamic_cast<const RenderDecoratedBox*>(element->findRenderBox()) : nullptr;
  // A missing element, render box or colour reads as transparent, so no null is dereferenced.
  return box && box->decoration().color ? *box->decoration().color : Color::transparent();
}

TEST(AnimatedColoredBox, AChangeMidwayContinuesFromTheColourShown) {
  WidgetTester tester;
  auto box = [](Color c) { return make<AnimatedColoredBox>(c, make<Text>("pasek")); };
  tester.pumpWidget(box(Color::black()));
  tester.pumpWidget(box(Color::white()));
  tester.pump();
  // Half of the default 200 ms, so red should be near the middle of 0 to 255.
  tester.pump(std::chrono::milliseconds(100));
  const Color midway = paintedColor(tester);
  EXPECT_GT(midway.red(), 100);
  EXPECT_LT(midway.red(), 160);
  // Back to black from the grey shown, not from white.
  tester.pumpWidget(box(Color::black()));
  tester.pump();
  // A run restarted from white would show more red than midway here.
  EXPECT_LE(paintedColor(tester).red(), midway.red());
  tester.pumpAndSettle();
  EXPECT_EQ(paintedColor(tester), Color::black());
}

TEST(AnimatedColoredBox, AZeroDurationJumpsAtOnce) {
  WidgetTester tester;
  auto box = [](Color c) {
    return make<AnimatedColoredBox>(c, make<Text>("pasek"), std::chrono::microseconds(0));
  };
  tester.pumpWidget(box(Color::black()));
  tester.pumpWidget(box(Color::white()));
  EXPECT_EQ(paintedColor(tester), Color::white());
  EXPECT_TRUE(tester.settled());
}

}  // namespace
}  // namespace kit::ui::material
