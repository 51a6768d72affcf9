// Tabs: a TabController shared by a TabBar (the labels) and a TabBarView (one page per tab, the others
// keep their state offstage; a switch slides the pages and the bar's indicator over the controller's
// duration (kTabSwitchDuration unless given), a horizontal drag of the view moves both with the pointer and
// settles on the nearest tab).
//
//   auto tabs = std::make_shared<TabController>(3);   // or (3, 0, std::chrono::milliseconds(200))
//   make<Column>(WidgetList{make<TabBar>(std::vector<Tab>{{"Dane"}, {"Historia"}, {"Pliki"}}, tabs),
//                           make<Expanded>(make<TabBarView>(pages, tabs))});
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/state.h"

namespace kit::ui::material {

inline constexpr std::chrono::milliseconds kTabSwitchDuration{300};

class TabController {
 public:
  // A negative duration is an ArgumentError; zero switches without sliding.
  explicit TabController(int length, int initialIndex = 0,
                         std::chrono::milliseconds switchDuration = kTabSwitchDuration);
  int length() const { return length_; }
  std::chrono::milliseconds switchDuration() const { return switchDuration_; }
  int index() const { return index_; }
  int previousIndex() const { return previous_; }
  // Selects tab `index` (an ArgumentError outside 0..length-1).
  void animateTo(int index);
  void setIndex(int index) { animateTo(index); }
  // While the view is dragged: the fractional tab position under the pointer (unset otherwise).
  std::optional<double> dragPosition() const { return drag_; }
  // Moves the dragged position (clamped to the tabs); the listeners hear of it.
  void dragTo(double position);
  // Ends a drag on the nearest tab, which becomes the index.
  void endDrag();
  using ListenerId = std::uint64_t;
  ListenerId addListener(std::function<void()> l);
  void removeListener(ListenerId id);

 private:
  int length_;
  std::chrono::milliseconds switchDuration_;
  int index_;
  int previous_;
  std::optional<double> drag_;
  void notify();
  std::map<ListenerId, std::function<void()>> listeners_;
  ListenerId next_ = 1;
};

struct Tab {
  std::string text;
  std::string icon{};
};

class TabBar final : public StatefulWidget {
 public:
  TabBar(std::vector<Tab> tabs, std::shared_ptr<TabController> controller, bool scrollable = false)
      : tabs(std::move(tabs)), controller(std::move(controller)), scrollable(scrollable) {}
  std::unique_ptr<StateBase> createState() const override;
  const std::vector<Tab> tabs;
  const std::shared_ptr<TabController> controller;
  const bool scrollable;
};

class TabBarView final : public StatefulWidget {
 public:
  TabBarView(std::vector<WidgetPtr> children, std::shared_ptr<TabController> controller)
      : children(std::move(children)), controller(std::move(controller)) {}
  std::unique_ptr<StateBase> createState() const override;
  const std::vector<WidgetPtr> children;
  const std::shared_ptr<TabController> controller;
};

}  // namespace kit::ui::material
