// A per-key token lock that keeps a write from starting twice in the same organization context while the
// first is still running. Single event loop: no thread locking, only logical overlap across awaits.
//
//   auto token = coordinator.tryAcquire(key);
//   if (!token) return;                       // already running
//   ... co_await the write ...; coordinator.release(key, *token);   // on every outcome
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/async/keyed_token_lock.h"
#include "kit/state/provider.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace talvaris {

struct InFlightOperationKey {
  ActiveOrganizationContextFingerprint fingerprint;
  std::optional<std::string> targetId;
  std::string operationName;

  // identity|organization|role|scope cache key (empty without scope)|target (or "null")|operation
  std::string asMapKey() const;

  friend bool operator==(const InFlightOperationKey&, const InFlightOperationKey&) = default;
};

class InFlightOperationCoordinator {
 public:
  // A fresh token, or none when an operation with an equal key is running.
  std::optional<std::int64_t> tryAcquire(const InFlightOperationKey& key);
  // Frees the key only when `token` is the one it holds; a stale token changes nothing.
  void release(const InFlightOperationKey& key, std::int64_t token);

  bool isHeld(const InFlightOperationKey& key) const;

 private:
  kit::KeyedTokenLock locks_;
};

// One coordinator per container, kept for the container's life.
extern const kit::Provider<std::shared_ptr<InFlightOperationCoordinator>>
    inFlightOperationCoordinatorProvider;

}  // namespace talvaris
