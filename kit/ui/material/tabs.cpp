// Tab controller, tab bar and tab view.
#include "kit/ui/material/tabs.h"

#include <algorithm>
#include <cmath>

#include "kit/core/errors.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/frame_scheduler.h"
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

TabController::TabController(int length, int initialIndex)
    : length_(length), index_(initialIndex), previous_(initialIndex) {
  if (length < 0 || (length > 0 && (initialIndex < 0 || initialIndex >= length)))
    throw ArgumentError("initialIndex: " + std::to_string(initialIndex) + " is not a tab of " +
                        std::to_string(length));
}

void TabController::animateTo(int index) {
  if (index < 0 || index >= length_)
    throw ArgumentError("index: " + std::to_string(index) + " is not a tab of " + std::to_string(length_));
  if (index == index_) return;
  previous_ = index_;
  index_ = index;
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

template <class W>
class ControllerListening : public State<W> {
 protected:
  void initState() override { listen(); }
  void didUpdateWidget(const W& old) override {
    if (old.controller != this->widget().controller) {
      old.controller->removeListener(id_);
      listen();
    }
  }
  void dispose() override { this->widget().controller->removeListener(id_); }
  void listen() {
    id_ = this->widget().controller->addListener([this] { this->setState(); });
  }
  TabController::ListenerId id_ = 0;
};

class TabBarState final : public ControllerListening<TabBar> {
  WidgetPtr build(BuildContext& context) override {
    const ThemeData& t = Theme::of(context);
    const ColorScheme& s = t.colorScheme;
    auto c = widget().controller;
    WidgetList tabs;
    for (std::size_t i = 0; i < widget().tabs.size(); ++i) {
      bool selected = static_cast<int>(i) == c->index();
      TextStyle text = t.textTheme.titleSmall;
      text.color = selected ? s.primary : s.onSurfaceVariant;
      WidgetList content;
      if (!widget().tabs[i].icon.empty())
        content.push_back(make<Icon>(widget().tabs[i].icon, IconOptions{.color = text.color}));
      if (!widget().tabs[i].text.empty())
        content.push_back(make<Text>(widget().tabs[i].text, TextOptions{.style = text, .maxLines = 1}));
      BoxDecoration underline;
      underline.color = selected ? s.primary : Color::transparent();
      WidgetPtr tab = make<Column>(
          WidgetList{make<Expanded>(make<Center>(make<Padding>(
                         EdgeInsets::symmetric(16, 0),
                         make<Row>(std::move(content), FlexOptions{.mainAxisSize = MainAxisSize::min})))),
                     make<SizedBox>(-1, 3, make<DecoratedBox>(underline, nullptr))},
          FlexOptions{.crossAxisAlignment = CrossAxisAlignment::stretch});
      int index = static_cast<int>(i);
      tab = make<Semantics>(SemanticsProperties{.value = selected ? "selected" : ""},
                            tapTarget(make<SizedBox>(-1, 48, tab), [c, index] { c->animateTo(index); }, true,
                                      widget().tabs[i].text, {}));
      tabs.push_back(widget().scrollable ? tab : WidgetPtr(make<Expanded>(tab)));
    }
    WidgetPtr row = make<Row>(std::move(tabs));
    if (widget().scrollable) row = make<SingleChildScrollView>(row, ScrollOptions{.axis = Axis::horizontal});
    BoxDecoration line;
    line.color = s.surfaceContainerHighest;
    return make<Stack>(
        WidgetList{make<Positioned>(StackPlacement{.left = 0, .right = 0, .bottom = 0, .height = 1},
                                    make<DecoratedBox>(line, nullptr)),
                   make<SizedBox>(-1, 48, row)});
  }
};

class TabBarViewState final : public State<TabBarView> {
  void initState() override {
    listen();
    position_ = widget().controller->index();
  }
  void didUpdateWidget(const TabBarView& old) override {
    if (old.controller == widget().controller) return;
    old.controller->removeListener(id_);
    listen();
    stop();
    position_ = widget().controller->index();
  }
  void dispose() override {
    widget().controller->removeListener(id_);
    stop();
  }
  void listen() {
    id_ = widget().controller->addListener([this] { slide(); });
  }
  // The pages slide from where they are now to the selected one over the tab switch duration.
  void slide() {
    stop();
    from_ = position_;
    start_.reset();
    tick();
  }
  void stop() {
    if (callback_) frameSchedulerOf(context()).cancelFrameCallback(callback_);
    callback_ = 0;
  }
  void tick() {
    callback_ = frameSchedulerOf(context()).scheduleFrameCallback("tab switch", [this](Duration now) {
      callback_ = 0;
      if (!start_) start_ = now;
      double total = static_cast<double>(std::chrono::duration_cast<Duration>(kTabSwitchDuration).count());
      double t = std::clamp(static_cast<double>((now - *start_).count()) / total, 0.0, 1.0);
      if (t == 0) t = std::min(1.0, 16'667.0 / total);
      double eased = 1 - (1 - t) * (1 - t) * (1 - t);
      double to = widget().controller->index();
      setState([&] { position_ = t >= 1 ? to : from_ + (to - from_) * eased; });
      if (t < 1) tick();
    });
  }
  WidgetPtr build(BuildContext&) override {
    // Every page stays mounted (keeping its state); the ones in view show, moved by the slide.
    std::vector<WidgetPtr> children = widget().children;
    double position = position_;
    return make<LayoutBuilder>([children, position](BuildContext&, const BoxConstraints& c) -> WidgetPtr {
      double width = c.hasBoundedWidth() ? c.maxWidth : 0;
      WidgetList pages;
      for (std::size_t i = 0; i < children.size(); ++i) {
        double at = static_cast<double>(i) - position;
        bool shown = std::abs(at) < 1;
        pages.push_back(make<Positioned>(
            StackPlacement{.left = 0, .top = 0, .right = 0, .bottom = 0},
            make<Offstage>(!shown, make<TickerMode>(
                                       shown, make<Transform>(Affine::translation(shown ? at * width : 0, 0),
                                                              children[i])))));
      }
      return make<ClipRect>(make<Stack>(std::move(pages), Alignment::topLeft(), StackFit::expand));
    });
  }
  TabController::ListenerId id_ = 0;
  double position_ = 0, from_ = 0;
  std::optional<Duration> start_;
  std::uint64_t callback_ = 0;
};

}  // namespace

std::unique_ptr<StateBase> TabBar::createState() const {
  return std::make_unique<TabBarState>();
}

std::unique_ptr<StateBase> TabBarView::createState() const {
  return std::make_unique<TabBarViewState>();
}

}  // namespace kit::ui::material
