// The dependency graph: marking dependants, recomputing in dependency order, builds and their teardown.
#include "kit/state/element.h"

#include <iostream>
#include <string>
#include <typeinfo>
#include <utility>

#include "kit/async/event_loop.h"
#include "kit/core/errors.h"
#include "kit/state/container_core.h"
#include "kit/state/ref.h"

namespace kit::detail {
namespace {

// The builds in progress on this thread, innermost last; a provider met again here is a cycle.
thread_local std::vector<ElementBase*> buildStack;

// Elements disposed while graph work is under way on this thread (a listener destroyed its container, say)
// stay allocated until that work has unwound; they are marked disposed, so the work leaves them alone.
thread_local int busyDepth = 0;
thread_local std::vector<std::shared_ptr<ElementBase>>* graveyard = nullptr;

// The path starts where the repeated provider first appears: with a, b and c building and b met
// again it reads b -> c -> b, leaving a out.
[[noreturn]] void throwCycle(const ElementBase& again) {
  std::string path;
  bool on = false;
  for (ElementBase* e : buildStack) {
    if (e == &again) on = true;
    if (on) path += e->name() + " -> ";
  }
  path += again.name();
  throw StateError("Dependency cycle between providers: " + path);
}

void runGuarded(const std::function<void()>& callback) {
  try {
    callback();
  } catch (...) {
    reportUncaught(std::current_exception());
  }
}

// Marks everything that depends on `root` as needing a check; queues those with listeners.
void markDependents(ElementBase& root) {
  if (root.dependents.live() == 0) return;
  std::vector<ElementBase*> stack{&root};
  while (!stack.empty()) {
    ElementBase* x = stack.back();
    stack.pop_back();
    for (std::size_t i = 0; i < x->dependents.capacity(); ++i) {
      Edge* edge = x->dependents.at(i);
      if (!edge) continue;
      ElementBase* d = edge->owner;
      // An element already marked is not walked again, so one reached by two paths is handled
      // once. `check` only says that something upstream changed; ensureFresh compares versions
      // before it rebuilds.
      if (d->status != ElementBase::Status::clean) continue;
      d->status = ElementBase::Status::check;
      if (d->refreshesEagerly()) d->container->enqueue(*d);
      stack.push_back(d);
    }
  }
}

void rebuild(ElementBase& e) {
  BuildReason reason = !e.built             ? BuildReason::first
                       : e.refreshRequested ? BuildReason::refresh
                                            : BuildReason::reload;
  e.refreshRequested = false;
  teardown(e);
  auto scope = std::make_shared<BuildScope>();
  scope->element = &e;
  scope->def = e.origin;
  scope->impl = e.impl;
  e.scope = scope;
  // Clean is set before the build, so a dependency that changes while the build runs marks this
  // element again and the mark is not overwritten afterwards.
  e.status = ElementBase::Status::clean;
  e.building = true;
  buildStack.push_back(&e);
  {
    Ref ref = RefAccess::make(scope);
    try {
      e.performBuild(ref, reason);
    } catch (...) {
      // If the element was disposed during the build, teardown has taken the scope away and the
      // late error is dropped.
      if (e.scope == scope) e.applyState(nullptr, std::current_exception());
    }
  }
  buildStack.pop_back();
  e.building = false;
  e.built = true;
  if (e.disposed) return;
  if (e.invalidateAfterBuild) {
    e.invalidateAfterBuild = false;
    invalidateElement(e);
  }
  // A provider built for a plain read has no observers, so no release will follow to note it for
  // disposal; that happens here.
  if (e.origin->autoDispose && e.observerCount() == 0) e.container->candidate(e);
}

}  // namespace

BusyScope::BusyScope() {
  ++busyDepth;
}

BusyScope::~BusyScope() {
  if (--busyDepth != 0 || !graveyard) return;
  // Exchanged for null first, so that elements buried while these are released go to a new vector
  // instead of the one being destroyed.
  std::unique_ptr<std::vector<std::shared_ptr<ElementBase>>> dead(std::exchange(graveyard, nullptr));
  ++busyDepth;  // releasing the elements may run more teardown
  dead.reset();
  --busyDepth;
}

void bury(std::shared_ptr<ElementBase> element) {
  if (busyDepth == 0) return;
  if (!graveyard) graveyard = new std::vector<std::shared_ptr<ElementBase>>();
  graveyard->push_back(std::move(element));
}

ProviderDefBase::~ProviderDefBase() = default;
Edge::~Edge() = default;
bool Edge::changed() {
  // A cut edge counts as changed, so a dependant whose provider was disposed recomputes; otherwise
  // the version recorded by addEdge decides.
  return !dep || dep->version(channel) != seen;
}
ListenerNode::~ListenerNode() = default;

ElementBase::ElementBase() = default;
ElementBase::~ElementBase() = default;

void ElementBase::bumpVersion(Channel channel) {
  ++versions_[static_cast<int>(channel)];
}

void ElementBase::applyState(std::shared_ptr<const void> value, std::exception_ptr error) {
  BusyScope busy;
  // The old value moves into the transition and the new one is copied, so listeners get both even
  // if a nested change replaces `value_` meanwhile.
  Transition transition{std::move(value_), value, error};
  value_ = std::move(value);
  error_ = std::move(error);
  bumpVersion(Channel::state);
  if (listeners.live() != 0) notify(std::move(transition));
  if (!disposed) markDependents(*this);
}

void ElementBase::notify(Transition transition) {
  // A listener that changes this provider again queues the transition, so every listener sees the states in
  // order.
  pending_.push_back(std::move(transition));
  // The outer call is still looping and picks up the appended entry, since it rereads
  // `pending_.size()` each round.
  if (notifying_) return;
  notifying_ = true;
  for (std::size_t k = 0; k < pending_.size(); ++k) {
    // A copy, because a nested notify can grow `pending_` and move its entries.
    Transition current = pending_[k];
    listeners.beginWalk();
    std::size_t n = listeners.capacity();
    for (std::size_t i = 0; i < n && i < listeners.capacity(); ++i) {
      ListenerNode* node = listeners.at(i);
      if (!node) continue;
      // Keeps the node alive if its own handler closes the subscription.
      std::shared_ptr<ListenerNode> hold = node->shared_from_this();
      try {
        node->deliver(current.previous.get(), current.next.get(), current.error);
      } catch (...) {
        reportUncaught(std::current_exception());
      }
    }
    listeners.endWalk();
  }
  pending_.clear();
  notifying_ = false;
}

void ElementBase::ensureFresh() {
  if (status == Status::clean) return;
  if (building) throwCycle(*this);
  BusyScope busy;
  // Iterative, so that long chains do not exhaust the stack. Every dependency is brought up to date before
  // its dependant recomputes, so recomputation runs in dependency order.
  struct Frame {
    ElementBase* element;
    std::size_t next;
    bool changed;
  };
  std::vector<Frame> stack;
  stack.push_back({this, 0, false});
  pulling = true;
  try {
    while (!stack.empty()) {
      Frame& frame = stack.back();
      ElementBase* e = frame.element;
      if (e->disposed || e->status == Status::clean) {
        e->pulling = false;
        stack.pop_back();
        continue;
      }
      if (e->external && e->status == Status::dirty) {
        // Clean before the call, so a mark set during externalChanged is kept.
        e->status = Status::clean;
        e->pulling = false;
        stack.pop_back();
        e->externalChanged();
        continue;
      }
      if (e->status == Status::dirty || !e->scope) {
        rebuild(*e);
        e->pulling = false;
        stack.pop_back();
        continue;
      }
      auto& edges = e->scope->edges;
      if (frame.next >= edges.size()) {
        // Say c watches b, b watches a, and a changed. c waits while b, whose edge to a shows a
        // new version, turns dirty here and rebuilds on the next round. If b's version stays the
        // same, c's edge reports no change and c goes clean without a rebuild.
        if (frame.changed) {
          e->status = Status::dirty;
        } else {
          e->status = Status::clean;
        }
        continue;
      }
      Edge* edge = edges[frame.next].get();
      ElementBase* d = edge->dep;
      if (d && d->status != Status::clean && !d->disposed) {
        if (d->building) throwCycle(*d);
        // `d` is already being pulled, so the recorded edges form a loop. They may be out of date:
        // `e` rebuilds and watches afresh, and a loop that still exists meets `building` and
        // throws.
        if (d->pulling) {
          e->status = Status::dirty;
          continue;
        }
        d->pulling = true;
        // push_back can move the frames, so `frame` must not be used after this. `next` has not
        // advanced, so the same edge is examined again once `d` is done.
        stack.push_back({d, 0, false});
        continue;
      }
      if (edge->changed()) frame.changed = true;
      ++frame.next;
    }
  } catch (...) {
    // A flag left set would make a later pull take these elements for part of a loop.
    for (auto& frame : stack) frame.element->pulling = false;
    throw;
  }
}

void ElementBase::addListener(const std::shared_ptr<ListenerNode>& node) {
  node->element = this;
  listeners.add(node.get());
  retain();
}

void ElementBase::removeListener(ListenerNode* node) {
  // The node is already detached, by an earlier close or by dispose, and must not release an
  // element it no longer observes.
  if (node->element != this) return;
  node->element = nullptr;
  listeners.remove(node);
  release();
}

void ElementBase::addDependent(Edge* edge) {
  dependents.add(edge);
  retain();
}

void ElementBase::removeDependent(Edge* edge) {
  dependents.remove(edge);
  edge->dep = nullptr;
  release();
}

void ElementBase::retain() {
  // onResume runs only when release had marked the element cancelled before, not for each new
  // observer.
  if (!cancelled) return;
  cancelled = false;
  if (!scope) return;
  std::vector<std::function<void()>> callbacks = scope->onResume;
  for (auto& callback : callbacks) runGuarded(callback);
}

void ElementBase::release() {
  if (observerCount() != 0 || disposed) return;
  BusyScope busy;
  // onCancel runs once per loss of all observers; `cancelled` stays set until retain.
  if (!cancelled) {
    cancelled = true;
    if (scope) {
      std::vector<std::function<void()>> callbacks = scope->onCancel;
      for (auto& callback : callbacks) runGuarded(callback);
    }
  }
  if (origin->autoDispose && !disposed) container->candidate(*this);
}

void teardown(ElementBase& element) {
  // Moved out first, so a teardown reached again from a callback finds no scope and returns.
  std::shared_ptr<BuildScope> scope = std::move(element.scope);
  element.scope.reset();
  if (!scope) return;
  // From here liveScope throws for any Ref of this build, also within the onDispose callbacks,
  // which run last registered first.
  scope->element = nullptr;
  auto callbacks = std::move(scope->onDispose);
  scope->onDispose.clear();
  for (auto it = callbacks.rbegin(); it != callbacks.rend(); ++it) runGuarded(*it);
  scope->onCancel.clear();
  scope->onResume.clear();
  scope->holds.clear();
  for (auto& node : scope->listens) {
    if (node->element) node->element->removeListener(node.get());
  }
  scope->listens.clear();
  for (auto& link : scope->links) {
    if (!link->element) continue;
    link->element = nullptr;
    --element.keepAlives;
    element.release();
  }
  scope->links.clear();
  for (auto& edge : scope->edges) {
    if (edge->dep) edge->dep->removeDependent(edge.get());
  }
  scope->edges.clear();
}

void invalidateElement(ElementBase& element) {
  if (element.disposed) return;
  if (element.building) {
    // Tearing down a running build would cut its Ref off halfway, so rebuild invalidates once the
    // build ends.
    element.invalidateAfterBuild = true;
    return;
  }
  if (!element.built) return;
  BusyScope busy;
  // Only the scope is torn down; the value stays, and the recompute is left to the queue or the
  // next read.
  teardown(element);
  if (element.disposed) return;
  element.refreshRequested = true;
  element.status = ElementBase::Status::dirty;
  if (element.refreshesEagerly()) element.container->enqueue(element);
  markDependents(element);
}

void invalidateFamily(ContainerCore& container, const void* family) {
  for (ContainerCore* c = &container; c; c = c->parent) {
    auto it = c->families.find(family);
    if (it == c->families.end()) continue;
    std::vector<ElementBase*> members(it->second.begin(), it->second.end());
    for (ElementBase* e : members) invalidateElement(*e);
  }
}

ElementBase& elementFor(ContainerCore& container, const std::shared_ptr<const ProviderDefBase>& def) {
  for (ContainerCore* c = &container;; c = c->parent) {
    c->requireLive();
    auto it = c->elements.find(def.get());
    if (it != c->elements.end()) return *it->second;
    if (auto replacement = c->overrideOf(*def)) return c->create(def, std::move(replacement));
    // With a overridden in a child scope and b declaring a as a dependency, reading b there
    // creates a separate b in the child. Without that declaration the walk goes on to the parent,
    // and a b created in the root is shared by the scopes.
    if (!c->parent || c->scopes(*def)) return c->create(def, def);
  }
}

ElementBase& freshElement(ContainerCore& container, const std::shared_ptr<const ProviderDefBase>& def) {
  ElementBase& e = elementFor(container, def);
  // Checked here because rebuild marks a building element clean, and ensureFresh would return
  // early without noticing the cycle.
  if (e.building) throwCycle(e);
  e.ensureFresh();
  return e;
}

ElementBase* existingElement(ContainerCore& container, const ProviderDefBase& def) {
  for (ContainerCore* c = &container; c; c = c->parent) {
    auto it = c->elements.find(&def);
    if (it != c->elements.end()) return it->second.get();
  }
  return nullptr;
}

BuildScope& liveScope(const std::shared_ptr<BuildScope>& scope) {
  if (!scope) throw StateError("the Ref belongs to no provider");
  if (!scope->element) {
    throw StateError(scope->def->name + ": the Ref was used after its provider was rebuilt or disposed");
  }
  return *scope;
}

void addEdge(BuildScope& scope, ElementBase& dep, Channel channel, std::unique_ptr<Edge> edge) {
  if (!edge) {
    // A repeated watch of the same provider adds nothing; looking back a few edges is enough for that.
    std::size_t n = scope.edges.size();
    // With 40 edges only indexes 39 down to 24 are compared; an older duplicate just gets a second
    // edge. Edges of a derived type are not matched, as they may judge change differently.
    for (std::size_t k = 0; k < n && k < 16; ++k) {
      const Edge& e = *scope.edges[n - 1 - k];
      if (e.dep == &dep && e.channel == channel && typeid(e) == typeid(Edge)) return;
    }
    edge = std::make_unique<Edge>();
  }
  edge->owner = scope.element;
  edge->dep = &dep;
  edge->channel = channel;
  // Read before addDependent, whose retain may run onResume callbacks: if they change `dep`, the
  // recorded version is already older and the edge counts as changed.
  edge->seen = dep.version(channel);
  dep.addDependent(edge.get());
  scope.edges.push_back(std::move(edge));
}

void reportUncaught(const std::exception_ptr& error) {
  if (EventLoop* loop = EventLoop::currentOrNull()) {
    loop->reportError(error);
  } else {
    std::cerr << "Uncaught provider error: " << describeException(error) << std::endl;
  }
}

}  // namespace kit::detail

