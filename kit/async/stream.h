// Streams of events with listeners, and the controllers that feed them.
//
//   kit::StreamController<AuthEvent> events(kit::StreamMode::broadcast);
//   kit::Subscription sub = events.stream().listen([](const AuthEvent& e) { ... });
//   events.add(AuthEvent::signedIn);      // delivered in a microtask, in order
//
// A single-subscription stream takes one listener and keeps events added before it listens; a broadcast
// stream takes any number and delivers to those listening when the event is added. Events go out in
// microtasks (asynchronous mode) or at once (synchronous mode). A Subscription cancels itself when destroyed.
// A single-subscription stream's listener may take its events (StreamListener::onTaken): each value is moved
// out of the stream to it instead of copied (large chunks of a file).
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <variant>
#include <vector>

#include "kit/async/completer.h"
#include "kit/async/event_loop.h"
#include "kit/core/errors.h"

namespace kit {

namespace detail {
class SubscriptionCore {
 public:
  virtual ~SubscriptionCore() = default;
  virtual void cancel() = 0;
  virtual bool isActive() const = 0;
};
}  // namespace detail

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<detail::SubscriptionCore> core) : core_(std::move(core)) {}
  Subscription(Subscription&&) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      cancel();
      core_ = std::move(other.core_);
    }
    return *this;
  }
  ~Subscription() { cancel(); }

  // Stops delivery; events not yet delivered are dropped. Safe from inside a listener.
  void cancel() {
    if (auto core = std::move(core_)) core->cancel();
  }
  bool isActive() const { return core_ && core_->isActive(); }

 private:
  std::shared_ptr<detail::SubscriptionCore> core_;
};

template <class T>
struct StreamListener {
  std::function<void(const T&)> onData;
  std::function<void(std::exception_ptr)> onError;  // when empty, errors go to the loop's error handler
  std::function<void()> onDone;
  // On a single-subscription stream, instead of onData: the value moved to the listener.
  std::function<void(T&&)> onTaken;
};

enum class StreamMode { singleSubscription, broadcast };
enum class StreamDelivery { asynchronous, synchronous };

namespace detail {

template <class T>
class StreamCore : public std::enable_shared_from_this<StreamCore<T>> {
 public:
  using Event = std::variant<T, std::exception_ptr, std::monostate>;  // data, error, done

  StreamCore(StreamMode mode, StreamDelivery delivery) : mode_(mode), delivery_(delivery) {}

  Subscription listen(StreamListener<T> listener);
  void add(Event event);
  bool hasListener() const { return !listeners_.empty(); }
  bool isClosed() const { return closed_; }
  bool isBroadcast() const { return mode_ == StreamMode::broadcast; }
  void cancel(std::uint64_t id);
  bool isListening(std::uint64_t id) const { return listeners_.count(id) != 0; }

  std::function<void()> onListen;
  std::function<void()> onCancel;
  bool closed_ = false;

 private:
  void deliver(const std::vector<std::uint64_t>& to, Event& event);
  void deliverOne(std::uint64_t id, Event& event);

  StreamMode mode_;
  StreamDelivery delivery_;
  bool listenedOnce_ = false;
  std::uint64_t nextId_ = 1;
  std::map<std::uint64_t, StreamListener<T>> listeners_;
  std::deque<Event> buffer_;  // single-subscription events before the listener came
};

template <class T>
class StreamSubscriptionCore final : public SubscriptionCore {
 public:
  StreamSubscriptionCore(std::weak_ptr<StreamCore<T>> core, std::uint64_t id)
      : core_(std::move(core)), id_(id) {}
  void cancel() override {
    if (auto core = core_.lock()) core->cancel(id_);
    core_.reset();
  }
  bool isActive() const override {
    auto core = core_.lock();
    return core && core->isListening(id_);
  }

 private:
  std::weak_ptr<StreamCore<T>> core_;
  std::uint64_t id_;
};

}  // namespace detail

template <class T>
class Stream {
 public:
  Stream() = default;  // a stream that never emits
  explicit Stream(std::shared_ptr<detail::StreamCore<T>> core) : core_(std::move(core)) {}

  [[nodiscard]] Subscription listen(std::function<void(const T&)> onData,
                                    std::function<void(std::exception_ptr)> onError = {},
                                    std::function<void()> onDone = {}) const {
    return listen(StreamListener<T>{std::move(onData), std::move(onError), std::move(onDone), {}});
  }
  [[nodiscard]] Subscription listen(StreamListener<T> listener) const {
    if (!core_) return {};
    return core_->listen(std::move(listener));
  }
  bool isBroadcast() const { return core_ && core_->isBroadcast(); }

  // The first event's value; fails with its error, or with a StateError when the stream ends first.
  Future<T> first() const {
    Completer<T> completer;
    auto sub = std::make_shared<Subscription>();
    *sub = listen(
        [completer, sub](const T& value) {
          if (completer.isCompleted()) return;
          completer.complete(value);
          sub->cancel();
        },
        [completer, sub](std::exception_ptr error) {
          if (completer.isCompleted()) return;
          completer.completeError(error);
          sub->cancel();
        },
        [completer, sub] {
          if (!completer.isCompleted())
            completer.completeError(StateError("the stream ended without an event"));
          sub->cancel();
        });
    return completer.future();
  }

