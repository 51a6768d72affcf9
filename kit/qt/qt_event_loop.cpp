// The Qt-backed event loop: one queued Qt call per task, one precise Qt timer for the earliest kit timer.
#include "kit/qt/qt_event_loop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <chrono>

#include "kit/core/errors.h"

namespace kit::qt {

QtEventLoop::QtEventLoop() {
  if (!QCoreApplication::instance()) throw StateError("a QtEventLoop needs a QCoreApplication");
  context_ = std::make_unique<QObject>();
  clock_ = std::make_unique<QElapsedTimer>();
  clock_->start();
  wake_ = std::make_unique<QTimer>();
  wake_->setSingleShot(true);
  wake_->setTimerType(Qt::PreciseTimer);
  QObject::connect(wake_.get(), &QTimer::timeout, context_.get(), [this] { fireDueTimers(); });
}

QtEventLoop::~QtEventLoop() {
  beginShutdown();
  wake_->stop();
  // Dropping queued work may destroy coroutine frames, which may cancel timers; posting is off by now.
  std::deque<Task> tasks = std::move(tasks_);
  std::deque<Task> microtasks = std::move(microtasks_);
  TimerQueue timers = std::move(timers_);
  tasks.clear();
  microtasks.clear();
  timers.clear();
  wake_.reset();
  context_.reset();  // drops the queued dispatch, if any
}

void QtEventLoop::post(Task task) {
  if (isShuttingDown()) return;
  tasks_.push_back(std::move(task));
  scheduleDispatch();
}

void QtEventLoop::postMicrotask(Task task) {
  if (isShuttingDown()) return;
  microtasks_.push_back(std::move(task));
  // Inside a task or timer the microtask runs when it returns; the queued turn is for code called by Qt,
  // also in a nested Qt loop that a task runs (a modal wait), where the task does not return for a while.
  scheduleDispatch();
}

void QtEventLoop::scheduleDispatch() {
  if (dispatchPending_) return;
  dispatchPending_ = true;
  QMetaObject::invokeMethod(
      context_.get(), [this] { dispatch(); }, Qt::QueuedConnection);
}

void QtEventLoop::dispatch() {
  dispatchPending_ = false;
  ++running_;
  drainMicrotasks();
  if (!tasks_.empty()) {
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    runGuarded(task);
    drainMicrotasks();
  }
  --running_;
  // One task per Qt event, so that input and network events get their turn in between.
  if (!tasks_.empty() || !microtasks_.empty()) scheduleDispatch();
}

void QtEventLoop::drainMicrotasks() {
  while (!microtasks_.empty()) {
    Task task = std::move(microtasks_.front());
    microtasks_.pop_front();
    runGuarded(task);
  }
}

void QtEventLoop::runCallback(const Task& callback) {
  bool outermost = running_ == 0;
  ++running_;
  runGuarded(callback);
  if (outermost) drainMicrotasks();
  --running_;
}

EventLoop::TimerId QtEventLoop::startTimer(Duration delay, std::optional<Duration> period, Task task) {
  if (delay.count() < 0) delay = Duration(0);
  if (isShuttingDown()) return timers_.reserveId();
  TimerId id = timers_.add(monotonicNow() + delay, period, std::move(task));
  if (timers_.nextId() == id) armWakeTimer();
  return id;
}

void QtEventLoop::cancelTimer(TimerId id) {
  timers_.cancel(id);
  // The wake timer may now fire early; it finds nothing due and re-arms.
}

void QtEventLoop::fireDueTimers() {
  const Duration now = monotonicNow();
  while (!isShuttingDown()) {
    auto timer = timers_.takeDue(now, now);
    if (!timer) break;
    ++running_;
    runGuarded(timer->task);
    drainMicrotasks();
    --running_;
  }
  armWakeTimer();
}

void QtEventLoop::armWakeTimer() {
  if (!wake_) return;
  auto due = timers_.nextDue();
  if (!due) {
    wake_->stop();
    return;
  }
  Duration wait = *due - monotonicNow();
  // Qt counts whole milliseconds; rounding up keeps a timer from firing before its due time.
  auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait);
  if (ms.count() < 0) ms = std::chrono::milliseconds(0);
  wake_->start(ms);
}

Duration QtEventLoop::monotonicNow() const {
  return std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(clock_->nsecsElapsed()));
}

std::int64_t QtEventLoop::wallClockMicros() const {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace kit::qt
