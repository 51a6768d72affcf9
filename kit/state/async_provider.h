// Future and stream providers: state AsyncValue<T>, and `.future()` for awaiting the value.
//
//   const kit::FutureProvider<Customer>::Family<std::string> customerProvider =   // declared extern in a
//   header
//       kit::FutureProvider<Customer>::family<std::string>(
//       [](kit::Ref ref, const std::string& id) -> kit::Future<Customer> {
//         auto store = ref.watch(customerStoreProvider);
//         Customer c = co_await store->read(id);
//         if (!ref.mounted()) throw kit::CancelledError();   // the result would be dropped anyway
//         co_return c;
//       }).named("customerProvider").autoDispose();
//
// A build starts loading (keeping the previous value on reload or refresh) unless its future is already
// complete; a result that arrives after the provider was rebuilt, invalidated or disposed is dropped.
// `.future()` gives the value of the latest build: awaiting it while a rebuild is pending waits for the
// rebuild.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "kit/async/completer.h"
#include "kit/async/future.h"
#include "kit/async/stream.h"
#include "kit/core/shared_through.h"
#include "kit/state/async_value.h"
#include "kit/state/provider.h"

namespace kit {

namespace detail {

// An element whose state is an AsyncValue<T>, with the future of its latest value.
template <class T>
class AsyncElement : public StateElement<AsyncValue<T>> {
 public:
  Future<T> future() {
    if (this->error()) return Future<T>::failed(this->error());
    if (!completer_)
      return Future<T>::failed(std::make_exception_ptr(StateError(this->name() + " has no state yet")));
    Future<T> f = completer_->future();
    if (!f.isReady()) holdUntilCompleted(f);
    return f;
  }

  // Sets the state; completes the pending future with a value or error.
  void publish(AsyncValue<T> next) {
    if constexpr (deepEquality<T>) {
      if (const AsyncValue<T>* now = this->current(); now && *now == next) return;
    }
    if (!next.isLoading()) {
      freshCompleter();
      if (next.hasError()) {
        completer_->completeError(next.error());
      } else if (next.hasValue()) {
        completer_->complete(*next.valueOrNull());
      }
    } else if (!completer_) {
      freshCompleter();
    }
    this->commit(std::move(next));
  }

  // The result of the build's future (or of a stream event): an error keeps the previous value.
  void resolve(const Future<T>& result) {
    if (result.hasError()) {
      AsyncValue<T> next = AsyncValue<T>::error(result.error());
      if (const AsyncValue<T>* now = this->current()) next = next.copyWithPrevious(*now);
      publish(std::move(next));
    } else {
      publish(AsyncValue<T>::data(result.value()));
    }
  }

 protected:
  void beginLoading(BuildReason reason) {
    AsyncValue<T> next = AsyncValue<T>::loading();
    if (const AsyncValue<T>* now = this->current(); now && reason != BuildReason::first) {
      next = next.copyWithPrevious(*now, reason == BuildReason::refresh);
    }
    if (!completer_ || completer_->isCompleted()) freshCompleter();
    this->commit(std::move(next));
  }

  // Follows the build's future; `keep` (the build's Ref, the notifier) lives until the future completes.
  void follow(const Future<T>& future, std::shared_ptr<void> keep) {
    if (future.isReady()) {
      resolve(future);
      return;
    }
    std::weak_ptr<BuildScope> weak = this->scope;
    future.onComplete([weak, keep = std::move(keep)](const Future<T>& result) {
      auto scope = weak.lock();
      if (!scope || !scope->element) return;
      if (scope->element->status != ElementBase::Status::clean) {
        // A watched provider changed meanwhile: this result counts only if the build is still current.
        scope->element->ensureFresh();
        if (!scope->element) return;
      }
      static_cast<AsyncElement&>(*scope->element).resolve(result);
    });
  }

  void releaseKind() override { completer_.reset(); }

 private:
  // Whoever awaits the pending future keeps the provider alive (and recomputed) until it completes.
  void holdUntilCompleted(const Future<T>& f) {
    ++this->awaiters;
    this->retain();
    std::weak_ptr<ElementBase> weak = this->weak_from_this();
    f.onComplete([weak](const Future<T>&) {
      auto e = weak.lock();
      if (!e || e->disposed || e->awaiters == 0) return;
      --e->awaiters;
      e->release();
    });
  }

  void freshCompleter() {
    if (completer_ && !completer_->isCompleted()) return;
    completer_.emplace();
    this->bumpVersion(Channel::future);
  }

