// Futures: the results of asynchronous work, and the return type of the application's coroutines.
//
//   kit::Future<int> countRows() {
//     kit::Json reply = co_await client.get(...);   // resumes in a microtask, rethrows failures
//     co_return static_cast<int>(reply.size());
//   }
//
// A coroutine returning Future<T> starts at once and runs until its first suspension. Any number of awaiters
// may await one future; each is resumed as a microtask of the thread's current loop, also when the future has
// already completed. A coroutine that is never resumed (its loop shut down) is destroyed with its locals;
// work whose completer or coroutine disappears without an answer fails with kit::CancelledError, so nothing
// waits forever on an answer that cannot come.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "kit/async/event_loop.h"
#include "kit/core/shared_through.h"

namespace kit {

template <class T>
class Future;
template <class T>
class Completer;

namespace detail {

// Owns a suspended coroutine until it is resumed; destroys the frame when it never is.
class ResumeHandle {
 public:
  explicit ResumeHandle(std::coroutine_handle<> handle) : handle_(handle) {}
  ~ResumeHandle() {
    if (handle_) handle_.destroy();
  }
  ResumeHandle(const ResumeHandle&) = delete;
  ResumeHandle& operator=(const ResumeHandle&) = delete;
  void resume() { std::exchange(handle_, {}).resume(); }

 private:
  std::coroutine_handle<> handle_;
};

// What every future's shared state has, whatever its value type.
class FutureStateBase : public std::enable_shared_from_this<FutureStateBase> {
 public:
  FutureStateBase();
  virtual ~FutureStateBase();
  FutureStateBase(const FutureStateBase&) = delete;
  FutureStateBase& operator=(const FutureStateBase&) = delete;

  bool isCompleted() const { return completed_; }
  const std::exception_ptr& error() const { return error_; }

  // Runs `callback` in a microtask once the future has completed (at once scheduled when it has).
  void whenCompleted(std::function<void()> callback);
  // Resumes the coroutine in a microtask once the future has completed.
  void resumeWhenCompleted(std::coroutine_handle<> handle);

  void failWith(std::exception_ptr error);  // StateError when already completed
  void rethrowIfFailed() const {
    if (error_) std::rethrow_exception(error_);
  }

 protected:
  void markCompleted();
  void requireNotCompleted() const;

 private:
  void schedule(std::function<void()> callback);

  bool completed_ = false;
  std::exception_ptr error_;
  std::vector<std::function<void()>> continuations_;
};

template <class T>
class FutureState final : public FutureStateBase {
 public:
  template <class U>
  void complete(U&& value) {
    requireNotCompleted();
    value_.emplace(std::forward<U>(value));
    markCompleted();
  }
  const T& value() const;

 private:
  std::optional<T> value_;
};

template <>
class FutureState<void> final : public FutureStateBase {
 public:
  void complete() {
    requireNotCompleted();
    markCompleted();
  }
  void value() const;
};

[[noreturn]] void throwNotCompleted();
[[noreturn]] void throwEmptyFuture();

template <class T>
const T& FutureState<T>::value() const {
  if (!isCompleted()) throwNotCompleted();
  rethrowIfFailed();
  return *value_;
}

inline void FutureState<void>::value() const {
  if (!isCompleted()) throwNotCompleted();
  rethrowIfFailed();
}

std::exception_ptr abandonedError();

template <class T>
class PromiseBase {
 public:
  PromiseBase() : state_(makeSharedThrough<FutureStateBase, FutureState<T>>()) {}
  ~PromiseBase() {
    // Destroyed before returning: the frame was dropped while suspended.
    if (!state_->isCompleted()) state_->failWith(abandonedError());
  }
  Future<T> get_return_object();
  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_never final_suspend() noexcept { return {}; }
  void unhandled_exception() { state_->failWith(std::current_exception()); }

 protected:
  std::shared_ptr<FutureState<T>> state_;
};

template <class T>
class Promise : public PromiseBase<T> {
 public:
  template <class U = T>
  void return_value(U&& value) {
    this->state_->complete(std::forward<U>(value));
  }
};

template <>
class Promise<void> : public PromiseBase<void> {
 public:
  void return_void() { state_->complete(); }
};

}  // namespace detail

template <class T>
class Future {
 public:
  using promise_type = detail::Promise<T>;
  using ValueType = T;

  // A future that is already completed.
  template <class U = T>
  requires(!std::is_void_v<U>) static Future ready(U value) {
    auto state = makeSharedThrough<detail::FutureStateBase, detail::FutureState<T>>();
    state->complete(std::move(value));
    return Future(std::move(state));
  }
  static Future ready() requires std::is_void_v<T> {
    auto state = makeSharedThrough<detail::FutureStateBase, detail::FutureState<T>>();
    state->complete();
    return Future(std::move(state));
  }
  static Future failed(std::exception_ptr error) {
    auto state = makeSharedThrough<detail::FutureStateBase, detail::FutureState<T>>();
    state->failWith(std::move(error));
    return Future(std::move(state));
  }

  // An empty future, to be assigned; every other use of it is a StateError.
  Future() = default;
  bool valid() const { return state_ != nullptr; }

  bool isReady() const { return state().isCompleted(); }
  bool hasError() const { return state().isCompleted() && state().error() != nullptr; }
  bool hasValue() const { return state().isCompleted() && state().error() == nullptr; }
  // The error of a failed future, else null.
  std::exception_ptr error() const { return state().error(); }
  // The value of a completed future; rethrows its error; a StateError while it is pending.
  decltype(auto) value() const { return state().value(); }

  // Calls `callback` with this future in a microtask once it has completed.
  void onComplete(std::function<void(const Future&)> callback) const {
    std::weak_ptr<detail::FutureState<T>> weak = state_;
    state().whenCompleted([weak, callback = std::move(callback)] {
      if (auto state = weak.lock()) callback(Future(std::move(state)));
    });
  }

  // The awaiter: always suspends, resumes as a microtask, returns a copy of the value or rethrows.
  auto operator co_await() const {
    struct Awaiter {
      std::shared_ptr<detail::FutureState<T>> state;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<> handle) { state->resumeWhenCompleted(handle); }
      T await_resume() const {
        if constexpr (std::is_void_v<T>) {
          state->value();
        } else {
          return state->value();
        }
      }
    };
    state();
    return Awaiter{state_};
  }

  // Two futures are the same when they share one result.
  bool operator==(const Future& other) const { return state_ == other.state_; }

 private:
  friend class detail::PromiseBase<T>;
  friend class Completer<T>;
  explicit Future(std::shared_ptr<detail::FutureState<T>> state) : state_(std::move(state)) {}
  detail::FutureState<T>& state() const {
    if (!state_) detail::throwEmptyFuture();
    return *state_;
  }

  std::shared_ptr<detail::FutureState<T>> state_;
};

template <class T>
Future<T> detail::PromiseBase<T>::get_return_object() {
  return Future<T>(state_);
}

}  // namespace kit
