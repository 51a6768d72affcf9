// Animated scrolling, ensureVisible, the draggable scrollbar and implicit animations under pumpAndSettle.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/flex.h"
#include "kit/ui/material/data_table.h"
#include "kit/ui/material/scrolling.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "kit/ui/visibility.h"

namespace kit::ui::material {
namespace {

using namespace std::chrono_literals;

// Sixty rows of 50 make 3000 of content in a view 300 high, so the largest offset is 2700 and row
// 40 starts at 2000, well below the fold. The row builders capture this object, so it must stay
// where it was built.
struct LongList {
  WidgetTester tester{WidgetTester::Options{.surfaceSize = {400, 300}}};
  std::shared_ptr<ScrollController> scroll = std::make_shared<ScrollController>();
  BuildContext* row40 = nullptr;
  void pump(bool thumb = true) {
    WidgetList rows;
    for (int i = 0; i < 60; ++i) {
      rows.push_back(make<SizedBox>(-1, 50, make<Builder>([this, i](BuildContext& c) -> WidgetPtr {
        // Keeps the row's context for the calls that need one; it is set by the build and valid
        // only while the row is mounted.
        if (i == 40) row40 = &c;
        return make<Text>("wiersz " + std::to_string(i));
      })));
    }
    tester.pumpWidget(make<Theme>(
        ThemeData::light(), make<Scrollbar>(make<SingleChildScrollView>(make<Column>(std::move(rows)),
                                                                        ScrollOptions{.controller = scroll}),
                                            scroll, ScrollbarOptions{.thumbVisibility = thumb})));
    // The scrollbar learns the metrics from the first layout and rebuilds after that frame, so the
    // thumb needs this second one.
    tester.pump();
  }
};

TEST(Scrolling, AnimateToMovesOverFramesAndSettles) {
  LongList list;
  list.pump();
  auto done = animateScrollTo(*list.row40, list.scroll, 1000, 300ms);
  // The first animated frame counts as its own start but still moves a little, so one pump is
  // enough to leave 0 without reaching the end.
  list.tester.pump(100ms);
  EXPECT_GT(list.scroll->offset(), 0);
  EXPECT_LT(list.scroll->offset(), 1000);
  list.tester.pumpAndSettle();
  EXPECT_DOUBLE_EQ(list.scroll->offset(), 1000);
  EXPECT_TRUE(done.isReady());

  // A newer animation takes over; the older one completes without moving further.
  auto first = animateScrollTo(*list.row40, list.scroll, 0, 300ms);
  // Started before any frame has run, so the first animation finds itself replaced at its first
  // callback. Both futures must complete, and only the second target may be reached.
  auto second = animateScrollTo(*list.row40, list.scroll, 500, 300ms);
  list.tester.pumpAndSettle();
  EXPECT_TRUE(first.isReady());
  EXPECT_TRUE(second.isReady());
  EXPECT_DOUBLE_EQ(list.scroll->offset(), 500);
}

TEST(Scrolling, EnsureVisibleBringsARowIntoView) {
  LongList list;
  list.pump();
  // A tap on a row outside the view reports a test failure, which is expected here; the empty text
  // matches any message. It shows that the row is out of reach before the scroll.
  EXPECT_NONFATAL_FAILURE(list.tester.tap(find::text("wiersz 40")), "");
  ASSERT_TRUE(ensureVisible(*list.row40));
  list.tester.pump();
  // The row's bottom edge, 2050, meets the bottom of the 300 high view, so the offset is 1750: the
  // smallest move that shows the whole row.
  EXPECT_DOUBLE_EQ(list.scroll->offset(), 40 * 50 + 50 - 300);
  EXPECT_TRUE(list.tester.tap(find::text("wiersz 40")));
}

// `rows` rows of 50 under a view that keeps its place under `storageKey`; no rows: a placeholder instead.
WidgetPtr keptList(const std::string& storageKey, int rows) {
  // The placeholder removes the scroll view from the tree, so its state is lost and only something
  // kept outside it can restore the place.
  if (rows == 0) return make<Center>(make<Text>("wczytywanie"));
  WidgetList children;
  for (int i = 0; i < rows; ++i)
    children.push_back(make<SizedBox>(-1, 50, make<Text>("wiersz " + std::to_string(i))));
  return make<SingleChildScrollView>(make<Column>(std::move(children)),
                                     ScrollOptions{.storageKey = storageKey});
}

// Each case scrolls a long list, swaps it for something else as a reload would, and brings the
// long list back. Row 20 starts at 20 * 50 = 1000, so its top tells whether the offset of 1000
// survived.
TEST(Scrolling, AViewUnderAStorageKeyKeepsItsPlaceAcrossTheRebuildOfASave) {
  struct Case {
    const char* name;
    std::string before, after;
    int meanwhile;  // rows shown while the save reloads (0: the view gives way to a placeholder)
    bool kept;
  };
  // The cases pair the two ways of losing the place, a view built anew and content too short for
  // the offset, with and without a key; another key must not inherit the place.
  const Case cases[] = {
      {"built anew under the same key", "karta-1", "karta-1", 0, true},
      {"built anew under another key", "karta-1", "karta-2", 0, false},
      {"built anew without a key", "", "", 0, false},
      {"its content shrinks for a moment", "karta-1", "karta-1", 3, true},
      {"shrinks without a key", "", "", 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester{WidgetTester::Options{.surfaceSize = {400, 300}}};
    tester.pumpWidget(make<Theme>(ThemeData::light(), keptList(c.before, 60)));
    ASSERT_TRUE(tester.drag(find::text("wiersz 2"), Offset{0, -1000}));
    tester.pump();
    // A fatal check: if the drag did not scroll by exactly 1000, the comparison at the end would
    // mean nothing.
    ASSERT_DOUBLE_EQ(tester.rectOf(find::text("wiersz 20")).top, 0);
    // Three rows are 150 high, less than the view's 300, so an offset of 1000 cannot hold while
    // they are shown.
    tester.pumpWidget(make<Theme>(ThemeData::light(), keptList(c.before, c.meanwhile)));
    tester.pump();
    tester.pumpWidget(make<Theme>(ThemeData::light(), keptList(c.after, 60)));
    tester.pump();
    // Two frames pass after the list returns, so a restore that waits for a layout has taken
    // effect by the check.
    tester.pump();
    // Row 20 is back at the top if the place was kept; otherwise the list starts at 0 and the row
    // stands at 1000.
    EXPECT_DOUBLE_EQ(tester.rectOf(find::text("wiersz 20")).top, c.kept ? 0 : 1000);
  }
}

TEST(Scrolling, RevealOnShowBringsANewMessageIntoView) {
  // The plain run is the control: it shows that a new row at the end does not scroll the page by
  // itself, so the movement in the other run comes from RevealOnShow.
  for (const bool reveal : {true, false}) {
    SCOPED_TRACE(reveal ? "revealed" : "plain");
    WidgetTester tester{WidgetTester::Options{.surfaceSize = {400, 300}}};
    auto scroll = std::make_shared<ScrollController>();
    const auto page = [&](bool refused) {
      WidgetList rows;
      // Thirty rows of 50 are 1500 high, five times the view, so a message after them appears far
      // below the fold.
      for (int i = 0; i < 30; ++i)
        rows.push_back(make<SizedBox>(-1, 50, make<Text>("pole " + std::to_string(i))));
      if (refused) {
        WidgetPtr message = make<Text>("Sprawdź pole");
        rows.push_back(reveal ? make<RevealOnShow>(std::move(message)) : std::move(message));
      }
      return make<Theme>(
          ThemeData::light(),
          make<SingleChildScrollView>(make<Column>(std::move(rows)), ScrollOptions{.controller = scroll}));
    };
    // The page is first shown without the message, so the message's state is created by the second
    // build, inside a scroll view already laid out.
    tester.pumpWidget(page(false));
    tester.pumpWidget(page(true));
    tester.pump();
    EXPECT_EQ(scroll->offset() > 0, reveal);
  }
}

TEST(Scrolling, RevealOnShowWithATokenRevealsAFieldEachTimeItIsRefusedAgain) {
  WidgetTester tester{WidgetTester::Options{.surfaceSize = {400, 300}}};
  auto scroll = std::make_shared<ScrollController>();
  const auto page = [&](int token) {
    WidgetList rows;
    for (int i = 0; i < 30; ++i)
      rows.push_back(make<SizedBox>(-1, 50, make<Text>("pole " + std::to_string(i))));
    // Present in every step at the same place, so its state is kept and sees the change from the
    // previous token, not a first show.
    rows.push_back(make<RevealOnShow>(make<Text>("pole odrzucone"), token));
    return make<Theme>(ThemeData::light(), make<SingleChildScrollView>(make<Column>(std::move(rows)),
                                                                       ScrollOptions{.controller = scroll}));
  };
  struct Step {
    const char* name;
    int token;
    bool revealed;
  };
  // The first step creates the state and the others update it. Tokens 0, 1, 0, 2, 2 cover a quiet
  // start, both refusals, the return to 0, and a rebuild that must not scroll again.
  const Step steps[] = {{"shown unrefused", 0, false},
                        {"refused", 1, true},
                        {"corrected", 0, false},
                        {"refused again", 2, true},
                        {"the same refusal rebuilt", 2, false}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Back to the top before each step, so an offset above 0 can only come from that step.
    scroll->jumpTo(0);
    tester.pumpWidget(page(step.token));
    tester.pump();
    EXPECT_EQ(scroll->offset() > 0, step.revealed);
  }
}

TEST(Scrolling, ScrollbarThumbIsShownAndDraggable) {
  LongList list;
  list.pump();
  ASSERT_TRUE(list.tester.exists(find::semanticsId("scrollbar-thumb")));
  Rect before = list.tester.rectOf(find::semanticsId("scrollbar-thumb"));
  // The view's share of the content: 300 * 300 / 3000 = 30, above the minimum of 24.
  EXPECT_NEAR(before.height(), std::max(24.0, 300.0 * 300 / 3000), 0.5);
  // With 2700 of scroll over 270 of free track, 100 pixels of thumb are worth about 1000 of
  // content. Only the direction is checked, as the start of a drag may use up some of the
  // distance.
  list.tester.drag(find::semanticsId("scrollbar-thumb"), {0, 100});
  list.tester.pump();
  EXPECT_GT(list.scroll->offset(), 0);
  EXPECT_GT(list.tester.rectOf(find::semanticsId("scrollbar-thumb")).top, before.top);
}

// A wide data table in its horizontal scrolling, far down a vertical scroll view.
struct WideTable {
  // The table comes after a spacer of 700 in a view 600 high, and its eight columns are wider than
  // 400, so reaching a cell takes a scroll along both axes. The cell builders capture this object,
  // so it must not be moved.
  WidgetTester tester{WidgetTester::Options{.surfaceSize = {400, 600}}};
  std::shared_ptr<ScrollController> across = std::make_shared<ScrollController>();
  std::shared_ptr<ScrollController> down = std::make_shared<ScrollController>();
  BuildContext* lastCell = nullptr;
  WideTable() {
    DataTableOptions o{.horizontalController = across,
                       .scrollbar = ScrollbarOptions{.thumbVisibility = true}};
    for (int c = 0; c < 8; ++c) o.columns.push_back({.label = "kolumna " + std::to_string(c)});
    for (int r = 0; r < 3; ++r) {
      DataRow row;
      for (int c = 0; c < 8; ++c) {
        row.cells.push_back(make<Builder>([this, r, c](BuildContext& ctx) -> WidgetPtr {
          // The last row and column: the cell farthest from the start along both axes.
          if (r == 2 && c == 7) lastCell = &ctx;
          return make<Text>("r" + std::to_string(r) + "c" + std::to_string(c));
        }));
      }
      o.rows.push_back(std::move(row));
    }
    tester.pumpWidget(make<Theme>(
        ThemeData::light(), make<SingleChildScrollView>(make<Column>(WidgetList{make<SizedBox>(-1, 700),
                                                                                make<DataTable>(std::move(o)),
                                                                                make<SizedBox>(-1, 300)}),
                                                        ScrollOptions{.controller = down})));
    // As in the long list, the table's thumb appears only in the frame after its first layout.
    tester.pump();
  }
  Rect thumb() { return tester.rectOf(find::semanticsId("scrollbar-thumb")); }
};

// The tap fails first and succeeds after a single call, which therefore has to move the table's
// own view and the page around it.
TEST(Scrolling, EnsureVisibleScrollsEveryViewAroundATableCell) {
  WideTable t;
  EXPECT_NONFATAL_FAILURE(t.tester.tap(find::text("r2c7")), "");
  ASSERT_NE(t.lastCell, nullptr);
  ASSERT_TRUE(ensureVisible(*t.lastCell));
  t.tester.pump();
  EXPECT_GT(t.across->offset(), 0);
  EXPECT_GT(t.down->offset(), 0);
  EXPECT_TRUE(t.tester.tap(find::text("r2c7")));
}

TEST(Scrolling, HorizontalScrollbarFollowsAndDragsItsController) {
  WideTable t;
  // Scrolls the page to its end to bring the table's bar onto the surface, where the drag below
  // can reach it.
  t.down->jumpTo(t.down->maxScrollExtent());
  t.tester.pump();
  ASSERT_TRUE(t.tester.exists(find::semanticsId("scrollbar-thumb")));
  Rect start = t.thumb();
  // The default thickness, which is the height of a horizontal bar; its length follows the
  // content.
  EXPECT_DOUBLE_EQ(start.height(), 8);
  EXPECT_LT(start.width(), 400);
  EXPECT_NEAR(start.width(), 400 * t.across->viewportExtent() / t.across->contentExtent(), 0.5);

  // Moved by the controller, animated over frames.
  auto done = animateScrollTo(*t.lastCell, t.across, 200, 300ms);
  t.tester.pumpAndSettle();
  EXPECT_TRUE(done.isReady());
  EXPECT_DOUBLE_EQ(t.across->offset(), 200);
  EXPECT_GT(t.thumb().left, start.left);

  // Dragged by the user: along its axis only, and the content follows the thumb.
  t.across->jumpTo(0);
  t.tester.pump();
  double downBefore = t.down->offset();
  EXPECT_TRUE(t.tester.drag(find::semanticsId("scrollbar-thumb"), {60, 0}));
  t.tester.pump();
  // Content moved per pixel of thumb: the scroll extent over the track that the thumb leaves free.
  // The tolerance below is worth 20 pixels of thumb.
  double perPixel = t.across->maxScrollExtent() / (400 - start.width());
  EXPECT_NEAR(t.across->offset(), 60 * perPixel, perPixel * 20);  // less the drag's start slop
  EXPECT_GT(t.thumb().left, start.left);
  // The drag on the horizontal thumb must not also scroll the page that holds the table.
  EXPECT_DOUBLE_EQ(t.down->offset(), downBefore);
}

TEST(Scrolling, TheThumbFollowsAContentOrAViewThatChangesSize) {
  struct Case {
    const char* name;
    double firstWidth, laterWidth;
    double firstView, laterView;
  };
  // Each case changes either the content or the view, never both, and crosses the limit between
  // fitting and not fitting once, in both directions for each.
  const Case cases[] = {
      {"the content grows wider than the view", 300, 1200, 400, 400},
      {"the view narrows below the content", 600, 600, 800, 400},
      {"the content shrinks into the view", 1200, 300, 400, 400},
      {"the view widens past the content", 600, 600, 400, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester{WidgetTester::Options{.surfaceSize = {c.firstView, 300}}};
    auto across = std::make_shared<ScrollController>();
    // The builder reads this by reference, so changing it inside setWidth gives the next build the
    // new width.
    double width = c.firstWidth;
    StatefulBuilder::SetState setWidth;
    tester.pumpWidget(make<Theme>(
        ThemeData::light(), make<StatefulBuilder>([&](BuildContext&, const StatefulBuilder::SetState& set) {
          // Hands the setter out of the builder, so the test can trigger a rebuild from outside
          // the tree.
          setWidth = set;
          return make<Scrollbar>(
              make<SingleChildScrollView>(make<SizedBox>(width, 100, make<Text>("tabela")),
                                          ScrollOptions{.axis = Axis::horizontal, .controller = across}),
              across, ScrollbarOptions{.axis = Axis::horizontal, .thumbVisibility = true});
        })));
    // The thumb follows the metrics one frame late, so the frames must settle before it is looked
    // for.
    tester.pumpAndSettle();
    EXPECT_EQ(tester.exists(find::semanticsId("scrollbar-thumb")), c.firstWidth > c.firstView);
    if (c.laterWidth != c.firstWidth) setWidth([&] { width = c.laterWidth; });
    if (c.laterView != c.firstView) tester.setSurfaceSize({c.laterView, 300});
    tester.pumpAndSettle();
    // The thumb is there exactly when the content is wider than the view, whatever was shown
    // before the change.
    EXPECT_EQ(tester.exists(find::semanticsId("scrollbar-thumb")), c.laterWidth > c.laterView);
  }
}

TEST(Scrolling, NoThumbOverContentThatFits) {
  // Even a bar asked to stay visible shows nothing to drag under a table narrower than its view.
  WidgetTester tester{WidgetTester::Options{.surfaceSize = {400, 600}}};
  auto across = std::make_shared<ScrollController>();
  DataTableOptions o{.horizontalController = across, .scrollbar = ScrollbarOptions{.thumbVisibility = true}};
  o.columns.push_back({.label = "kolumna"});
  o.rows.push_back(DataRow{.cells = {make<Text>("r0c0")}});
  tester.pumpWidget(make<Theme>(ThemeData::light(), make<DataTable>(std::move(o))));
  tester.pump();
  // Without metrics the thumb would be missing for another reason; this makes sure that the layout
  // has run and the content was found to fit.
  ASSERT_TRUE(across->hasMetrics());
  EXPECT_FALSE(tester.exists(find::semanticsId("scrollbar-thumb")));
}

TEST(Animations, ImplicitOpacitySettles) {
  WidgetTester tester;
  auto page = [](double o) { return make<AnimatedOpacity>(o, make<Text>("treść")); };
  tester.pumpWidget(page(1));
  // The second page updates the same widget from 1 to 0, which starts the fade, as a first show
  // would not.
  tester.pumpWidget(page(0));
  auto* box = dynamic_cast<RenderOpacity*>(tester.element(find::byType<Opacity>())->findRenderBox());
  ASSERT_NE(box, nullptr);
  // No time has been pumped since the change, so the opacity must not have dropped to its target
  // at once.
  EXPECT_GT(box->opacity(), 0);
  tester.pumpAndSettle();
  // Looked up again, as the rebuilds of the fade may have replaced the render object behind the
  // earlier pointer.
  box = dynamic_cast<RenderOpacity*>(tester.element(find::byType<Opacity>())->findRenderBox());
  // An exact comparison holds here: at t = 1 the fade computes from + (0 - from), which is 0
  // without rounding.
  EXPECT_EQ(box->opacity(), 0);
}

TEST(Animations, SelectableTextIsReadOnly) {
  WidgetTester tester;
  tester.pumpWidget(make<SelectableText>("NIP 123-456-78-90"));
  EXPECT_EQ(tester.textOf(find::byType<SelectableText>()), "NIP 123-456-78-90");
  // A read-only field counts as not enabled, although its text can still be read.
  EXPECT_FALSE(tester.isEnabled(find::byType<SelectableText>()));
}

}  // namespace
}  // namespace kit::ui::material
