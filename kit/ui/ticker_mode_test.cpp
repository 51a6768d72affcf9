// TickerMode: off in a subtree stays off below, whatever an inner one says.
#include "kit/ui/ticker_mode.h"

#include <gtest/gtest.h>

#include "kit/ui/builder.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui {
namespace {

TEST(TickerMode, AnInnerModeCannotTurnAnimationsBackOn) {
  WidgetTester tester;
  std::vector<bool> seen;
  auto probe = [&] {
    return make<Builder>([&](BuildContext& c) -> WidgetPtr {
      seen.push_back(TickerMode::of(c));
      return make<Text>("x");
    });
  };
  tester.pumpWidget(make<TickerMode>(false, make<TickerMode>(true, probe())));
  tester.pumpWidget(make<TickerMode>(true, make<TickerMode>(true, probe())));
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace kit::ui
