// Focus nodes, the focus manager, key delivery and the focus widgets.
#include "kit/ui/focus.h"

#include <algorithm>
#include <functional>

#include "kit/ui/element.h"
#include "kit/ui/frame_scheduler.h"
#include "kit/ui/gesture_detector.h"
#include "kit/ui/render_box.h"
#include "kit/ui/ui_root.h"
#include "kit/ui/visibility.h"

namespace kit::ui {

namespace {

// Tracks which node has the focus, and carries keys and Tab moves through the tree. FocusRoot owns
// a manager and publishes it through an inherited widget; the states of Focus and FocusScope look
// it up there and register under their elements, so that the manager can walk up the parents to
// find enclosing scopes and nodes. A node and its manager point at each other, and whichever goes
// first clears the link. Listeners hear of a focus change only after the primary pointer has
// moved. Keys go from the focused node outward, then to the global handlers, and an unclaimed Tab
// moves the focus.
class FocusManagerScope final : public InheritedWidget {
 public:
  FocusManagerScope(FocusManager* manager, WidgetPtr child)
      : InheritedWidget(std::move(child)), manager(manager) {}
  bool updateShouldNotify(const InheritedWidget& old) const override {
    return static_cast<const FocusManagerScope&>(old).manager != manager;
  }
  FocusManager* const manager;
};

// Visits an element before its children, which is the tree order that Tab traversal follows. The
// walk can't be stopped early; a callback that is done has to ignore the rest.
void forEachElementUnder(const Element& e, const std::function<void(const Element&)>& f) {
  f(e);
  e.visitChildren([&](Element& c) { forEachElementUnder(c, f); });
}

bool hasArea(const RenderBox& b) {
  return b.hasSize() && b.size().width > 0 && b.size().height > 0;
}

// Whether the control at `e` is shown: laid out with an area, and no box around it hidden, fully
// transparent or collapsed to nothing. Scrolled out of view still counts (focus scrolls it in).
bool shown(const Element& e) {
  const RenderBox* box = const_cast<Element&>(e).findRenderBox();
  if (!box || !hasArea(*box)) return false;
  // The ancestors are checked too, because a box can keep its own size while one around it hides
  // or collapses it.
  for (const RenderBox* b = box; b; b = b->parent()) {
    if (b->isHidden() || !hasArea(*b)) return false;
    if (auto* o = dynamic_cast<const RenderOpacity*>(b); o && o->opacity() <= 0) return false;
  }
  return true;
}

// How many Tab (or arrow) moves are under way: a control scrolls itself into view only for those, never
// for a focus a pointer gave while its gesture goes on.
int traversalsUnderway = 0;

}  // namespace

bool focusMovedByTraversal() {
  return traversalsUnderway > 0;
}

// ---- node

FocusNode::~FocusNode() {
  if (manager_) manager_->detach(*this);
}

bool FocusNode::hasFocus() const {
  return manager_ && manager_->primaryFocus() == this;
}

void FocusNode::requestFocus() {
  if (manager_) {
    manager_->focus(this);
  } else {
    // Without a manager the wish is only noted; attach() honours it later.
    wanted_ = true;
  }
}

void FocusNode::detach() {
  if (manager_) manager_->detach(*this);
}

void FocusNode::unfocus() {
  wanted_ = false;
  if (!manager_) return;
  // Scopes forget the node before it loses focus, so a scope that becomes active again won't hand
  // focus back to it. A plain focus(nullptr) keeps that memory.
  manager_->forget(*this);
  if (hasFocus()) manager_->focus(nullptr);
}

FocusNode::ListenerId FocusNode::addListener(std::function<void()> listener) {
  ListenerId id = next_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void FocusNode::removeListener(ListenerId id) {
  listeners_.erase(id);
}

void FocusNode::notify() {
  // Works from a copy of the ids, since a listener may add or remove listeners. One removed
  // meanwhile is skipped, and one added meanwhile waits for the next change.
  std::vector<ListenerId> ids;
  for (const auto& [id, l] : listeners_) ids.push_back(id);
  for (ListenerId id : ids) {
    auto it = listeners_.find(id);
    if (it != listeners_.end()) it->second();
  }
}

// ---- manager

FocusManager::~FocusManager() {
  // Nodes are often shared with the app and can outlive the manager; with the pointer cleared,
  // their destructor won't call into it.
  for (auto& [e, n] : nodes_) {
    n->manager_ = nullptr;
    n->element_ = nullptr;
  }
}

void FocusManager::attach(FocusNode& node, const Element& element) {
  if (node.manager_ && node.manager_ != this) node.manager_->detach(node);
  // A node that moves to another element drops its old entry, so it is registered at one place
  // only.
  if (node.element_ && node.element_ != &element) nodes_.erase(node.element_);
  node.manager_ = this;
  node.element_ = &element;
  nodes_[&element] = &node;
  // Comes after the registration, because focus() refuses a node whose manager is not this one.
  if (node.wanted_) {
    node.wanted_ = false;
    focus(&node);
  }
}

void FocusManager::detach(FocusNode& node) {
  if (node.manager_ != this) return;
  bool hadFocus = primary_ == &node;
  // Clearing the scopes' memory here keeps lastFocused from pointing at a node that has left or
  // been destroyed.
  forget(node);
  if (node.element_) nodes_.erase(node.element_);
  node.manager_ = nullptr;
  node.element_ = nullptr;
  if (hadFocus) {
    primary_ = nullptr;
    // Notifies last, so listeners already find the node detached and without focus.
    node.notify();
  }
}

void FocusManager::focus(FocusNode* node) {
  if (node && (node->manager_ != this || !node->canRequestFocus)) return;
  if (node == primary_) return;
  // The pointer moves before either side is notified, so both the old and the new node's listeners
  // see the final state.
  FocusNode* old = std::exchange(primary_, node);
  if (node) {
    // Every enclosing scope records the node, not just the innermost, so any of them can restore
    // it. Focusing null records nothing and leaves the earlier memory intact.
    for (auto& [e, scope] : scopesAround(node->element_)) scope->lastFocused = node;
  }
  if (old) old->notify();
  if (node) node->notify();
}

void FocusManager::forget(FocusNode& node) {
  for (auto& [e, scope] : scopes_) {
    if (scope.lastFocused == &node) scope.lastFocused = nullptr;
  }
}

std::vector<std::pair<const Element*, FocusManager::Scope*>> FocusManager::scopesAround(const Element* e) {
  std::vector<std::pair<const Element*, Scope*>> out;
  for (; e; e = e->parent()) {
    auto it = scopes_.find(e);
    if (it != scopes_.end()) out.emplace_back(e, &it->second);
  }
  return out;
}

void FocusManager::attachScope(const Element& element, bool active, bool trapsTraversal) {
  // Reuses an existing entry, so a second call changes the flags but keeps lastFocused.
  Scope& s = scopes_[&element];
  s.active = active;
  s.traps = trapsTraversal;
}

void FocusManager::detachScope(const Element& element) {
  scopes_.erase(&element);
}

void FocusManager::setScopeActive(const Element& element, bool active) {
  auto it = scopes_.find(&element);
  if (it == scopes_.end() || it->second.active == active) return;
  it->second.active = active;
  if (!active) {
    // Focus leaves with the scope, which keeps remembering who had it.
    if (primary_) {
      for (auto& [e, scope] : scopesAround(primary_->element_)) {
        if (e == &element) {
          focus(nullptr);
          break;
        }
      }
    }
  } else if (FocusNode* last = it->second.lastFocused) {
    // This takes focus even from a node elsewhere that holds it now. A node that was unfocused
    // explicitly or detached is no longer remembered and does not come back.
    focus(last);
  }
}

std::vector<FocusNode*> FocusManager::inTreeOrder() const {
  std::vector<FocusNode*> out;
  if (!root_) {
    for (const auto& [e, n] : nodes_) out.push_back(n);
    return out;
  }
  forEachElementUnder(*root_, [&](const Element& e) {
    auto it = nodes_.find(&e);
    if (it != nodes_.end()) out.push_back(it->second);
  });
  return out;
}

bool FocusManager::nextFocus(bool backwards) {
  std::vector<FocusNode*> order = inTreeOrder();
  // The outermost trapping scope around the focused node, or without focus the last outermost active one.
  auto outermostTrap = [&](const Element* e) -> const Element* {
    // The scopes come innermost first, so the last trapping one written here is the outermost.
    const Element* trap = nullptr;
    for (auto& [s, scope] : scopesAround(e)) {
      if (scope->traps) trap = s;
    }
    return trap;
  };
  const Element* trap = nullptr;
  if (primary_) {
    trap = outermostTrap(primary_->element_);
  } else if (root_) {
    forEachElementUnder(*root_, [&](const Element& e) {
      auto it = scopes_.find(&e);
      if (it == scopes_.end() || !it->second.active || !it->second.traps) return;
      if (outermostTrap(&e) == &e) trap = &e;
    });
  }
  // A node stays only if it can be focused, is shown, has no inactive scope around it and lies
  // inside the trap, if there is one. The focused node is kept regardless, because the next stop
  // is counted from its place.
  std::erase_if(order, [&](FocusNode* n) {
    if (n == primary_) return false;
    if (!n->canRequestFocus || n->skipTraversal || !shown(*n->element_)) return true;
    bool inTrap = trap == nullptr;
    for (auto& [s, scope] : scopesAround(n->element_)) {
      if (!scope->active) return true;
      if (s == trap) inTrap = true;
    }
    return !inTrap;
  });
  if (order.empty()) return false;
  // Nodes without an order compare as equal, and the stable sort then keeps them in tree order.
  // Orders 2, none, 1 become 1, 2, none.
  std::stable_sort(order.begin(), order.end(), [](const FocusNode* x, const FocusNode* y) {
    if (!x->traversalOrder || !y->traversalOrder) return x->traversalOrder.has_value() && !y->traversalOrder;
    return *x->traversalOrder < *y->traversalOrder;
  });
  if (backwards) std::reverse(order.begin(), order.end());
  auto it = std::find(order.begin(), order.end(), primary_);
  // Wraps at the end: from C in A, B, C the next is A. Without a focused node it starts at the
  // front, which after the reversal is the last stop.
  FocusNode* next = it == order.end() || std::next(it) == order.end() ? order.front() : *std::next(it);
  // Listeners run inside focus(), so the count is raised around exactly that call for
  // focusMovedByTraversal() to answer them. A count, unlike a flag, also survives a nested move
  // started by a listener.
  ++traversalsUnderway;
  focus(next);
  --traversalsUnderway;
  return true;
}

bool FocusManager::handleKey(const KeyEvent& event) {
  if (primary_) {
    // The focused node, then the nodes of its ancestors.
    std::vector<FocusNode*> chain;
    for (const Element* e = primary_->element_; e; e = e->parent()) {
      auto it = nodes_.find(e);
      if (it != nodes_.end()) chain.push_back(it->second);
    }
    for (FocusNode* n : chain) {
      if (n->onKeyEvent && n->onKeyEvent(event)) return true;
    }
  }
  // Ids grow with each registration, so walking them backwards asks the latest handler first. The
  // copy lets a handler remove others during the walk, and the lookup skips those.
  std::vector<HandlerId> ids;
  for (const auto& [id, h] : handlers_) ids.push_back(id);
  for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
    auto h = handlers_.find(*it);
    if (h != handlers_.end() && h->second(event)) return true;
  }
  // Tab comes last, so a node or handler that wants the key for itself can claim it by returning
  // true.
  if (event.key == LogicalKey::tab) return nextFocus(event.shift);
  return false;
}

FocusManager::HandlerId FocusManager::addGlobalHandler(std::function<bool(const KeyEvent&)> handler) {
  HandlerId id = nextHandler_++;
  handlers_.emplace(id, std::move(handler));
  return id;
}

void FocusManager::removeGlobalHandler(HandlerId id) {
  handlers_.erase(id);
}

FocusManager* FocusManager::of(BuildContext& context) {
  const auto* s = context.getInheritedWidgetOfExactType<FocusManagerScope>();
  return s ? s->manager : nullptr;
}

FocusManager* FocusManager::find(const Element& root) {
  FocusManager* found = nullptr;
  forEachElementUnder(root, [&](const Element& e) {
    // Keeps the first manager in tree order, so an outer focus root wins over one nested in it.
    if (found) return;
    if (const auto* s = dynamic_cast<const FocusManagerScope*>(&e.widget())) found = s->manager;
  });
  return found;
}

// ---- widgets

namespace {

class FocusRootState final : public State<FocusRoot> {
  void initState() override { manager_.setRootElement(dynamic_cast<const Element*>(&context())); }
  // The manager lives in the state, so its address is the same across rebuilds and
  // updateShouldNotify reports no change.
  WidgetPtr build(BuildContext&) override { return make<FocusManagerScope>(&manager_, widget().child); }
  FocusManager manager_;
};

class FocusScopeState final : public State<FocusScope> {
  void didChangeDependencies() override {
    FocusManager* m = FocusManager::of(context());
    if (m == manager_) return;
    // A scope that comes under another manager leaves the old one first, which would otherwise
    // keep an entry for this element.
    if (manager_) manager_->detachScope(element());
    manager_ = m;
    if (m) m->attachScope(element(), widget().options.active, widget().options.trapsTraversal);
  }
  void didUpdateWidget(const FocusScope& old) override {
    if (!manager_) return;
    // Passes the old `active` on purpose: setScopeActive() below must still see the difference, or
    // it would return early without dropping or restoring focus.
    if (old.options.trapsTraversal != widget().options.trapsTraversal)
      manager_->attachScope(element(), old.options.active, widget().options.trapsTraversal);
    manager_->setScopeActive(element(), widget().options.active);
  }
  void dispose() override {
    if (manager_) manager_->detachScope(element());
  }
  WidgetPtr build(BuildContext&) override { return widget().child; }
  const Element& element() { return static_cast<const Element&>(context()); }
  FocusManager* manager_ = nullptr;
};

class FocusState final : public State<Focus> {
  void initState() override { takeNode(); }
  void didChangeDependencies() override {
    FocusManager* m = FocusManager::of(context());
    bool excluded = context().getInheritedWidgetOfExactType<ExcludeFocus>() != nullptr;
    if (excluded || !widget().options.canRequestFocus) {
      if (node_ && node_->isAttached()) {
        // Unfocusing needs the manager, so it has to precede detach(), which clears it.
        node_->unfocus();
        node_->detach();
      }
      return;
    }
    if (m && node_) m->attach(*node_, static_cast<const Element&>(context()));
    // Happens once per state. A control that is disabled or excluded at first returns above, so
    // its autofocus is still due when it becomes able to take focus.
    if (widget().options.autofocus && !autofocused_) {
      autofocused_ = true;
      requestFocusAfterFrame(context(), node_);
    }
  }
  void didUpdateWidget(const Focus& old) override {
    // Two widgets without a node of their own compare equal here, so the node made by the state
    // survives rebuilds. On a real swap the old node is released before the new one is taken and
    // attached, and focus does not carry over.
    if (old.options.node != widget().options.node) {
      if (node_ && node_->isAttached()) node_->unfocus();
      release();
      takeNode();
      didChangeDependencies();
    } else if (node_) {
      node_->onKeyEvent = widget().options.onKeyEvent;
      if (old.options.canRequestFocus != widget().options.canRequestFocus) didChangeDependencies();
    }
  }
  void dispose() override { release(); }
  WidgetPtr build(BuildContext&) override {
    if (!widget().options.focusOnTap) return widget().child;
    GestureDetector::Callbacks cb;
    // The tap callback holds the node weakly, so it neither keeps it alive nor touches it after it
    // is gone.
    std::weak_ptr<FocusNode> weak = node_;
    cb.onTapDown = [weak](Offset) {
      if (auto n = weak.lock()) n->requestFocus();
    };
    return make<GestureDetector>(std::move(cb), widget().child, HitTestBehavior::translucent);
  }
  void takeNode() {
    node_ = widget().options.node ? widget().options.node : std::make_shared<FocusNode>();
    if (widget().options.onKeyEvent) node_->onKeyEvent = widget().options.onKeyEvent;
  }
  void release() {
    // Detached explicitly, since a node supplied by the caller may live on after this state lets
    // go of it.
    if (node_) node_->detach();
    node_.reset();
  }
  std::shared_ptr<FocusNode> node_;
  bool autofocused_ = false;
};

}  // namespace

std::unique_ptr<StateBase> FocusRoot::createState() const {
  return std::make_unique<FocusRootState>();
}

std::unique_ptr<StateBase> FocusScope::createState() const {
  return std::make_unique<FocusScopeState>();
}

std::unique_ptr<StateBase> Focus::createState() const {
  return std::make_unique<FocusState>();
}

void requestFocusAfterFrame(BuildContext& context, const std::shared_ptr<FocusNode>& node) {
  std::weak_ptr<FocusNode> weak = node;
  frameSchedulerOf(context).addPostFrameCallback([weak](Duration) {
    // If the node is alive but unattached by then, requestFocus() leaves the wish pending for its
    // next attach.
    if (auto n = weak.lock()) n->requestFocus();
  });
}

bool sendKeyEvent(UiRoot& root, const KeyEvent& event) {
  Element* r = root.rootElement();
  // The manager is looked up for each key, so nothing is cached across tree changes; a tree
  // without a root element or focus root reports the key as unhandled.
  FocusManager* m = r ? FocusManager::find(*r) : nullptr;
  return m && m->handleKey(event);
}

bool pageBack(UiRoot& root) {
  return sendKeyEvent(root, {LogicalKey::back});
}

}  // namespace kit::ui
