// The active-organization context snapshot: the context's fingerprint and an epoch that rises whenever
// the fingerprint changes. Modules capture one before an await and drop their result when it is stale.
//
//   auto tracker = ref.read(talvaris::activeOrganizationContextSnapshotProvider.notifier());
//   const auto snapshot = tracker->capture();
//   auto rows = co_await store->load(snapshot.fingerprint->organizationId);
//   if (!tracker->isCurrent(snapshot)) co_return;   // or tracker->requireCurrent(snapshot) before a write
#pragma once
#include <cstdint>
#include <optional>

#include "kit/core/errors.h"
#include "kit/state/notifier_provider.h"
#include "src/platform/active_organization_context_fingerprint.h"

namespace talvaris {

struct ActiveOrganizationContextSnapshot {
  std::optional<ActiveOrganizationContextFingerprint> fingerprint;  // none: no consistent active organization
  std::int64_t epoch = 0;

  friend bool operator==(const ActiveOrganizationContextSnapshot&,
                         const ActiveOrganizationContextSnapshot&) = default;
};

// The active organization changed under a call; screens tell it by its type and drop the result.
class StaleActiveOrganizationContextException : public kit::StateError {
 public:
  // The developer message.
  static inline const char* const text = "the active organization changed";
  StaleActiveOrganizationContextException() : kit::StateError(text) {}
};

class ActiveOrganizationContextSnapshotTracker final
    : public kit::Notifier<ActiveOrganizationContextSnapshot> {
 public:
  ActiveOrganizationContextSnapshot build() override;

  ActiveOrganizationContextSnapshot capture() const { return state(); }
  bool isCurrent(const ActiveOrganizationContextSnapshot& snapshot) const { return snapshot == state(); }
  // Throws StaleActiveOrganizationContextException unless the snapshot is current.
  void requireCurrent(const ActiveOrganizationContextSnapshot& snapshot) const {
    if (!isCurrent(snapshot)) throw StaleActiveOrganizationContextException();
  }
};

// One tracker per root container, never disposed automatically.
extern const kit::NotifierProvider<ActiveOrganizationContextSnapshotTracker>
    activeOrganizationContextSnapshotProvider;

}  // namespace talvaris
