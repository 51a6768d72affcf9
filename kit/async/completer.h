// Completing a future by hand, for results that arrive through callbacks.
//
//   kit::Completer<Reply> completer;
//   socket.onReply([completer](Reply r) mutable { completer.complete(std::move(r)); });
//   return completer.future();
//
// Copies share one future. When the last copy goes away before completing, the future fails with
// kit::CancelledError ("the operation was abandoned"), so its awaiters do not wait forever.
#pragma once

#include "kit/async/future.h"
#include "kit/core/shared_through.h"

namespace kit {

template <class T>
class Completer {
 public:
  Completer() : core_(std::make_shared<Core>()) {}

  Future<T> future() const { return Future<T>(core_->state); }
  bool isCompleted() const { return core_->state->isCompleted(); }

  // Completing twice is a StateError.
  template <class U = T>
  requires(!std::is_void_v<U>) void complete(U value) const { core_->state->complete(std::move(value)); }
  void complete() const requires std::is_void_v<T> { core_->state->complete(); }
  void completeError(std::exception_ptr error) const { core_->state->failWith(std::move(error)); }
  template <class E>
  void completeError(E error) const {
    completeError(std::make_exception_ptr(std::move(error)));
  }

 private:
  struct Core {
    std::shared_ptr<detail::FutureState<T>> state =
        makeSharedThrough<detail::FutureStateBase, detail::FutureState<T>>();
    ~Core() {
      if (!state->isCompleted()) state->failWith(detail::abandonedError());
    }
  };
  std::shared_ptr<Core> core_;
};

}  // namespace kit
