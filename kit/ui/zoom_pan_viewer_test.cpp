// The zoom-and-pan controller: zoom about a point within 1 and the largest scale, pans that keep the child
// over the viewport; and the viewer driven by wheel and drag.
#include "kit/ui/zoom_pan_viewer.h"

#include <gtest/gtest.h>

#include "kit/ui/basic_layout.h"
#include "kit/ui/testing/widget_tester.h"

namespace kit::ui {
namespace {

TEST(ZoomPanController, ZoomsAboutAPointWithinItsScales) {
  ZoomPanController controller(12);
  controller.setViewport({200, 100});
  controller.zoomAt({100, 50}, 2);
  EXPECT_EQ(controller.scale(), 2);
  // The child point under (100, 50) stays there: (100 - tx) / 2 == 50.
  EXPECT_EQ(controller.translation(), (Offset{-100, -50}));
  EXPECT_EQ(controller.transform().apply(Offset{50, 25}), (Offset{0, 0}));
  controller.zoomAt({0, 0}, 100);
  EXPECT_EQ(controller.scale(), 12);
  controller.zoomAt({0, 0}, 0.001);
  EXPECT_EQ(controller.scale(), 1);
  EXPECT_EQ(controller.translation(), (Offset{0, 0}));
  controller.zoomAt({0, 0}, -1);  // not a factor
  EXPECT_EQ(controller.scale(), 1);
  EXPECT_EQ(ZoomPanController(0.5).maxScale(), 1);
}

TEST(ZoomPanController, PansOnlyWhileTheChildCoversTheViewport) {
  ZoomPanController controller(4);
  controller.setViewport({200, 100});
  controller.panBy({30, 30});
  EXPECT_EQ(controller.translation(), (Offset{0, 0}));  // at scale 1 there is nothing to pan
  controller.zoomAt({0, 0}, 2);
  controller.panBy({-150, -20});
  EXPECT_EQ(controller.translation(), (Offset{-150, -20}));
  controller.panBy({-1000, -1000});
  EXPECT_EQ(controller.translation(),
            (Offset{-200, -100}));  // the child's far corner stays at the viewport's
  controller.panBy({1000, 1000});
  EXPECT_EQ(controller.translation(), (Offset{0, 0}));
  controller.reset();
  EXPECT_EQ(controller.scale(), 1);
}

TEST(ZoomPanViewer, ZoomsByWheelAndPansByDrag) {
  WidgetTester tester({.surfaceSize = {400, 300}});
  tester.pumpWidget(make<Align>(make<SizedBox>(200, 100,
                                               make<ZoomPanViewer>(keyed<SizedBox>(Key("content"), -1, -1),
                                                                   ZoomPanOptions{.maxScale = 12})),
                                Alignment::topLeft()));
  const auto* viewer = tester.widget<ZoomPanViewer>(find::byType<ZoomPanViewer>());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->options.maxScale, 12);
  PointerEvent wheel;
  wheel.kind = PointerEventKind::scroll;
  wheel.position = {100, 50};
  wheel.scrollDelta = {0, -120 * 4};
  tester.sendPointer(wheel);
  tester.pump();
  const double zoomed = 1.25 * 1.25 * 1.25 * 1.25;
  EXPECT_NEAR(tester.rectOf(find::byKey(Key("content"))).left, 100 - 100 * zoomed, 1e-6);
  EXPECT_NEAR(tester.rectOf(find::byKey(Key("content"))).width(), 200 * zoomed, 1e-6);
  const double before = tester.rectOf(find::byKey(Key("content"))).left;
  ASSERT_TRUE(tester.drag(find::byType<ZoomPanViewer>(), {40, 0}));
  tester.pump();
  const double after = tester.rectOf(find::byKey(Key("content"))).left;
  EXPECT_GT(after, before + 10);  // the drag moved the content (less its start slop)
  EXPECT_LE(after, before + 40 + 1e-9);
}

TEST(ZoomPanViewer, APinchZoomsAboutItsFocalPointAndAGivenControllerIsTheOwners) {
  WidgetTester tester({.surfaceSize = {400, 300}});
  auto controller = std::make_shared<ZoomPanController>(8);
  const auto show = [&] {
    tester.pumpWidget(make<Align>(make<SizedBox>(200, 100,
                                                 make<ZoomPanViewer>(keyed<SizedBox>(Key("content"), -1, -1),
                                                                     ZoomPanOptions{}, controller)),
                                  Alignment::topLeft()));
  };
  show();
  const auto send = [&](PointerEventKind kind, int pointer, Offset at) {
    tester.sendPointer({.kind = kind,
                        .pointer = pointer,
                        .position = at,
                        .buttons = kind == PointerEventKind::up ? 0 : kPrimaryButton});
  };
  // Fingers at 80 and 120 spread to 60, then 140: twice the scale about the fingers' mean, which the content
  // follows (the first move pans -10 before it zooms, at scale 1, where nothing pans; the second pans +10).
  send(PointerEventKind::down, 1, {80, 50});
  send(PointerEventKind::down, 2, {120, 50});
  send(PointerEventKind::move, 1, {60, 50});
  send(PointerEventKind::move, 2, {140, 50});
  send(PointerEventKind::up, 1, {60, 50});
  send(PointerEventKind::up, 2, {140, 50});
  tester.pump();
  EXPECT_DOUBLE_EQ(controller->scale(), 2);  // the options' largest scale (4) gives way to the controller's
  EXPECT_EQ(controller->translation(), (Offset{-80, -50}));
  EXPECT_EQ(tester.rectOf(find::byKey(Key("content"))), (Rect{-80, -50, 320, 150}));
  // The owner resets and rebuilds: the viewer shows the child unzoomed again.
  controller->reset();
  show();
  EXPECT_EQ(tester.rectOf(find::byKey(Key("content"))), (Rect{0, 0, 200, 100}));
}

}  // namespace
}  // namespace kit::ui
