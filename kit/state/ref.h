// Ref: what a provider's build uses to read other providers, and the pieces it hands out (listen options,
// keepAlive links, subscriptions, overrides).
//
//   const kit::Provider<int> totalProvider = kit::Provider<int>([](kit::Ref& ref) {
//     return ref.watch(priceProvider) * ref.watch(quantityProvider);   // recomputed when either changes
//   }).named("totalProvider");
//
// A Ref belongs to one build of one provider. Once that build is over (the provider was rebuilt or disposed)
// `mounted()` is false and every other call is a StateError; coroutines check `mounted()` after each await.
// Take the Ref by value in coroutines (`[](kit::Ref ref) -> kit::Future<T>`), or by reference: the container
// keeps the Ref of a pending build alive until its future completes.
#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "kit/core/errors.h"
#include "kit/core/shared_through.h"
#include "kit/state/element.h"

namespace kit {

class ProviderContainer;
class Ref;
namespace detail {
struct RefAccess;
}  // namespace detail

struct ListenOptions {
  bool fireImmediately = false;                          // call the listener at once with the current state
  std::function<void(std::exception_ptr)> onError = {};  // the provider's state became an error
};

// Keeps an auto-disposing provider alive until closed (or until the provider rebuilds). Copies share one
// link; dropping them does not close it.
class KeepAliveLink {
 public:
  KeepAliveLink() = default;
  void close();
  bool isOpen() const { return state_ && state_->element != nullptr; }

 private:
  friend class Ref;
  explicit KeepAliveLink(std::shared_ptr<detail::KeepAliveState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::KeepAliveState> state_;
};

// A replacement of a provider (or of every member of a family) in a container's scope.
class Override {
 public:
  using FamilyReplacement =
      std::function<std::shared_ptr<const detail::ProviderDefBase>(const detail::ProviderDefBase& member)>;

  static Override forProvider(std::shared_ptr<const detail::ProviderDefBase> target,
                              std::shared_ptr<const detail::ProviderDefBase> replacement);
  static Override forFamily(const void* family, std::shared_ptr<const void> hold,
                            FamilyReplacement replacement);

  const std::shared_ptr<const detail::ProviderDefBase>& target() const { return target_; }
  const std::shared_ptr<const detail::ProviderDefBase>& replacement() const { return replacement_; }
  const void* family() const { return family_; }
  const FamilyReplacement& familyReplacement() const { return familyReplacement_; }

 private:
  std::shared_ptr<const detail::ProviderDefBase> target_;
  std::shared_ptr<const detail::ProviderDefBase> replacement_;
  const void* family_ = nullptr;
  std::shared_ptr<const void> familyHold_;
  FamilyReplacement familyReplacement_;
};

// The part of a subscription that does not depend on its type; closes when destroyed.
class ProviderSubscriptionBase {
 public:
  ProviderSubscriptionBase() = default;
  ProviderSubscriptionBase(ProviderSubscriptionBase&&) noexcept = default;
  ProviderSubscriptionBase& operator=(ProviderSubscriptionBase&& other) noexcept;
  virtual ~ProviderSubscriptionBase();

  // Stops the notifications; an auto-disposing provider without other listeners goes after this microtask.
  void close();
  bool isActive() const { return node_ && node_->element != nullptr; }

 protected:
  friend class Ref;
  explicit ProviderSubscriptionBase(std::shared_ptr<detail::ListenerNode> node) : node_(std::move(node)) {}
  std::shared_ptr<detail::ListenerNode> detach() { return std::move(node_); }
  detail::ElementBase& element() const;  // a StateError once closed or disposed
  std::shared_ptr<detail::ListenerNode> node_;
};

// A listener of one provider (or a projection of it). `read()` gives the current, up-to-date state.
template <class L>
class ProviderSubscription : public ProviderSubscriptionBase {
 public:
  ProviderSubscription() = default;
  ProviderSubscription(L listenable, std::shared_ptr<detail::ListenerNode> node)
      : ProviderSubscriptionBase(std::move(node)), listenable_(std::move(listenable)) {}

  decltype(auto) read() const {
    detail::ElementBase& e = element();
    e.ensureFresh();
    return listenable_->get(e);
  }

 private:
  std::optional<L> listenable_;
};

namespace detail {

template <class L>
concept HasSelector = requires {
  typename L::Projected;
};

template <class L>
struct ProjectedOf {
  using type = int;
};
template <HasSelector L>
struct ProjectedOf<L> {
  using type = typename L::Projected;
};

// A watch of a projection: changed only when the projected value differs.
template <class L>
class SelectEdge final : public Edge {
 public:
  SelectEdge(L listenable, ElementBase& dep) : listenable_(std::move(listenable)) { last_ = project(dep); }
  bool changed() override {
    if (!dep) return true;
    if (dep->version(channel) == seen) return false;
    seen = dep->version(channel);
    auto next = project(*dep);
    if (next == last_) return false;
    last_ = std::move(next);
    return true;
  }

 private:
  using Projection = typename L::Projected;
  std::optional<Projection> project(ElementBase& e) {
    if (e.error()) return std::nullopt;
    return listenable_.project(e);
  }
  L listenable_;
  std::optional<Projection> last_;
};

template <class F, class... Args>
concept CallableWith = std::invocable<F, Args...>;

// A listener of a state channel; F takes (), (next) or (previous pointer, next).
template <class L, class F>
class TypedListener final : public ListenerNode {
 public:
  using State = typename L::State;
  TypedListener(L listenable, F callback, std::function<void(std::exception_ptr)> onError)
      : listenable_(std::move(listenable)), callback_(std::move(callback)), onError_(std::move(onError)) {}

  void start(ElementBase& e) {
    if constexpr (HasSelector<L>) {
      if (!e.error()) last_.emplace(listenable_.project(e));
    }
  }

