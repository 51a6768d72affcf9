// Text is measured only by the measurer bound to its tree.
#include "kit/ui/text.h"

#include <gtest/gtest.h>

#include <exception>
#include <vector>

#include "kit/async/manual_event_loop.h"
#include "kit/core/errors.h"
#include "kit/paint/testing/fixed_text_measurer.h"
#include "kit/ui/ui_root.h"

namespace kit::ui {
namespace {

// Checks that laying out a text takes its sizes from the measurer bound to the tree, and that
// without one both a frame and a direct layout call fail with a StateError.
TEST(Text, MeasuringWithoutABoundMeasurerIsAStateError) {
  ManualEventLoop loop;
  std::vector<std::exception_ptr> errors;
  loop.setErrorHandler([&errors](std::exception_ptr e) { errors.push_back(e); });
  UiRoot root(loop, {.frameMode = FrameScheduler::Mode::manual});
  root.setRootWidget(make<Text>("Zlecenie 42"));
  root.drawFrameNow();  // a frame's failure goes to the loop's error handler
  // An ASSERT, because errors[0] is read next and must exist.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THROW(std::rethrow_exception(errors[0]), StateError);

  // No root is involved here, so the error comes straight out of layout instead of reaching the
  // loop's handler.
  RenderParagraph outsideAnyTree("Zlecenie 42", {}, {});
  EXPECT_THROW(outsideAnyTree.layout(BoxConstraints::loose({100, 100})), StateError);
}

TEST(Text, IsMeasuredByTheBoundMeasurer) {
  ManualEventLoop loop;
  FixedTextMeasurer measurer;
  UiRoot root(loop, {.textMeasurer = &measurer, .frameMode = FrameScheduler::Mode::manual});
  root.setRootWidget(make<Text>("Zlecenie 42", TextOptions{.style = TextStyle{.fontSize = 10}}));
  root.drawFrameNow();
  const RenderBox* box = &root.renderView();
  while (box && !dynamic_cast<const RenderParagraph*>(box)) box = box->child();
  ASSERT_NE(box, nullptr);
  // The 11 characters advance 10 x 0.5 = 5 each, which gives 55; the single line is 10 x 1.25 =
  // 12.5 high.
  EXPECT_EQ(static_cast<const RenderParagraph*>(box)->textLayout().size, (Size{55, 12.5}));
}

}  // namespace
}  // namespace kit::ui
