/*
 * Builds a guard that takes the scope record at construction, so a later failure is reported
 * against the scope the call started in, and turns a snapshot into a check that throws once it is
 * stale.
 */
#include "src/organizations/organization_call_guard.h"

namespace talvaris {

OrganizationCallGuard::OrganizationCallGuard(const kit::Ref& ref)
    : ref_(ref), denial_(readScopeRecord(ref)) {}

void OrganizationCallGuard::report(std::exception_ptr error) const {
  if (ref_.mounted()) reportThrownOrganizationOperationAuthorizationDenied(ref_, error, denial_);
}

void OrganizationCallGuard::fail(std::exception_ptr error) const {
  // With the caller unmounted the report is skipped, but the error is still rethrown.
  report(error);
  std::rethrow_exception(error);
}

std::function<void()> organizationSnapshotCheck(const kit::Ref& ref,
                                                ActiveOrganizationContextSnapshot snapshot) {
  return [tracker = ref.read(activeOrganizationContextSnapshotProvider.notifier()),
          snapshot = std::move(snapshot)] { tracker->requireCurrent(snapshot); };
}

}  // namespace talvaris
