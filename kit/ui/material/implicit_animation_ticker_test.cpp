// The implicit animations' stepping: progress over the duration from the first frame, a run that ends,
// one stopped from its own step, and a restart.
#include "kit/ui/material/implicit_animation_ticker.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/ui/frame_scheduler.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui::material {
namespace {

TEST(ImplicitAnimationTicker, StepsFromTheFirstFrameToTheEndAndStopsWhenAsked) {
  struct Case {
    const char* name;
    double stopAt;  // the step stops the run once the progress reaches this
    std::vector<double> steps;
  };
  const double first = 16'667.0 / 200'000.0;
  const std::vector<Case> cases = {
      {"to the end", 2, {first, 0.5, 1.0}},
      {"stopped from its step", 0.5, {first, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    tester.pumpWidget(make<Text>("x"));
    ImplicitAnimationTicker ticker;
    std::vector<double> seen;
    ticker.start(tester.root().scheduler(), "test", std::chrono::milliseconds(200), [&](double t) {
      seen.push_back(t);
      if (t >= c.stopAt) ticker.stop();
    });
    tester.pump();
    tester.pump(std::chrono::milliseconds(100));
    tester.pump(std::chrono::milliseconds(100));
    tester.pump(std::chrono::milliseconds(100));
    ASSERT_EQ(seen.size(), c.steps.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.steps[i], 1e-9) << i;
    EXPECT_TRUE(tester.settled());
  }
}

TEST(ImplicitAnimationTicker, AStartDuringARunBeginsAgainFromItsFirstFrame) {
  WidgetTester tester;
  tester.pumpWidget(make<Text>("x"));
  ImplicitAnimationTicker ticker;
  std::vector<int> runs;
  ticker.start(tester.root().scheduler(), "first", std::chrono::milliseconds(200),
               [&](double) { runs.push_back(1); });
  tester.pump();
  ticker.start(tester.root().scheduler(), "second", std::chrono::milliseconds(200),
               [&](double) { runs.push_back(2); });
  EXPECT_EQ(tester.pumpAndSettle(), 3);
  EXPECT_EQ(runs, (std::vector<int>{1, 2, 2, 2}));
}

}  // namespace
}  // namespace kit::ui::material
