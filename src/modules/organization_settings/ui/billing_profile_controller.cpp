// The billing profile controller.
#include "src/modules/organization_settings/ui/billing_profile_controller.h"

#include "kit/async/event_loop.h"
#include "kit/async/request_clock.h"
#include "src/core/backend_client_provider.h"
#include "src/core/write_failure.h"
#include "src/platform/membership_role.h"

namespace talvaris::organization_settings {
namespace {

// Loads and saves the billing profile of the active organization, for its owner only. build()
// gives the first state, follows the context and queues the first refresh, which leads to
// loadFor(). Loads and saves take their tickets from the same requests_ clock, so whichever starts
// later outdates the earlier one. A context change outdates both.
bool isOwnerSnapshot(const ActiveOrganizationContextSnapshot& snapshot) {
  return snapshot.fingerprint && snapshot.fingerprint->membershipRole == MembershipRole::owner;
}

// An optional field left blank is sent as none; the legal name and the country code are passed on
// as they are.
std::optional<std::string> orNone(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace

// The profile is always left out, so switching organizations removes the previous one's data in
// the same step.
BillingProfileState billingProfileBaseState(const ActiveOrganizationContextSnapshot& snapshot) {
  BillingProfileState state;
  state.epoch = snapshot.epoch;
  if (!snapshot.fingerprint) return state;
  state.organizationId = snapshot.fingerprint->organizationId;
  state.status = isOwnerSnapshot(snapshot) ? BillingProfileStatus::loading : BillingProfileStatus::forbidden;
  return state;
}

BillingProfileState BillingProfileController::build() {
  const kit::Ref& ref = this->ref();
  // The listener and the microtask hold the controller weakly, so neither keeps it alive after its
  // owner lets go.
  std::weak_ptr<BillingProfileController> weak = sharedSelf<BillingProfileController>();
  const ActiveOrganizationContextSnapshot snapshot = ref.read(activeOrganizationContextSnapshotProvider);
  lastEpoch_ = snapshot.epoch;
  ref.listen(activeOrganizationContextSnapshotProvider,
             [weak](const ActiveOrganizationContextSnapshot& next) {
               auto self = weak.lock();
               // A notification with the epoch already handled is ignored, so it neither clears a
               // loaded profile nor starts another load.
               if (!self || !self->mounted() || next.epoch == self->lastEpoch_) return;
               self->lastEpoch_ = next.epoch;
               // Needed for a non-owner too: no new load begins then, so nothing else would
               // outdate the one still running.
               self->requests_.invalidate();
               self->setState(billingProfileBaseState(next));
               if (isOwnerSnapshot(next)) self->loadFor(next);
             });
  // refresh() sets the state, so it waits until build() has returned the first one.
  kit::EventLoop::current().postMicrotask([weak] {
    if (auto self = weak.lock(); self && self->mounted()) self->refresh();
  });
  return billingProfileBaseState(snapshot);
}

kit::Future<void> BillingProfileController::refresh() {
  // Keeps the controller alive while the coroutine is suspended.
  auto self = sharedSelf<BillingProfileController>();
  if (!mounted()) co_return;
  const ActiveOrganizationContextSnapshot snapshot = ref().read(activeOrganizationContextSnapshotProvider);
  if (isOwnerSnapshot(snapshot)) {
    co_await loadFor(snapshot);
    co_return;
  }
  // Without this, a load begun as owner could still deliver its profile.
  requests_.invalidate();
  setState(billingProfileBaseState(snapshot));
}

kit::Future<void> BillingProfileController::loadFor(ActiveOrganizationContextSnapshot snapshot) {
  auto self = sharedSelf<BillingProfileController>();
  const kit::RequestClock<>::Ticket generation = requests_.begin();
  BillingProfileState loading = billingProfileBaseState(snapshot);
  setState(loading);
  auto repository = repository_;
  std::optional<ServiceCompanyBillingProfile> profile;
  bool failed = false;
  // A failure is only noted here, so that the checks below apply to it as well and a late error
  // cannot replace a newer state.
  try {
    profile = co_await repository->getForOrganization(snapshot.fingerprint->organizationId);
  } catch (...) {
    failed = true;
  }
  // If refresh() runs twice, the first call's answer holds the older ticket and is dropped, even
  // if it arrives last.
  if (!mounted() || !requests_.isLatest(generation) ||
      !ref().read(activeOrganizationContextSnapshotProvider.notifier())->isCurrent(snapshot)) {
    co_return;
  }
  BillingProfileState next = loading;
  next.status = failed ? BillingProfileStatus::failure : BillingProfileStatus::loaded;
  next.profile = failed ? std::nullopt : profile;
  setState(next);
}

kit::Future<ServiceCompanyBillingProfile> BillingProfileController::save(BillingProfileInput input) {
  auto self = sharedSelf<BillingProfileController>();
  auto tracker = ref().read(activeOrganizationContextSnapshotProvider.notifier());
  const ActiveOrganizationContextSnapshot snapshot = tracker->capture();
  if (!isOwnerSnapshot(snapshot)) throw WriteFailure(WriteOutcome::denied, "billingOwnerOnly");
  tracker->requireCurrent(snapshot);
  const BillingProfileState before = current();
  const OrganizationId organizationId = snapshot.fingerprint->organizationId;
  // Saving starts only from a profile loaded for this same context. A second save during the first
  // finds the status saving and ends with "billingNotReady".
  if (before.epoch != snapshot.epoch || before.organizationId != organizationId ||
      before.status != BillingProfileStatus::loaded) {
    throw WriteFailure(WriteOutcome::conflict, "billingNotReady");
  }
  const kit::RequestClock<>::Ticket generation = requests_.begin();
  // The copy keeps the old profile visible during the save, and before stays intact for going
  // back.
  BillingProfileState saving = before;
  saving.status = BillingProfileStatus::saving;
  setState(saving);
  BillingProfileSave request{.organizationId = snapshot.fingerprint->organizationId,
                             .legalName = input.legalName,
                             .taxNumber = orNone(input.taxNumber),
                             .billingEmail = orNone(input.billingEmail),
                             .billingPhone = orNone(input.billingPhone),
                             .addressLine1 = orNone(input.addressLine1),
                             .addressLine2 = orNone(input.addressLine2),
                             .postalCode = orNone(input.postalCode),
                             .city = orNone(input.city),
                             .countryCode = input.countryCode,
                             .contactName = orNone(input.contactName),
                             .postalAddress = input.addressComponents};
  auto repository = repository_;
  std::exception_ptr failure;
  std::optional<ServiceCompanyBillingProfile> stored;
  try {
    stored = co_await repository->saveForOrganization(request);
    // Checked inside the try, so a result that came too late takes the same way out as a failed
    // write. A refresh begun meanwhile holds a newer ticket and ends this save with
    // "billingSuperseded".
    tracker->requireCurrent(snapshot);
    if (!requests_.isLatest(generation)) throw WriteFailure(WriteOutcome::conflict, "billingSuperseded");
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // The old state returns only while this save still owns it; otherwise a newer load or context
    // would be overwritten. The caller gets the error in either case.
    if (mounted() && requests_.isLatest(generation) && tracker->isCurrent(snapshot)) setState(before);
    std::rethrow_exception(failure);
  }
  // before has the status loaded, so only the profile changes, to the one the repository returned
  // rather than the form's input.
  BillingProfileState loaded = before;
  loaded.profile = stored;
  setState(loaded);
  co_return *stored;
}

const kit::Provider<std::shared_ptr<const ServiceCompanyBillingProfileRepository>>
    serviceCompanyBillingProfileRepositoryProvider([](kit::Ref& ref) {
      return std::make_shared<const ServiceCompanyBillingProfileRepository>(ref.watch(backendClientProvider));
    });

const kit::NotifierProvider<BillingProfileController> billingProfileControllerProvider =
    kit::NotifierProvider<BillingProfileController>([](kit::Ref& ref) {
      // The repository comes from its own provider, so a test can replace that one and keep the
      // real controller.
      return std::make_shared<BillingProfileController>(
          ref.watch(serviceCompanyBillingProfileRepositoryProvider));
    }).named("billingProfileControllerProvider");

}  // namespace talvaris::organization_settings
