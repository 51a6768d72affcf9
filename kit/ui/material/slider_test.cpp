// The slider: a tap and a drag set the value along the track, clamped to its range; without onChanged it
// is a disabled control.
#include "kit/ui/material/slider.h"

#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/material/app.h"
#include "kit/ui/testing/widget_tester.h"

namespace kit::ui::material {
namespace {

TEST(Slider, ATapOrADragSetsTheValueAlongTheTrack) {
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    std::vector<double> values;
    WidgetTester tester;
    SliderOptions options{.value = 0, .min = -1, .max = 1, .semanticsIdentifier = "angle"};
    if (enabled) options.onChanged = [&](double v) { values.push_back(v); };
    tester.pumpWidget(make<MaterialApp>(MaterialAppOptions{.home = [options](BuildContext&) -> WidgetPtr {
      return make<Align>(make<SizedBox>(224, -1, keyed<Slider>(Key("slider"), options)),
                         Alignment::topLeft());
    }}));
    tester.pumpAndSettle();
    const Finder slider = find::byKey(Key("slider"));
    EXPECT_EQ(tester.isEnabled(slider), enabled);
    if (!enabled) continue;                             // the tester refuses to tap a disabled control
    ASSERT_TRUE(tester.tapAt(slider, {12 + 150, 20}));  // three quarters of the 200 px travel
    ASSERT_TRUE(tester.tapAt(slider, {2, 20}));         // before the track's start: the minimum
    ASSERT_TRUE(tester.drag(slider, {400, 0}));         // past its end: the maximum
    tester.pumpAndSettle();
    ASSERT_GE(values.size(), 3u);
    EXPECT_DOUBLE_EQ(values[0], 0.5);
    EXPECT_DOUBLE_EQ(values[1], -1);
    EXPECT_DOUBLE_EQ(values.back(), 1);
  }
}

}  // namespace
}  // namespace kit::ui::material
