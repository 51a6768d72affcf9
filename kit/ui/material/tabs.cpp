// Tab controller, tab bar and tab view.
#include "kit/ui/material/tabs.h"

#include "kit/core/errors.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/flex.h"
#include "kit/ui/icon.h"
#include "kit/ui/material/buttons.h"
#include "kit/ui/material/theme.h"
#include "kit/ui/scroll_view.h"
#include "kit/ui/semantics.h"
#include "kit/ui/stack.h"
#include "kit/ui/text.h"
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

class TabBarViewState final : public ControllerListening<TabBarView> {
  WidgetPtr build(BuildContext&) override {
    // Every page stays mounted (keeping its state); only the selected one shows.
    WidgetList pages;
    int index = widget().controller->index();
    for (std::size_t i = 0; i < widget().children.size(); ++i) {
      bool shown = static_cast<int>(i) == index;
      pages.push_back(
          shown ? WidgetPtr(make<Positioned>(StackPlacement{.left = 0, .top = 0, .right = 0, .bottom = 0},
                                             make<Offstage>(false, widget().children[i])))
                : WidgetPtr(make<Positioned>(StackPlacement{.left = 0, .top = 0, .right = 0, .bottom = 0},
                                             make<Offstage>(true, widget().children[i]))));
    }
    return make<Stack>(std::move(pages), Alignment::topLeft(), StackFit::expand);
  }
};

}  // namespace

std::unique_ptr<StateBase> TabBar::createState() const {
  return std::make_unique<TabBarState>();
}

std::unique_ptr<StateBase> TabBarView::createState() const {
  return std::make_unique<TabBarViewState>();
}

}  // namespace kit::ui::material
