// The shared state of futures: completion and the scheduling of continuations as microtasks.
#include "kit/async/future.h"

#include "kit/core/errors.h"

namespace kit::detail {

FutureStateBase::FutureStateBase() = default;

FutureStateBase::~FutureStateBase() = default;

void FutureStateBase::schedule(std::function<void()> callback) {
  // The microtask keeps the state alive until the continuation has run.
  EventLoop::current().postMicrotask(
      [self = shared_from_this(), callback = std::move(callback)] { callback(); });
}

void FutureStateBase::whenCompleted(std::function<void()> callback) {
  if (completed_) {
    schedule(std::move(callback));
  } else {
    continuations_.push_back(std::move(callback));
  }
}

void FutureStateBase::resumeWhenCompleted(std::coroutine_handle<> handle) {
  auto owner = std::make_shared<ResumeHandle>(handle);
  whenCompleted([owner] { owner->resume(); });
}

void FutureStateBase::requireNotCompleted() const {
  if (completed_) throw StateError("the future has already completed");
}

void FutureStateBase::failWith(std::exception_ptr error) {
  requireNotCompleted();
  if (!error) throw ArgumentError("a future cannot fail without an error");
  error_ = std::move(error);
  markCompleted();
}

void FutureStateBase::markCompleted() {
  completed_ = true;
  std::vector<std::function<void()>> continuations = std::move(continuations_);
  continuations_.clear();
  if (continuations.empty()) return;
  if (!EventLoop::currentOrNull()) {
    // No loop to resume on (the thread's loop is gone): the awaiters are dropped with their frames.
    return;
  }
  for (auto& c : continuations) schedule(std::move(c));
}

[[noreturn]] void throwNotCompleted() {
  throw StateError("the future has not completed yet");
}

[[noreturn]] void throwEmptyFuture() {
  throw StateError("the future is empty");
}

std::exception_ptr abandonedError() {
  return std::make_exception_ptr(CancelledError("the operation was abandoned"));
}

}  // namespace kit::detail
