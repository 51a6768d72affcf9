// Providers whose state an object changes: Notifier<T> (sync), AsyncNotifier<T> (state AsyncValue<T>) and
// StateProvider<T> (a value set from outside through its StateController).
//
//   class CartController : public kit::Notifier<Cart> {
//    public:
//     Cart build() override { return Cart{}; }
//     void add(Item item) { Cart next = state(); next.items.push_back(item); setState(next); }
//   };
//   const kit::NotifierProvider<CartController> cartProvider =   // declared extern in a header
//       kit::NotifierProvider<CartController>().named("cartProvider");
//   container.read(cartProvider.notifier())->add(item);
//
// A factory may build the notifier from watched providers (`NotifierProvider<C>([](kit::Ref& ref) {
// return std::make_shared<C>(ref.watch(storeProvider)); })`); a notifier may also set its first state in its
// constructor instead of overriding build(). Each build makes a new notifier; the previous one is detached:
// its `mounted()` turns false and its later setState calls are dropped. Coroutines inside a notifier keep it
// alive with `sharedSelf<C>()`.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "kit/core/shared_through.h"
#include "kit/state/async_provider.h"
#include "kit/state/provider.h"

namespace kit {

namespace detail {

class NotifierBase : public std::enable_shared_from_this<NotifierBase> {
 public:
  NotifierBase() = default;
  NotifierBase(const NotifierBase&) = delete;
  NotifierBase& operator=(const NotifierBase&) = delete;
  virtual ~NotifierBase();

  // False before the provider adopted this notifier and after it was rebuilt or disposed.
  bool mounted() const { return ref_.mounted(); }

 protected:
  // The Ref of the build that made this notifier.
  const Ref& ref() const { return ref_; }
  template <class Self>
  std::shared_ptr<Self> sharedSelf() {
    return std::static_pointer_cast<Self>(shared_from_this());
  }
  ElementBase* element() const { return ref_.mounted() ? scope_->element : nullptr; }

 private:
  template <class, class>
  friend class NotifierElement;
  Ref ref_;
  BuildScope* scope_ = nullptr;
};

template <class N, class Base>
class NotifierElement;

template <class N>
struct NotifierDef;

}  // namespace detail

// A notifier of a synchronous state T.
template <class T>
class Notifier : public detail::NotifierBase {
 public:
  using StateType = T;
  using ProviderState = T;

  // The first state; by default the one set in the constructor.
  virtual T build() {
    if (!initial_) throw StateError("the notifier set no state before its provider built it");
    return std::move(*initial_);
  }

 protected:
  // The current state (during build(): the previous build's state, if any).
  const T& state() const {
    if (detail::ElementBase* e = element(); e && e->hasState()) {
      return static_cast<detail::StateElement<T>&>(*e).state();
    }
    if (initial_) return *initial_;
    throw StateError("the notifier has no state yet");
  }
  // Sets the state; listeners and dependants see it when it differs. Dropped once the notifier is detached.
  void setState(T next) {
    if (detail::ElementBase* e = element()) {
      static_cast<detail::StateElement<T>&>(*e).commit(std::move(next));
    } else if (!mounted()) {
      if (!adopted_) initial_.emplace(std::move(next));
    }
  }
  template <class F>
  void update(F&& change) {
    setState(std::forward<F>(change)(state()));
  }

 private:
  template <class, class>
  friend class detail::NotifierElement;
  std::optional<T> initial_;
  bool adopted_ = false;
};

// A notifier of an asynchronous state: build() returns the future of the first value.
template <class T>
class AsyncNotifier : public detail::NotifierBase {
 public:
  using StateType = T;
  using ProviderState = AsyncValue<T>;

  virtual Future<T> build() = 0;

