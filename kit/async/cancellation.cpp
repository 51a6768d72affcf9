// Cancellation tokens and their callbacks.
#include "kit/async/cancellation.h"

#include <utility>

#include "kit/core/errors.h"

namespace kit {

struct CancellationToken::State {
  bool cancelled = false;
  // Starts at 1 because 0 is the id of an empty registration.
  std::uint64_t nextId = 1;
  // Ordered by id, and ids only grow, so walking the map gives the order of registration.
  std::map<std::uint64_t, std::function<void()>> callbacks;
};

CancellationToken::CancellationToken() : state_(std::make_shared<State>()) {}

bool CancellationToken::isCancelled() const {
  return state_->cancelled;
}

void CancellationToken::throwIfCancelled() const {
  if (state_->cancelled) throw CancelledError();
}

CancellationRegistration CancellationToken::onCancel(std::function<void()> callback) const {
  if (state_->cancelled) {
    callback();
    // The callback has already run, so there is nothing to unregister.
    return {};
  }
  std::uint64_t id = state_->nextId++;
  state_->callbacks.emplace(id, std::move(callback));
  // A weak pointer, so that holding a registration does not keep the state and the captured
  // callbacks alive.
  return CancellationRegistration(std::weak_ptr<void>(state_), id);
}

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
  if (this != &other) {
    // Unregisters the callback held so far; overwriting the id first would leave no way to erase
    // it.
    reset();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

CancellationRegistration::~CancellationRegistration() {
  reset();
}

void CancellationRegistration::reset() {
  // The lock fails for an empty registration or once the state is gone; then only the fields are
  // cleared.
  if (auto state = std::static_pointer_cast<CancellationToken::State>(state_.lock())) {
    state->callbacks.erase(id_);
  }
  state_.reset();
  id_ = 0;
}

CancellationSource::CancellationSource() : state_(std::make_shared<CancellationToken::State>()) {}

CancellationToken CancellationSource::token() const {
  return CancellationToken(state_);
}

bool CancellationSource::isCancelled() const {
  return state_->cancelled;
}

void CancellationSource::cancel() {
  if (state_->cancelled) return;
  // Set before the callbacks run, so that a nested cancel() returns at once and a nested
  // onCancel() calls its callback directly.
  state_->cancelled = true;
  // The loop walks a local map, so a callback that resets a registration cannot invalidate the
  // iteration.
  auto callbacks = std::move(state_->callbacks);
  state_->callbacks.clear();
  for (auto& [id, callback] : callbacks) callback();
}

}  // namespace kit
