// Composing futures: waiting, time-outs, waiting for several, and work that nobody awaits.
//
//   co_await kit::delay(std::chrono::milliseconds(300));
//   Reply r = co_await kit::timeout(client.send(request), std::chrono::seconds(8));
//   kit::spawn(refreshInBackground());       // failures go to the loop's error handler
#pragma once

#include <vector>

#include "kit/async/cancellation.h"
#include "kit/async/completer.h"
#include "kit/async/future.h"
#include "kit/core/errors.h"

namespace kit {

// Completes after `duration` on the current loop's clock.
Future<void> delay(Duration duration);
// Completes after `duration`, or fails with kit::CancelledError as soon as `token` is cancelled.
Future<void> delay(Duration duration, const CancellationToken& token);

// Runs `future` to its end, reporting a failure to the current loop's error handler.
template <class T>
void spawn(const Future<T>& future) {
  future.onComplete([](const Future<T>& f) {
    if (f.hasError()) EventLoop::current().reportError(f.error());
  });
}

// Completes like `future`, or fails with kit::TimeoutError when it has not completed within `limit`.
template <class T>
Future<T> timeout(const Future<T>& future, Duration limit) {
  Completer<T> completer;
  EventLoop& loop = EventLoop::current();
  EventLoop::TimerId timer = loop.startTimer(limit, std::nullopt, [completer] {
    if (!completer.isCompleted()) completer.completeError(TimeoutError());
  });
  future.onComplete([completer, timer](const Future<T>& f) {
    EventLoop::current().cancelTimer(timer);
    if (completer.isCompleted()) return;
    if (f.hasError()) {
      completer.completeError(f.error());
    } else if constexpr (std::is_void_v<T>) {
      completer.complete();
    } else {
      completer.complete(f.value());
    }
  });
  return completer.future();
}

// Completes like `future`, or fails with `makeError()` as soon as `token` is cancelled (at once when it
// already is). The work behind `future` goes on; callers that can stop it do so themselves.
template <class T, class MakeError>
Future<T> orCancelled(const Future<T>& future, const CancellationToken& token, MakeError makeError) {
  Completer<T> completer;
  auto registration = std::make_shared<CancellationRegistration>(token.onCancel([completer, makeError] {
    if (!completer.isCompleted()) completer.completeError(makeError());
  }));
  // The callback holds the future so that its state lives until it completes.
  future.onComplete([completer, registration, held = future](const Future<T>& f) {
    registration->reset();
    if (completer.isCompleted()) return;
    if (f.hasError()) {
      completer.completeError(f.error());
    } else if constexpr (std::is_void_v<T>) {
      completer.complete();
    } else {
      completer.complete(f.value());
    }
  });
  return completer.future();
}

namespace detail {
template <class T>
struct WhenAllState {
  explicit WhenAllState(std::size_t n) : remaining(n) {
    if constexpr (!std::is_void_v<T>) values.resize(n);
  }
  std::size_t remaining;
  std::exception_ptr firstError;
  std::conditional_t<std::is_void_v<T>, int, std::vector<std::optional<T>>> values{};
};
}  // namespace detail

// Waits for every future; then completes with all values in order, or fails with the first error that
// occurred (as the others still run to their end).
template <class T>
auto whenAll(const std::vector<Future<T>>& futures) {
  using Result = std::conditional_t<std::is_void_v<T>, void, std::vector<T>>;
  Completer<Result> completer;
  auto finish = [completer](detail::WhenAllState<T>& state) {
    if (state.firstError) {
      completer.completeError(state.firstError);
    } else if constexpr (std::is_void_v<T>) {
      completer.complete();
    } else {
      std::vector<T> values;
      values.reserve(state.values.size());
      for (auto& v : state.values) values.push_back(std::move(*v));
      completer.complete(std::move(values));
    }
  };
  auto state = std::make_shared<detail::WhenAllState<T>>(futures.size());
  if (futures.empty()) {
    finish(*state);
    return completer.future();
  }
  for (std::size_t i = 0; i < futures.size(); ++i) {
    futures[i].onComplete([state, finish, i](const Future<T>& f) {
      (void)i;  // unused when T is void
      if (f.hasError()) {
        if (!state->firstError) state->firstError = f.error();
      } else if constexpr (!std::is_void_v<T>) {
        state->values[i] = f.value();
      }
      if (--state->remaining == 0) finish(*state);
    });
  }
  return completer.future();
}

}  // namespace kit