namespace kit {

void Ref::invalidateSelf() const {
  detail::invalidateElement(*detail::liveScope(scope_).element);
}

void Ref::onDispose(std::function<void()> callback) const {
  detail::liveScope(scope_).onDispose.push_back(std::move(callback));
}

void Ref::onCancel(std::function<void()> callback) const {
  detail::liveScope(scope_).onCancel.push_back(std::move(callback));
}

void Ref::onResume(std::function<void()> callback) const {
  detail::liveScope(scope_).onResume.push_back(std::move(callback));
}

KeepAliveLink Ref::keepAlive() const {
  detail::BuildScope& s = detail::liveScope(scope_);
  auto state = std::make_shared<detail::KeepAliveState>();
  // The scope and the link share this state; teardown or close, whichever comes first, clears
  // `element`, so `keepAlives` is counted down once.
  state->element = s.element;
  ++s.element->keepAlives;
  s.element->retain();
  s.links.push_back(state);
  return KeepAliveLink(std::move(state));
}

void KeepAliveLink::close() {
  if (!state_ || !state_->element) return;
  detail::ElementBase* e = std::exchange(state_->element, nullptr);
  --e->keepAlives;
  e->release();
}

Override Override::forProvider(std::shared_ptr<const detail::ProviderDefBase> target,
                               std::shared_ptr<const detail::ProviderDefBase> replacement) {
  Override o;
  o.target_ = std::move(target);
  o.replacement_ = std::move(replacement);
  return o;
}

Override Override::forFamily(const void* family, std::shared_ptr<const void> hold,
                             FamilyReplacement replacement) {
  Override o;
  o.family_ = family;
  o.familyHold_ = std::move(hold);
  o.familyReplacement_ = std::move(replacement);
  return o;
}

ProviderSubscriptionBase& ProviderSubscriptionBase::operator=(ProviderSubscriptionBase&& other) noexcept {
  if (this != &other) {
    close();
    node_ = std::move(other.node_);
  }
  return *this;
}

ProviderSubscriptionBase::~ProviderSubscriptionBase() {
  close();
}

void ProviderSubscriptionBase::close() {
  // Taken out first, so a second close, or the destructor after one, finds nothing to do. A null
  // `element` means the provider was disposed and has already let go of the node.
  std::shared_ptr<detail::ListenerNode> node = std::move(node_);
  if (node && node->element) node->element->removeListener(node.get());
}

detail::ElementBase& ProviderSubscriptionBase::element() const {
  if (!node_ || !node_->element) throw StateError("the subscription is closed or its provider was disposed");
  return *node_->element;
}

}  // namespace kit
