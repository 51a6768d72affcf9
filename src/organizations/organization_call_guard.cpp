#include "src/organizations/organization_call_guard.h"

namespace talvaris {

OrganizationCallGuard::OrganizationCallGuard(const kit::Ref& ref)
    : ref_(ref), denial_(captureOrganizationOperationDenialContext(ref)) {}

void OrganizationCallGuard::report(std::exception_ptr error) const {
  if (ref_.mounted()) reportThrownOrganizationOperationAuthorizationDenied(ref_, error, denial_);
}

void OrganizationCallGuard::fail(std::exception_ptr error) const {
  report(error);
  std::rethrow_exception(error);
}

OrganizationMutationGuard::OrganizationMutationGuard(const kit::Ref& ref,
                                                     ActiveOrganizationContextSnapshot snapshot)
    : call_(ref),
      tracker_(ref.read(activeOrganizationContextSnapshotProvider.notifier())),
      snapshot_(std::move(snapshot)) {}

void OrganizationMutationGuard::fail(std::exception_ptr error) const {
  tracker_->requireCurrent(snapshot_);
  call_.fail(error);
}

void OrganizationMutationGuard::succeed() const {
  tracker_->requireCurrent(snapshot_);
}

}  // namespace talvaris
