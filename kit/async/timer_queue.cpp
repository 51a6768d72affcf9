// The shared timer bookkeeping of kit's event loops.
#include "kit/async/timer_queue.h"

#include <utility>

#include "kit/core/errors.h"

namespace kit {

// With due 100 and period 10, now 115 is before 120, so the next tick is 110 and one is caught up.
// At now 120 the integer division gives 20 / 10 + 1 = 3 periods, hence 130.
Duration nextPeriodicDue(Duration due, Duration period, Duration now) {
  Duration next = due + period;
  if (now >= next + period) next = due + period * ((now - due) / period + 1);
  return next;
}

// std::exchange leaves the source maps empty, which a plain move of a std::map does not promise.
// The counters are copied, so the source goes on numbering after the ids it already gave out.
TimerQueue::TimerQueue(TimerQueue&& other) noexcept
    : order_(std::exchange(other.order_, {})),
      timers_(std::exchange(other.timers_, {})),
      nextId_(other.nextId_),
      nextSequence_(other.nextSequence_) {}

TimerQueue& TimerQueue::operator=(TimerQueue&& other) noexcept {
  if (this != &other) {
    clear();
    order_ = std::exchange(other.order_, {});
    timers_ = std::exchange(other.timers_, {});
    nextId_ = other.nextId_;
    nextSequence_ = other.nextSequence_;
  }
  return *this;
}

TimerQueue::~TimerQueue() {
  clear();
}

void TimerQueue::clear() {
  // A task destroyed here may cancel another timer of this queue; it then finds nothing.
  auto timers = std::exchange(timers_, {});
  // Emptied before the tasks are destroyed, so both maps agree when a task's destructor calls
  // cancel.
  order_.clear();
  timers.clear();
}

TimerQueue::TimerId TimerQueue::add(Duration due, std::optional<Duration> period, Task task) {
  if (period && period->count() <= 0) throw ArgumentError("a periodic timer needs a positive period");
  TimerId id = nextId_++;
  // The sequence number orders timers with equal due times and keeps keys unique, so emplace
  // cannot drop one.
  Key key{due, nextSequence_++};
  order_.emplace(key, id);
  timers_.emplace(id, Entry{key, period, std::move(task)});
  return id;
}

void TimerQueue::cancel(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  order_.erase(it->second.key);
  Task task = std::move(it->second.task);  // destroyed after the entry is gone; it may cancel others
  timers_.erase(it);
}

std::optional<TimerQueue::DueTimer> TimerQueue::takeDue(Duration limit, Duration now) {
  if (order_.empty()) return std::nullopt;
  auto first = order_.begin();
  Duration due = std::get<0>(first->first);
  if (due > limit) return std::nullopt;
  TimerId id = first->second;
  order_.erase(first);
  // Not checked against end(): add, cancel and clear change both maps together, so an id in order_
  // has its entry here.
  auto entry = timers_.find(id);
  if (entry->second.period) {
    // The new sequence number places the timer behind those already waiting for the same due time.
    entry->second.key = {nextPeriodicDue(due, *entry->second.period, now), nextSequence_++};
    order_.emplace(entry->second.key, id);
    return DueTimer{due, entry->second.task};  // a copy: the callback may cancel the timer
  }
  DueTimer taken{due, std::move(entry->second.task)};
  timers_.erase(entry);
  return taken;
}

std::optional<Duration> TimerQueue::nextDue() const {
  if (order_.empty()) return std::nullopt;
  return std::get<0>(order_.begin()->first);
}

std::optional<TimerQueue::TimerId> TimerQueue::nextId() const {
  if (order_.empty()) return std::nullopt;
  return order_.begin()->second;
}

}  // namespace kit
