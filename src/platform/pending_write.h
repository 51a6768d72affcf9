// PendingWrite<T>: the one write a dialog or section keeps between attempts. A write is prepared once,
// with a new request id (newOperationRequestId); when its outcome is unconfirmed (the store's code table
// cannot say whether it happened) it is kept and the next attempt resends exactly the same request; any
// definite answer (success, denial, conflict, invalid input) drops it, so the next attempt is prepared
// afresh with a new id.
//
//   if (!write_.pending()) write_.prepare([=](const std::string& id) { return store->command(..., id); });
//   try { co_await write_.send(); write_.drop(); }
//   catch (...) { write_.settle(/*unconfirmed=*/errorKey(std::current_exception()) == "unconfirmed"); }
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "kit/async/future.h"
#include "kit/core/errors.h"
#include "src/platform/request_ids.h"

namespace talvaris {

template <class T>
class PendingWrite {
 public:
  using Send = std::function<kit::Future<T>(const std::string& requestId)>;

  // Request ids from `makeId` (newOperationRequestId unless a test gives its own).
  explicit PendingWrite(std::function<std::string()> makeId = [] { return newOperationRequestId(); })
      : makeId_(std::move(makeId)) {}

  bool pending() const { return write_.has_value(); }
  // The kept write's request id; "" when none is kept.
  std::string requestId() const { return write_ ? write_->requestId : std::string(); }

  // Keeps `send` with a new request id; a write already kept stays as it is (it must be resent, not
  // replaced).
  void prepare(Send send) {
    if (write_) return;
    write_ = Prepared{makeId_(), std::move(send)};
  }
  // Runs the kept write; a kit::StateError when none is kept.
  kit::Future<T> send() const {
    if (!write_) throw kit::StateError("No pending write to send");
    return write_->send(write_->requestId);
  }
  // After a failure: keeps the write when the outcome is unconfirmed, else drops it.
  void settle(bool unconfirmed) {
    if (!unconfirmed) write_.reset();
  }
  // After a success, or when the owner gives up (context changed, dialog closed).
  void drop() { write_.reset(); }

 private:
  struct Prepared {
    std::string requestId;
    Send send;
  };
  std::function<std::string()> makeId_;
  std::optional<Prepared> write_;
};

}  // namespace talvaris
