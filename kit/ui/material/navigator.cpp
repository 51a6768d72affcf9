// The navigator, its routes and pop guards.
#include "kit/ui/material/navigator.h"

#include "kit/core/errors.h"
#include "kit/ui/basic_layout.h"
#include "kit/ui/builder.h"
#include "kit/ui/decorated_box.h"
#include "kit/ui/focus.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/inherited_widget.h"
#include "kit/ui/stack.h"
#include "kit/ui/ticker_mode.h"
#include "kit/ui/visibility.h"

namespace kit::ui::material {

// Keeps a stack of routes and turns it into layered widgets, the last route on top. Pushes append
// a route and store its completion callback; pops and removals end in finish, which takes the
// route out, detaches it and then runs that callback. Keys, barrier taps and maybePop go through
// tryPop, which asks the route's pop guards first, while popWith, popUntil and removeRoute skip
// them. A route's navigator_ pointer is set exactly while it is on a stack, and RouteScope hands
// the route down so that widgets such as PopScope find the one they are in.
PopGuard::~PopGuard() = default;
Route::~Route() = default;

// The empty check comes first because back() on an empty vector is undefined; a detached route
// answers false.
bool Route::isCurrent() const {
  return navigator_ && !navigator_->routes().empty() && navigator_->routes().back().get() == this;
}

bool Route::isFirst() const {
  return navigator_ && !navigator_->routes().empty() && navigator_->routes().front().get() == this;
}

bool Route::willPop() const {
  for (PopGuard* g : guards_) {
    if (!g->canPop()) return false;
  }
  return true;
}

// Asks every guard before telling any, so when nobody refuses no callback runs. With three guards
// of which two refuse, those two are told and the third hears nothing.
bool Route::requestLeave() {
  if (willPop()) return true;
  // Walks a copy because popRefused runs page code that may add or remove guards, which would
  // invalidate iterators into guards_.
  for (PopGuard* g : std::vector<PopGuard*>(guards_)) {
    if (!g->canPop()) g->popRefused();
  }
  return false;
}

RoutePtr pageRoute(Route::Builder builder, RouteSettings settings) {
  return std::make_shared<Route>(RouteKind::page, std::move(builder), std::move(settings));
}

RoutePtr dialogRoute(Route::Builder builder, bool barrierDismissible, RouteSettings settings) {
  auto r = std::make_shared<Route>(RouteKind::dialog, std::move(builder), std::move(settings));
  r->barrierDismissible = barrierDismissible;
  return r;
}

RoutePtr popupRoute(Route::Builder builder, Offset position, RouteSettings settings) {
  auto r = std::make_shared<Route>(RouteKind::popup, std::move(builder), std::move(settings));
  r->position = position;
  // The barrier stays in place but is invisible, so a tap outside the popup still reaches it and
  // closes the popup.
  r->barrierColor = Color::transparent();
  return r;
}

namespace {

class RouteScope final : public InheritedWidget {
 public:
  RouteScope(RoutePtr route, bool current, WidgetPtr child)
      : InheritedWidget(std::move(child)), route(std::move(route)), current(current) {}
  // Compares current as well as the route, so dependents hear when a push covers their route or a
  // pop uncovers it.
  bool updateShouldNotify(const InheritedWidget& old) const override {
    const auto& o = static_cast<const RouteScope&>(old);
    return o.route != route || o.current != current;
  }
  const RoutePtr route;
  const bool current;
};

// One route on the navigator's stack: barrier and placement by kind, offstage under an opaque route.
class RouteLayer final : public StatelessWidget {
 public:
  RouteLayer(RoutePtr route, bool offstage, bool current)
      : route(std::move(route)), offstage(offstage), current(current) {}
  WidgetPtr build(BuildContext&) const override {
    RoutePtr r = route;
    // The Builder gives the content a context below the RouteScope added at the end, so routeOf
    // called from it finds this route and not an outer one.
    WidgetPtr content = make<Builder>([r](BuildContext& c) { return r->buildContent(c); });
    WidgetPtr layer;
    if (r->kind() == RouteKind::page) {
      layer = content;
    } else {
      GestureDetector::Callbacks cb;
      // The callback holds the route weakly, so a barrier widget does not keep a popped route
      // alive.
      std::weak_ptr<Route> weak = r;
      cb.onTap = [weak] {
        auto route = weak.lock();
        // isCurrent is true only with a navigator set, which makes the navigator() call valid.
        // maybePop lets pop guards refuse the tap.
        if (route && route->barrierDismissible && route->isCurrent()) route->navigator()->maybePop();
      };
      WidgetPtr barrier = make<GestureDetector>(
          std::move(cb), make<DecoratedBox>(BoxDecoration{.color = r->barrierColor}, SizedBox::expand()),
          HitTestBehavior::opaque);
      WidgetPtr placed = r->kind() == RouteKind::dialog
                             ? WidgetPtr(make<Center>(content))
                             : WidgetPtr(make<Positioned>(
                                   StackPlacement{.left = r->position.dx, .top = r->position.dy}, content));
      // The barrier comes first and so lies below the content: taps on the content reach it before
      // the barrier.
      layer = make<Stack>(WidgetList{barrier, placed}, Alignment::topLeft(), StackFit::expand);
    }
    // Routes under the top one take no pointers (a page below a dialog is covered by its barrier anyway)
    // and no Tab; their scope gives focus back when they are on top again.
    layer = make<IgnorePointer>(!current, make<FocusScope>(layer, FocusScope::Options{.active = current}));
    // Animations under an opaque route pause until it is gone.
    return make<Offstage>(offstage, make<TickerMode>(!offstage, make<RouteScope>(route, current, layer)));
  }
  const RoutePtr route;
  const bool offstage;
  const bool current;
};

// Registers its own address with the route, so it must unregister before it is destroyed; dispose
// does that. The route is held weakly and may be gone by then.
class PopScopeState final : public State<PopScope>, public PopGuard {
  void didChangeDependencies() override {
    RoutePtr r = routeOf(context());
    // This runs again whenever the scope notifies, for example when a dialog opens above. Stopping
    // on the same route keeps the guard from being listed twice.
    if (r == route_.lock()) return;
    release();
    route_ = r;
    if (r) r->addPopGuard(*this);
  }
  void dispose() override { release(); }
  void release() {
    if (auto r = route_.lock()) r->removePopGuard(*this);
    route_.reset();
  }
  // Reads the widget at the time of asking, so a rebuild with another canPop counts at once
  // without registering again.
  bool canPop() const override { return widget().options.canPop; }
  void popRefused() override {
    if (widget().options.onPopInvoked) widget().options.onPopInvoked(false);
  }
  WidgetPtr build(BuildContext&) override { return widget().child; }
  std::weak_ptr<Route> route_;
};

}  // namespace

// The lookup also makes the caller a dependent of the scope, so it is notified when its route
// becomes or stops being current.
RoutePtr routeOf(BuildContext& context) {
  const auto* s = context.dependOnInheritedWidgetOfExactType<RouteScope>();
  return s ? s->route : nullptr;
}

std::unique_ptr<StateBase> PopScope::createState() const {
  return std::make_unique<PopScopeState>();
}

std::unique_ptr<StateBase> Navigator::createState() const {
  return std::make_unique<NavigatorState>();
}

NavigatorState* Navigator::maybeOf(BuildContext& context, bool root) {
  NavigatorState* n = context.findAncestorStateOfType<NavigatorState>();
  while (root && n) {
    // Searching from the navigator's own context finds the next one further out; the loop ends at
    // the outermost.
    NavigatorState* up = n->context().findAncestorStateOfType<NavigatorState>();
    if (!up) break;
    n = up;
  }
  return n;
}

NavigatorState& Navigator::of(BuildContext& context, bool root) {
  NavigatorState* n = maybeOf(context, root);
  if (!n) throw StateError("Navigator::of was called with a context that has no navigator above it.");
  return *n;
}

void NavigatorState::initState() {
  const NavigatorOptions& o = widget().options;
  // Works on a copy because the widget's options are const and the loop below moves the pointers
  // out.
  std::vector<RoutePtr> first = o.initialRoutes;
  if (first.empty() && o.home) {
    first.push_back(pageRoute(o.home));
    homeRoute_ = first.front();
  }
  for (RoutePtr& r : first) {
    r->navigator_ = this;
    routes_.push_back(std::move(r));
  }
}

void NavigatorState::didUpdateWidget(const Navigator&) {
  // The home page is built by the newest home: the page's widget is reconciled as any rebuild is (kept
  // with its state for the same type and key, replaced otherwise).
  RoutePtr home = homeRoute_.lock();
  // The builder is swapped only while the home route is still at the bottom of the stack. Keeping
  // the same Route object keeps its layer key, and with it the page's state.
  if (!home || !widget().options.home || routes_.empty() || routes_.front() != home) return;
  home->builder_ = widget().options.home;
}

void NavigatorState::didChangeDependencies() {
  FocusManager* m = FocusManager::of(context());
  // Without this check each dependency change would add another handler, and one key press would
  // pop several routes.
  if (m == focusManager_) return;
  if (focusManager_) focusManager_->removeGlobalHandler(keyHandler_);
  focusManager_ = m;
  if (m) {
    keyHandler_ = m->addGlobalHandler([this](const KeyEvent& e) {
      // Escape closes only dialogs and popups; back also pops pages.
      if (e.key == LogicalKey::escape) return handleKey(true);
      if (e.key == LogicalKey::back) return handleKey(false);
      return false;
    });
  }
}

void NavigatorState::dispose() {
  if (focusManager_) focusManager_->removeGlobalHandler(keyHandler_);
  // The stack is emptied before any completion runs, so a callback sees no routes left.
  // Completions then run from the top down with an empty result, which ends each waiting push with
  // nullopt.
  std::vector<RoutePtr> left = std::move(routes_);
  routes_.clear();
  for (auto it = left.rbegin(); it != left.rend(); ++it) {
    (*it)->navigator_ = nullptr;
    if (auto done = std::move((*it)->complete_)) done(std::any());
  }
}

bool NavigatorState::handleKey(bool escape) {
  // A nested navigator in a page that is not on top leaves the key to the navigator that shows the top.
  RoutePtr own = routeOf(context());
  if (own && !own->isCurrent()) return false;
  // A refused pop counts as handled too: the guard has been told, so the key must not go on to pop
  // something else.
  return tryPop(escape) != 0;
}

WidgetPtr NavigatorState::build(BuildContext&) {
  WidgetList layers;
  bool covered = false;
  std::vector<bool> offstage(routes_.size(), false);
  // Walks from the top down, since a route is hidden by an opaque one above it. For page A, page
  // B, dialog C: C and B stay visible, B sets covered, and A goes offstage.
  for (std::size_t i = routes_.size(); i-- > 0;) {
    offstage[i] = covered;
    if (routes_[i]->opaque()) covered = true;
  }
  for (std::size_t i = 0; i < routes_.size(); ++i) {
    // The key is the route itself, so a layer keeps its state when a removal below shifts its
    // index.
    layers.push_back(
        keyed<RouteLayer>(Key::object(routes_[i]), routes_[i], offstage[i], i + 1 == routes_.size()));
  }
  return make<Stack>(std::move(layers), Alignment::topLeft(), StackFit::expand);
}

void NavigatorState::pushRoute(RoutePtr route, std::function<void(std::any)> complete) {
  if (!route) throw ArgumentError("route: a route to push is required");
  // Both checks come before any change, so a rejected push leaves the stack alone. A popped route
  // passes, since finish clears its navigator_.
  if (route->navigator_) throw StateError("the route is already on a navigator");
  route->navigator_ = this;
  route->complete_ = std::move(complete);
  // The route is moved here, so its fields have to be set before this line.
  setState([&] { routes_.push_back(std::move(route)); });
  // The route below keeps in its scope who had focus, for when it is on top again.
  if (focusManager_) focusManager_->focus(nullptr);
}

void NavigatorState::popWith(std::any result) {
  if (routes_.size() <= 1) throw StateError("pop would remove the navigator's last route");
  finish(routes_.back(), std::move(result));
}

int NavigatorState::tryPop(bool onlyModal) {
  if (!canPop()) return 0;
  RoutePtr top = routes_.back();
  // Escape on a page returns 0, as if there were nothing to pop, and the key stays unhandled.
  if (onlyModal && top->kind() == RouteKind::page) return 0;
  if (!top->requestLeave()) return 2;
  finish(top, std::any());
  return 1;
}

bool NavigatorState::maybePop() {
  return tryPop(false) == 1;
}

void NavigatorState::popUntil(const std::function<bool(const Route&)>& keep) {
  while (routes_.size() > 1 && !keep(*routes_.back())) finish(routes_.back(), std::any());
}

void NavigatorState::removeRoute(const RoutePtr& route) {
  auto it = std::find(routes_.begin(), routes_.end(), route);
  if (it == routes_.end()) throw StateError("the route is not on this navigator");
  finish(route, std::any());
}

// The one way out of the stack apart from dispose. It searches for the route instead of taking the
// back, because pushReplacement calls it when the new route already lies above the old one.
void NavigatorState::finish(const RoutePtr& route, std::any result) {
  // Callers pass routes_.back() by reference; the erase would destroy or overwrite that pointer,
  // so a copy keeps the route alive to the end.
  RoutePtr keep = route;
  auto it = std::find(routes_.begin(), routes_.end(), keep);
  if (it == routes_.end()) return;
  setState([&] { routes_.erase(it); });
  keep->navigator_ = nullptr;
  // Runs last, so the callback sees the updated stack and a detached route. Moving the function
  // out first keeps it from being called again.
  if (auto done = std::move(keep->complete_)) done(std::move(result));
}

}  // namespace kit::ui::material