  std::optional<Completer<T>> completer_;
};

template <class T>
Future<T> startFuture(const std::function<Future<T>(Ref&)>& build, Ref& ref, std::shared_ptr<Ref>& holder) {
  holder = std::make_shared<Ref>(ref);
  try {
    Future<T> f = build(*holder);
    if (!f.valid()) throw StateError("the provider returned an empty future");
    return f;
  } catch (...) {
    return Future<T>::failed(std::current_exception());
  }
}

template <class T>
class FutureElement;

template <class T>
struct FutureDef final : ProviderDefBase {
  std::function<Future<T>(Ref&)> build;
  std::shared_ptr<ElementBase> createElement() const override {
    return makeSharedThrough<ElementBase, FutureElement<T>>();
  }
};

template <class T>
class FutureElement final : public AsyncElement<T> {
 public:
  void performBuild(Ref& ref, BuildReason reason) override {
    std::shared_ptr<Ref> holder;
    Future<T> f = startFuture<T>(static_cast<const FutureDef<T>&>(*this->impl).build, ref, holder);
    if (!f.isReady()) this->beginLoading(reason);
    this->follow(f, std::move(holder));
  }
};

template <class T>
class StreamElement;

template <class T>
struct StreamDef final : ProviderDefBase {
  std::function<Stream<T>(Ref&)> build;
  std::shared_ptr<ElementBase> createElement() const override {
    return makeSharedThrough<ElementBase, StreamElement<T>>();
  }
};

template <class T>
class StreamElement final : public AsyncElement<T> {
 public:
  void performBuild(Ref& ref, BuildReason reason) override {
    Stream<T> stream;
    try {
      stream = static_cast<const StreamDef<T>&>(*this->impl).build(ref);
    } catch (...) {
      this->resolve(Future<T>::failed(std::current_exception()));
      return;
    }
    this->beginLoading(reason);
    std::weak_ptr<BuildScope> weak = this->scope;
    auto deliver = [weak](const Future<T>& event) {
      auto scope = weak.lock();
      if (!scope || !scope->element) return;
      static_cast<StreamElement&>(*scope->element).resolve(event);
    };
    auto subscription = std::make_shared<Subscription>(
        stream.listen([deliver](const T& value) { deliver(Future<T>::ready(value)); },
                      [deliver](std::exception_ptr error) { deliver(Future<T>::failed(std::move(error))); }));
    if (this->scope) this->scope->holds.push_back(std::move(subscription));
  }
};

// `p.future()`: the Future<T> of the provider's latest value; watching it recomputes when a new one begins.
template <class T>
class FutureOf {
 public:
  static constexpr Channel channel = Channel::future;
  explicit FutureOf(std::shared_ptr<const ProviderDefBase> def) : def_(std::move(def)) {}
  const std::shared_ptr<const ProviderDefBase>& def() const { return def_; }
  Future<T> get(ElementBase& e) const { return static_cast<AsyncElement<T>&>(e).future(); }

 private:
  std::shared_ptr<const ProviderDefBase> def_;
};

// The members every asynchronous provider handle shares.
template <class Self, class Def, class T>
class AsyncHandle : public ProviderHandle<Self, Def> {
 public:
  using State = AsyncValue<T>;
  static constexpr Channel channel = Channel::state;

  const AsyncValue<T>& get(ElementBase& e) const {
    return static_cast<StateElement<AsyncValue<T>>&>(e).state();
  }
  FutureOf<T> future() const { return FutureOf<T>(this->def_); }
  template <class F>
  Selection<Self, F> select(F projection) const {
    return Selection<Self, F>(static_cast<const Self&>(*this), std::move(projection));
  }

 protected:
  using ProviderHandle<Self, Def>::ProviderHandle;
};

}  // namespace detail

// A provider of the result of a future; state AsyncValue<T>.
template <class T>
class FutureProvider : public detail::AsyncHandle<FutureProvider<T>, detail::FutureDef<T>, T> {
  using Base = detail::AsyncHandle<FutureProvider<T>, detail::FutureDef<T>, T>;

 public:
  using Result = Future<T>;
  using Factory = std::function<Future<T>(Ref&)>;

  template <class F>
  requires std::invocable<F&, Ref&>
  explicit FutureProvider(F&& factory) : Base(makeDef(Factory(std::forward<F>(factory)))) {}
  FutureProvider(detail::FromDef, std::shared_ptr<const detail::ProviderDefBase> def)
      : Base(std::move(def)) {}

  template <class Key, class Hash = std::hash<Key>>
  static ProviderFamily<FutureProvider, Key, Hash> family(
      std::function<Future<T>(Ref&, const Key&)> factory) {
    return ProviderFamily<FutureProvider, Key, Hash>(std::move(factory));
  }

  // The provider has this value at once (no loading state).
  Override overrideWithValue(T value) const {
    return this->replaceWith(makeDef([value = std::move(value)](Ref&) { return Future<T>::ready(value); }));
  }
  Override overrideWith(Factory factory) const { return this->replaceWith(makeDef(std::move(factory))); }

  static std::shared_ptr<detail::FutureDef<T>> makeDef(Factory factory) {
    auto def = makeSharedThrough<detail::ProviderDefBase, detail::FutureDef<T>>();
    def->build = std::move(factory);
    return def;
  }
};

// A provider of the latest event of a stream; state AsyncValue<T>. The stream is listened to while the build
// lasts; an error event keeps the previous value.
template <class T>
class StreamProvider : public detail::AsyncHandle<StreamProvider<T>, detail::StreamDef<T>, T> {
  using Base = detail::AsyncHandle<StreamProvider<T>, detail::StreamDef<T>, T>;

 public:
  using Result = Stream<T>;
  using Factory = std::function<Stream<T>(Ref&)>;

  template <class F>
  requires std::invocable<F&, Ref&>
  explicit StreamProvider(F&& factory) : Base(makeDef(Factory(std::forward<F>(factory)))) {}
  StreamProvider(detail::FromDef, std::shared_ptr<const detail::ProviderDefBase> def)
      : Base(std::move(def)) {}

  template <class Key, class Hash = std::hash<Key>>
  static ProviderFamily<StreamProvider, Key, Hash> family(
      std::function<Stream<T>(Ref&, const Key&)> factory) {
    return ProviderFamily<StreamProvider, Key, Hash>(std::move(factory));
  }

  Override overrideWith(Factory factory) const { return this->replaceWith(makeDef(std::move(factory))); }

  static std::shared_ptr<detail::StreamDef<T>> makeDef(Factory factory) {
    auto def = makeSharedThrough<detail::ProviderDefBase, detail::StreamDef<T>>();
    def->build = std::move(factory);
    return def;
  }
};

}  // namespace kit
