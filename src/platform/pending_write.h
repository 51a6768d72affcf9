// PendingWrite<T>: the one write a dialog or section keeps between attempts. A write is prepared once,
// with a new request id (newOperationRequestId); when its outcome is unconfirmed (the store's code table
// cannot say whether it happened) it is kept and the next attempt resends exactly the same request; any
// definite answer (success, denial, conflict, invalid input) drops it, so the next attempt is prepared
// afresh with a new id.
//
//   if (!write_.pending())
//     write_.prepare([=](const std::string& id) { return [=] { return store->command(payload, ..., id); };
//     });
//   try { co_await write_.send(); write_.drop(); }
//   catch (...) { write_.settle(/*unconfirmed=*/errorKey(std::current_exception()) == "unconfirmed"); }
//   // or, without the try: PendingWrite<T>::Sent sent = co_await write_.sendCaught();
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "kit/async/future.h"
#include "kit/core/errors.h"
#include "src/core/request_ids.h"

namespace talvaris {

template <class T>
class PendingWrite {
 public:
  using Write = std::function<kit::Future<T>()>;
  // Captures what the write sends (payload, revision, the given request id); may throw, keeping nothing.
  using Build = std::function<Write(const std::string& requestId)>;

  // Request ids from `makeId` (newOperationRequestId unless a test gives its own).
  explicit PendingWrite(std::function<std::string()> makeId = [] { return newOperationRequestId(); })
      : makeId_(std::move(makeId)) {}

  bool pending() const { return write_.has_value(); }
  // The kept write's request id; "" when none is kept.
  std::string requestId() const { return write_ ? write_->requestId : std::string(); }

  // Builds the write once with a new request id and keeps it; a write already kept stays as it is (it
  // must be resent, not replaced).
  void prepare(const Build& build) {
    if (write_) return;
    std::string id = makeId_();
    Write write = build(id);
    write_ = Prepared{std::move(id), std::move(write)};
  }
  // Runs the kept write; a kit::StateError when none is kept.
  kit::Future<T> send() const {
    if (!write_) throw kit::StateError("No pending write to send");
    return write_->write();
  }
  // What a send ended with: the value, or the error it failed with.
  struct Sent {
    std::optional<T> value;
    std::exception_ptr failure;
  };
  // Runs the kept write as send() does, and answers its error instead of throwing it.
  kit::Future<Sent> sendCaught() const {
    Sent sent;
    try {
      sent.value = co_await send();
    } catch (...) {
      sent.failure = std::current_exception();
    }
    co_return sent;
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
    Write write;
  };
  std::function<std::string()> makeId_;
  std::optional<Prepared> write_;
};

}  // namespace talvaris
