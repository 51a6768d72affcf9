// An owned timer: it fires on the current event loop and is cancelled when destroyed.
//
//   kit::Timer poll = kit::Timer::periodic(std::chrono::seconds(30), [this] { refresh(); });
//   poll.cancel();   // or let it go out of scope
#pragma once

#include <functional>
#include <memory>

#include "kit/async/event_loop.h"

namespace kit {

class Timer {
 public:
  Timer() = default;  // inactive
  Timer(Timer&& other) noexcept;
  Timer& operator=(Timer&& other) noexcept;
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  static Timer oneShot(Duration delay, std::function<void()> callback);
  static Timer periodic(Duration period, std::function<void()> callback);

  // Stops the timer; safe from inside its own callback and when already stopped.
  void cancel();
  // A one-shot timer is active until it fires; a periodic one until cancelled.
  bool isActive() const;
  // How often a periodic timer has fired so far.
  int tick() const;

 private:
  struct State;
  static Timer start(Duration delay, bool periodic, std::function<void()> callback);
  explicit Timer(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

}  // namespace kit
