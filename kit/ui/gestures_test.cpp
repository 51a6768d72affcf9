// Hit testing, pointer routing and gestures: topmost box, ignore/absorb, local positions, tap, long press,
// drag and hover; and the tester's refusals for targets a user could not operate.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/editable_text.h"
#include "kit/ui/flex.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/pointer_listener.h"
#include "kit/ui/semantics.h"
#include "kit/ui/stack.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"
#include "kit/ui/visibility.h"

namespace kit::ui {
namespace {

WidgetPtr tappable(const char* key, std::vector<std::string>& log, WidgetPtr child) {
  GestureDetector::Callbacks cb;
  std::string name = key;
  cb.onTap = [&log, name] { log.push_back("tap " + name); };
  return keyed<GestureDetector>(key, cb, std::move(child), HitTestBehavior::opaque);
}

WidgetPtr square(double side) {
  return make<SizedBox>(side, side);
}

TEST(HitTest, PicksTheTopmostBoxAndHonoursIgnoreAndAbsorb) {
  struct Case {
    std::string name;
    std::function<WidgetPtr(WidgetPtr)> wrapTop;
    std::vector<std::string> expected;
  };
  std::vector<Case> cases = {
      {"the last child of a stack is on top", [](WidgetPtr w) { return w; }, {"tap top"}},
      {"an ignoring top lets the tap through",
       [](WidgetPtr w) { return make<IgnorePointer>(true, w); },
       {"tap bottom"}},
      {"an absorbing top stops the tap", [](WidgetPtr w) { return make<AbsorbPointer>(true, w); }, {}},
      {"an offstage top is not hit", [](WidgetPtr w) { return make<Offstage>(true, w); }, {"tap bottom"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    std::vector<std::string> log;
    tester.pumpWidget(
        make<Align>(make<Stack>(WidgetList{tappable("bottom", log, square(100)),
                                           make<Positioned>(StackPlacement{.left = 20, .top = 20},
                                                            c.wrapTop(tappable("top", log, square(50))))}),
                    Alignment::topLeft()));
    PointerEvent down{.kind = PointerEventKind::down, .position = {30, 30}};
    tester.sendPointer(down);
    tester.sendPointer({.kind = PointerEventKind::up, .position = {30, 30}});
    EXPECT_EQ(log, c.expected);
  }
}

TEST(Gestures, ListenerAndRecognisersGetLocalPositions) {
  WidgetTester tester;
  std::vector<std::string> log;
  Listener::Callbacks lc;
  lc.onPointerDown = [&](const PointerEvent& e) { log.push_back("down " + toString(e.localPosition)); };
  GestureDetector::Callbacks gc;
  gc.onTapUp = [&](Offset p) { log.push_back("tapUp " + toString(p)); };
  gc.onPanStart = [&](const DragStartDetails& d) { log.push_back("start " + toString(d.localPosition)); };
  gc.onPanUpdate = [&](const DragUpdateDetails& d) { log.push_back("update " + toString(d.delta)); };
  gc.onPanEnd = [&](const DragEndDetails& d) { log.push_back("end " + toString(d.localPosition)); };
  gc.onLongPress = [&](Offset p) { log.push_back("long " + toString(p)); };
  tester.pumpWidget(make<Align>(
      make<Padding>(
          EdgeInsets{100, 50, 0, 0},
          keyed<Listener>("pad", lc,
                          make<GestureDetector>(gc, make<SizedBox>(200, 200), HitTestBehavior::opaque))),
      Alignment::topLeft()));

  tester.tapAt(find::byKey("pad"), {10, 20});
  EXPECT_EQ(log, (std::vector<std::string>{"down (10, 20)", "tapUp (10, 20)"}));

  log.clear();
  auto g = tester.startGesture(find::byKey("pad"), {10, 10});
  ASSERT_TRUE(g.has_value());
  g->moveBy({5, 0});   // inside the slop: nothing yet
  g->moveBy({25, 0});  // beyond: the pan wins and reports the movement since the down
  g->moveBy({0, 10});
  g->up();
  EXPECT_EQ(log, (std::vector<std::string>{"down (10, 10)", "start (10, 10)", "update (30, 0)",
                                           "update (0, 10)", "end (40, 20)"}));

  log.clear();
  tester.longPress(find::byKey("pad"));
  EXPECT_EQ(log, (std::vector<std::string>{"down (100, 100)", "long (100, 100)"}));
}

TEST(Gestures, MovingBeyondTheSlopCancelsATap) {
  WidgetTester tester;
  std::vector<std::string> log;
  GestureDetector::Callbacks cb;
  cb.onTap = [&] { log.push_back("tap"); };
  cb.onTapCancel = [&] { log.push_back("cancel"); };
  cb.onVerticalDragEnd = [&](const DragEndDetails&) { log.push_back("drag end"); };
  tester.pumpWidget(keyed<GestureDetector>("target", cb, square(100), HitTestBehavior::opaque));
  tester.drag(find::byKey("target"), {0, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"cancel", "drag end"}));
}

TEST(Gestures, ACancelledPointerCancelsTheTapAndEndsNoDrag) {
  WidgetTester tester;
  std::vector<std::string> log;
  GestureDetector::Callbacks cb;
  cb.onTap = [&] { log.push_back("tap"); };
  cb.onTapCancel = [&] { log.push_back("tap cancel"); };
  cb.onPanEnd = [&](const DragEndDetails&) { log.push_back("pan end"); };
  tester.pumpWidget(keyed<GestureDetector>("target", cb, square(100), HitTestBehavior::opaque));
  auto g = tester.startGesture(find::byKey("target"));
  ASSERT_TRUE(g.has_value());
  g->cancel();
  EXPECT_EQ(log, (std::vector<std::string>{"tap cancel"}));
}

TEST(Gestures, OnlyThePrimaryButtonTapsLongPressesOrDrags) {
  struct Case {
    const char* name;
    int buttons;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"primary", kPrimaryButton, {"down 1", "up 0", "tap"}},
      {"secondary", kSecondaryButton, {"down 2", "move 2", "up 0"}},
      {"middle", kMiddleButton, {"down 4", "move 4", "up 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    std::vector<std::string> log;
    Listener::Callbacks lc;
    lc.onPointerDown = [&](const PointerEvent& e) { log.push_back("down " + std::to_string(e.buttons)); };
    lc.onPointerMove = [&](const PointerEvent& e) { log.push_back("move " + std::to_string(e.buttons)); };
    lc.onPointerUp = [&](const PointerEvent& e) { log.push_back("up " + std::to_string(e.buttons)); };
    GestureDetector::Callbacks gc;
    gc.onTap = [&] { log.push_back("tap"); };
    gc.onLongPress = [&](Offset) { log.push_back("long press"); };
    gc.onPanUpdate = [&](const DragUpdateDetails&) { log.push_back("pan"); };
    tester.pumpWidget(
        make<Align>(make<Listener>(lc, make<GestureDetector>(gc, square(200), HitTestBehavior::opaque)),
                    Alignment::topLeft()));
    tester.sendPointer({.kind = PointerEventKind::down, .position = {10, 10}, .buttons = c.buttons});
    if (c.buttons != kPrimaryButton) {
      // Held past the long-press time and dragged beyond the slop.
      tester.pump(kLongPressTimeout * 2);
      tester.sendPointer({.kind = PointerEventKind::move, .position = {90, 10}, .buttons = c.buttons});
    }
    tester.sendPointer({.kind = PointerEventKind::up, .position = {10, 10}, .buttons = 0});
    tester.pump();
    EXPECT_EQ(log, c.expected);
  }
}

TEST(Gestures, MouseRegionReportsEnterHoverAndExit) {
  WidgetTester tester;
  std::vector<std::string> log;
  MouseRegion::Callbacks cb;
  cb.onEnter = [&](const PointerEvent& e) { log.push_back("enter " + toString(e.localPosition)); };
  cb.onHover = [&](const PointerEvent&) { log.push_back("hover"); };
  cb.onExit = [&](const PointerEvent&) { log.push_back("exit"); };
  tester.pumpWidget(make<Align>(
      make<Row>(WidgetList{keyed<MouseRegion>("region", cb, square(50)), keyed<SizedBox>("other", 50, 50)},
                FlexOptions{.mainAxisSize = MainAxisSize::min}),
      Alignment::topLeft()));
  tester.hover(find::byKey("region"), {5, 5});
  tester.hover(find::byKey("region"), {6, 6});
  tester.sendPointer({.kind = PointerEventKind::hover, .position = {75, 25}, .buttons = 0});
  EXPECT_EQ(log, (std::vector<std::string>{"enter (5, 5)", "hover", "hover", "exit"}));
}

TEST(WidgetTesterActions, RefuseTargetsAUserCouldNotOperate) {
  struct Case {
    std::string name;
    std::function<WidgetPtr(WidgetPtr)> wrap;
    std::string message;
  };
  std::vector<Case> cases = {
      {"missing", [](WidgetPtr) { return make<Text>("nothing here"); }, "no widget matches"},
      {"duplicated",
       [](WidgetPtr w) {
         return make<Column>(WidgetList{w, make<Text>("Zapisz")});
       },
       "2 widgets match"},
      {"disabled",
       [](WidgetPtr w) {
         return make<Semantics>(SemanticsProperties{.identifier = "save", .enabled = false}, w);
       },
       "the target is disabled"},
      {"ignored", [](WidgetPtr w) { return make<IgnorePointer>(true, w); }, "ignores pointers"},
      {"hidden", [](WidgetPtr w) { return make<Offstage>(true, w); }, "the target is hidden"},
      {"transparent", [](WidgetPtr w) { return make<Opacity>(0, w); }, "fully transparent"},
      {"covered",
       [](WidgetPtr w) {
         return make<Stack>(WidgetList{
             w, Positioned::fill(keyed<Container>("barrier", ContainerOptions{.color = Color::black()}))});
       },
       "covered by DecoratedBox (in Container Key('barrier'))"},
      {"off-screen",
       [](WidgetPtr w) {
         return make<Stack>(WidgetList{make<Positioned>(StackPlacement{.left = 900, .top = 10}, w)});
       },
       "off-screen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    int taps = 0;
    GestureDetector::Callbacks cb;
    cb.onTap = [&] { ++taps; };
    tester.pumpWidget(c.wrap(make<GestureDetector>(cb, make<Text>("Zapisz"))));
    EXPECT_NONFATAL_FAILURE(tester.tap(find::text("Zapisz")), c.message);
    EXPECT_EQ(taps, 0);
  }
}

TEST(WidgetTesterActions, EnterTextReachesTheControllerAndRefusesDisabledInputs) {
  WidgetTester tester;
  auto name = std::make_shared<TextEditingController>("Jan");
  auto locked = std::make_shared<TextEditingController>("stały");
  std::vector<std::string> changes, submits;
  EditableTextOptions options{.onChanged = [&](const std::string& t) { changes.push_back(t); },
                              .onSubmitted = [&](const std::string& t) { submits.push_back(t); }};
  tester.pumpWidget(
      make<Column>(WidgetList{keyed<EditableText>("name", name, options),
                              keyed<EditableText>("locked", locked, EditableTextOptions{.enabled = false})}));
  EXPECT_TRUE(tester.enterText(find::byKey("name"), "Józef"));
  tester.submitText(find::byKey("name"));
  tester.pump();
  EXPECT_EQ(name->text(), "Józef");
  EXPECT_EQ(changes, (std::vector<std::string>{"Józef"}));
  EXPECT_EQ(submits, (std::vector<std::string>{"Józef"}));
  EXPECT_EQ(tester.count(find::text("Józef")), 1u);
  EXPECT_FALSE(tester.isEnabled(find::byKey("locked")));
  EXPECT_NONFATAL_FAILURE(tester.enterText(find::byKey("locked"), "x"), "disabled");
  EXPECT_EQ(locked->text(), "stały");
}

}  // namespace
}  // namespace kit::ui
