// The State of a stateful widget: lifecycle hooks, setState and the current widget.
//
//   class CounterState : public kit::ui::State<Counter> {
//     int count_ = 0;
//     WidgetPtr build(BuildContext&) override { return make<Text>(std::to_string(count_ + widget().start)); }
//     void increment() { setState([&] { ++count_; }); }
//   };
// A coroutine of a State that awaits holds `auto self = retain();` and checks `mounted()` after each await.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "kit/ui/widget.h"

namespace kit::ui {

class StatefulElement;

class StateBase : public std::enable_shared_from_this<StateBase> {
 public:
  StateBase() = default;
  virtual ~StateBase();
  StateBase(const StateBase&) = delete;
  StateBase& operator=(const StateBase&) = delete;

  // True from initState until dispose.
  bool mounted() const { return element_ != nullptr; }
  // The element's context; a StateError once unmounted.
  BuildContext& context() const;
  // Runs `change` and schedules a rebuild. On an unmounted State the call is reported as an error and does
  // nothing else.
  template <class F>
  void setState(F&& change) {
    if (!checkCanSetState()) return;
    std::forward<F>(change)();
    markNeedsBuild();
  }
  void setState() {
    setState([] {});
  }
  // Keeps this State's memory alive (not its element) while async work may still touch it.
  std::shared_ptr<StateBase> retain() { return shared_from_this(); }

 protected:
  virtual void initState() {}
  virtual void didChangeDependencies() {}
  virtual WidgetPtr build(BuildContext& context) = 0;
  virtual void deactivate() {}
  virtual void dispose() {}
  const Widget& widgetBase() const { return *widget_; }

 private:
  friend class StatefulElement;
  virtual void didUpdateWidgetBase(const Widget& oldWidget) = 0;
  bool checkCanSetState() const;
  void markNeedsBuild();

  StatefulElement* element_ = nullptr;
  WidgetPtr widget_;
  std::string widgetName_;
};

template <class W>
class State : public StateBase {
 public:
  const W& widget() const { return static_cast<const W&>(widgetBase()); }

 protected:
  virtual void didUpdateWidget(const W& oldWidget) { (void)oldWidget; }

 private:
  void didUpdateWidgetBase(const Widget& oldWidget) final {
    didUpdateWidget(static_cast<const W&>(oldWidget));
  }
};

}  // namespace kit::ui
