// kit::testing::InMemoryPreferences: a Preferences fake over a map. It records every write in order, can
// fail reads or writes, and can hold operations pending until the test releases them, so tests can order
// a read against later writes.
//
//   kit::testing::InMemoryPreferences prefs({{"talvaris.ui_language", "choice:pl"}});
//   prefs.holdOperations(true);  ...  prefs.releaseNext();
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/os/preferences.h"

namespace kit::testing {

class InMemoryPreferences final : public Preferences {
 public:
  struct Write {
    std::string key;
    std::optional<std::string> value;  // none for a removal

    friend bool operator==(const Write&, const Write&) = default;
  };

  InMemoryPreferences() = default;
  explicit InMemoryPreferences(std::map<std::string, std::string> values) : values_(std::move(values)) {}

  Future<std::optional<std::string>> getString(const std::string& key) override;
  Future<void> setString(const std::string& key, const std::string& value) override;
  Future<void> remove(const std::string& key) override;

  // What the store holds now (operations still held are not applied yet).
  std::optional<std::string> peek(const std::string& key) const;
  // Applied writes and removals, in the order they took effect.
  const std::vector<Write>& writes() const { return writes_; }

  void failReads(bool fail) { failReads_ = fail; }
  void failWrites(bool fail) { failWrites_ = fail; }

  // While held, operations wait in call order until released.
  void holdOperations(bool hold) { hold_ = hold; }
  std::size_t pendingOperations() const { return pending_.size(); }
  // Completes the oldest held operation; false when none is held.
  bool releaseNext();
  void releaseAll();

 private:
  void schedule(std::function<void()> operation);

  std::map<std::string, std::string> values_;
  std::vector<Write> writes_;
  std::deque<std::function<void()>> pending_;
  bool failReads_ = false;
  bool failWrites_ = false;
  bool hold_ = false;
};

}  // namespace kit::testing
