// Dropdowns, segmented buttons, chips, expansion tiles, tabs, data tables and the scaffold, operated
// headless the way screen tests operate them.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "kit/core/errors.h"
#include "kit/ui/gesture_detector.h"

#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/element.h"
#include "kit/ui/flex.h"
#include "kit/ui/focus.h"
#include "kit/ui/material/app.h"
#include "kit/ui/material/chips.h"
#include "kit/ui/material/data_table.h"
#include "kit/ui/material/dropdown.h"
#include "kit/ui/material/panels.h"
#include "kit/ui/material/scaffold.h"
#include "kit/ui/material/tabs.h"
#include "kit/ui/render_box.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui::material {
namespace {

// A page of a material app, rebuilt by the test after each change.
struct Page {
  // The 1000 by 800 surface is relied on below: one test taps near its bottom-right corner to land
  // outside a menu.
  WidgetTester tester{WidgetTester::Options{.surfaceSize = {1000, 800}}};
  // Must be set before pump(), since calling an empty std::function throws. Tests assign a lambda
  // that captures their locals by reference, so each build reads the current values.
  std::function<WidgetPtr()> body;
  // Hands the tester a new MaterialApp and runs until nothing animates. A callback that just
  // writes to a test's local needs this before the change shows. page.tester.pump() is the lighter
  // choice, advancing frames without supplying a new app.
  void pump() {
    tester.pumpWidget(make<MaterialApp>(MaterialAppOptions{.home = [this](BuildContext&) -> WidgetPtr {
      // Aligning to the top left puts the body at the surface's corner, which lets the tab tests
      // compare left edges with plain 0.
      return make<Align>(make<Builder>([this](BuildContext&) { return body(); }), Alignment::topLeft(), 1.0,
                         1.0);
    }}));
    tester.pumpAndSettle();
  }
};

// A counter that keeps its count in State (to see whether a subtree kept its state).
class Counter final : public StatefulWidget {
 public:
  // Defined after CounterState, which is still an incomplete type at this point.
  std::unique_ptr<StateBase> createState() const override;
};
// The label doubles as a probe: after one tap "licznik 1" means the same State is still alive,
// while "licznik 0" means a new one was created.
class CounterState final : public State<Counter> {
  WidgetPtr build(BuildContext&) override {
    GestureDetector::Callbacks cb;
    // The increment runs inside setState so that the label is rebuilt with the new count; the
    // tests then need just a tester pump, not a new page.
    cb.onTap = [this] { setState([&] { ++n_; }); };
    return make<GestureDetector>(cb, make<Text>("licznik " + std::to_string(n_)), HitTestBehavior::opaque);
  }
  int n_ = 0;
};
std::unique_ptr<StateBase> Counter::createState() const {
  return std::make_unique<CounterState>();
}

// The dropdown test offers open and closed but not archived, which gives it a valid enum value
// with no matching item.
enum class Status { open, closed, archived };

// The selection lives in the local value. The dropdown reports a choice through onChanged and
// shows it once the page has been rebuilt with that value.
TEST(Dropdowns, SelectsAnItemAndShowsAValueNotAmongTheItemsAsNone) {
  Page page;
  std::optional<Status> value = Status::open;
  std::vector<DropdownMenuItem<Status>> items{{Status::open, "Otwarte"}, {Status::closed, "Zamknięte"}};
  page.body = [&] {
    // The key lets the test read the button's own text, apart from the same labels in the open
    // menu.
    return keyed<DropdownButton<Status>>(
        Key("status"), DropdownOptions<Status>{.items = items,
                                               .value = value,
                                               .onChanged = [&](const Status& s) { value = s; },
                                               .hint = "Wybierz"});
  };
  page.pump();
  EXPECT_EQ(page.tester.textOf(find::byKey("status")), "Otwarte");
  page.tester.tap(find::byKey("status"));
  page.tester.pumpAndSettle();
  EXPECT_TRUE(page.tester.exists(find::byType<DropdownMenu>()));
  // Searching under DropdownMenu makes sure the tap goes to the menu's item and not to equal text
  // elsewhere on the page.
  page.tester.tap(find::descendant(find::byType<DropdownMenu>(), find::text("Zamknięte")));
  page.tester.pumpAndSettle();
  // The callback has already stored the choice here, before the button has been given the new
  // value; the page.pump() below brings the button up to date.
  EXPECT_EQ(value, Status::closed);
  EXPECT_FALSE(page.tester.exists(find::byType<DropdownMenu>()));
  page.pump();
  EXPECT_EQ(page.tester.textOf(find::byKey("status")), "Zamknięte");

  value = Status::archived;  // not offered: shown as no selection, no failure
  page.pump();
  EXPECT_EQ(page.tester.textOf(find::byKey("status")), "Wybierz");

  // Dismissing the menu by its barrier keeps the value.
  page.tester.tap(find::byKey("status"));
  page.tester.pumpAndSettle();
  // This point is 10 px in from the bottom-right corner of the surface, far from a menu opened by
  // a button in the top-left corner.
  page.tester.tapAt(find::byType<Navigator>(), {990, 790});
  page.tester.pumpAndSettle();
  EXPECT_EQ(value, Status::archived);
  EXPECT_FALSE(page.tester.exists(find::byType<DropdownMenu>()));
}

// A label too long for the menu's width takes a second line (and no more); a short one keeps its 48.
TEST(Dropdowns, LongItemsTakeTwoLines) {
  Page page;
  const std::string longLabel =
      "Otwór 12 · otwór w płycie bazowej, druga linia opisu, trzecia linia opisu, czwarta linia opisu";
  std::vector<DropdownMenuItem<int>> items{{1, "Krótki"}, {2, longLabel}};
  page.body = [&] {
    // The narrow box leaves the long label no chance of fitting on one line, while the short one
    // still does, so the two heights can be compared.
    return make<SizedBox>(160, 48,
                          keyed<DropdownButton<int>>(Key("feature"), DropdownOptions<int>{
                                                                         .items = items,
                                                                         .onChanged = [](const int&) {},
                                                                     }));
  };
  page.pump();
  page.tester.tap(find::byKey("feature"));
  page.tester.pumpAndSettle();
  const double shortHeight =
      page.tester.rectOf(find::descendant(find::byType<DropdownMenu>(), find::text("Krótki"))).height();
  const double longHeight =
      page.tester.rectOf(find::descendant(find::byType<DropdownMenu>(), find::text(longLabel))).height();
  // The tolerance tells line counts apart without fixing the font's metrics. With a 20 px line the
  // long label must measure 30 to 50 px, so one line (20) fails and so do three (60).
  EXPECT_NEAR(longHeight, 2 * shortHeight, 0.5 * shortHeight);
  const auto* paragraph = page.tester.renderBoxUnder<RenderParagraph>(
      find::descendant(find::byType<DropdownMenu>(), find::text("Krótki")));
  // Fatal on purpose: the next check dereferences the paragraph, so the test has to stop here if
  // none was found.
  ASSERT_NE(paragraph, nullptr);
  EXPECT_GE(paragraph->parent()->size().height, 48 - 12);  // within the 48 px row and its padding
}

// The field starts without a value, so validation fails first, passes after a choice, and save()
// then delivers that choice. Both the page's onChanged and the test's lack of a page rebuild mean
// the chosen value has to be held by the field itself.
TEST(Dropdowns, FormFieldValidatesAndResets) {
  Page page;
  // Shared between the test and the Form, so the test can validate, save and reset without any
  // button on the page.
  auto form = std::make_shared<FormController>();
  std::optional<int> saved;
  page.body = [&] {
    return make<Form>(
        keyed<DropdownButtonFormField<int>>(
            Key("prio"), DropdownFormFieldOptions<int>{
                             .dropdown = {.items = {{1, "Niski"}, {2, "Wysoki"}},
                                          .onChanged = [](const int&) {},
                                          .decoration = InputDecoration{.labelText = "Priorytet"}},
                             .validator = [](const std::optional<int>& v) -> std::optional<std::string> {
                               // A returned string is the error to show; nullopt means the value
                               // is accepted.
                               if (!v) return std::string("Wybierz priorytet");
                               return std::nullopt;
                             },
                             .onSaved = [&](const std::optional<int>& v) { saved = v; }}),
        FormOptions{.controller = form});
  };
  page.pump();
  EXPECT_FALSE(form->validate());
  // validate() gives its verdict at once, but the message needs a frame before it can be found in
  // the tree.
  page.tester.pump();
  EXPECT_TRUE(page.tester.exists(find::text("Wybierz priorytet")));
  page.tester.tap(find::byKey("prio"));
  page.tester.pumpAndSettle();
  page.tester.tap(find::descendant(find::byType<DropdownMenu>(), find::text("Wysoki")));
  page.tester.pumpAndSettle();
  EXPECT_TRUE(form->validate());
  form->save();
  // Comparing the optional with 2 also fails if onSaved never ran, because an empty optional is
  // unequal to any value.
  EXPECT_EQ(saved, 2);
  form->reset();
  page.tester.pump();
  // reset() takes the field back to its initial empty state, so the label chosen earlier must be
  // gone from under its key.
  EXPECT_FALSE(page.tester.exists(find::descendant(find::byKey("prio"), find::text("Wysoki"))));
}

// Each case starts with {0} and applies its taps in order. For "single moves" the set goes {0},
// {1}, {2}; for "multi adds" it goes {0}, {0, 1}, {0, 1, 2}.
TEST(Selection, SegmentedButtonSingleAndMultiSelect) {
  struct Case {
    const char* name;
    bool multi;
    // Decides what tapping the sole selected segment does: with true the set becomes empty, with
    // false the tap leaves it as it was.
    bool emptyAllowed;
    std::vector<const char*> taps;
    std::set<int> expected;
  };
  std::vector<Case> cases{
      {"single moves", false, false, {"Tydzień", "Miesiąc"}, {2}},
      {"single keeps its only value", false, false, {"Dzień"}, {0}},
      {"single may empty", false, true, {"Dzień"}, {}},
      {"multi adds", true, false, {"Tydzień", "Miesiąc"}, {0, 1, 2}},
      {"multi keeps one", true, false, {"Dzień"}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new page and a new set for each case keep one case's selection from leaking into the next.
    Page page;
    std::set<int> selected{0};
    page.body = [&] {
      return make<SegmentedButton<int>>(
          SegmentedOptions<int>{.segments = {{0, "Dzień"}, {1, "Tydzień"}, {2, "Miesiąc"}},
                                .selected = selected,
                                .onSelectionChanged = [&](const std::set<int>& s) { selected = s; },
                                .multiSelectionEnabled = c.multi,
                                .emptySelectionAllowed = c.emptyAllowed});
    };
    page.pump();
    for (const char* t : c.taps) {
      page.tester.tap(find::text(t));
      // The rebuild passes the set from the last tap back to the button, so that the next tap
      // starts from it: in "multi adds" the second tap must extend {0, 1}, not {0}.
      page.pump();
    }
    EXPECT_EQ(selected, c.expected);
  }
}

TEST(Selection, ChipsToggleChooseActAndDelete) {
  Page page;
  bool filter = false;
  std::string choice = "a";
  int actions = 0;
  std::vector<std::string> tags{"pilne", "serwis"};
  // The chips keep no selection for the test to read; it is held in the locals. Both choice chips
  // compare with the same string, so choosing "b" deselects "a" on the next build.
  page.body = [&] {
    WidgetList chips{
        make<FilterChip>("Otwarte",
                         ChipOptions{.selected = filter, .onSelected = [&](bool v) { filter = v; }}),
        make<ChoiceChip>("A",
                         ChipOptions{.selected = choice == "a", .onSelected = [&](bool) { choice = "a"; }}),
        make<ChoiceChip>("B",
                         ChipOptions{.selected = choice == "b", .onSelected = [&](bool) { choice = "b"; }}),
        make<ActionChip>("Odśwież", ChipOptions{.onPressed = [&] { ++actions; }}),
        keyed<ActionChip>(Key("off"), "Nieaktywny", ChipOptions{})};
    for (const std::string& t : tags) {
      // The tag is captured by copy because the callback outlives the loop, and because a
      // reference would point into the very vector that std::erase is changing.
      chips.push_back(keyed<InputChip>(Key("tag-" + t), t,
                                       ChipOptions{.onDeleted = [&tags, t] { std::erase(tags, t); }}));
    }
    return make<Column>(std::move(chips));
  };
  page.pump();
  page.tester.tap(find::text("Otwarte"));
  page.pump();
  EXPECT_TRUE(filter);
  // The check mark depends on the selected flag passed at build time, hence the page.pump()
  // between the tap and this line.
  EXPECT_TRUE(page.tester.exists(find::descendant(find::byType<FilterChip>(), find::icon("check"))));
  // No rebuild is needed between these two taps, as their callbacks write straight to choice and
  // actions.
  page.tester.tap(find::text("B"));
  page.tester.tap(find::text("Odśwież"));
  EXPECT_EQ(choice, "b");
  EXPECT_EQ(actions, 1);
  // This chip was given no onPressed, and that alone makes it disabled.
  EXPECT_FALSE(page.tester.isEnabled(find::byKey("off")));
  // Both tag chips can be deleted and so offer a close icon; the key picks the right one.
  page.tester.tap(find::descendant(find::byKey("tag-pilne"), find::icon("close")));
  page.pump();
  EXPECT_EQ(tags, std::vector<std::string>{"serwis"});
  EXPECT_FALSE(page.tester.exists(find::text("pilne")));
}

// Runs the same steps twice: expand by tap, count to 1, collapse and expand again by controller.
// With maintainState the counter comes back at 1, without it a new State starts at 0.
TEST(Panels, ExpansionTileFollowsItsControllerAndKeepsOrDropsChildren) {
  for (bool maintain : {false, true}) {
    SCOPED_TRACE(maintain ? "maintain state" : "drop children");
    Page page;
    auto controller = std::make_shared<ExpansionTileController>();
    // Records each notification in order, to show that expanding and collapsing through the
    // controller is reported just like a tap.
    std::vector<bool> changes;
    page.body = [&] {
      return make<ExpansionTile>(
          "Szczegóły", WidgetList{make<Counter>()},
          ExpansionTileOptions{.controller = controller,
                               .maintainState = maintain,
                               .onExpansionChanged = [&](bool v) { changes.push_back(v); }});
    };
    page.pump();
    // Constrains just the pass that drops children: there the counter must not be built before the
    // first expansion. With maintainState either outcome is accepted.
    EXPECT_FALSE(page.tester.exists(find::textContaining("licznik")) && !maintain);
    page.tester.tap(find::text("Szczegóły"));
    page.tester.pumpAndSettle();
    EXPECT_TRUE(controller->isExpanded());
    page.tester.tap(find::text("licznik 0"));
    page.tester.pump();
    EXPECT_TRUE(page.tester.exists(find::text("licznik 1")));
    controller->collapse();
    page.tester.pumpAndSettle();
    // After collapsing, the counter is still found in the tree exactly when its state is
    // maintained.
    EXPECT_EQ(page.tester.exists(find::textContaining("licznik")), maintain);
    controller->expand();
    page.tester.pumpAndSettle();
    EXPECT_TRUE(page.tester.exists(find::text(maintain ? "licznik 1" : "licznik 0")));
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
  }
}

TEST(Panels, TabsSwitchByTapAndControllerKeepingPageState) {
  Page page;
  // The one controller given to both the bar and the view is what ties them together: a tap on the
  // bar sets its index and the view follows.
  auto tabs = std::make_shared<TabController>(2);
  page.body = [&] {
    return make<Column>(WidgetList{
        make<TabBar>(std::vector<Tab>{{"Dane"}, {"Historia"}}, tabs),
        make<Expanded>(make<TabBarView>(WidgetList{make<Counter>(), make<Text>("Brak wpisów")}, tabs))});
  };
  page.pump();
  page.tester.tap(find::text("licznik 0"));
  page.tester.pump();
  // The second page is in the tree but not on screen, and the tester reports a tap on such a
  // widget as a test failure. The macro catches that failure and passes if its message contains
  // "hidden".
  EXPECT_NONFATAL_FAILURE(page.tester.tap(find::text("Brak wpisów")), "hidden");
  page.tester.tap(find::text("Historia"));
  page.tester.pumpAndSettle();
  EXPECT_EQ(tabs->index(), 1);
  EXPECT_TRUE(page.tester.tap(find::text("Brak wpisów")));
  tabs->animateTo(0);
  page.tester.pumpAndSettle();
  EXPECT_TRUE(page.tester.tap(find::text("licznik 1")));  // the first page kept its count
  // With two tabs the valid indices are 0 and 1, so 2 is rejected with an exception and not
  // clamped.
  EXPECT_THROW(tabs->animateTo(2), ArgumentError);
}

TEST(Panels, ATabSwitchSlidesThePagesAndSettles) {
  Page page;
  auto tabs = std::make_shared<TabController>(2);
  page.body = [&] {
    return make<Column>(WidgetList{
        make<TabBar>(std::vector<Tab>{{"Dane"}, {"Historia"}}, tabs),
        make<Expanded>(make<TabBarView>(WidgetList{make<Text>("Pierwsza"), make<Text>("Druga")}, tabs))});
  };
  page.pump();
  double width = page.tester.rectOf(find::byType<TabBarView>()).width();
  page.tester.tap(find::text("Historia"));
  // The first frame after the tap starts the animation's clock; the time pumped next is what moves
  // the pages.
  page.tester.pump(std::chrono::milliseconds(16));
  page.tester.pump(kTabSwitchDuration / 3);
  // Midway: both pages show, the new one coming in from the right.
  double first = page.tester.rectOf(find::text("Pierwsza")).left;
  double second = page.tester.rectOf(find::text("Druga")).left;
  EXPECT_LT(first, 0);
  EXPECT_GT(second, 0);
  EXPECT_LT(second, width);
  // The pages lie side by side and move as one strip, so their left edges stay exactly one view
  // width apart throughout the slide. At a third of the way in a 900 px strip, for instance, -300
  // would pair with 600.
  EXPECT_DOUBLE_EQ(second - first, width);

  page.tester.pumpAndSettle();
  EXPECT_DOUBLE_EQ(page.tester.rectOf(find::text("Druga")).left, 0);
  EXPECT_NONFATAL_FAILURE(page.tester.tap(find::text("Pierwsza")), "hidden");
  page.tester.pump();
  // An animation that failed to stop would still have a frame callback queued here.
  EXPECT_TRUE(page.tester.root().scheduler().pendingFrameCallbackLabels().empty());
}

// The switch lasts as long as its controller says: still sliding just before the end, settled at it.
TEST(Panels, ATabSwitchTakesTheControllersDuration) {
  struct Case {
    std::chrono::milliseconds duration;
    // Must stay below duration, since the rest of the time is pumped as duration - checked. For
    // the 200 ms case that is 150 ms and then 50 ms.
    std::chrono::milliseconds checked;  // after the first frame
  };
  const Case cases[] = {{kTabSwitchDuration, std::chrono::milliseconds(250)},
                        {std::chrono::milliseconds(200), std::chrono::milliseconds(150)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.duration.count());
    Page page;
    auto tabs = std::make_shared<TabController>(2, 0, c.duration);
    page.body = [&] {
      return make<Column>(WidgetList{
          make<TabBar>(std::vector<Tab>{{"Dane"}, {"Historia"}}, tabs),
          make<Expanded>(make<TabBarView>(WidgetList{make<Text>("Pierwsza"), make<Text>("Druga")}, tabs))});
    };
    page.pump();
    page.tester.tap(find::text("Historia"));
    // Starts the clock and does not count towards the duration, so the two pumps that follow add
    // up to exactly the controller's time.
    page.tester.pump(std::chrono::milliseconds(16));
    page.tester.pump(c.checked);
    EXPECT_GT(page.tester.rectOf(find::text("Druga")).left, 0);
    page.tester.pump(c.duration - c.checked);
    EXPECT_DOUBLE_EQ(page.tester.rectOf(find::text("Druga")).left, 0);
  }
  // A negative duration is refused when the controller is constructed.
  EXPECT_THROW(TabController(2, 0, std::chrono::milliseconds(-1)), ArgumentError);
}

// The tab bar's indicator: the bar's primary-coloured line under the tabs.
Rect tabIndicator(WidgetTester& tester) {
  // Page sets no theme of its own, so the indicator is expected in the light theme's primary
  // colour.
  Color primary = ThemeData::light().colorScheme.primary;
  std::vector<Rect> found;
  for (Element* e : tester.findAll(find::descendant(find::byType<TabBar>(), find::byType<DecoratedBox>()))) {
    const auto& box = static_cast<const DecoratedBox&>(e->widget());
    RenderBox* r = e->findRenderBox();
    // Colour and the 3 px height together single out the indicator from other decorated boxes in
    // the bar. The null check has to come before the size is read.
    if (box.decoration.color == primary && r && r->size().height == 3) found.push_back(r->globalRect());
  }
  EXPECT_EQ(found.size(), 1u);
  // The count check above is non-fatal, so execution gets here even with nothing found, and
  // front() on an empty vector would be undefined.
  return found.empty() ? Rect{} : found.front();
}

// Compares the indicator with the pages' actual position at the start, during the slide and at the
// end, for equal tab widths and for tabs of differing width.
TEST(Panels, TheTabIndicatorSlidesAndResizesWithThePages) {
  struct Case {
    const char* name;
    bool scrollable;
    std::vector<Tab> tabs;
  };
  for (const Case& c : {Case{"fixed", false, {{"Dane"}, {"Historia"}, {"Pliki"}}},
                        Case{"scrollable", true, {{"Dane"}, {"Historia zleceń"}, {"Pliki i załączniki"}}}}) {
    SCOPED_TRACE(c.name);
    Page page;
    auto tabs = std::make_shared<TabController>(3);
    page.body = [&] {
      return make<Column>(WidgetList{
          make<TabBar>(c.tabs, tabs, c.scrollable),
          make<Expanded>(make<TabBarView>(
              WidgetList{make<Text>("Pierwsza"), make<Text>("Druga"), make<Text>("Trzecia")}, tabs))});
    };
    page.pump();
    // Fixed tabs share the bar evenly; scrollable ones are their label and its padding wide.
    auto tabRect = [&](int i) {
      Rect label = page.tester.rectOf(find::text(c.tabs[i].text));
      if (c.scrollable) return Rect{label.left - 16, label.top, label.right + 16, label.bottom};
      Rect bar = page.tester.rectOf(find::byType<TabBar>());
      double each = bar.width() / 3;
      return Rect{bar.left + each * i, label.top, bar.left + each * (i + 1), label.bottom};
    };
    Rect start = tabIndicator(page.tester);
    EXPECT_DOUBLE_EQ(start.left, tabRect(0).left);
    EXPECT_DOUBLE_EQ(start.width(), tabRect(0).width());

    // Going from the first tab to the third makes the slide pass over the second, so the indicator
    // has to cross tabs of different widths.
    page.tester.tap(find::text(c.tabs[2].text));
    page.tester.pump();
    page.tester.pump(std::chrono::milliseconds(150));
    // Mid-way the indicator is between the tabs, where the pages are: the view's position in tabs.
    Rect mid = tabIndicator(page.tester);
    double viewWidth = page.tester.rectOf(find::byType<TabBarView>()).width();
    // Page 2 lies (2 - position) view widths from the left edge. If its left is a quarter of the
    // width, the position is 1.75.
    double position = 2 - page.tester.rectOf(find::text("Trzecia")).left / viewWidth;
    // The interpolation below runs from tab 1 to tab 2, so it holds only while the position is
    // between them. A change to the switch's timing or curve may require a different pump time
    // above.
    EXPECT_GT(position, 1);
    EXPECT_LT(position, 2);
    Rect from = tabRect(1), to = tabRect(2);
    double f = position - 1;
    // At position 1.75, f is 0.75, so with tab edges at 300 and 600 the indicator's left edge must
    // be at 525.
    EXPECT_NEAR(mid.left, from.left + (to.left - from.left) * f, 1e-6);
    EXPECT_NEAR(mid.width(), from.width() + (to.width() - from.width()) * f, 1e-6);
    // The last label is longer than the middle one, so the indicator must still be growing here.
    // Fixed tabs are equally wide, which leaves nothing to compare.
    if (c.scrollable) {
      EXPECT_LT(mid.width(), to.width());
    }

    // A positive result shows that the slide was still running when it was measured above.
    EXPECT_GT(page.tester.pumpAndSettle(), 0);
    Rect end = tabIndicator(page.tester);
    EXPECT_DOUBLE_EQ(end.left, tabRect(2).left);
    EXPECT_DOUBLE_EQ(end.width(), tabRect(2).width());
    EXPECT_DOUBLE_EQ(end.bottom, page.tester.rectOf(find::byType<TabBar>()).bottom);
    EXPECT_TRUE(page.tester.root().scheduler().pendingFrameCallbackLabels().empty());
  }
}

// The cases share one page and controller. Each drags left from the first tab, checks the
// positions while the pointer is down, then releases and checks where things settle.
TEST(Panels, DraggingTheTabViewMovesTheIndicatorAndSettlesOnTheNearestTab) {
  Page page;
  auto tabs = std::make_shared<TabController>(3);
  page.body = [&] {
    return make<Column>(WidgetList{
        make<TabBar>(std::vector<Tab>{{"Dane"}, {"Historia"}, {"Pliki"}}, tabs),
        make<Expanded>(make<TabBarView>(
            WidgetList{make<Text>("Pierwsza"), make<Text>("Druga"), make<Text>("Trzecia")}, tabs))});
  };
  page.pump();
  double width = page.tester.rectOf(find::byType<TabBarView>()).width();
  double tabWidth = page.tester.rectOf(find::byType<TabBar>()).width() / 3;
  struct Case {
    const char* name;
    double pages;  // how far the pointer moves to the left, in pages
    int settlesOn;
  };
  for (const Case& c :
       {Case{"less than half a page springs back", 0.4, 0}, Case{"more than half a page goes on", 0.6, 1},
        Case{"past the last tab stops there", 5, 2}}) {
    SCOPED_TRACE(c.name);
    // Brings the shared controller back to the first tab, as the previous case may have ended on
    // another.
    tabs->animateTo(0);
    page.tester.pumpAndSettle();
    auto gesture = page.tester.startGesture(find::byType<TabBarView>());
    ASSERT_TRUE(gesture);
    for (int step = 0; step < 10; ++step) {
      // Ten equal moves add up to the full distance, with a frame after each so that the view can
      // follow. For 0.4 pages of a 1000 px view each step is -40 px.
      gesture->moveBy({-width * c.pages / 10, 0});
      page.tester.pump();
    }
    // The pages and the indicator follow the pointer, the index waits for the release.
    double dragged = std::min(c.pages, 2.0);
    EXPECT_EQ(tabs->index(), 0);
    // Picks the page whose position is checked. Drags of 0.4 and 0.6 look at page 1, expected at
    // 0.6 and 0.4 of a width; the clamped drag looks at page 2, expected at 0.
    int next = dragged < 1 ? 1 : 2;  // the page coming in from the right
    EXPECT_NEAR(page.tester.rectOf(find::text(next == 1 ? "Druga" : "Trzecia")).left,
                (next - dragged) * width, 1);
    // One page of dragging equals one tab of indicator travel: 0.4 pages puts it 0.4 tab widths
    // from the left.
    EXPECT_NEAR(tabIndicator(page.tester).left, dragged * tabWidth, 1);
    gesture->up();
    page.tester.pumpAndSettle();
    EXPECT_EQ(tabs->index(), c.settlesOn);
    EXPECT_DOUBLE_EQ(tabIndicator(page.tester).left, c.settlesOn * tabWidth);
    // The drag position is present only for the duration of a drag; once settled, the index alone
    // says where the view is.
    EXPECT_FALSE(tabs->dragPosition());
  }
}

// The table neither sorts nor stores selection. It calls back, the test changes its items, and the
// next page.pump() shows the result.
TEST(Panels, DataTableSelectsRowsAndAsksToSort) {
  Page page;
  struct Item {
    std::string name;
    int amount;
    bool selected = false;
  };
  std::vector<Item> items{{"Anna", 30}, {"Bartek", 10}, {"Celina", 20}};
  // Empty until a header is tapped, so the table starts with no sorted column and keeps the items'
  // own order.
  std::optional<int> sortColumn;
  bool ascending = true;
  page.body = [&] {
    DataTableOptions o{.columns = {{.label = "Klient"},
                                   {.label = "Kwota",
                                    .numeric = true,
                                    .onSort =
                                        [&](int c, bool asc) {
                                          sortColumn = c;
                                          ascending = asc;
                                          std::sort(items.begin(), items.end(),
                                                    [asc](const Item& a, const Item& b) {
                                                      // Both directions use a strict comparison, as
                                                      // std::sort requires; negating the ascending test
                                                      // would make equal amounts compare as less than each
                                                      // other.
                                                      return asc ? a.amount < b.amount : a.amount > b.amount;
                                                    });
                                        }}},
                       .sortColumnIndex = sortColumn,
                       .sortAscending = ascending};
    // Iterates by reference because each row's callback keeps a reference to its item. The vector
    // is never resized, so these stay valid, but a sort puts other items in the same slots, and
    // the rebuild then pairs rows and slots again.
    for (Item& it : items) {
      o.rows.push_back(DataRow{.cells = {make<Text>(it.name), make<Text>(std::to_string(it.amount))},
                               .selected = it.selected,
                               .onSelectChanged = [&it](bool v) { it.selected = v; }});
    }
    return make<DataTable>(std::move(o));
  };
  page.pump();
  page.tester.tap(find::text("Bartek"));
  page.pump();
  // Nothing has been sorted yet, so Bartek is still at index 1.
  EXPECT_TRUE(items[1].selected);
  page.tester.tap(find::text("Kwota"));
  page.pump();
  EXPECT_EQ(sortColumn, 1);
  EXPECT_TRUE(ascending);
  EXPECT_TRUE(page.tester.exists(find::icon("arrow_upward")));
  std::vector<std::string> shown = page.tester.texts();
  // Gives a text's place in the tester's list of texts, or the list's size if it is absent.
  // Ascending amounts 10, 20, 30 mean Bartek, Celina, Anna.
  auto pos = [&](const std::string& t) { return std::find(shown.begin(), shown.end(), t) - shown.begin(); };
  EXPECT_LT(pos("Bartek"), pos("Celina"));
  EXPECT_LT(pos("Celina"), pos("Anna"));
  page.tester.tap(find::text("Kwota"));
  page.pump();
  // A second tap on the column already sorted reverses the direction, which puts Anna, with 30,
  // first.
  EXPECT_FALSE(ascending);
  EXPECT_EQ(items.front().name, "Anna");
  // A numeric column's cells line up on the right.
  EXPECT_NEAR(page.tester.rectOf(find::text("30")).right, page.tester.rectOf(find::text("10")).right, 0.01);
}

TEST(Panels, ScaffoldDrawerAppBarBackAndBadge) {
  Page page;
  page.body = [&] {
    return make<Scaffold>(
        ScaffoldOptions{.appBar = make<AppBar>(AppBarOptions{.title = "Zlecenia"}),
                        .body = make<Column>(WidgetList{make<Card>(make<Text>("Karta")), make<Divider>(),
                                                        Badge::count(120, make<Text>("Skrzynka")),
                                                        Badge::count(0, make<Text>("Pusto"))}),
                        .drawer = make<Drawer>(make<Text>("Menu boczne"))});
  };
  page.pump();
  // Counts above 99 are capped, so 120 reads "99+". A count of 0 shows no badge at all, hence no
  // "0" on the page.
  EXPECT_TRUE(page.tester.exists(find::text("99+")));
  EXPECT_FALSE(page.tester.exists(find::text("0")));
  EXPECT_FALSE(page.tester.exists(find::text("Menu boczne")));
  // The app bar was given just a title; the menu button comes from the scaffold having a drawer.
  page.tester.tap(find::icon("menu"));
  page.tester.pump();
  EXPECT_TRUE(page.tester.exists(find::text("Menu boczne")));
  // The result says that the key was handled, here by closing the open drawer.
  EXPECT_TRUE(sendKeyEvent(page.tester.root(), {LogicalKey::escape}));
  page.tester.pump();
  EXPECT_FALSE(page.tester.exists(find::text("Menu boczne")));

  // A pushed page's app bar gets a back button that pops it.
  NavigatorState& nav = Navigator::of(*page.tester.element(find::text("Karta")));
  auto done = nav.push(pageRoute([](BuildContext&) {
    return make<Scaffold>(ScaffoldOptions{.appBar = make<AppBar>(AppBarOptions{.title = "Szczegóły"})});
  }));
  page.tester.pumpAndSettle();
  page.tester.tap(find::icon("arrow_back"));
  page.tester.pumpAndSettle();
  // The result of push() becomes ready when the pushed route is popped, which proves that the back
  // button did it.
  EXPECT_TRUE(done.isReady());
}

}  // namespace
}  // namespace kit::ui::material
