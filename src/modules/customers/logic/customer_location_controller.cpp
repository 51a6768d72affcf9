// CustomerLocationController: loads by generation and fingerprint; every change re-checks the context
// after each wait.
#include "src/modules/customers/logic/customer_location_controller.h"

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/core/errors.h"
#include "kit/state/notifier_soon.h"
#include "src/core/write_failure.h"
#include "src/modules/customers/data/customer_location_store.h"
#include "src/modules/customers/data/customer_store.h"
#include "src/modules/customers/logic/location_usage_guard.h"
#include "src/modules/customers/logic/workspace_fingerprint.h"
#include "src/organizations/organization_call_guard.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/organizations/platform_context_providers.h"

namespace talvaris::customers {

namespace {

// Keeps the list of locations of the active organization's unarchived customers, and adds, changes
// and deletes locations. A load fetches the customers first, then the locations for their ids, and
// publishes only while its ticket from clock_ is current. A write takes the context's fingerprint
// once, checks the capability and the customers involved, sends the change and reloads the list.
// If the context changes on the way, the write ends with kContextChanged, but a change already
// sent is not taken back.
const WriteFailure kNoOrganization(WriteOutcome::denied, "locationsNoOrganization");
const WriteFailure kContextChanged(WriteOutcome::conflict, "locationsContextChanged");
const WriteFailure kForeignCustomer(WriteOutcome::invalid, "locationsForeignCustomer");
const WriteFailure kLocationMissing(WriteOutcome::invalid, "locationsLocationMissing");

}  // namespace

// Thrown by reloadAfterMutation once the write has gone through, so a caller can tell it from a
// failed write and need not send the change again.
CustomerLocationsReloadFailed::CustomerLocationsReloadFailed(std::exception_ptr cause)
    : StoredWriteReloadFailed("locationsReloadFailed", std::move(cause)) {}

std::string CustomerLocationLoadState::toString() const {
  return std::string("CustomerLocationLoadState(CustomerLocationLoadPhase.") + kit::loadPhaseName(phase) +
         ")";
}

// Started after the change's notification, so that the load reads the context once it has settled.
void CustomerLocationController::startLoadSoon(ActiveOrganizationContextFingerprint fingerprint) {
  kit::spawnSoon(sharedSelf<CustomerLocationController>(), [fingerprint](CustomerLocationController& self) {
    return self.loadForFingerprint(fingerprint);
  });
}

std::vector<CustomerLocation> CustomerLocationController::build() {
  ref().listen(
      activeOrganizationPlatformContextProvider,
      [this](const std::optional<PlatformContext>* previous, const std::optional<PlatformContext>& next) {
        Fingerprint before = previous ? workspaceFingerprintOf(*previous) : std::nullopt;
        Fingerprint after = workspaceFingerprintOf(next);
        if (before == after) return;
        clock_.invalidate();
        // publish sends out all_, so it is cleared first; otherwise the old workspace's locations
        // would appear under the new phase.
        all_.clear();
        if (!after) {
          publish(kit::LoadPhase::idle);
          return;
        }
        publish(kit::LoadPhase::loading);
        startLoadSoon(*after);
      });
  kit::spawnSoon(sharedSelf<CustomerLocationController>(),
                 [](CustomerLocationController& self) { return self.loadLocations(); });
  return {};
}

void CustomerLocationController::publish(kit::LoadPhase phase) {
  // The phase is set before the list goes out, because customerLocationLoadStateProvider reads it
  // again when a list is published.
  loadState_ = {phase};
  setState(all_);
}

void CustomerLocationController::setLoading() {
  if (loadState_.phase == kit::LoadPhase::loading) return;
  loadState_ = {kit::LoadPhase::loading};
  // Publishes the same list again, so that the new phase becomes known while the locations stay
  // visible.
  setState(std::vector<CustomerLocation>(state()));
}

kit::Future<void> CustomerLocationController::loadLocations() {
  auto self = sharedSelf<CustomerLocationController>();
  Fingerprint fingerprint = activeWorkspaceFingerprint(ref());
  if (!fingerprint) {
    all_.clear();
    publish(kit::LoadPhase::idle);
    co_return;
  }
  co_await self->loadForFingerprint(*fingerprint);
}

kit::Future<std::vector<CustomerLocation>> CustomerLocationController::readLocations(
    ActiveOrganizationContextFingerprint fingerprint) {
  auto self = sharedSelf<CustomerLocationController>();
  // The archived argument is left at its default, so locations of archived customers do not appear
  // in the list.
  std::vector<Customer> customers = co_await customers_->getForOrganization(fingerprint.organizationId);
  // Without customers the location store is not asked at all, and the caller publishes the empty
  // phase.
  if (customers.empty()) co_return std::vector<CustomerLocation>{};
  std::vector<CustomerId> ids;
  for (const Customer& customer : customers) ids.push_back(customer.id);
  co_return co_await locations_->getForCustomers(std::move(ids));
}

kit::Future<void> CustomerLocationController::loadForFingerprint(
    ActiveOrganizationContextFingerprint fingerprint) {
  auto self = sharedSelf<CustomerLocationController>();
  const kit::Ref ref = this->ref();
  // Beginning a load outdates the earlier tickets, so of two loads under way only the later one
  // may publish, whichever answers first.
  auto ticket = clock_.begin(fingerprint);
  setLoading();
  auto current = [&] { return mounted() && clock_.isCurrent(ticket, activeWorkspaceFingerprint(ref)); };
  bool failed = false;
  try {
    kit::Future<bool> asking = awaitCurrentPersonCanPerform(ref, fingerprint, kManageCapability);
    const bool allowed = co_await std::move(asking);
    if (!allowed) {
      // A refused capability ends in idle, not in failure. When the load is outdated, the refusal
      // leaves the list to the newer one.
      if (current()) {
        all_.clear();
        publish(kit::LoadPhase::idle);
      }
      co_return;
    }
    if (!current()) co_return;
    std::vector<CustomerLocation> list = co_await readLocations(fingerprint);
    if (!current()) co_return;
    all_ = std::move(list);
    publish(all_.empty() ? kit::LoadPhase::empty : kit::LoadPhase::ready);
  } catch (...) {
    failed = true;
  }
  // The error itself is not kept here; the failure phase is all that tells of it.
  // reloadAfterMutation throws as well, because the caller of a write is waiting for the outcome.
  if (failed && current()) {
    all_.clear();
    publish(kit::LoadPhase::failure);
  }
}

ActiveOrganizationContextFingerprint CustomerLocationController::requireCapability() const {
  // Answers at once from the present context, where a load awaits the capability. A missing
  // workspace and a missing capability give the same denial.
  Fingerprint fingerprint = activeWorkspaceFingerprint(ref());
  if (!fingerprint) throw kNoOrganization;
  if (!currentPersonCanPerformIn(ref(), *fingerprint, kManageCapability)) {
    throw kNoOrganization;
  }
  return *fingerprint;
}

void CustomerLocationController::requireUnchangedFingerprint(
    const ActiveOrganizationContextFingerprint& fingerprint) const {
  // mounted() comes first, so the context is not read through a controller that is gone. An empty
  // optional is unequal to any fingerprint, so losing the workspace counts as a change too.
  if (!mounted() || activeWorkspaceFingerprint(ref()) != fingerprint) throw kContextChanged;
}

template <class T>
kit::Future<T> CustomerLocationController::awaitForFingerprint(
    kit::Future<T> future, ActiveOrganizationContextFingerprint fingerprint) {
  // This function is no coroutine, so its locals are gone once it returns the future. The check
  // therefore owns the controller and a copy of the fingerprint.
  auto requireCurrent = [self = sharedSelf<CustomerLocationController>(), fingerprint] {
    self->requireUnchangedFingerprint(fingerprint);
  };
  return awaitOrganizationCall(ref(), std::move(future), requireCurrent);
}

kit::Future<void> CustomerLocationController::ensureCustomerInOrganization(
    CustomerId customerId, ActiveOrganizationContextFingerprint fingerprint) {
  auto self = sharedSelf<CustomerLocationController>();
  // The store call below is an argument, made before awaitForFingerprint is entered, so the
  // context has to be checked here first.
  requireUnchangedFingerprint(fingerprint);
  std::optional<Customer> customer = co_await awaitForFingerprint(
      customers_->getByIdForOrganization(std::move(customerId), fingerprint.organizationId), fingerprint);
  // The lookup leaves includeArchived false, so an archived customer is refused like one of
  // another organization, and its locations cannot be added, changed or deleted here.
  if (!customer) throw kForeignCustomer;
}

kit::Future<std::optional<CustomerLocation>> CustomerLocationController::storedLocation(
    CustomerLocationId locationId, ActiveOrganizationContextFingerprint fingerprint) {
  auto self = sharedSelf<CustomerLocationController>();
  co_return co_await awaitForFingerprint(locations_->getById(std::move(locationId)), fingerprint);
}

kit::Future<void> CustomerLocationController::addLocation(CustomerLocation location) {
  auto self = sharedSelf<CustomerLocationController>();
  ActiveOrganizationContextFingerprint fingerprint = requireCapability();
  co_await ensureCustomerInOrganization(location.customerId, fingerprint);
  co_await awaitForFingerprint(locations_->addLocation(location), fingerprint);
  co_await reloadAfterMutation(fingerprint);
}

kit::Future<void> CustomerLocationController::updateLocation(CustomerLocation location) {
  auto self = sharedSelf<CustomerLocationController>();
  ActiveOrganizationContextFingerprint fingerprint = requireCapability();
  // Read from the store, not from all_: the owner has to come from the stored row, as the caller's
  // copy may already name a different customer.
  std::optional<CustomerLocation> stored = co_await storedLocation(location.id, fingerprint);
  if (!stored) throw kLocationMissing;
  // Both ends of a move are checked. With only the new customer checked, another organization's
  // location could be pulled in; with only the stored one, a location could be handed to a foreign
  // customer. If the customer stays the same, the lookup simply runs twice.
  co_await ensureCustomerInOrganization(stored->customerId, fingerprint);
  co_await ensureCustomerInOrganization(location.customerId, fingerprint);
  co_await awaitForFingerprint(locations_->updateLocation(location), fingerprint);
  co_await reloadAfterMutation(fingerprint);
}

kit::Future<void> CustomerLocationController::deleteLocation(CustomerLocationId locationId) {
  auto self = sharedSelf<CustomerLocationController>();
  ActiveOrganizationContextFingerprint fingerprint = requireCapability();
  std::optional<CustomerLocation> stored = co_await storedLocation(locationId, fingerprint);
  if (!stored) throw kLocationMissing;
  co_await ensureCustomerInOrganization(stored->customerId, fingerprint);
  // Deletes by the id of the stored row, the one whose customer was just checked.
  co_await awaitForFingerprint(locations_->deleteLocation(stored->id), fingerprint);
  co_await reloadAfterMutation(fingerprint);
}

kit::Future<bool> CustomerLocationController::isLocationInUse(CustomerLocationId locationId) {
  auto self = sharedSelf<CustomerLocationController>();
  ActiveOrganizationContextFingerprint fingerprint = requireCapability();
  std::optional<CustomerLocation> stored = co_await storedLocation(locationId, fingerprint);
  // Update and delete throw for a missing location, while this answers false, so false does not
  // prove that the location exists. A missing capability still throws.
  if (!stored) co_return false;
  co_await ensureCustomerInOrganization(stored->customerId, fingerprint);
  co_return co_await awaitForFingerprint(guard_->isLocationInUse(stored->customerId, stored->id),
                                         fingerprint);
}

kit::Future<void> CustomerLocationController::reloadAfterMutation(
    ActiveOrganizationContextFingerprint fingerprint) {
  auto self = sharedSelf<CustomerLocationController>();
  // Comes before the ticket is taken: after a switch of workspace, beginning here would outdate
  // the new workspace's own load.
  requireUnchangedFingerprint(fingerprint);
  const kit::Ref ref = this->ref();
  auto ticket = clock_.begin(fingerprint);
  setLoading();
  auto current = [&] { return mounted() && clock_.isCurrent(ticket, activeWorkspaceFingerprint(ref)); };
  std::exception_ptr failure;
  try {
    std::vector<CustomerLocation> list = co_await readLocations(fingerprint);
    // If a newer load has taken over, this result is dropped without an error, since the write
    // itself succeeded.
    if (current()) {
      all_ = std::move(list);
      publish(all_.empty() ? kit::LoadPhase::empty : kit::LoadPhase::ready);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // Handled outside the try, as the catch above would otherwise swallow the exception thrown here.
  // The failure phase is published first, so it shows even if the caller ignores the exception. A
  // failure of an outdated reload is dropped, and the write then ends normally.
  if (failure && current()) {
    all_.clear();
    publish(kit::LoadPhase::failure);
    throw CustomerLocationsReloadFailed(failure);
  }
}

const kit::NotifierProvider<CustomerLocationController> customerLocationControllerProvider =
    kit::NotifierProvider<CustomerLocationController>([](kit::Ref& ref) {
      return std::make_shared<CustomerLocationController>(ref.watch(customerLocationStoreProvider),
                                                          ref.watch(locationsCustomerStoreProvider),
                                                          ref.watch(locationUsageGuardProvider));
    }).named("customerLocationControllerProvider");

const kit::Provider<CustomerLocationLoadState> customerLocationLoadStateProvider =
    kit::Provider<CustomerLocationLoadState>([](kit::Ref& ref) {
      // Watched only so that each published list triggers a recomputation; the phase itself comes
      // from the notifier.
      ref.watch(customerLocationControllerProvider);
      return ref.read(customerLocationControllerProvider.notifier())->loadState();
    }).named("customerLocationLoadStateProvider");

}  // namespace talvaris::customers
