// Outside watchers: an element of no container map whose "build" is its owner's callback.
#include "kit/state/provider_watcher.h"

#include "kit/core/errors.h"
#include "kit/state/container_core.h"

namespace kit {
namespace {

// Gives an outside owner a place in the container's dependency tracking through an element that
// computes no value. The constructor registers the element, `watch` reaches its current scope
// through `scope()`, and a change comes back through `externalChanged`. `reset` replaces the
// scope, and the container is held weakly, so a watcher may outlive it.
class WatcherElement final : public detail::ElementBase {
 public:
  void performBuild(Ref&, detail::BuildReason) override {}
  void externalChanged() override {
    if (onChange) onChange();
  }
  std::function<void()> onChange;
};

struct WatcherDef final : detail::ProviderDefBase {
  std::shared_ptr<detail::ElementBase> createElement() const override {
    return std::make_shared<WatcherElement>();
  }
};

// One definition, made on the first call and shared by all watchers.
const std::shared_ptr<const detail::ProviderDefBase>& watcherDef() {
  static const std::shared_ptr<const detail::ProviderDefBase> def = [] {
    auto d = std::make_shared<WatcherDef>();
    d->name = "ProviderWatcher";
    return d;
  }();
  return def;
}

// Copies `e.origin` into the scope, so the origin must be set before this is called.
void freshScope(detail::ElementBase& e) {
  auto scope = std::make_shared<detail::BuildScope>();
  scope->element = &e;
  scope->def = e.origin;
  e.scope = std::move(scope);
}

}  // namespace

ProviderWatcher::ProviderWatcher(const ProviderContainer& container, std::function<void()> onChange) {
  detail::ContainerCore& core = detail::containerOf(container);
  core.requireLive();
  auto e = std::make_shared<WatcherElement>();
  e->onChange = std::move(onChange);
  e->container = &core;
  e->origin = watcherDef();
  e->impl = e->origin;
  e->external = true;
  // There is no value to compute, so the element starts out as built and clean.
  e->built = true;
  e->status = detail::ElementBase::Status::clean;
  freshScope(*e);
  core.watchers.insert(e.get());
  element_ = std::move(e);
  container_ = core.weak_from_this();
}

ProviderWatcher::~ProviderWatcher() {
  // The element may still sit in the recomputation queue: it must not call the owner any more.
  static_cast<WatcherElement&>(*element_).onChange = nullptr;
  element_->disposed = true;
  // Once the container is gone the lock fails and there is nothing left to unregister from.
  if (auto core = container_.lock()) {
    core->watchers.erase(element_.get());
    detail::teardown(*element_);
  }
}

void ProviderWatcher::reset() {
  if (!isActive()) return;
  detail::teardown(*element_);
  // The torn-down scope is not reused: later watches record into this new one.
  freshScope(*element_);
  element_->status = detail::ElementBase::Status::clean;
}

bool ProviderWatcher::isActive() const {
  return !container_.expired() && !element_->disposed;
}

detail::BuildScope& ProviderWatcher::scope() {
  // Each `watch` passes through here first, so the element's raw container pointer is not followed
  // after the container has gone.
  if (!isActive()) throw StateError("the provider watcher's container was disposed");
  return *element_->scope;
}

}  // namespace kit
