// Tab controller, tab bar and tab view.
#include "kit/ui/material/tabs.h"

#include <algorithm>
#include <cmath>

#include "kit/core/errors.h"
#include "kit/core/weak_ref.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/semantics.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"
#include "kit/ui/ticker_mode.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/visibility.h"

namespace kit::ui::material {

// Keeps a tab bar and a tab view on the same tab through a shared controller. A tap calls
// animateTo(), a drag calls dragTo() repeatedly and then endDrag(), and the listeners hear of
// changes through notify(). Bar and view both listen through SlidingToTheTab, which turns the
// controller's index or dragged position into the fractional position they build from. Each runs
// its own slide with the same duration and easing, so the two move together. With no tabs, the
// constructor accepts any initialIndex.
TabController::TabController(int length, int initialIndex, std::chrono::milliseconds switchDuration)
    : length_(length), switchDuration_(switchDuration), index_(initialIndex), previous_(initialIndex) {
  if (length < 0 || (length > 0 && (initialIndex < 0 || initialIndex >= length)))
    throw ArgumentError("initialIndex: " + std::to_string(initialIndex) + " is not a tab of " +
                        std::to_string(length));
  if (switchDuration.count() < 0)
    throw ArgumentError("switchDuration: " + std::to_string(switchDuration.count()) + " ms is negative");
}

void TabController::animateTo(int index) {
  if (index < 0 || index >= length_)
    throw ArgumentError("index: " + std::to_string(index) + " is not a tab of " + std::to_string(length_));
  if (index == index_) return;
  previous_ = index_;
  index_ = index;
  notify();
}

// The index stays put during a drag, so the labels keep their colours until endDrag(). With three
// tabs, a position of 2.4 is held at 2.
void TabController::dragTo(double position) {
  if (length_ == 0) return;
  drag_ = std::clamp(position, 0.0, static_cast<double>(length_ - 1));
  notify();
}

void TabController::endDrag() {
  if (!drag_) return;
  int nearest = static_cast<int>(std::lround(*drag_));
  // Cleared before the listeners are notified, since one that still saw a drag position would jump
  // to it instead of sliding. A release at 1.5 rounds to tab 2, one at 1.4 to tab 1.
  drag_.reset();
  if (nearest != index_) {
    animateTo(nearest);
  } else {
    notify();  // back to the same tab
  }
}

// Walks a copy of the ids because a listener may add or remove others while it runs: a removed one
// is no longer found and is skipped, an added one waits for the next change. Ids grow, so
// listeners run in the order they were added.
void TabController::notify() {
  std::vector<ListenerId> ids;
  for (const auto& [id, l] : listeners_) ids.push_back(id);
  for (ListenerId id : ids) {
    auto it = listeners_.find(id);
    if (it != listeners_.end()) it->second();
  }
}

TabController::ListenerId TabController::addListener(std::function<void()> l) {
  ListenerId id = next_++;
  listeners_.emplace(id, std::move(l));
  return id;
}

void TabController::removeListener(ListenerId id) {
  listeners_.erase(id);
}

namespace {

// The state of a tab bar or view: a position (the shown tab, fractional while switching) that slides to
// the selected tab over the controller's switch duration on the frame clock, easing out, so bar and view move
// together.
template <class W>
class SlidingToTheTab : public State<W> {
 protected:
  void initState() override {
    listen();
    position_ = this->widget().controller->index();
  }
  void didUpdateWidget(const W& old) override {
    if (old.controller == this->widget().controller) return;
    // Must come before listen(), which overwrites id_ with the new controller's id. The position
    // then jumps to the new controller's tab without a slide.
    old.controller->removeListener(id_);
    listen();
    stop();
    position_ = this->widget().controller->index();
  }
  void dispose() override {
    this->widget().controller->removeListener(id_);
    stop();
  }
  double position() const { return position_; }