 protected:
  // The current state; loading before the first build has set one.
  const AsyncValue<T>& state() const {
    detail::ElementBase* e = element();
    if (!e || !e->hasState()) {
      static const AsyncValue<T> none = AsyncValue<T>::loading();
      return none;
    }
    return static_cast<detail::StateElement<AsyncValue<T>>&>(*e).state();
  }
  // Sets the state as given (use `AsyncValue<T>::loading().copyWithPrevious(state())` to keep the value).
  void setState(AsyncValue<T> next) {
    if (detail::ElementBase* e = element())
      static_cast<detail::AsyncElement<T>&>(*e).publish(std::move(next));
  }
  // The provider's `.future()`.
  Future<T> future() const {
    detail::ElementBase* e = element();
    if (!e) return Future<T>::failed(std::make_exception_ptr(StateError("the notifier is not mounted")));
    return static_cast<detail::AsyncElement<T>&>(*e).future();
  }
};

// The notifier of a StateProvider: anyone may set its state.
template <class T>
class StateController final : public Notifier<T> {
 public:
  explicit StateController(T initial) { Notifier<T>::setState(std::move(initial)); }
  using Notifier<T>::state;
  using Notifier<T>::setState;
  using Notifier<T>::update;
};

namespace detail {

template <class N>
using NotifierBaseElement =
    std::conditional_t<std::is_base_of_v<AsyncNotifier<typename N::StateType>, N>,
                       AsyncElement<typename N::StateType>, StateElement<typename N::StateType>>;

template <class N>
struct NotifierDef final : ProviderDefBase {
  std::function<std::shared_ptr<N>(Ref&)> build;
  std::shared_ptr<ElementBase> createElement() const override {
    return makeSharedThrough<ElementBase, NotifierElement<N, NotifierBaseElement<N>>>();
  }
};

template <class N, class Base>
class NotifierElement final : public Base {
 public:
  const std::shared_ptr<N>& notifier() {
    if (!notifier_) {
      this->rethrowIfError();
      throw StateError(this->name() + " has no notifier");
    }
    return notifier_;
  }

  void performBuild(Ref& ref, BuildReason reason) override {
    notifier_.reset();
    std::shared_ptr<N> n;
    if constexpr (std::is_base_of_v<AsyncElement<typename N::StateType>, Base>) {
      Future<typename N::StateType> f;
      try {
        n = create(ref);
        adopt(n, ref);
        f = n->build();
        if (!f.valid()) throw StateError(this->name() + " built an empty future");
      } catch (...) {
        f = Future<typename N::StateType>::failed(std::current_exception());
      }
      if (!f.isReady()) this->beginLoading(reason);
      this->follow(f, n);
    } else {
      (void)reason;
      n = create(ref);
      adopt(n, ref);
      n->adopted_ = true;
      this->commit(n->build());
      n->initial_.reset();
    }
  }

  void releaseKind() override {
    notifier_.reset();
    Base::releaseKind();
  }

 private:
  std::shared_ptr<N> create(Ref& ref) {
    std::shared_ptr<N> n = static_cast<const NotifierDef<N>&>(*this->impl).build(ref);
    if (!n) throw StateError(this->name() + " created no notifier");
    return n;
  }
  void adopt(const std::shared_ptr<N>& n, Ref& ref) {
    n->ref_ = ref;
    n->scope_ = this->scope.get();
    notifier_ = n;
    this->bumpVersion(Channel::notifier);
  }

  std::shared_ptr<N> notifier_;
};

// `p.notifier()`: the provider's notifier object; watching it recomputes when a build makes a new one.
template <class N>
class NotifierOf {
 public:
  static constexpr Channel channel = Channel::notifier;
  explicit NotifierOf(std::shared_ptr<const ProviderDefBase> def) : def_(std::move(def)) {}
  const std::shared_ptr<const ProviderDefBase>& def() const { return def_; }
  std::shared_ptr<N> get(ElementBase& e) const {
    return static_cast<NotifierElement<N, NotifierBaseElement<N>>&>(e).notifier();
  }

 private:
  std::shared_ptr<const ProviderDefBase> def_;
};

template <class Self, class N>
class NotifierHandle : public ProviderHandle<Self, NotifierDef<N>> {
 public:
  using State = typename N::ProviderState;
  using Result = std::shared_ptr<N>;
  using Factory = std::function<std::shared_ptr<N>(Ref&)>;
  static constexpr Channel channel = Channel::state;

