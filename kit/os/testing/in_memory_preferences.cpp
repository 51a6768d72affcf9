// The in-memory preference store.
#include "kit/os/testing/in_memory_preferences.h"

#include "kit/async/completer.h"
#include "kit/core/errors.h"

namespace kit::testing {

// Wraps each read, write and removal in a closure that runs at once or, while operations are held,
// joins a queue. The closure carries its own copies of the arguments and a Completer, so the
// caller has its future right away. The failure switches and the map are looked at when the
// closure runs, not when the call is made.
void InMemoryPreferences::schedule(std::function<void()> operation) {
  // Lifting the hold does not run what is queued, so a later operation then goes ahead of the
  // pending ones.
  if (hold_) {
    pending_.push_back(std::move(operation));
  } else {
    operation();
  }
}

Future<std::optional<std::string>> InMemoryPreferences::getString(const std::string& key) {
  Completer<std::optional<std::string>> completer;
  schedule([this, key, completer] {
    if (failReads_) {
      completer.completeError(StateError("preferences read failed"));
    } else {
      completer.complete(peek(key));
    }
  });
  return completer.future();
}

Future<void> InMemoryPreferences::setString(const std::string& key, const std::string& value) {
  Completer<void> completer;
  schedule([this, key, value, completer] {
    if (failWrites_) {
      completer.completeError(StateError("preferences write failed"));
      // A failed write changes neither the map nor the record of writes.
      return;
    }
    values_[key] = value;
    writes_.push_back({key, value});
    completer.complete();
  });
  return completer.future();
}

Future<void> InMemoryPreferences::remove(const std::string& key) {
  Completer<void> completer;
  schedule([this, key, completer] {
    if (failWrites_) {
      completer.completeError(StateError("preferences write failed"));
      return;
    }
    values_.erase(key);
    writes_.push_back({key, std::nullopt});
    completer.complete();
  });
  return completer.future();
}

std::optional<std::string> InMemoryPreferences::peek(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool InMemoryPreferences::releaseNext() {
  if (pending_.empty()) return false;
  auto operation = std::move(pending_.front());
  // Removed before it runs, so the operation is no longer counted as pending while it completes.
  pending_.pop_front();
  operation();
  return true;
}

void InMemoryPreferences::releaseAll() {
  // Also runs operations that join the queue during the loop; the hold itself stays as it was.
  while (releaseNext()) {
  }
}

}  // namespace kit::testing
