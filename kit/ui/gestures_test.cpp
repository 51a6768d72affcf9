// Hit testing, pointer routing and gestures: topmost box, ignore/absorb, local positions, tap, long press,
// drag and hover; and the tester's refusals for targets a user could not operate.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <sstream>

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

// Drives widget trees through the tester with pointer events and compares what the callbacks
// logged, in order, with what is expected. Most gesture tests are tables: each row gets a fresh
// WidgetTester and log, so no arena, timer or pointer carries over, and SCOPED_TRACE names the row
// that failed. Rows with several steps are run by play, which turns PointerStep entries into
// events or passing time. The last two tests turn to the tester itself, checking that it refuses
// targets a user could not reach and that entered text arrives at the controller.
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
    // Wraps only the upper square; the lower one stays the same in every row, so a difference in
    // the log comes from the wrapper.
    std::function<WidgetPtr(WidgetPtr)> wrapTop;
    std::vector<std::string> expected;
  };
  // Ignoring and absorbing differ in what happens below: an ignored top leaves the tap to the
  // bottom square, while an absorbing one uses up the position and neither square logs anything.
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
    // The bottom square covers 0 to 100 on both axes and the top one 20 to 70, so a pointer at
    // (30, 30) lies in both and only the hit test rules decide who gets it.
    tester.pumpWidget(
        make<Align>(make<Stack>(WidgetList{tappable("bottom", log, square(100)),
                                           make<Positioned>(StackPlacement{.left = 20, .top = 20},
                                                            c.wrapTop(tappable("top", log, square(50))))}),
                    Alignment::topLeft()));
    // No buttons are named, so the row relies on the event's default: addPointer ignores a down
    // without the primary button.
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
  // The listener reads the position already made local in the event, while the recognisers map the
  // surface position themselves through the transform given to addPointer. Logging both checks
  // that they agree.
  lc.onPointerDown = [&](const PointerEvent& e) { log.push_back("down " + toString(e.localPosition)); };
  GestureDetector::Callbacks gc;
  gc.onTapUp = [&](Offset p) { log.push_back("tapUp " + toString(p)); };
  gc.onPanStart = [&](const DragStartDetails& d) { log.push_back("start " + toString(d.localPosition)); };
  gc.onPanUpdate = [&](const DragUpdateDetails& d) { log.push_back("update " + toString(d.delta)); };
  gc.onPanEnd = [&](const DragEndDetails& d) { log.push_back("end " + toString(d.localPosition)); };
  gc.onLongPress = [&](Offset p) { log.push_back("long " + toString(p)); };
  // The padding puts the box at (100, 50), so local (10, 20) is (110, 70) on the surface; a
  // position left unconverted would show up in the log at once.
  tester.pumpWidget(make<Align>(
      make<Padding>(
          EdgeInsets{100, 50, 0, 0},
          keyed<Listener>("pad", lc,
                          make<GestureDetector>(gc, make<SizedBox>(200, 200), HitTestBehavior::opaque))),
      Alignment::topLeft()));

  // Pan and long press compete in the same arena here. Both leave it at the up, one for lack of
  // movement and one for lack of time, and the sweep finds the tap.
  tester.tapAt(find::byKey("pad"), {10, 20});
  EXPECT_EQ(log, (std::vector<std::string>{"down (10, 20)", "tapUp (10, 20)"}));

  log.clear();
  auto g = tester.startGesture(find::byKey("pad"), {10, 10});
  ASSERT_TRUE(g.has_value());
  g->moveBy({5, 0});   // inside the slop: nothing yet
  g->moveBy({25, 0});  // beyond: the pan wins and reports the movement since the down
  g->moveBy({0, 10});
  g->up();
  // The first update is (30, 0), both moves together, because the undecided one did not advance
  // the drag's last position. The end is the down plus all moves: 10 + 5 + 25 = 40 and 10 + 10 =
  // 20.
  EXPECT_EQ(log, (std::vector<std::string>{"down (10, 10)", "start (10, 10)", "update (30, 0)",
                                           "update (0, 10)", "end (40, 20)"}));

  log.clear();
  // With no offset given the press lands in the middle of the 200 by 200 box. There is no tapUp in
  // the log, since the long press won and the tap was rejected.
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
  // The tap loses either by its own slop check or by the drag's win, and whichever comes first,
  // one cancel is logged. It has to come before the end of the drag.
  EXPECT_EQ(log, (std::vector<std::string>{"cancel", "drag end"}));
}

