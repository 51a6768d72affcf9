// AsyncValue<T>: the state of an asynchronous provider, loading, data or error.
//
//   const kit::AsyncValue<Customer>& customer = ref.watch(customerProvider(id));
//   customer.when([](const Customer& c) { ... }, [](std::exception_ptr e) { ... }, [] { ... });
//
// A reload (a watched provider changed) or a refresh (invalidate/refresh) keeps the previous value or error
// and marks the value loading: `isReloading` and `isRefreshing` tell the two apart. An error that follows a
// value keeps that value (`hasValue` and `hasError` both hold).
#pragma once

#include <concepts>
#include <exception>
#include <map>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kit/core/errors.h"

namespace kit {

template <class T>
class AsyncValue;

namespace detail {
// Whether == works on T all the way down: the standard containers declare == whether or not their elements
// have it.
template <class T>
struct DeepEquality : std::bool_constant<std::equality_comparable<T>> {};
template <class T, class A>
struct DeepEquality<std::vector<T, A>> : DeepEquality<T> {};
template <class K, class V, class C, class A>
struct DeepEquality<std::map<K, V, C, A>> : std::conjunction<DeepEquality<K>, DeepEquality<V>> {};
template <class K, class V, class H, class E, class A>
struct DeepEquality<std::unordered_map<K, V, H, E, A>> : std::conjunction<DeepEquality<K>, DeepEquality<V>> {
};
template <class A, class B>
struct DeepEquality<std::pair<A, B>> : std::conjunction<DeepEquality<A>, DeepEquality<B>> {};
template <class T>
struct DeepEquality<std::optional<T>> : DeepEquality<T> {};
template <class T>
struct DeepEquality<AsyncValue<T>> : DeepEquality<T> {};
template <class T>
inline constexpr bool deepEquality = DeepEquality<T>::value;
}  // namespace detail

// How `AsyncValue::when` treats loading with a previous value, and an error with a previous value.
struct WhenOptions {
  bool skipLoadingOnReload = false;  // a reload shows the previous value or error instead of loading
  bool skipLoadingOnRefresh = true;  // a refresh shows the previous value or error instead of loading
  bool skipError = false;            // an error with a previous value shows the value
};

template <class T>
class AsyncValue {
 public:
  using ValueType = T;

  static AsyncValue loading() {
    AsyncValue v;
    v.loading_ = true;
    return v;
  }
  static AsyncValue data(T value) {
    AsyncValue v;
    v.value_.emplace(std::move(value));
    return v;
  }
  static AsyncValue error(std::exception_ptr error) {
    AsyncValue v;
    v.error_ = error ? std::move(error) : std::make_exception_ptr(StateError("an empty error"));
    return v;
  }
  template <class E>
  requires(!std::is_same_v<std::decay_t<E>, std::exception_ptr>) static AsyncValue error(E error) {
    return AsyncValue::error(std::make_exception_ptr(std::move(error)));
  }

  // Loading keeps the previous value and error (a refresh when `isRefresh`, else a reload); an error keeps
  // the previous value; data stays as it is.
  AsyncValue copyWithPrevious(const AsyncValue& previous, bool isRefresh = false) const {
    AsyncValue v = *this;
    if (loading_) {
      v.value_ = previous.value_;
      v.error_ = previous.error_;
      v.reloading_ = !isRefresh;
    } else if (error_ && !value_) {
      v.value_ = previous.value_;
    }
    return v;
  }

  bool isLoading() const { return loading_; }
  bool hasValue() const { return value_.has_value(); }
  bool hasError() const { return error_ != nullptr; }
  // Loading with a previous value or error, after invalidate or refresh.
  bool isRefreshing() const { return loading_ && (hasValue() || hasError()) && !reloading_; }
  // Loading with a previous value or error, because a watched provider changed.
  bool isReloading() const { return loading_ && (hasValue() || hasError()) && reloading_; }

  const T* valueOrNull() const { return value_ ? &*value_ : nullptr; }
  const std::exception_ptr& error() const { return error_; }
  // The value; rethrows the error when there is no value; a StateError while loading without one.
  const T& requireValue() const {
    if (value_) return *value_;
    if (error_) std::rethrow_exception(error_);
    throw StateError("the value is still loading");
  }

  // Calls the handler of the state shown: loading (unless skipped for a reload or refresh), else the error,
  // else the data.
  template <class OnData, class OnError, class OnLoading>
  decltype(auto) when(OnData&& onData, OnError&& onError, OnLoading&& onLoading,
                      WhenOptions options = {}) const {
    if (loading_) {
      bool skip = isReloading()    ? options.skipLoadingOnReload
                  : isRefreshing() ? options.skipLoadingOnRefresh
                                   : false;
      if (!skip) return onLoading();
    }
    if (error_ && !(value_ && options.skipError)) return onError(error_);
    if (value_) return onData(*value_);
    return onLoading();
  }

  bool operator==(const AsyncValue& other) const requires std::equality_comparable<T> {
    return loading_ == other.loading_ && reloading_ == other.reloading_ && error_ == other.error_ &&
           value_ == other.value_;
  }

 private:
  AsyncValue() = default;

  std::optional<T> value_;
  std::exception_ptr error_;
  bool loading_ = false;
  bool reloading_ = false;
};

}  // namespace kit
