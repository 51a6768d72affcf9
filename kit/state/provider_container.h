// ProviderContainer: where providers keep their state. The application has one root container with the
// product's overrides; tests make their own.
//
//   kit::ProviderContainer container({greetingProvider.overrideWithValue("Cześć")});
//   std::string text = container.read(greetingProvider);
//   auto sub = container.listen(counterProvider, [](const int* previous, const int& next) { ... });
//
// Providers are created on first use and recomputed lazily when what they watch changes; listened providers
// are recomputed in a microtask of the current event loop, each once per change, dependencies first. A child
// container shares its parent's providers except those it overrides and those that declare
// (`.dependencies(...)`) a provider it overrides. Destroying a container disposes every provider in it (and
// in its children); subscriptions, watchers and Refs that outlive it turn inert, and a listener may destroy
// the container it listens to.
//
// A first build recurses once per level of not-yet-built watched providers (a chain thousands deep is best
// built from its start); recomputation after a change does not recurse.
#pragma once

#include <memory>
#include <vector>

#include "kit/state/ref.h"

namespace kit {

class ProviderContainer {
 public:
  explicit ProviderContainer(std::vector<Override> overrides = {});
  // A child scope of `parent` (which must outlive it or dispose it first).
  ProviderContainer(ProviderContainer& parent, std::vector<Override> overrides);
  ~ProviderContainer();
  ProviderContainer(const ProviderContainer&) = delete;
  ProviderContainer& operator=(const ProviderContainer&) = delete;

  // The current state (for `p.future()` the future, for `p.notifier()` the notifier, for a selection the
  // projection); plain providers rethrow their build's error. A returned reference stays valid until the
  // provider changes or is disposed.
  template <class L>
  decltype(auto) read(const L& listenable) const {
    return listenable.get(detail::freshElement(*core_, listenable.def()));
  }

  // Calls `callback` with every distinct state, in order, until the subscription is closed or destroyed. The
  // callback takes (), (next) or (const T* previous, const T& next); `previous` is null the first time.
  template <class L, class F>
  [[nodiscard]] ProviderSubscription<L> listen(const L& listenable, F&& callback,
                                               ListenOptions options = {}) const {
    return detail::subscribe(*core_, listenable, std::forward<F>(callback), std::move(options));
  }

  // Marks the provider (or every member of a family) for recomputation.
  template <class P>
  void invalidate(const P& provider) const {
    if constexpr (detail::FamilyLike<P>) {
      detail::invalidateFamily(*core_, provider.identity());
    } else if (detail::ElementBase* e = detail::existingElement(*core_, *provider.def())) {
      detail::invalidateElement(*e);
    }
  }
  template <class P>
  decltype(auto) refresh(const P& provider) const {
    invalidate(provider);
    return read(provider);
  }
  template <class P>
  bool exists(const P& provider) const {
    return detail::existingElement(*core_, *provider.def()) != nullptr;
  }

  // Runs pending recomputations and disposals now instead of in the next microtask.
  void flush() const;

 private:
  friend detail::ContainerCore& detail::containerOf(const ProviderContainer&);
  std::shared_ptr<detail::ContainerCore> core_;
};

}  // namespace kit