TEST(Gestures, ACancelledPointerCancelsTheTapAndEndsNoDrag) {
  WidgetTester tester;
  std::vector<std::string> log;
  GestureDetector::Callbacks cb;
  cb.onTap = [&] { log.push_back("tap"); };
  cb.onTapCancel = [&] { log.push_back("tap cancel"); };
  // The pan never left the slop, so it has not started and must stay silent when the pointer is
  // cancelled.
  cb.onPanEnd = [&](const DragEndDetails&) { log.push_back("pan end"); };
  tester.pumpWidget(keyed<GestureDetector>("target", cb, square(100), HitTestBehavior::opaque));
  auto g = tester.startGesture(find::byKey("target"));
  ASSERT_TRUE(g.has_value());
  g->cancel();
  EXPECT_EQ(log, (std::vector<std::string>{"tap cancel"}));
}

// Other buttons must still reach the listener, but open no way to a gesture.
TEST(Gestures, OnlyThePrimaryButtonTapsLongPressesOrDrags) {
  struct Case {
    const char* name;
    int buttons;
    std::vector<std::string> expected;
  };
  // In the primary row the tap comes after the listener's up, because the arena is swept only once
  // the up event has been delivered.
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
    // The wait is 2 * 500'000 microseconds and the move is 80 pixels, so both the long press and
    // the pan would have been logged if either had joined an arena.
    if (c.buttons != kPrimaryButton) {
      // Held past the long-press time and dragged beyond the slop.
      tester.pump(kLongPressTimeout * 2);
      tester.sendPointer({.kind = PointerEventKind::move, .position = {90, 10}, .buttons = c.buttons});
    }
    // After the release no button is down, which is why every row expects "up 0" whatever was
    // pressed.
    tester.sendPointer({.kind = PointerEventKind::up, .position = {10, 10}, .buttons = 0});
    tester.pump();
    EXPECT_EQ(log, c.expected);
  }
}

// Steps of a pointer script: a down or up at a point (pointer id given), or time passing.
struct PointerStep {
  enum Kind { down, move, up, wait } kind;
  int pointer = 1;
  Offset at{};
  Duration elapsed{0};
};

// Runs the steps in order on one tester. Time passes only in wait steps, so downs and ups without
// one between them follow each other with no time for a timer to run out.
void play(WidgetTester& tester, const std::vector<PointerStep>& steps) {
  for (const PointerStep& s : steps) {
    if (s.kind == PointerStep::wait) {
      tester.pump(s.elapsed);
      continue;
    }
    PointerEventKind kind = s.kind == PointerStep::down   ? PointerEventKind::down
                            : s.kind == PointerStep::move ? PointerEventKind::move
                                                          : PointerEventKind::up;
    // An up carries no buttons, while downs and moves carry the primary one, without which no
    // recogniser would join.
    tester.sendPointer({.kind = kind,
                        .pointer = s.pointer,
                        .position = s.at,
                        .buttons = s.kind == PointerStep::up ? 0 : kPrimaryButton});
  }
  tester.pump();
}