 private:
  std::shared_ptr<detail::StreamCore<T>> core_;
};

template <class T>
class StreamController {
 public:
  explicit StreamController(StreamMode mode = StreamMode::singleSubscription,
                            StreamDelivery delivery = StreamDelivery::asynchronous)
      : core_(std::make_shared<detail::StreamCore<T>>(mode, delivery)) {}
  StreamController(StreamController&&) noexcept = default;
  StreamController& operator=(StreamController&&) noexcept = default;
  StreamController(const StreamController&) = delete;
  StreamController& operator=(const StreamController&) = delete;

  Stream<T> stream() const { return Stream<T>(core_); }

  // Adding after close is a StateError.
  void add(T value) { push(typename Core::Event(std::in_place_index<0>, std::move(value))); }
  void addError(std::exception_ptr error) {
    push(typename Core::Event(std::in_place_index<1>, std::move(error)));
  }
  void close() {
    if (core_->closed_) return;
    core_->add(typename Core::Event(std::in_place_index<2>));
    core_->closed_ = true;
  }
  bool isClosed() const { return core_->closed_; }
  bool hasListener() const { return core_->hasListener(); }

  // Called when the first listener comes and when the last one cancels.
  void setOnListen(std::function<void()> callback) { core_->onListen = std::move(callback); }
  void setOnCancel(std::function<void()> callback) { core_->onCancel = std::move(callback); }

 private:
  using Core = detail::StreamCore<T>;
  void push(typename Core::Event event) {
    if (core_->closed_) throw StateError("cannot add an event to a closed stream");
    core_->add(std::move(event));
  }
  std::shared_ptr<Core> core_;
};

// --- implementation ---

template <class T>
Subscription detail::StreamCore<T>::listen(StreamListener<T> listener) {
  if (mode_ == StreamMode::singleSubscription && listenedOnce_) {
    throw StateError("the stream has already been listened to");
  }
  listenedOnce_ = true;
  bool first = listeners_.empty();
  std::uint64_t id = nextId_++;
  listeners_.emplace(id, std::move(listener));
  if (first && onListen) onListen();
  if (!buffer_.empty()) {
    auto buffered = std::make_shared<std::deque<Event>>(std::move(buffer_));
    buffer_.clear();
    // The flush owns the core: a stream listened to as a temporary, with its controller gone, still delivers
    // what it holds.
    auto flush = [core = this->shared_from_this(), id, buffered] {
      for (auto& event : *buffered) core->deliverOne(id, event);
    };
    if (delivery_ == StreamDelivery::synchronous) {
      flush();
    } else {
      EventLoop::current().postMicrotask(flush);
    }
  }
  return Subscription(std::make_shared<StreamSubscriptionCore<T>>(this->weak_from_this(), id));
}

template <class T>
void detail::StreamCore<T>::add(Event event) {
  if (listeners_.empty()) {
    if (mode_ == StreamMode::singleSubscription && !listenedOnce_) buffer_.push_back(std::move(event));
    return;
  }
  std::vector<std::uint64_t> to;
  to.reserve(listeners_.size());
  for (auto& entry : listeners_) to.push_back(entry.first);
  if (delivery_ == StreamDelivery::synchronous) {
    deliver(to, event);
    return;
  }
  // Events already added reach their listeners even when the controller goes before the microtask runs.
  EventLoop::current().postMicrotask([core = this->shared_from_this(), to = std::move(to),
                                      event = std::move(event)]() mutable { core->deliver(to, event); });
}

template <class T>
void detail::StreamCore<T>::deliver(const std::vector<std::uint64_t>& to, Event& event) {
  auto keepAlive = this->shared_from_this();
  for (std::uint64_t id : to) deliverOne(id, event);
}

template <class T>
void detail::StreamCore<T>::deliverOne(std::uint64_t id, Event& event) {
  auto it = listeners_.find(id);
  if (it == listeners_.end()) return;
  switch (event.index()) {
    case 0: {
      // The listener may cancel itself while it runs. Only a single subscription's one listener takes.
      if (it->second.onTaken && mode_ == StreamMode::singleSubscription) {
        auto onTaken = it->second.onTaken;
        onTaken(std::move(std::get<0>(event)));
      } else if (auto onData = it->second.onData) {
        onData(std::get<0>(event));
      }
      break;
    }
    case 1: {
      auto onError = it->second.onError;
      if (onError) {
        onError(std::get<1>(event));
      } else {
        EventLoop::current().reportError(std::get<1>(event));
      }
      break;
    }
    default: {
      auto onDone = std::move(it->second.onDone);
      listeners_.erase(it);
      if (onDone) onDone();
      break;
    }
  }
}

template <class T>
void detail::StreamCore<T>::cancel(std::uint64_t id) {
  if (listeners_.erase(id) == 0) return;
  if (listeners_.empty() && onCancel) onCancel();
}

}  // namespace kit
