// Cancelling work that is in progress.
//
//   kit::CancellationSource source;
//   auto done = download(url, source.token());
//   source.cancel();                // the download sees token.isCancelled() and stops
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace kit {

class CancellationToken;

// A registration of a cancel callback; unregisters when destroyed.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(CancellationRegistration&& other) noexcept;
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  ~CancellationRegistration();
  void reset();

 private:
  friend class CancellationToken;
  struct State;
  CancellationRegistration(std::weak_ptr<void> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}
  std::weak_ptr<void> state_;
  std::uint64_t id_ = 0;
};

class CancellationToken {
 public:
  // A token that is never cancelled.
  CancellationToken();

  bool isCancelled() const;
  // Throws kit::CancelledError when cancelled.
  void throwIfCancelled() const;
  // Calls `callback` once when the token is cancelled (at once, synchronously, when it already is).
  [[nodiscard]] CancellationRegistration onCancel(std::function<void()> callback) const;

 private:
  friend class CancellationSource;
  friend class CancellationRegistration;
  struct State;
  explicit CancellationToken(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

class CancellationSource {
 public:
  CancellationSource();
  CancellationToken token() const;
  // Cancels once; callbacks run synchronously in the order registered.
  void cancel();
  bool isCancelled() const;

 private:
  std::shared_ptr<CancellationToken::State> state_;
};

}  // namespace kit
