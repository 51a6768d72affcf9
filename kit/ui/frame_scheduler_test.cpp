// Frames: post-frame callbacks after layout and in order, the phases of an automatic frame on the loop,
// and pumpAndSettle naming what keeps scheduling frames.
#include "kit/ui/frame_scheduler.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "kit/async/manual_event_loop.h"
#include "kit/paint/testing/fixed_text_measurer.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/render_box.h"
#include "kit/ui/testing/widget_tester.h"
#include "kit/ui/text.h"

namespace kit::ui {
namespace {

TEST(FrameScheduler, PostFrameCallbacksRunAfterLayoutInOrder) {
  WidgetTester tester;
  std::vector<std::string> log;
  tester.pumpWidget(make<Align>(make<Builder>([&](BuildContext& context) -> WidgetPtr {
                                  FrameScheduler& s = frameSchedulerOf(context);
                                  BuildContext* ctx = &context;
                                  s.addPostFrameCallback([&log, ctx, &s](Duration) {
                                    log.push_back("first, width " +
                                                  std::to_string(int(ctx->findRenderBox()->size().width)));
                                    s.addPostFrameCallback([&log](Duration) { log.push_back("next frame"); });
                                  });
                                  s.addPostFrameCallback([&log](Duration) { log.push_back("second"); });
                                  log.push_back("build");
                                  return make<Text>("abcd");
                                }),
                                Alignment::topLeft()));
  EXPECT_EQ(log, (std::vector<std::string>{"build", "first, width 28", "second"}));
  EXPECT_TRUE(tester.root().scheduler().hasScheduledFrame());
  tester.pump();
  EXPECT_EQ(log.back(), "next frame");
}

TEST(FrameScheduler, AnAutomaticFrameRunsCallbacksMicrotasksBuildAndPostFrameInThatOrder) {
  ManualEventLoop loop;
  FixedTextMeasurer measurer;
  UiRoot root(loop, {.surfaceSize = {100, 100}, .textMeasurer = &measurer});
  std::vector<std::string> log;
  std::function<void()> touch;
  root.setRootWidget(
      make<StatefulBuilder>([&](BuildContext&, const StatefulBuilder::SetState& set) -> WidgetPtr {
        log.push_back("build");
        touch = [set] { set([] {}); };
        return make<Text>("x");
      }));
  loop.runUntilIdle();
  EXPECT_EQ(root.scheduler().frameCount(), 1u);
  log.clear();

  root.scheduler().scheduleFrameCallback("animation", [&](Duration) {
    log.push_back("frame callback");
    loop.postMicrotask([&] { log.push_back("microtask"); });
    touch();
  });
  root.scheduler().addPostFrameCallback([&](Duration) { log.push_back("post-frame"); });
  loop.runUntilIdle();
  // Frames are paced: the second waits for the frame interval.
  EXPECT_TRUE(log.empty());
  loop.advance(std::chrono::milliseconds(17));
  EXPECT_EQ(log, (std::vector<std::string>{"frame callback", "microtask", "build", "post-frame"}));
  EXPECT_FALSE(root.scheduler().hasScheduledFrame());
}

// A frame asked to come soon skips the pacing wait, once; the frames after it are paced again.
TEST(FrameScheduler, AFrameAskedToComeSoonDoesNotWaitForTheInterval) {
  ManualEventLoop loop;
  FixedTextMeasurer measurer;
  UiRoot root(loop, {.surfaceSize = {100, 100}, .textMeasurer = &measurer});
  std::function<void()> touch;
  int builds = 0;
  root.setRootWidget(
      make<StatefulBuilder>([&](BuildContext&, const StatefulBuilder::SetState& set) -> WidgetPtr {
        ++builds;
        touch = [set] { set([] {}); };
        return make<Text>("x");
      }));
  loop.runUntilIdle();
  ASSERT_EQ(builds, 1);

  touch();
  loop.runUntilIdle();
  EXPECT_EQ(builds, 1) << "paced";
  root.scheduler().drawNextFrameSoon();
  loop.runUntilIdle();
  EXPECT_EQ(builds, 2) << "drawn without the wait";

  // Asked before anything is scheduled, it holds for the next request.
  root.scheduler().drawNextFrameSoon();
  touch();
  loop.runUntilIdle();
  EXPECT_EQ(builds, 3);

  touch();
  loop.runUntilIdle();
  EXPECT_EQ(builds, 3) << "paced again";
  loop.advance(std::chrono::milliseconds(17));
  EXPECT_EQ(builds, 4);
}

class Spinner final : public StatefulWidget {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class SpinnerState final : public State<Spinner> {
  void initState() override { tick(); }
  void tick() {
    // The callback may outlive the element: it holds the State and checks `mounted`.
    frameSchedulerOf(context()).scheduleFrameCallback("spinner", [self = retain(), this](Duration) {
      if (mounted()) tick();
    });
  }
  WidgetPtr build(BuildContext&) override { return make<Text>("…"); }
};
std::unique_ptr<StateBase> Spinner::createState() const {
  return std::make_unique<SpinnerState>();
}

TEST(FrameScheduler, PumpAndSettleNamesWhatKeepsSchedulingFrames) {
  WidgetTester tester;
  tester.pumpWidget(make<Spinner>());
  EXPECT_NONFATAL_FAILURE(tester.pumpAndSettle(std::chrono::milliseconds(100), std::chrono::seconds(2)),
                          "frame callback 'spinner'");
  // Once the spinner is gone, the tree settles.
  tester.pumpWidget(make<Text>("done"));
  EXPECT_LE(tester.pumpAndSettle(), 2);
}

// An endless animation beside a change that takes a few frames and one a timer makes later.
class EndlessBeside final : public StatefulWidget {
 public:
  std::unique_ptr<StateBase> createState() const override;
};
class EndlessBesideState final : public State<EndlessBeside> {
 public:
  int endlessTicks = 0;
  int steps = 0;
  void initState() override {
    endless();
    step();
  }
  void endless() {
    frameSchedulerOf(context()).scheduleFrameCallback(
        "endless",
        [self = retain(), this](Duration) {
          if (!mounted()) return;
          setState([&] { ++endlessTicks; });
          endless();
        },
        FrameScheduler::CallbackKind::endless);
  }
  void step() {
    frameSchedulerOf(context()).scheduleFrameCallback("three steps", [self = retain(), this](Duration) {
      if (!mounted()) return;
      setState([&] { ++steps; });
      if (steps < 3) step();
    });
  }
  WidgetPtr build(BuildContext&) override { return make<Text>("step " + std::to_string(steps)); }
};
std::unique_ptr<StateBase> EndlessBeside::createState() const {
  return std::make_unique<EndlessBesideState>();
}

TEST(FrameScheduler, EndlessAnimationsDoNotKeepTheTreeFromSettling) {
  WidgetTester tester;
  tester.pumpWidget(make<EndlessBeside>());
  auto& state = static_cast<EndlessBesideState&>(
      static_cast<StatefulElement*>(tester.element(find::byType<EndlessBeside>()))->state());
  // The finite animation runs to its end; the endless one runs on, still asking for frames.
  tester.pumpAndSettle();
  EXPECT_EQ(tester.texts(), (std::vector<std::string>{"step 3"}));
  EXPECT_TRUE(tester.root().scheduler().hasScheduledFrame());
  EXPECT_FALSE(tester.root().scheduler().hasSettlingWork());
  int ticks = state.endlessTicks;
  tester.pump(std::chrono::milliseconds(16));
  EXPECT_EQ(state.endlessTicks, ticks + 1);

  // A change from outside a frame is settling work again.
  state.steps = 0;
  state.step();
  EXPECT_TRUE(tester.root().scheduler().hasSettlingWork());
  EXPECT_GE(tester.pumpAndSettle(), 3);
  EXPECT_EQ(tester.texts(), (std::vector<std::string>{"step 3"}));
}

}  // namespace
}  // namespace kit::ui
