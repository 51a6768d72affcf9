// InventoryMutationGuard: the guard around each backend call of an inventory write. It captures the
// denial context before the call; after it, a stale context turns any outcome into the stale-context
// error, and a failure is reported as a possible authorization denial before it is rethrown.
//
//   InventoryMutationGuard guard(ref, snapshot);
//   try { found = co_await store->getByIdForOrganization(id, organization); }
//   catch (...) { guard.fail(std::current_exception()); }
//   guard.succeed();
#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "kit/state/ref.h"
#include "src/organizations/active_organization_context_snapshot.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"

namespace talvaris {

class InventoryMutationGuard {
 public:
  InventoryMutationGuard(const kit::Ref& ref, ActiveOrganizationContextSnapshot snapshot)
      : ref_(ref),
        tracker_(ref.read(activeOrganizationContextSnapshotProvider.notifier())),
        snapshot_(std::move(snapshot)),
        denial_(captureOrganizationOperationDenialContext(ref)) {}

  // Throws the stale-context error, else reports `error` and rethrows it.
  [[noreturn]] void fail(std::exception_ptr error) const {
    tracker_->requireCurrent(snapshot_);
    if (ref_.mounted()) reportThrownOrganizationOperationAuthorizationDenied(ref_, error, denial_);
    std::rethrow_exception(error);
  }
  void succeed() const { tracker_->requireCurrent(snapshot_); }

 private:
  kit::Ref ref_;
  std::shared_ptr<ActiveOrganizationContextSnapshotTracker> tracker_;
  ActiveOrganizationContextSnapshot snapshot_;
  OrganizationOperationDenialContext denial_;
};

}  // namespace talvaris
