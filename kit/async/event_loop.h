// The event loop that runs all of the application's own code: tasks, microtasks and timers.
//
//   kit::ManualEventLoop loop;                 // becomes the thread's current loop
//   loop.post([] { ... });
//   loop.startTimer(std::chrono::seconds(1), std::nullopt, [] { ... });
//   loop.runUntilIdle();
//
// Microtasks run before the next task; tasks run in the order posted; timers fire in the order of their
// due time (ties in the order started). The loop constructed last on a thread is its current loop until it is
// destroyed.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>

namespace kit {

using Duration = std::chrono::microseconds;

class EventLoop {
 public:
  using Task = std::function<void()>;
  using TimerId = std::uint64_t;
  using ErrorHandler = std::function<void(std::exception_ptr)>;

  EventLoop();
  virtual ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  // The thread's current loop; a StateError when there is none.
  static EventLoop& current();
  static EventLoop* currentOrNull();

  virtual void post(Task task) = 0;
  virtual void postMicrotask(Task task) = 0;

  // Starts a timer due after `delay`; with a period it fires again every period, measured from its previous
  // due time (no drift). Returns an id for cancelTimer. A timer cancelled from its own callback does not fire
  // again.
  virtual TimerId startTimer(Duration delay, std::optional<Duration> period, Task task) = 0;
  virtual void cancelTimer(TimerId id) = 0;

  // Monotonic time since the loop started, and the wall clock in microseconds since the Unix epoch (UTC).
  virtual Duration monotonicNow() const = 0;
  virtual std::int64_t wallClockMicros() const = 0;

  // Errors nobody awaits (spawned work, failing callbacks) go here. The default handler prints the error to
  // standard error with the prefix "Uncaught async error: ".
  void setErrorHandler(ErrorHandler handler);
  void reportError(std::exception_ptr error);

  // True while the loop is being destroyed: posting then drops the task instead of queueing it.
  bool isShuttingDown() const { return shuttingDown_; }

 protected:
  // Derived destructors call this first, so that work released during destruction posts nothing new.
  void beginShutdown() { shuttingDown_ = true; }

  // Runs one task or microtask, sending anything it throws to the error handler.
  void runGuarded(const Task& task);

 private:
  ErrorHandler errorHandler_;
  EventLoop* previous_ = nullptr;
  bool shuttingDown_ = false;
};

}  // namespace kit