 private:
  void listen() {
    id_ = this->widget().controller->addListener([this] { follow(); });
  }
  // A drag places the position at once; otherwise it slides to the selected tab from where it is.
  void follow() {
    const TabController& c = *this->widget().controller;
    if (auto dragged = c.dragPosition()) {
      stop();
      this->setState([&] { position_ = *dragged; });
    } else if (position_ != c.index()) {
      slide();
    } else {
      this->setState();
    }
  }
  // Begins again from the current position, so a tab chosen in mid-slide changes the direction
  // without a jump. start_ stays unset until the first frame, whose time becomes the slide's zero.
  void slide() {
    stop();
    from_ = position_;
    start_.reset();
    tick();
    this->setState();
  }
  // A callback_ of 0 means that none is pending, which is why the frame callback clears it before
  // anything else. dispose() relies on this to keep the frame clock from calling into a state that
  // is gone.
  void stop() {
    if (callback_) frameSchedulerOf(this->context()).cancelFrameCallback(callback_);
    callback_ = 0;
  }
  void tick() {
    callback_ = frameSchedulerOf(this->context()).scheduleFrameCallback("tab switch", [this](Duration now) {
      callback_ = 0;
      if (!start_) start_ = now;
      const double total = static_cast<double>(
          std::chrono::duration_cast<Duration>(this->widget().controller->switchDuration()).count());
      if (total <= 0) {
        this->setState([&] { position_ = this->widget().controller->index(); });
        return;
      }
      double t = std::clamp(static_cast<double>((now - *start_).count()) / total, 0.0, 1.0);
      // The first frame has no elapsed time and would show no movement, so it takes a small step,
      // capped at 1 for a very short switch. With a total of 300000 the step is about 0.056, which
      // eases to about 0.158 of the way.
      if (t == 0) t = std::min(1.0, 16'667.0 / total);
      double eased = 1 - (1 - t) * (1 - t) * (1 - t);
      double to = this->widget().controller->index();
      // The last frame takes the index itself rather than the computed sum, so the exact
      // comparison in follow() sees that the slide has arrived.
      this->setState([&] { position_ = t >= 1 ? to : from_ + (to - from_) * eased; });
      if (t < 1) tick();
    });
  }
  TabController::ListenerId id_ = 0;
  double position_ = 0, from_ = 0;
  std::optional<Duration> start_;
  std::uint64_t callback_ = 0;
};

// Where a tab lies along the bar.
struct TabExtent {
  double left = 0, width = 0;
  friend bool operator==(const TabExtent&, const TabExtent&) = default;
};

// The indicator at a fractional tab position: between two tabs it blends their places and widths.
TabExtent indicatorAt(const std::vector<TabExtent>& tabs, double position) {
  if (tabs.empty()) return {};
  double p = std::clamp(position, 0.0, static_cast<double>(tabs.size() - 1));
  auto i = static_cast<std::size_t>(std::floor(p));
  std::size_t j = std::min(i + 1, tabs.size() - 1);
  double f = p - static_cast<double>(i);
  return {tabs[i].left + (tabs[j].left - tabs[i].left) * f,
          tabs[i].width + (tabs[j].width - tabs[i].width) * f};
}

constexpr double kIndicatorHeight = 3;

class TabBarState final : public SlidingToTheTab<TabBar> {
  void dispose() override {
    // measureAfterFrame() keeps no handle to cancel its callback by, so one that outlives the
    // state finds this flag cleared and returns before touching a member.
    alive_.invalidate();
    SlidingToTheTab<TabBar>::dispose();
  }
  static WidgetPtr indicator(const ColorScheme& s, TabExtent at) {
    return make<Positioned>(
        StackPlacement{.left = at.left, .bottom = 0, .width = at.width, .height = kIndicatorHeight},
        make<DecoratedBox>(BoxDecoration{.color = s.primary}, nullptr));
  }
  // Scrollable tabs are as wide as their labels: their places are read after each layout, and a change
  // moves the indicator in the next frame.
  void measureAfterFrame() {
    frameSchedulerOf(context()).addPostFrameCallback([this, alive = alive_.get()](Duration) {
      if (!alive) return;
      RenderBox* row = rowContext_ ? rowContext_->findRenderBox() : nullptr;
      if (!row || tabContexts_.size() != widget().tabs.size()) return;
      std::vector<TabExtent> measured;
      // Places are taken from the row's own left edge, so scrolling, which shifts row and tabs
      // alike, leaves the extents unchanged.
      double origin = row->globalRect().left;
      for (BuildContext* c : tabContexts_) {
        RenderBox* box = c ? c->findRenderBox() : nullptr;
        if (!box) return;
        Rect r = box->globalRect();
        measured.push_back({r.left - origin, r.width()});
      }
      // Each build of a scrollable bar schedules a measurement, so rebuilding on equal extents
      // would never settle.
      if (measured != extents_) setState([&] { extents_ = std::move(measured); });
    });
  }
  WidgetPtr build(BuildContext& context) override {
    const ThemeData& t = Theme::of(context);
    const ColorScheme& s = t.colorScheme;
    auto c = widget().controller;
    const bool scrollable = widget().scrollable;
    const std::size_t count = widget().tabs.size();
    // Filled again by this frame's builds, read after it.
    tabContexts_.assign(count, nullptr);
    rowContext_ = nullptr;
    WidgetList tabs;
    for (std::size_t i = 0; i < count; ++i) {
      // Follows the index, not the sliding position: after a tap the label changes colour while
      // the indicator is still on its way.
      bool selected = static_cast<int>(i) == c->index();
      TextStyle text = t.textTheme.titleSmall;
      text.color = selected ? s.primary : s.onSurfaceVariant;
      WidgetList content;
      if (!widget().tabs[i].icon.empty())
        content.push_back(make<Icon>(widget().tabs[i].icon, IconOptions{.color = text.color}));
      if (!widget().tabs[i].text.empty())
        content.push_back(make<Text>(widget().tabs[i].text, TextOptions{.style = text, .maxLines = 1}));
      WidgetPtr tab = make<Center>(
          make<Padding>(EdgeInsets::symmetric(16, 0),
                        make<Row>(std::move(content), FlexOptions{.mainAxisSize = MainAxisSize::min})));
      int index = static_cast<int>(i);
      tab = make<Semantics>(SemanticsProperties{.value = selected ? "selected" : ""},
                            tapTarget(make<SizedBox>(-1, 48, tab), [c, index] { c->animateTo(index); }, true,
                                      widget().tabs[i].text, {}));
      if (scrollable) {
        tab = make<Builder>([this, i, tab](BuildContext& tc) {
          if (i < tabContexts_.size()) tabContexts_[i] = &tc;
          return tab;
        });
      }
      // Fixed tabs share the width evenly, as the even extents below assume; scrollable ones keep
      // their own width.
      tabs.push_back(scrollable ? tab : WidgetPtr(make<Expanded>(tab)));
    }
    WidgetPtr row = make<Row>(std::move(tabs));
    const double position = this->position();
    if (scrollable) {
      row = make<Builder>([this, row](BuildContext& rc) {
        rowContext_ = &rc;
        return row;
      });
      WidgetList layers{make<SizedBox>(-1, 48, row)};
      // There are no extents on the first build, and those of another tab count don't fit these
      // tabs, so the indicator waits for the next measurement.
      if (extents_.size() == count) layers.push_back(indicator(s, indicatorAt(extents_, position)));
      row = make<SingleChildScrollView>(make<Stack>(std::move(layers)),
                                        ScrollOptions{.axis = Axis::horizontal});
      measureAfterFrame();
    } else {
      row = make<LayoutBuilder>(
          [row, count, position, s](BuildContext&, const BoxConstraints& bc) -> WidgetPtr {
            // A bar 300 wide with three tabs gives each 100, so at position 0.5 the indicator
            // starts at 50. Without a bounded width, each is 0 and the indicator has no width.
            double each = count > 0 && bc.hasBoundedWidth() ? bc.maxWidth / static_cast<double>(count) : 0;
            std::vector<TabExtent> even;
            for (std::size_t i = 0; i < count; ++i) even.push_back({each * static_cast<double>(i), each});
            WidgetList layers{make<SizedBox>(-1, 48, row)};
            if (count > 0) layers.push_back(indicator(s, indicatorAt(even, position)));
            return make<Stack>(std::move(layers));
          });
    }
    BoxDecoration line;
    line.color = s.surfaceContainerHighest;
    return make<Stack>(
        WidgetList{make<Positioned>(StackPlacement{.left = 0, .right = 0, .bottom = 0, .height = 1},
                                    make<DecoratedBox>(line, nullptr)),
                   make<SizedBox>(-1, 48, row)});
  }
  std::vector<BuildContext*> tabContexts_;
  BuildContext* rowContext_ = nullptr;
  std::vector<TabExtent> extents_;
  kit::WeakFactory<TabBarState> alive_{this};  // last member, so it dies first
};

class TabBarViewState final : public SlidingToTheTab<TabBarView> {
  WidgetPtr build(BuildContext&) override {
    // Every page stays mounted (keeping its state); the ones in view show, moved by the slide.
    std::vector<WidgetPtr> children = widget().children;
    double position = this->position();
    auto c = widget().controller;
    GestureDetector::Callbacks drag;
    // Starts from where the pages are now, so grabbing them in mid-slide doesn't make them jump.
    drag.onHorizontalDragStart = [this](const DragStartDetails&) { dragged_ = this->position(); };
    drag.onHorizontalDragUpdate = [this, c](const DragUpdateDetails& d) {
      if (width_ <= 0) return;
      // Moving left leads to higher tabs: in a view 400 wide, a dx of -100 adds 0.25.
      dragged_ = std::clamp(dragged_ - d.delta.dx / width_, 0.0, static_cast<double>(c->length() - 1));
      c->dragTo(dragged_);
    };
    drag.onHorizontalDragEnd = [c](const DragEndDetails&) { c->endDrag(); };
    return make<GestureDetector>(
        std::move(drag),
        make<LayoutBuilder>([this, children, position](BuildContext&, const BoxConstraints& c) -> WidgetPtr {
          double width = c.hasBoundedWidth() ? c.maxWidth : 0;
          width_ = width;
          WidgetList pages;
          for (std::size_t i = 0; i < children.size(); ++i) {
            double at = static_cast<double>(i) - position;
            // At position 0.25 in a view 400 wide, page 0 lies at -100 and page 1 at 300, while
            // page 2 is offstage. The strict comparison leaves a single page shown once the
            // position is whole.
            bool shown = std::abs(at) < 1;
            pages.push_back(make<Positioned>(
                StackPlacement{.left = 0, .top = 0, .right = 0, .bottom = 0},
                make<Offstage>(!shown, make<TickerMode>(shown, make<Transform>(Affine::translation(
                                                                                   shown ? at * width : 0, 0),
                                                                               children[i])))));
          }
          return make<ClipRect>(make<Stack>(std::move(pages), Alignment::topLeft(), StackFit::expand));
        }),
        HitTestBehavior::translucent);
  }
  double width_ = 0;    // the view's width at its last layout
  double dragged_ = 0;  // the position the drag has reached
};

}  // namespace

std::unique_ptr<StateBase> TabBar::createState() const {
  return std::make_unique<TabBarState>();
}

std::unique_ptr<StateBase> TabBarView::createState() const {
  return std::make_unique<TabBarViewState>();
}

}  // namespace kit::ui::material