TEST(Gestures, ADoubleTapWinsBothTapsAndASingleTapWaitsOutItsTime) {
  using S = PointerStep;
  // A third of the double-tap time, so the second tap comes well before the timer.
  const Duration soon{100'000};
  struct Case {
    const char* name;
    std::vector<PointerStep> steps;
    std::vector<std::string> expected;
  };
  // The rows sit on the limits. One microsecond short of 300'000 logs nothing, the whole time logs
  // the tap. After an up at (10, 10), a down at (10, 110) is exactly 100 away and still doubles,
  // while (10, 111) is 101 away and turns the first into a single tap. In the last row the downs
  // are only 40 apart, but x = 230 lies in the neighbouring box, so the first box's recogniser
  // never gets the second down and gives up once it has been delivered.
  const std::vector<Case> cases = {
      {"two quick taps of the mouse (one pointer id)",
       {{S::down, 1, {10, 10}},
        {S::up, 1, {10, 10}},
        {S::wait, 1, {}, soon},
        {S::down, 1, {30, 40}},
        {S::up, 1, {30, 40}}},
       {"double down (30, 40)", "cancel", "double"}},
      {"two quick touches (two pointer ids)",
       {{S::down, 1, {10, 10}}, {S::up, 1, {10, 10}}, {S::down, 2, {12, 10}}, {S::up, 2, {12, 10}}},
       {"double down (12, 10)", "cancel", "double"}},
      {"one tap is reported once the double-tap time ran out",
       {{S::down, 1, {10, 10}}, {S::up, 1, {10, 10}}, {S::wait, 1, {}, kDoubleTapTimeout - Duration{1}}},
       {}},
      {"one tap after the whole time",
       {{S::down, 1, {10, 10}}, {S::up, 1, {10, 10}}, {S::wait, 1, {}, kDoubleTapTimeout}},
       {"tap (10, 10)"}},
      {"a second tap after the time is a new single tap",
       {{S::down, 1, {10, 10}},
        {S::up, 1, {10, 10}},
        {S::wait, 1, {}, kDoubleTapTimeout},
        {S::down, 1, {10, 10}},
        {S::up, 1, {10, 10}},
        {S::wait, 1, {}, kDoubleTapTimeout}},
       {"tap (10, 10)", "tap (10, 10)"}},
      {"a second tap beyond the slop: the first is a single tap at once",
       {{S::down, 1, {10, 10}},
        {S::up, 1, {10, 10}},
        {S::down, 1, {10, 111}},
        {S::up, 1, {10, 111}},
        {S::wait, 1, {}, kDoubleTapTimeout}},
       {"tap (10, 10)", "tap (10, 111)"}},
      {"a second tap within the slop still doubles",
       {{S::down, 1, {10, 10}}, {S::up, 1, {10, 10}}, {S::down, 1, {10, 110}}, {S::up, 1, {10, 110}}},
       {"double down (10, 110)", "cancel", "double"}},
      {"a first tap that moved is no tap at all",
       {{S::down, 1, {10, 10}},
        {S::move, 1, {10, 40}},
        {S::up, 1, {10, 40}},
        {S::down, 1, {10, 40}},
        {S::up, 1, {10, 40}},
        {S::wait, 1, {}, kDoubleTapTimeout}},
       {"cancel", "tap (10, 40)"}},
      {"a second tap that moved ends the double tap",
       {{S::down, 1, {10, 10}},
        {S::up, 1, {10, 10}},
        {S::down, 1, {10, 10}},
        {S::move, 1, {10, 40}},
        {S::up, 1, {10, 40}},
        {S::wait, 1, {}, kDoubleTapTimeout}},
       {"double down (10, 10)", "cancel"}},
      {"a near second tap beside the box leaves the first a single tap",
       {{S::down, 1, {190, 60}}, {S::up, 1, {190, 60}}, {S::down, 1, {230, 60}}, {S::up, 1, {230, 60}}},
       {"tap (190, 60)", "beside"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    std::vector<std::string> log;
    GestureDetector::Callbacks cb;
    // Logs where the pointer was lifted, even when the tap is reported only after the wait; the
    // recogniser has kept that position.
    cb.onTapUp = [&](Offset p) { log.push_back("tap " + toString(p)); };
    // A double tap rejects the tap in both arenas, yet one cancel is expected, because the first
    // rejection ends its tracking. When the second tap moves away, the first one is not reported
    // late either: the second down had restarted the tap recogniser, so winning the first arena
    // finds no up to fire for.
    cb.onTapCancel = [&] { log.push_back("cancel"); };
    // Comes at the second down, before the arenas are decided, and so stands ahead of the cancel
    // in the log.
    cb.onDoubleTapDown = [&](Offset p) { log.push_back("double down " + toString(p)); };
    cb.onDoubleTap = [&] { log.push_back("double"); };
    GestureDetector::Callbacks beside;
    beside.onTap = [&] { log.push_back("beside"); };
    // The first box spans x from 0 to 200 and the second from 200 to 300, next to each other, so a
    // down can be near the first tap and still miss its box.
    tester.pumpWidget(
        make<Align>(make<Row>(WidgetList{make<GestureDetector>(cb, square(200), HitTestBehavior::opaque),
                                         make<GestureDetector>(beside, square(100), HitTestBehavior::opaque)},
                              FlexOptions{.mainAxisSize = MainAxisSize::min}),
                    Alignment::topLeft()));
    play(tester, c.steps);
    EXPECT_EQ(log, c.expected);
  }
}

TEST(Gestures, AScaleFollowsTwoPointersApartAndTogether) {
  using S = PointerStep;
  struct Case {
    const char* name;
    std::vector<PointerStep> steps;
    std::vector<std::string> expected;
  };
  // The scale is the mean distance from the focal point against that at the start. First row: at x
  // = 80 and 120 the focal point is 100 and the spread 20; moving to 160 gives 120 and 40, so 2,
  // and moving to 40 gives 100 and 60, so 3. Third row: the new pointer at (120, 100) makes the
  // spread (40 + 40 + 0) / 3 = 26.67 at scale 2. Moved to (120, 220) it makes (56.57 + 56.57 + 80)
  // / 3 = 64.38, and 2 * 64.38 / 26.67 is 4.82843.
  const std::vector<Case> cases = {
      {"two pointers move apart: twice, then three times the spread",
       {{S::down, 1, {80, 100}},
        {S::down, 2, {120, 100}},
        {S::move, 2, {160, 100}},
        {S::move, 1, {40, 100}},
        {S::up, 1, {40, 100}},
        {S::up, 2, {160, 100}}},
       {"start (100, 100) 2", "update (120, 100) 2 (20, 0)", "update (100, 100) 3 (-20, 0)", "end 1"}},
      {"a pinch together halves the scale",
       {{S::down, 1, {60, 100}},
        {S::down, 2, {140, 100}},
        {S::move, 1, {80, 100}},
        {S::move, 2, {120, 100}},
        {S::up, 2, {120, 100}},
        {S::up, 1, {80, 100}}},
       {"start (100, 100) 2", "update (110, 100) 0.75 (10, 0)", "update (100, 100) 0.5 (-10, 0)", "end 1"}},
      {"a third pointer keeps the scale reached and measures afresh",
       {{S::down, 1, {80, 100}},
        {S::down, 2, {120, 100}},
        {S::move, 2, {160, 100}},
        {S::down, 3, {120, 100}},
        {S::move, 3, {120, 220}},
        {S::up, 3, {120, 220}},
        {S::up, 1, {80, 100}},
        {S::up, 2, {160, 100}}},
       {"start (100, 100) 2", "update (120, 100) 2 (20, 0)", "update (120, 140) 4.82843 (0, 40)", "end 1"}},
      {"one pointer is a drag, not a scale",
       {{S::down, 1, {80, 100}}, {S::move, 1, {160, 100}}, {S::up, 1, {160, 100}}},
       {"pan (80, 0)"}},
      {"a second pointer after the drag won the first starts no scale",
       {{S::down, 1, {80, 100}},
        {S::move, 1, {120, 100}},
        {S::down, 2, {20, 100}},
        {S::up, 2, {20, 100}},
        {S::up, 1, {120, 100}}},
       {"pan (40, 0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetTester tester;
    std::vector<std::string> log;
    // Stream output drops trailing zeros and keeps six significant digits, so the rows can say 2
    // and 4.82843; std::to_string would give 2.000000.
    auto n = [](double v) {
      std::ostringstream o;
      o << v;
      return o.str();
    };
    GestureDetector::Callbacks cb;
    cb.onScaleStart = [&](const ScaleStartDetails& d) {
      log.push_back("start " + toString(d.focalPoint) + " " + std::to_string(d.pointerCount));
    };
    cb.onScaleUpdate = [&](const ScaleUpdateDetails& d) {
      // A pointer that joins or leaves a running scale logs no update of its own, only the next
      // move does.
      log.push_back("update " + toString(d.focalPoint) + " " + n(d.scale) + " " + toString(d.focalDelta));
    };
    // Logged once, when the count falls to one. Lifting the last pointer adds nothing, since the
    // scale is over by then.
    cb.onScaleEnd = [&](const ScaleEndDetails& d) { log.push_back("end " + std::to_string(d.pointerCount)); };
    // The pan sits in the same arenas. It must stay silent when a second pointer lets the scale
    // claim both, and take the pointer when it moves alone. Once it has won the first pointer, the
    // scale has dropped that one and a later pointer counts as its only one.
    cb.onPanUpdate = [&](const DragUpdateDetails& d) { log.push_back("pan " + toString(d.delta)); };
    tester.pumpWidget(
        make<Align>(make<GestureDetector>(cb, square(200), HitTestBehavior::opaque), Alignment::topLeft()));
    play(tester, c.steps);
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
  // The region covers x from 0 to 50 and its neighbour 50 to 100, so the hover at (75, 25) leaves
  // the region for another widget, not for empty space.
  tester.pumpWidget(make<Align>(
      make<Row>(WidgetList{keyed<MouseRegion>("region", cb, square(50)), keyed<SizedBox>("other", 50, 50)},
                FlexOptions{.mainAxisSize = MainAxisSize::min}),
      Alignment::topLeft()));
  tester.hover(find::byKey("region"), {5, 5});
  tester.hover(find::byKey("region"), {6, 6});
  tester.sendPointer({.kind = PointerEventKind::hover, .position = {75, 25}, .buttons = 0});
  // The first hover gives both an enter and a hover; the second, still inside, gives no new enter.
  EXPECT_EQ(log, (std::vector<std::string>{"enter (5, 5)", "hover", "hover", "exit"}));
}

TEST(WidgetTesterActions, RefuseTargetsAUserCouldNotOperate) {
  struct Case {
    std::string name;
    // Builds the tree around the tappable text. The "missing" row ignores the widget it is given,
    // so that nothing matches.
    std::function<WidgetPtr(WidgetPtr)> wrap;
    std::string message;
  };
  std::vector<Case> cases = {
      {"missing", [](WidgetPtr) { return make<Text>("nothing here"); }, "no widget matches"},
      {"duplicated",
       [](WidgetPtr w) {
         // The same text a second time, so the finder has two matches and the tester must not pick
         // one by itself.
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
         // The barrier fills the stack above the target, and the message has to name both the box
         // that is in the way and the widget it belongs to.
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
    // Passes only when the tap causes exactly one non-fatal failure whose text contains the
    // message, so both a silent refusal and a different reason fail the row.
    EXPECT_NONFATAL_FAILURE(tester.tap(find::text("Zapisz")), c.message);
    // Reporting is not enough: the refused tap must not reach the callback either.
    EXPECT_EQ(taps, 0);
  }
}

TEST(WidgetTesterActions, EnterTextReachesTheControllerAndRefusesDisabledInputs) {
  WidgetTester tester;
  // Starts with a text, so the check further down shows that entering replaces it and does not
  // append.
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
  // Gives the tree a chance to rebuild before the new text is looked up in it.
  tester.pump();
  EXPECT_EQ(name->text(), "Józef");
  // One entry for the whole text: the change is reported once, not for each character.
  EXPECT_EQ(changes, (std::vector<std::string>{"Józef"}));
  EXPECT_EQ(submits, (std::vector<std::string>{"Józef"}));
  EXPECT_EQ(tester.count(find::text("Józef")), 1u);
  EXPECT_FALSE(tester.isEnabled(find::byKey("locked")));
  EXPECT_NONFATAL_FAILURE(tester.enterText(find::byKey("locked"), "x"), "disabled");
  // The refusal has to leave the controller alone as well as report the failure.
  EXPECT_EQ(locked->text(), "stały");
}

}  // namespace
}  // namespace kit::ui
