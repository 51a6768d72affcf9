// The timers of an event loop: ordered by due time (ties in start order), periodic timers rescheduled
// from their previous due time, cancellation safe from inside a timer's own callback.
//
//   kit::TimerQueue timers;
//   TimerId id = timers.add(now + delay, period, task);
//   while (auto due = timers.takeDue(now, now)) run(due->task);
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <tuple>

#include "kit/async/event_loop.h"

namespace kit {

// The due time after `due` of a timer with `period`, at `now`: one period on, so that ticks do not drift; a
// timer that fell more than a period behind keeps its phase and skips the ticks it missed.
Duration nextPeriodicDue(Duration due, Duration period, Duration now);

class TimerQueue {
 public:
  using TimerId = EventLoop::TimerId;
  using Task = EventLoop::Task;

  struct DueTimer {
    Duration due;
    Task task;
  };

  TimerQueue() = default;
  // The moved-from queue is empty, so a loop can take its timers out and destroy them after it stopped
  // accepting new ones (destroying a task may cancel other timers).
  TimerQueue(TimerQueue&& other) noexcept;
  TimerQueue& operator=(TimerQueue&& other) noexcept;
  TimerQueue(const TimerQueue&) = delete;
  TimerQueue& operator=(const TimerQueue&) = delete;
  ~TimerQueue();

  // Adds a timer due at `due`, repeating every `period` when given (an ArgumentError unless positive).
  TimerId add(Duration due, std::optional<Duration> period, Task task);
  // Hands out an id without keeping a timer, for loops that drop timers while shutting down.
  TimerId reserveId() { return nextId_++; }
  // Forgets the timer; unknown and finished ids are ignored.
  void cancel(TimerId id);
  // Forgets every timer (ids are not reused).
  void clear();

  // Removes the earliest timer due at or before `limit` and returns its task. A periodic timer stays in the
  // queue, due again at nextPeriodicDue(due, period, now), so that its callback can cancel it.
  std::optional<DueTimer> takeDue(Duration limit, Duration now);

  std::optional<Duration> nextDue() const;
  std::optional<TimerId> nextId() const;
  std::size_t size() const { return timers_.size(); }
  bool empty() const { return timers_.empty(); }

 private:
  using Key = std::tuple<Duration, std::uint64_t>;  // due time, start order
  struct Entry {
    Key key;
    std::optional<Duration> period;
    Task task;
  };

  std::map<Key, TimerId> order_;
  std::map<TimerId, Entry> timers_;
  TimerId nextId_ = 1;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace kit
