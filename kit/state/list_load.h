// ListLoad<T>: what a list controller publishes (the phase of its newest load and the rows), and
// ListLoader<T, Fingerprint>: the load skeleton behind it, superseded through a RequestClock.
//
//   auto ticket = loader_.begin(fingerprint);            // loading; the rows of the last load stay
//   setState(loader_.state());
//   auto rows = co_await store->read(fingerprint.organizationId);
//   if (loader_.settle(ticket, currentFingerprint(), ListLoad<Part>::loaded(rows)))
//   setState(loader_.state());
//
// A result settles only while its ticket is current: a newer begin, an invalidate or a moved fingerprint
// drops it. `denied` is a refusal of the acting person, `failure` any other failed read.
#pragma once

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "kit/async/request_clock.h"
#include "kit/state/async_value.h"

namespace kit {

enum class LoadPhase {
  idle,     // nothing to load (no context to load for)
  loading,  // a load runs; rows of an earlier load may show
  ready,    // loaded; the rows may be empty only for lists without an empty phase
  empty,    // loaded, and there are no rows
  failure,  // the read failed
  denied,   // the acting person may not read the list
};

// "idle", "loading", "ready", "empty", "failure", "denied".
const char* loadPhaseName(LoadPhase phase);

template <class T>
struct ListLoad {
  LoadPhase phase = LoadPhase::idle;
  // Shared, so that a screen keeps them for its lazy rows without copying them.
  std::shared_ptr<const std::vector<T>> rows = std::make_shared<const std::vector<T>>();
  std::exception_ptr error{};  // the failure's cause, when known

  static ListLoad idle() { return {}; }
  static ListLoad loading(std::shared_ptr<const std::vector<T>> kept = nullptr) {
    return of(LoadPhase::loading, std::move(kept));
  }
  // Ready with the rows, even when there are none.
  static ListLoad ready(std::vector<T> rows) {
    return of(LoadPhase::ready, std::make_shared<const std::vector<T>>(std::move(rows)));
  }
  static ListLoad ready(std::shared_ptr<const std::vector<T>> rows) {
    return of(LoadPhase::ready, std::move(rows));
  }
  // Ready with the rows, or empty without any.
  static ListLoad loaded(std::vector<T> rows) {
    const LoadPhase phase = rows.empty() ? LoadPhase::empty : LoadPhase::ready;
    return of(phase, std::make_shared<const std::vector<T>>(std::move(rows)));
  }
  static ListLoad failure(std::exception_ptr error = nullptr) {
    ListLoad load = of(LoadPhase::failure, nullptr);
    load.error = std::move(error);
    return load;
  }
  static ListLoad denied() { return of(LoadPhase::denied, nullptr); }

  const std::vector<T>& items() const { return *rows; }
  bool isLoading() const { return phase == LoadPhase::loading; }
  // The load ended without rows to show: failed or refused.
  bool loadFailed() const { return phase == LoadPhase::failure || phase == LoadPhase::denied; }
  // The same rows (the same objects, or equal ones where T compares) in the same phase.
  friend bool operator==(const ListLoad& a, const ListLoad& b) {
    if (a.phase != b.phase || a.error != b.error) return false;
    if (a.rows == b.rows) return true;
    if constexpr (detail::deepEquality<T>) {
      return *a.rows == *b.rows;
    } else {
      return false;
    }
  }

 private:
  static ListLoad of(LoadPhase phase, std::shared_ptr<const std::vector<T>> rows) {
    ListLoad load;
    load.phase = phase;
    if (rows) load.rows = std::move(rows);
    return load;
  }
};

// The newest load of one list: begin() supersedes every load in flight, settle() lets only the current one
// publish. Not a notifier: the owner publishes `state()` when begin or settle says it changed.
template <class T, class Fingerprint = NoFingerprint>
class ListLoader {
 public:
  using Ticket = typename RequestClock<Fingerprint>::Ticket;

  // Starts a load for `fingerprint`: the state turns loading and keeps the rows of the last load.
  Ticket begin(Fingerprint fingerprint = {}) {
    state_ = ListLoad<T>::loading(state_.rows);
    return clock_.begin(std::move(fingerprint));
  }
  // Supersedes every load in flight and shows `next` (idle, loading or denied after a context change).
  void reset(ListLoad<T> next = ListLoad<T>::idle()) {
    clock_.invalidate();
    state_ = std::move(next);
  }
  // Supersedes every load in flight; the state stays.
  void invalidate() { clock_.invalidate(); }

  bool isCurrent(const Ticket& ticket, const Fingerprint& now) const { return clock_.isCurrent(ticket, now); }
  bool isCurrent(const Ticket& ticket) const { return clock_.isLatest(ticket); }

  // Takes the outcome of the ticket's load when it is still current; false (and nothing changes) otherwise.
  bool settle(const Ticket& ticket, const Fingerprint& now, ListLoad<T> outcome) {
    if (!clock_.isCurrent(ticket, now)) return false;
    state_ = std::move(outcome);
    return true;
  }
  bool settle(const Ticket& ticket, ListLoad<T> outcome) {
    if (!clock_.isLatest(ticket)) return false;
    state_ = std::move(outcome);
    return true;
  }

  const ListLoad<T>& state() const { return state_; }
  std::int64_t generation() const { return clock_.generation(); }

 private:
  RequestClock<Fingerprint> clock_;
  ListLoad<T> state_;
};

}  // namespace kit
