// The lazy list and host views: only items near the visible area are built and get views; an unchanged
// frame touches no view and one changed text updates one view.
#include "kit/ui/lazy_list.h"

#include <gtest/gtest.h>

#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui {
namespace {

TEST(LazyList, AHundredThousandItemsBuildOnlyWhatIsVisible) {
  WidgetTester tester;  // 800 x 600
  auto scroll = std::make_shared<ScrollController>();
  std::set<int> built;
  tester.pumpWidget(make<ListView>(
      100000,
      [&](BuildContext&, int i) -> WidgetPtr {
        built.insert(i);
        return make<Text>("Item " + std::to_string(i));
      },
      ListViewOptions{.itemExtent = 50, .controller = scroll}));
  // 600 px visible plus 250 px of cache: items 0..16.
  EXPECT_EQ(built.size(), 17u);
  EXPECT_EQ(*built.rbegin(), 16);
  EXPECT_EQ(tester.count(find::byType<Text>()), 17u);
  EXPECT_EQ(scroll->maxScrollExtent(), 100000 * 50.0 - 600);

  built.clear();
  scroll->jumpTo(50 * 50000);
  tester.pump();
  EXPECT_EQ(tester.rectOf(find::text("Item 50000")).top, 0);
  EXPECT_EQ(tester.count(find::text("Item 0")), 0u);
  // 250 px of cache before and after the 600 visible: 22 items (49995..50016).
  EXPECT_EQ(tester.count(find::byType<Text>()), 22u);
  EXPECT_EQ(*built.begin(), 49995);
  EXPECT_LT(tester.host().views().size(), 30u);
}

TEST(LazyList, MeasuresItemsWithoutAFixedExtentAndScrollsByDrag) {
  WidgetTester tester({.surfaceSize = {300, 200}});
  auto scroll = std::make_shared<ScrollController>();
  tester.pumpWidget(make<ListView>(
      1000,
      [](BuildContext&, int i) -> WidgetPtr {
        // Two-line items every third row: 35 px, else 17.5 px.
        return make<Text>(i % 3 == 0 ? "Row " + std::to_string(i) + "\nsecond line"
                                     : "Row " + std::to_string(i));
      },
      ListViewOptions{.controller = scroll}));
  EXPECT_EQ(tester.rectOf(find::textContaining("Row 0")).top, 0);
  EXPECT_EQ(tester.rectOf(find::text("Row 1")).top, 35);
  EXPECT_EQ(tester.rectOf(find::text("Row 2")).top, 52.5);
  tester.drag(find::text("Row 2"), {0, -100});
  tester.pump();
  EXPECT_EQ(scroll->offset(), 100);
  EXPECT_EQ(tester.rectOf(find::text("Row 2")).top, -47.5);
}

TEST(HostCommit, UnchangedFramesTouchNoViewAndOneTextChangeUpdatesOneView) {
  WidgetTester tester;
  std::function<void()> change;
  WidgetList rows;
  for (int i = 0; i < 200; ++i) rows.push_back(make<Text>("Row " + std::to_string(i)));
  auto table = make<Column>(rows);
  tester.pumpWidget(
      make<StatefulBuilder>([&](BuildContext&, const StatefulBuilder::SetState& set) -> WidgetPtr {
        static int version = 0;
        change = [set] { set([] { ++version; }); };
        return make<Column>(WidgetList{make<Text>("Version " + std::to_string(version)),
                                       make<Expanded>(make<SingleChildScrollView>(table))});
      }));
  // Rows are 17.5 px: the viewport (582.5 px) plus 250 px of cache holds 48 rows, plus the version text.
  EXPECT_EQ(tester.host().views().size(), 1u + 1u + 48u);  // version, viewport, rows
  tester.host().resetCounts();
  tester.pump();
  EXPECT_EQ(tester.host().counts().created + tester.host().counts().updated + tester.host().counts().moved +
                tester.host().counts().destroyed,
            0u);
  change();
  tester.pump();
  EXPECT_EQ(tester.host().counts().updated, 1u);
  EXPECT_EQ(tester.host().counts().created, 0u);
  EXPECT_EQ(tester.host().counts().moved, 0u);
}

}  // namespace
}  // namespace kit::ui
