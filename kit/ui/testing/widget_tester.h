// WidgetTester: mounts a widget headless on a manual event loop with a virtual clock and drives it as a
// user would.
//
//   TEST(CustomerList, OpensTheCustomerOnTap) {
//     kit::ui::WidgetTester tester({.surfaceSize = {1280, 800}, .locale = "pl"});
//     tester.pumpWidget(make<CustomerList>());
//     tester.tap(find::text("Anna Nowak"));
//     tester.pumpAndSettle();
//     EXPECT_EQ(tester.count(find::byKey("customer-details")), 1u);
//   }
// An action on a target that is missing, ambiguous, hidden, off-screen, covered, ignored or disabled fails
// the test (a non-fatal GoogleTest failure naming the reason) and does nothing. Errors reported by the tree
// fail the test unless taken with takeErrors().
#pragma once

#include <type_traits>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/async/manual_event_loop.h"
#include "kit/paint/testing/fixed_text_measurer.h"
#include "kit/state/provider_container.h"
#include "kit/ui/element.h"
#include "kit/ui/headless_host.h"
#include "kit/ui/pipeline_owner.h"
#include "kit/ui/pointer_event.h"
#include "kit/ui/testing/finders.h"
#include "kit/ui/ui_error.h"
#include "kit/ui/ui_root.h"

namespace kit::ui {

class RenderBox;
class WidgetTester;

// A pointer held down by a test; moves and releases at positions relative to where it started.
class TestGesture {
 public:
  void moveBy(Offset delta);
  void moveTo(Offset global);
  void up();
  void cancel();
  Offset position() const { return position_; }

 private:
  friend class WidgetTester;
  TestGesture(WidgetTester& t, int pointer, Offset at) : tester_(&t), pointer_(pointer), position_(at) {}
  WidgetTester* tester_;
  int pointer_;
  Offset position_;
};

class WidgetTester {
 public:
  struct Options {
    Size surfaceSize{800, 600};
    std::string locale = "en";
    // Provider overrides of the container the widget under test sees.
    std::vector<Override> overrides{};
    // Wraps the widget under test, e.g. in a provider scope with overrides.
    std::function<WidgetPtr(WidgetPtr)> wrap{};
    TextMeasurer* textMeasurer = nullptr;  // none: the tester's own FixedTextMeasurer
  };
  WidgetTester();
  explicit WidgetTester(Options options);
  ~WidgetTester();
  WidgetTester(const WidgetTester&) = delete;
  WidgetTester& operator=(const WidgetTester&) = delete;

  ManualEventLoop& loop() { return loop_; }
  UiRoot& root() { return *root_; }
  HeadlessHost& host() { return host_; }
  ProviderContainer& container() { return *container_; }

  // Mounts `widget` (replacing the previous one, reconciled as a rebuild) and pumps one frame.
  void pumpWidget(WidgetPtr widget);
  // Advances virtual time by `elapsed` (firing timers), then draws a frame.
  void pump(Duration elapsed = Duration{0});
  // Pumps frames `step` apart until the tree settles: no frame is scheduled but for endless animations (an
  // indeterminate progress runs on without holding the test). Fails after `maxDuration` of virtual time,
  // naming what keeps scheduling frames. Returns the number of frames pumped.
  int pumpAndSettle(Duration step = std::chrono::milliseconds(100),
                    Duration maxDuration = std::chrono::minutes(10));
  void setSurfaceSize(Size size);
  // Nothing but endless animations would change in the next frame.
  bool settled() const;

  // Finding.
  std::vector<Element*> findAll(const Finder& finder);
  std::size_t count(const Finder& finder) { return findAll(finder).size(); }
  bool exists(const Finder& finder) { return !findAll(finder).empty(); }
  // The single match; a failure (and null) for none or several.
  Element* element(const Finder& finder);
  template <class W>
  const W* widget(const Finder& finder) {
    Element* e = element(finder);
    return e ? dynamic_cast<const W*>(&e->widget()) : nullptr;
  }
  // The first render box of type B at or under the single match, in tree order; null when none.
  template <class B>
  const B* renderBoxUnder(const Finder& finder) {
    Element* e = element(finder);
    const RenderBox* box =
        e ? firstRenderBoxUnder(*e, [](const RenderBox* b) { return dynamic_cast<const B*>(b) != nullptr; })
          : nullptr;
    return static_cast<const B*>(box);
  }
  // The match's render box rectangle in surface coordinates.
  Rect rectOf(const Finder& finder);
  // Every text shown (Text widgets and text inputs), in tree order; or those under `within`.
  std::vector<std::string> texts();
  std::string textOf(const Finder& finder);
  // False when the target or an ancestor's semantics says disabled, or its text input does not accept input.
  bool isEnabled(const Finder& finder);

  // Acting. Each returns false (after failing the test) when the target cannot be operated.
  bool tap(const Finder& finder);
  bool tapAt(const Finder& finder, Offset local);
  bool longPress(const Finder& finder);
  bool drag(const Finder& finder, Offset delta);
  bool hover(const Finder& finder, Offset local = {-1, -1});
  bool enterText(const Finder& finder, const std::string& text);
  bool submitText(const Finder& finder);
  // Scrolls the viewport of `scrollable` (default: the first viewport on the surface) by `delta` pixels a
  // step, pumping after each, until `target` is built and its centre is inside the viewport; fails after
  // `maxScrolls` steps or at the end of the content.
  bool scrollUntilVisible(const Finder& target, double delta = 100, const Finder* scrollable = nullptr,
                          int maxScrolls = 50);
  // A pointer held down at `local` (default: the centre) of the target.
  std::optional<TestGesture> startGesture(const Finder& finder, Offset local = {-1, -1});
  void sendPointer(PointerEvent event);

  // Errors the tree reported since the last call.
  std::vector<UiError> takeErrors();

 private:
  friend class TestGesture;
  static const RenderBox* firstRenderBoxUnder(Element& element,
                                              const std::function<bool(const RenderBox*)>& accept);
  // The surface position to act on, or a failure message.
  bool actionPoint(const char* action, const Finder& finder, Offset local, Offset& out, RenderBox** target);
  void frame();

  ManualEventLoop loop_;
  HeadlessHost host_;
  FixedTextMeasurer fixedMeasurer_;  // bound unless the options name another measurer
  Options options_;
  std::unique_ptr<ProviderContainer> container_;
  std::unique_ptr<UiRoot> root_;
  std::vector<UiError> errors_;
  int nextPointer_ = 1;
};

}  // namespace kit::ui