  void fire(const void* previous, const void* next, const std::exception_ptr& error) {
    if (error) {
      if (onError_) {
        onError_(error);
      } else if constexpr (std::invocable<F&>) {
        callback_();
      } else {
        reportUncaught(error);
      }
      return;
    }
    const State& current = *static_cast<const State*>(next);
    if constexpr (HasSelector<L>) {
      auto projected = listenable_.projectState(current);
      if (last_ && *last_ == projected) return;
      std::optional<decltype(projected)> before = std::move(last_);
      last_.emplace(std::move(projected));
      call(before ? &*before : nullptr, *last_);
    } else {
      call(static_cast<const State*>(previous), current);
    }
  }

  void deliver(const void* previous, const void* next, const std::exception_ptr& error) override {
    fire(previous, next, error);
  }

 private:
  template <class V>
  void call(const V* previous, const V& next) {
    if constexpr (std::invocable<F&, const V*, const V&>) {
      callback_(previous, next);
    } else if constexpr (std::invocable<F&, const V&>) {
      callback_(next);
    } else {
      static_assert(std::invocable<F&>, "a listener takes (), (next) or (const T* previous, const T& next)");
      callback_();
    }
  }

  using Projected = typename ProjectedOf<L>::type;
  L listenable_;
  F callback_;
  std::function<void(std::exception_ptr)> onError_;
  std::optional<Projected> last_;
};

template <class L, class F>
ProviderSubscription<L> subscribe(ContainerCore& container, const L& listenable, F&& callback,
                                  ListenOptions options) {
  static_assert(L::channel == Channel::state,
                "only a provider's state (or a projection of it) can be listened to");
  ElementBase& e = freshElement(container, listenable.def());
  auto node = makeSharedThrough<ListenerNode, TypedListener<L, std::decay_t<F>>>(
      listenable, std::forward<F>(callback), std::move(options.onError));
  node->start(e);
  e.addListener(node);
  if (options.fireImmediately) node->fire(nullptr, e.value(), e.error());
  return ProviderSubscription<L>(listenable, std::move(node));
}

ContainerCore& containerOf(const ProviderContainer& container);

// Watches `listenable` from the build (or watcher) of `scope`.
template <class L>
decltype(auto) watchIn(BuildScope& s, const L& listenable) {
  ElementBase& dep = freshElement(*s.element->container, listenable.def());
  if constexpr (HasSelector<L>) {
    addEdge(s, dep, L::channel, std::make_unique<SelectEdge<L>>(listenable, dep));
  } else {
    addEdge(s, dep, L::channel, nullptr);
  }
  return listenable.get(dep);
}

template <class P>
concept FamilyLike = requires(const P& p) {
  p.identity();
};

}  // namespace detail

class Ref {
 public:
  // A Ref of no build: not mounted.
  Ref() = default;

  // Depends on the provider (or projection): this provider is recomputed when it changes.
  template <class L>
  decltype(auto) watch(const L& listenable) const {
    return detail::watchIn(detail::liveScope(scope_), listenable);
  }

  // The current state, without depending on it. A returned reference stays valid until the provider changes
  // or is disposed (an auto-disposing one that nothing listens to goes after this microtask); copy to keep.
  template <class L>
  decltype(auto) read(const L& listenable) const {
    detail::BuildScope& s = detail::liveScope(scope_);
    return listenable.get(detail::freshElement(*s.element->container, listenable.def()));
  }

  // Calls `callback` on every distinct state of the provider until this build ends.
  template <class L, class F>
  void listen(const L& listenable, F&& callback, ListenOptions options = {}) const {
    detail::BuildScope& s = detail::liveScope(scope_);
    ProviderSubscription<L> sub =
        detail::subscribe(*s.element->container, listenable, std::forward<F>(callback), std::move(options));
    s.listens.push_back(sub.detach());
  }

  // Marks the provider (or every member of the family) for recomputation; its current build is torn down.
  template <class P>
  void invalidate(const P& provider) const {
    detail::BuildScope& s = detail::liveScope(scope_);
    if constexpr (detail::FamilyLike<P>) {
      detail::invalidateFamily(*s.element->container, provider.identity());
    } else if (detail::ElementBase* e = detail::existingElement(*s.element->container, *provider.def())) {
      detail::invalidateElement(*e);
    }
  }
  void invalidateSelf() const;

  // Invalidates the provider and reads its new state.
  template <class P>
  decltype(auto) refresh(const P& provider) const {
    invalidate(provider);
    return read(provider);
  }

  // Whether the provider has state in this container.
  template <class P>
  bool exists(const P& provider) const {
    detail::BuildScope& s = detail::liveScope(scope_);
    return detail::existingElement(*s.element->container, *provider.def()) != nullptr;
  }

  // Callbacks of this build: at its end (in reverse order of registration), when the last listener goes, and
  // when a listener comes back after that.
  void onDispose(std::function<void()> callback) const;
  void onCancel(std::function<void()> callback) const;
  void onResume(std::function<void()> callback) const;

  // Keeps this (auto-disposing) provider alive until the link is closed or the provider rebuilds.
  [[nodiscard]] KeepAliveLink keepAlive() const;

  // False once this build is over: the provider was rebuilt, invalidated or disposed.
  bool mounted() const { return scope_ && scope_->element != nullptr; }

 private:
  friend struct detail::RefAccess;
  explicit Ref(std::shared_ptr<detail::BuildScope> scope) : scope_(std::move(scope)) {}

  std::shared_ptr<detail::BuildScope> scope_;
};

namespace detail {
struct RefAccess {
  static Ref make(std::shared_ptr<BuildScope> scope) { return Ref(std::move(scope)); }
};
}  // namespace detail

}  // namespace kit