  const State& get(ElementBase& e) const { return static_cast<StateElement<State>&>(e).state(); }
  NotifierOf<N> notifier() const { return NotifierOf<N>(this->def_); }
  // For an async notifier: the future of its latest value.
  FutureOf<typename N::StateType> future()
      const requires std::is_base_of_v<AsyncNotifier<typename N::StateType>, N> {
    return FutureOf<typename N::StateType>(this->def_);
  }
  template <class F>
  Selection<Self, F> select(F projection) const {
    return Selection<Self, F>(static_cast<const Self&>(*this), std::move(projection));
  }

  static std::shared_ptr<NotifierDef<N>> makeDef(Factory factory) {
    auto def = makeSharedThrough<ProviderDefBase, NotifierDef<N>>();
    def->build = std::move(factory);
    return def;
  }

 protected:
  using ProviderHandle<Self, NotifierDef<N>>::ProviderHandle;
};

template <class N>
std::shared_ptr<N> makeDefaultNotifier(Ref&) {
  if constexpr (std::is_default_constructible_v<N>) {
    return std::make_shared<N>();
  } else {
    throw StateError("the notifier needs a factory");
  }
}

}  // namespace detail

// A provider whose state a Notifier<T> (or AsyncNotifier<T>) object N keeps.
template <class N>
class NotifierProvider : public detail::NotifierHandle<NotifierProvider<N>, N> {
  using Base = detail::NotifierHandle<NotifierProvider<N>, N>;

 public:
  using typename Base::Factory;

  // Makes N with its default constructor.
  NotifierProvider() : Base(Base::makeDef(&detail::makeDefaultNotifier<N>)) {}
  template <class F>
  requires std::invocable<F&, Ref&>
  explicit NotifierProvider(F&& factory) : Base(Base::makeDef(Factory(std::forward<F>(factory)))) {}
  NotifierProvider(detail::FromDef, std::shared_ptr<const detail::ProviderDefBase> def)
      : Base(std::move(def)) {}

  template <class Key, class Hash = std::hash<Key>>
  static ProviderFamily<NotifierProvider, Key, Hash> family(
      std::function<std::shared_ptr<N>(Ref&, const Key&)> factory) {
    return ProviderFamily<NotifierProvider, Key, Hash>(std::move(factory));
  }

  Override overrideWith(Factory factory) const {
    return this->replaceWith(Base::makeDef(std::move(factory)));
  }
};

template <class N>
using AsyncNotifierProvider = NotifierProvider<N>;

// A provider of a value that is set from outside: `ref.read(p.notifier())->setState(v)`.
template <class T>
class StateProvider : public detail::NotifierHandle<StateProvider<T>, StateController<T>> {
  using Base = detail::NotifierHandle<StateProvider<T>, StateController<T>>;

 public:
  using Result = T;
  using Factory = std::function<T(Ref&)>;

  // The initial state, computed from a Ref (and again when what it watches changes).
  template <class F>
  requires std::invocable<F&, Ref&>
  explicit StateProvider(F&& initial) : Base(makeDef(Factory(std::forward<F>(initial)))) {}
  StateProvider(detail::FromDef, std::shared_ptr<const detail::ProviderDefBase> def) : Base(std::move(def)) {}

  template <class Key, class Hash = std::hash<Key>>
  static ProviderFamily<StateProvider, Key, Hash> family(std::function<T(Ref&, const Key&)> initial) {
    return ProviderFamily<StateProvider, Key, Hash>(std::move(initial));
  }

  Override overrideWithValue(T initial) const {
    return this->replaceWith(makeDef([initial = std::move(initial)](Ref&) { return initial; }));
  }
  Override overrideWith(Factory initial) const { return this->replaceWith(makeDef(std::move(initial))); }

  static std::shared_ptr<detail::NotifierDef<StateController<T>>> makeDef(Factory initial) {
    return Base::makeDef([initial = std::move(initial)](Ref& ref) {
      return std::make_shared<StateController<T>>(initial(ref));
    });
  }
};

}  // namespace kit
