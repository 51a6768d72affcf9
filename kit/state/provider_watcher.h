// ProviderWatcher: watches providers on behalf of an outside owner (a widget element) and calls it back when
// one of them changed, without being a provider itself.
//
//   kit::ProviderWatcher watcher(container, [this] { markNeedsBuild(); });
//   watcher.reset();                                  // at the start of each build
//   const auto& user = watcher.watch(userProvider);   // depends on it, as a provider's watch does
//
// The callback runs in the container's recomputation microtask, once per change of what was watched (a
// selection counts only when its projection changes). Watches hold auto-disposing providers alive; a provider
// that a reset drops survives when the next build watches it again within the same turn. Destroying the
// watcher drops its watches; after its container is gone it watches nothing and `watch` is a StateError.
#pragma once

#include <functional>
#include <memory>

#include "kit/state/provider_container.h"
#include "kit/state/ref.h"

namespace kit {

class ProviderWatcher {
 public:
  ProviderWatcher(const ProviderContainer& container, std::function<void()> onChange);
  ~ProviderWatcher();
  ProviderWatcher(const ProviderWatcher&) = delete;
  ProviderWatcher& operator=(const ProviderWatcher&) = delete;

  template <class L>
  decltype(auto) watch(const L& listenable) {
    return detail::watchIn(scope(), listenable);
  }
  // Drops every watch (and listener made through this watcher).
  void reset();
  // False once the container is gone.
  bool isActive() const;

 private:
  detail::BuildScope& scope();
  std::shared_ptr<detail::ElementBase> element_;
  std::weak_ptr<detail::ContainerCore> container_;
};

}  // namespace kit
