// kit's event loop on Qt's: tasks and timers are Qt events, microtasks are drained before control returns to
// Qt.
//
//   QCoreApplication app(argc, argv);
//   kit::qt::QtEventLoop loop;        // the thread's current kit loop from here on
//   kit::spawn(startApplication());
//   return app.exec();
#pragma once

#include <deque>
#include <memory>

#include "kit/async/event_loop.h"
#include "kit/async/timer_queue.h"

class QObject;
class QTimer;
class QElapsedTimer;

namespace kit::qt {

// Lives on the thread of the QCoreApplication, which must exist before it (a StateError otherwise) and
// must outlive it. Work queued when the loop is destroyed is dropped without running.
class QtEventLoop final : public EventLoop {
 public:
  QtEventLoop();
  ~QtEventLoop() override;

  void post(Task task) override;
  void postMicrotask(Task task) override;
  TimerId startTimer(Duration delay, std::optional<Duration> period, Task task) override;
  void cancelTimer(TimerId id) override;
  Duration monotonicNow() const override;
  std::int64_t wallClockMicros() const override;

  // Runs `callback` as the loop runs a task (errors to the handler, microtasks drained after it); for code
  // called by Qt directly, such as signal handlers.
  void runCallback(const Task& callback);

  std::size_t pendingTasks() const { return tasks_.size(); }
  std::size_t pendingTimers() const { return timers_.size(); }

 private:
  void scheduleDispatch();
  void dispatch();
  void drainMicrotasks();
  void fireDueTimers();
  void armWakeTimer();

  std::unique_ptr<QObject> context_;
  std::unique_ptr<QTimer> wake_;
  std::unique_ptr<QElapsedTimer> clock_;
  std::deque<Task> tasks_;
  std::deque<Task> microtasks_;
  TimerQueue timers_;
  bool dispatchPending_ = false;
  int running_ = 0;  // depth of tasks, timers and callbacks being run
};

}  // namespace kit::qt
