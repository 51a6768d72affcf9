// Navigation: a Navigator with a stack of routes (pages, dialogs, popups); push returns a future completed
// by pop(result); pop guards (PopScope) intercept back and Escape and ask the page.
//
//   RoutePtr page = pageRoute([](BuildContext&) { return make<CustomerPage>(); });
//   std::optional<bool> ok = co_await Navigator::of(context).push<bool>(std::move(page));
//   Navigator::of(context).pop(true);                  // inside the page: completes the push with true
//   make<PopScope>(make<Form>(...), PopScope::Options{.canPop = !busy_, .onPopInvoked = confirmLeave});
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/async/completer.h"
#include "kit/paint/color.h"
#include "kit/paint/geometry.h"
#include "kit/ui/state.h"

namespace kit::ui {
class FocusManager;
}

namespace kit::ui::material {

class NavigatorState;

// What a route asks of a pop guard on its page.
class PopGuard {
 public:
  virtual ~PopGuard();
  virtual bool canPop() const = 0;
  virtual void popRefused() = 0;
};

struct RouteSettings {
  std::string name{};
  std::any arguments{};
};

enum class RouteKind { page, dialog, popup };

class Route : public std::enable_shared_from_this<Route> {
 public:
  using Builder = std::function<WidgetPtr(BuildContext&)>;
  Route(RouteKind kind, Builder builder, RouteSettings settings = {})
      : kind_(kind), builder_(std::move(builder)), settings_(std::move(settings)) {}
  virtual ~Route();

  RouteKind kind() const { return kind_; }
  const RouteSettings& settings() const { return settings_; }
  // On a navigator's stack (not yet popped or removed).
  bool isActive() const { return navigator_ != nullptr; }
  // The top route of its navigator.
  bool isCurrent() const;
  bool isFirst() const;
  NavigatorState* navigator() const { return navigator_; }

  // Opaque routes hide the routes below them (which keep their state offstage).
  bool opaque() const { return kind_ == RouteKind::page; }
  bool barrierDismissible = true;
  Color barrierColor = Color{0x8A000000};
  std::string barrierLabel{};
  // For popups: the top left corner of the popup in the navigator's coordinates.
  Offset position{};

  // False while a pop guard of the page refuses to pop.
  bool willPop() const;
  // For a leave that is not a pop (the router goes elsewhere): true when no guard refuses; otherwise the
  // refusing guards hear of it, as after a refused pop, and the answer is false.
  bool requestLeave();
  void addPopGuard(PopGuard& g) { guards_.push_back(&g); }
  void removePopGuard(PopGuard& g) { std::erase(guards_, &g); }

  // The route's content (the barrier and placement are the navigator's).
  WidgetPtr buildContent(BuildContext& context) const { return builder_(context); }

 private:
  friend class NavigatorState;
  RouteKind kind_;
  Builder builder_;
  RouteSettings settings_;
  NavigatorState* navigator_ = nullptr;
  std::function<void(std::any)> complete_;
  std::vector<PopGuard*> guards_;
};

using RoutePtr = std::shared_ptr<Route>;

RoutePtr pageRoute(Route::Builder builder, RouteSettings settings = {});
RoutePtr dialogRoute(Route::Builder builder, bool barrierDismissible = true, RouteSettings settings = {});
RoutePtr popupRoute(Route::Builder builder, Offset position, RouteSettings settings = {});

struct NavigatorOptions {
  // The first page (the navigator's home). A new home given to the navigator replaces its first page
  // while that is still the home's route; the routes pushed above it stay as they are.
  Route::Builder home{};
  std::vector<RoutePtr> initialRoutes{};  // used instead of `home` when set
};

class Navigator final : public StatefulWidget {
 public:
  explicit Navigator(NavigatorOptions options) : options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  // The nearest navigator (or the outermost with `root`); a StateError without one.
  static NavigatorState& of(BuildContext& context, bool root = false);
  static NavigatorState* maybeOf(BuildContext& context, bool root = false);
  const NavigatorOptions options;
};

class NavigatorState final : public State<Navigator> {
 public:
  // Pushes `route`; the future completes with pop's result (nullopt for a pop without one, a result of
  // another type, or removal).
  template <class T>
  Future<std::optional<T>> push(RoutePtr route) {
    Completer<std::optional<T>> done;
    pushRoute(std::move(route), [done](std::any result) {
      if (done.isCompleted()) return;
      if (const T* v = std::any_cast<T>(&result)) {
        done.complete(std::optional<T>(*v));
      } else {
        done.complete(std::optional<T>());
      }
    });
    return done.future();
  }
  Future<std::optional<std::monostate>> push(RoutePtr route) {
    return push<std::monostate>(std::move(route));
  }
  // Replaces the top route by `route`; the old one completes with `result`.
  template <class T>
  Future<std::optional<T>> pushReplacement(RoutePtr route, std::any result = {}) {
    RoutePtr old = routes_.empty() ? nullptr : routes_.back();
    Future<std::optional<T>> f = push<T>(std::move(route));
    if (old) finish(old, std::move(result));
    return f;
  }

  // Pops the top route with `result`, guards or not (a StateError on the last route).
  template <class T>
  void pop(T result) {
    popWith(std::any(std::move(result)));
  }
  void pop() { popWith(std::any()); }
  bool canPop() const { return routes_.size() > 1; }
  // Pops the top route unless it is the last one or a pop guard refuses (which is told); true when popped.
  bool maybePop();
  // Pops until `keep` holds for the top route (or one route is left).
  void popUntil(const std::function<bool(const Route&)>& keep);
  // Takes `route` out wherever it is on the stack; it completes with no result.
  void removeRoute(const RoutePtr& route);
  const std::vector<RoutePtr>& routes() const { return routes_; }
  RoutePtr currentRoute() const { return routes_.empty() ? nullptr : routes_.back(); }

 private:
  friend class Route;
  void initState() override;
  void didUpdateWidget(const Navigator& old) override;
  void didChangeDependencies() override;
  void dispose() override;
  WidgetPtr build(BuildContext& context) override;
  void pushRoute(RoutePtr route, std::function<void(std::any)> complete);
  void popWith(std::any result);
  void finish(const RoutePtr& route, std::any result);
  // 0: nothing to pop, 1: popped, 2: a guard refused.
  int tryPop(bool onlyModal);
  bool handleKey(bool escape);

  std::vector<RoutePtr> routes_;
  std::weak_ptr<Route> homeRoute_;  // the first route when it was made from the home
  std::uint64_t keyHandler_ = 0;
  FocusManager* focusManager_ = nullptr;
};

// The route a widget is shown in (null outside a navigator).
RoutePtr routeOf(BuildContext& context);

// A pop guard for its page: while `canPop` is false, maybePop (back, Escape, a dialog's barrier) is
// refused and `onPopInvoked(false)` tells the page, which may then pop itself (after asking the user).
class PopScope final : public StatefulWidget {
 public:
  struct Options {
    bool canPop = true;
    std::function<void(bool didPop)> onPopInvoked{};
  };
  PopScope(WidgetPtr child, Options options) : child(std::move(child)), options(std::move(options)) {}
  std::unique_ptr<StateBase> createState() const override;
  const WidgetPtr child;
  const Options options;
};

}  // namespace kit::ui::material
