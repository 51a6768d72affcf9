// Provider containers: element creation, overrides, the maintenance microtask and disposal in dependency
// order.
#include "kit/state/container_core.h"

#include <algorithm>

#include "kit/async/event_loop.h"
#include "kit/core/errors.h"
#include "kit/state/provider_container.h"

namespace kit::detail {

// The overrides are indexed before this scope enters the parent's `children`, so a throw for an
// empty or repeated override leaves no dangling pointer there. Parent and child know each other by
// raw pointer; disposeAll cuts both directions.
ContainerCore::ContainerCore(ContainerCore* parentCore, std::vector<Override> overrides)
    : parent(parentCore) {
  for (Override& o : overrides) {
    if (o.family()) {
      if (!familyOverrides_.emplace(o.family(), o).second)
        throw ArgumentError("a family is overridden twice");
    } else {
      if (!o.target() || !o.replacement()) throw ArgumentError("an override without a provider");
      if (!overrides_.emplace(o.target().get(), o).second) {
        throw ArgumentError(o.target()->name + " is overridden twice");
      }
      if (o.target()->family) overriddenFamilies_.insert(o.target()->family);
    }
  }
  if (parent) {
    parent->requireLive();
    parent->children.push_back(this);
  }
}

ContainerCore::~ContainerCore() = default;

void ContainerCore::requireLive() const {
  if (disposed) throw StateError("the provider container was disposed");
}

// Keys are addresses, so an override matches the very definition object it was made for. A family
// override is asked for a replacement on each call, but elementFor gets here only when the scope
// has no element for `def` yet.
std::shared_ptr<const ProviderDefBase> ContainerCore::overrideOf(const ProviderDefBase& def) {
  if (auto it = overrides_.find(&def); it != overrides_.end()) return it->second.replacement();
  if (!def.family) return nullptr;
  auto it = familyOverrides_.find(def.family);
  if (it == familyOverrides_.end()) return nullptr;
  return it->second.familyReplacement()(def);
}

bool ContainerCore::scopes(const ProviderDefBase& def, int depth) const {
  // The start is depth 0, so declarations are followed through depth 64 and anything deeper counts
  // as not overridden: a and b that declare each other end here instead of recursing forever.
  if (depth > 64) return false;  // declarations that loop
  for (const auto& family : def.familyDependencies) {
    if (overriddenFamilies_.count(family.get())) return true;
  }
  for (const auto& dep : def.dependencies) {
    if (overrides_.count(dep.get()) || (dep->family && familyOverrides_.count(dep->family))) return true;
    if (scopes(*dep, depth + 1)) return true;
  }
  return false;
}

// The element is built by `impl` but filed under `def`, the definition callers ask with. A later
// lookup therefore finds an overridden provider's element directly, without consulting the
// overrides again.
ElementBase& ContainerCore::create(const std::shared_ptr<const ProviderDefBase>& def,
                                   std::shared_ptr<const ProviderDefBase> impl) {
  std::shared_ptr<ElementBase> e = impl->createElement();
  e->container = this;
  e->origin = def;
  e->impl = std::move(impl);
  e->sequence = nextSequence_++;
  ElementBase& ref = *e;
  elements.emplace(def.get(), std::move(e));
  if (def->family) families[def->family].insert(&ref);
  return ref;
}

void ContainerCore::enqueue(ElementBase& element) {
  if (element.queued || element.disposed || disposed) return;
  // An element has one queue entry at most. maintain clears the flag before it recomputes, so a
  // change during that recompute can queue the element again.
  element.queued = true;
  queue_.push_back(element.shared_from_this());
  schedule();
}

void ContainerCore::candidate(ElementBase& element) {
  if (element.disposeCandidate || element.disposed || disposed) return;
  element.disposeCandidate = true;
  candidates_.push_back(element.shared_from_this());
  schedule();
}

void ContainerCore::schedule() {
  // A live token means a microtask is already posted, so a burst of enqueues posts just one.
  if (!scheduled_.expired() || disposed) return;
  EventLoop* loop = EventLoop::currentOrNull();
  if (!loop || loop->isShuttingDown()) return;
  // The token lives as long as the posted microtask, run or dropped with its loop.
  auto token = std::make_shared<int>(0);
  scheduled_ = token;
  loop->postMicrotask([weak = weak_from_this(), token] {
    if (auto self = weak.lock()) self->maintain();
  });
}

void ContainerCore::maintain() {
  if (disposed) return;
  BusyScope busy;
  // Reset before the work starts, since the running microtask still holds its token: otherwise
  // anything queued from here on would see a pending run and post none.
  scheduled_.reset();
  // A recompute can run listeners that destroy the ProviderContainer; this reference keeps the
  // core valid for the `disposed` checks that follow.
  std::shared_ptr<ContainerCore> keep = shared_from_this();
  std::vector<std::shared_ptr<ElementBase>> due = std::move(candidates_);
  candidates_.clear();
  while (!queue_.empty()) {
    std::shared_ptr<ElementBase> e = std::move(queue_.front());
    queue_.pop_front();
    e->queued = false;
    if (e->disposed) continue;
    try {
      // A throw from the build itself becomes the element's error state in rebuild. What arrives
      // in the catch, a cycle found while checking edges for instance, is reported and the rest of
      // the queue goes on.
      e->ensureFresh();
    } catch (...) {
      reportUncaught(std::current_exception());
    }
    if (disposed) return;
  }
  // Disposal waits a turn: a provider that lost its last listener in the turn before is kept when something
  // listened again meanwhile.
  for (auto& e : due) {
    e->disposeCandidate = false;
    if (!e->disposed && e->observerCount() == 0 && e->origin->autoDispose) dispose(*e);
    if (disposed) return;
  }
}

void ContainerCore::dispose(ElementBase& element) {
  if (element.disposed) return;
  std::shared_ptr<ElementBase> keep = element.shared_from_this();
  // Set before teardown, so that callbacks which release or dispose this element again return at
  // once instead of starting a second disposal.
  element.disposed = true;
  teardown(element);
  for (Edge* edge : element.dependents.take()) {
    // A dependant in a scope that outlives this one: it recomputes against a new element.
    edge->dep = nullptr;
    ElementBase* owner = edge->owner;
    if (owner->disposed) continue;
    if (owner->status != ElementBase::Status::dirty) {
      owner->status = ElementBase::Status::dirty;
      if (owner->refreshesEagerly()) owner->container->enqueue(*owner);
    }
  }
  for (ListenerNode* node : element.listeners.take()) node->element = nullptr;
  element.keepAlives = 0;
  element.awaiters = 0;
  element.releaseKind();
  if (element.origin->family) {
    auto it = families.find(element.origin->family);
    if (it != families.end()) {
      it->second.erase(&element);
      if (it->second.empty()) families.erase(it);
    }
  }
  elements.erase(element.origin.get());
  bury(std::move(keep));
}

void ContainerCore::disposeAll() {
  if (disposed) return;
  std::vector<ContainerCore*> kids = std::move(children);
  children.clear();
  for (ContainerCore* child : kids) {
    // With its parent cleared, the child skips the removal from the sibling list at the end of its
    // own disposeAll; that list was moved out here.
    child->parent = nullptr;
    child->disposeAll();
  }
  // From here enqueue and candidate ignore calls and requireLive throws, so callbacks cannot add
  // elements through elementFor while these are torn down.
  disposed = true;
  for (ElementBase* watcher : watchers) {
    teardown(*watcher);
    watcher->disposed = true;
    watcher->container = nullptr;
  }
  watchers.clear();
  queue_.clear();
  candidates_.clear();
  // Dependants first, so that a provider's onDispose may still rely on what it watched.
  std::vector<ElementBase*> all;
  all.reserve(elements.size());
  for (auto& entry : elements) all.push_back(entry.second.get());
  std::sort(all.begin(), all.end(), [](ElementBase* a, ElementBase* b) { return a->sequence > b->sequence; });
  std::vector<std::shared_ptr<ElementBase>> holds;
  holds.reserve(all.size());
  for (ElementBase* e : all) holds.push_back(e->shared_from_this());
  // Creation order alone is not enough. If b (sequence 0) watched a (sequence 1) while building,
  // the sort puts a first; the walk finds b among a's dependants, disposes b, then returns to a,
  // now without live dependants, and disposes it. The later root b is already disposed and is just
  // popped.
  for (ElementBase* root : all) {
    std::vector<ElementBase*> stack{root};
    while (!stack.empty()) {
      ElementBase* x = stack.back();
      if (x->disposed) {
        stack.pop_back();
        continue;
      }
      ElementBase* next = nullptr;
      for (std::size_t i = 0; i < x->dependents.capacity() && !next; ++i) {
        Edge* edge = x->dependents.at(i);
        if (edge && !edge->owner->disposed && edge->owner->container == this) next = edge->owner;
      }
      if (next) {
        stack.push_back(next);
      } else {
        stack.pop_back();
        dispose(*x);
      }
    }
  }
  elements.clear();
  families.clear();
  for (auto& e : holds) bury(std::move(e));
  if (parent) {
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent = nullptr;
  }
}

ContainerCore& containerOf(const ProviderContainer& container) {
  return *container.core_;
}

}  // namespace kit::detail

namespace kit {

ProviderContainer::ProviderContainer(std::vector<Override> overrides)
    : core_(std::make_shared<detail::ContainerCore>(nullptr, std::move(overrides))) {}

ProviderContainer::ProviderContainer(ProviderContainer& parent, std::vector<Override> overrides)
    : core_(std::make_shared<detail::ContainerCore>(parent.core_.get(), std::move(overrides))) {}

ProviderContainer::~ProviderContainer() {
  core_->disposeAll();
}

// Runs the pending maintenance now instead of in the microtask. One already posted still runs and
// handles whatever was queued since.
void ProviderContainer::flush() const {
  core_->maintain();
}

}  // namespace kit
