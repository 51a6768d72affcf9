// Progress indicators: the indeterminate ones move with the frame clock, do not hold pumpAndSettle and
// pause while hidden.
#include <gtest/gtest.h>

#include "kit/paint/recording_canvas.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/custom_paint.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/progress.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "kit/ui/ticker_mode.h"

namespace kit::ui::material {
namespace {

// The bounds of what the indicator's painter draws now.
std::vector<Rect> painted(WidgetTester& tester, const Finder& indicator) {
  // A missing element or render box gives an empty list, not a crash, so a caller checks the size
  // before it indexes the result. The rects come in draw order.
  Element* e = tester.element(find::descendant(indicator, find::byType<CustomPaint>()));
  RecordingCanvas canvas;
  if (RenderBox* b = e ? e->findRenderBox() : nullptr) b->paint(canvas, {});
  std::vector<Rect> out;
  for (const CanvasCommand& c : canvas.commands()) out.push_back(c.rect);
  return out;
}

// Each case builds both indicators but compares the rects of only one, so movement in the bar
// cannot hide a ring that stands still, or the reverse.
TEST(Progress, IndeterminateIndicatorsMoveWithTheFrameClockAndSettle) {
  struct Case {
    const char* name;
    Finder indicator;
  };
  std::vector<Case> cases{{"linear", find::byType<LinearProgressIndicator>()},
                          {"circular", find::byType<CircularProgressIndicator>()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    tester.pumpWidget(make<Theme>(
        ThemeData::light(),
        make<Column>(WidgetList{make<LinearProgressIndicator>(), make<CircularProgressIndicator>()})));
    // Returns well before its limit although the indicators keep asking for frames.
    int frames = tester.pumpAndSettle(std::chrono::milliseconds(100), std::chrono::seconds(5));
    // At 100 ms a frame the 5 s limit allows about 50 frames, so a count below 5 means that the
    // animation did not hold the settling.
    EXPECT_LT(frames, 5);
    EXPECT_TRUE(tester.root().scheduler().hasScheduledFrame());
    std::vector<Rect> before = painted(tester, c.indicator);
    // 300 ms is a fraction of both cycles (1800 ms and 1333 ms), so neither indicator can have
    // come round to the same phase again.
    tester.pump(std::chrono::milliseconds(300));
    EXPECT_NE(painted(tester, c.indicator), before);
  }
}

TEST(Progress, ADeterminateIndicatorStopsTheAnimation) {
  WidgetTester tester;
  auto bar = [](std::optional<double> v) {
    return make<Theme>(ThemeData::light(), make<Column>(WidgetList{make<LinearProgressIndicator>(v)}));
  };
  tester.pumpWidget(bar(std::nullopt));
  tester.pump(std::chrono::milliseconds(16));
  EXPECT_TRUE(tester.root().scheduler().hasScheduledFrame());

  // The same widget type in the same place is updated, not built anew, so a running animation has
  // to notice that a value has arrived and stop asking for frames.
  tester.pumpWidget(bar(0.5));
  tester.pumpAndSettle();
  EXPECT_FALSE(tester.root().scheduler().hasScheduledFrame());
  Finder indicator = find::byType<LinearProgressIndicator>();
  std::vector<Rect> half = painted(tester, indicator);
  ASSERT_EQ(half.size(), 2u);  // track and bar
  // The track is drawn first and the bar over it, so index 1 is the part that follows the value:
  // 0.5 gives half the track's width.
  EXPECT_DOUBLE_EQ(half[1].width(), half[0].width() / 2);
}

TEST(Progress, AHiddenIndicatorPausesUntilItShowsAgain) {
  WidgetTester tester;
  // Filled in when the home page builds during pumpWidget, so it can be used only after that call.
  NavigatorState* nav = nullptr;
  tester.pumpWidget(make<MaterialApp>(MaterialAppOptions{.home = [&](BuildContext& c) -> WidgetPtr {
    nav = &Navigator::of(c);
    return make<Center>(make<CircularProgressIndicator>());
  }}));
  tester.pump(std::chrono::milliseconds(16));
  EXPECT_TRUE(tester.root().scheduler().hasScheduledFrame());

  // Under an opaque page: no frames for it.
  nav->push(pageRoute([](BuildContext&) { return make<Text>("Szczegóły"); }));
  tester.pumpAndSettle();
  // One more frame after settling, so that a callback queued earlier has run before the check that
  // none is left.
  tester.pump();
  EXPECT_FALSE(tester.root().scheduler().hasScheduledFrame());

  nav->pop();
  tester.pump();
  tester.pump(std::chrono::milliseconds(16));
  EXPECT_TRUE(tester.root().scheduler().hasScheduledFrame());
  // The list has exactly one entry, so the ring resumed with a single callback and did not
  // register a second one beside it.
  EXPECT_EQ(tester.root().scheduler().pendingFrameCallbackLabels(),
            std::vector<std::string>{"indeterminate progress"});
}

// Tickers are off from the first build here, so the bar is held without ever having run. It must
// still draw something visible, hence the width check.
TEST(Progress, AHeldIndicatorShowsTheSameVisibleMomentOnEveryFrame) {
  WidgetTester tester;
  tester.pumpWidget(make<TickerMode>(
      false, make<Theme>(ThemeData::light(), make<Column>(WidgetList{make<LinearProgressIndicator>()}))));
  tester.pump(std::chrono::milliseconds(16));
  EXPECT_FALSE(tester.root().scheduler().hasScheduledFrame());
  Finder indicator = find::byType<LinearProgressIndicator>();
  std::vector<Rect> first = painted(tester, indicator);
  ASSERT_EQ(first.size(), 2u);  // track and bar
  EXPECT_GT(first[1].width(), 0);
  // 700 ms lies inside the 1800 ms cycle, so a running bar would paint other rects by now.
  tester.pump(std::chrono::milliseconds(700));
  EXPECT_EQ(painted(tester, indicator), first);
}

}  // namespace
}  // namespace kit::ui::material
