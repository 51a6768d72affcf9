// The portal host controller and its data loader.
#include "src/modules/customer_portal/logic/customer_portal_host.h"

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/text/trim.h"
#include "src/core/backend_client_provider.h"
#include "src/modules/customer_portal/data/customer_portal_read_repository.h"
#include "src/modules/customer_portal/logic/customer_portal_sections.h"
#include "src/platform/membership_role.h"
#include "src/platform/module_key_catalog.h"

namespace talvaris::customer_portal {

namespace {

using kit::LoadPhase;

}  // namespace

std::vector<devices::Device> customerPortalDevicesForCustomer(const CustomerId& customerId,
                                                              const std::vector<devices::Device>& devices) {
  // The repository is already asked for one customer, and this check drops a row that still names
  // another: for c-1, the rows d-1 of c-1 and d-2 of c-2 leave d-1. An empty input, or one without
  // a match, gives an empty list and no error.
  std::vector<devices::Device> kept;
  for (const devices::Device& device : devices) {
    if (device.customerId == customerId) kept.push_back(device);
  }
  return kept;
}

// The reads are awaited in turn, so one that throws ends the whole load and the caller gets no
// partly filled data. The request is taken by value because the coroutine still uses it after it
// has been suspended.
kit::Future<CustomerPortalData> RepositoryCustomerPortalDataLoader::load(
    CustomerPortalLoadRequest request) const {
  CustomerPortalData data;
  const OrganizationId organization = request.organizationId;
  const CustomerId customer = request.customerId;
  std::optional<customers::Customer> record = co_await repository_->getCustomer(organization, customer);
  // A slice that is not included is not read at all and stays an empty list, so the caller can't
  // tell it from a slice without rows.
  if (request.includeDevices) {
    std::vector<devices::Device> devices = co_await repository_->getDevices(organization, customer);
    data.devices = customerPortalDevicesForCustomer(request.customerId, devices);
  }
  if (request.includeLocations) data.locations = co_await repository_->getLocations(organization, customer);
  if (request.includeMaintenance)
    data.maintenanceSchedule = co_await repository_->getMaintenanceSchedule(organization, customer);
  // Both the organization and the id must match what was asked. A record that fails either check
  // leaves the customer empty without failing the load, and the other slices are still returned.
  if (record && record->serviceCompanyId == organization && record->id == customer)
    data.customer = std::move(record);
  co_return data;
}

// The order is relied on: loadFor asks for the portal by itself and then takes the keys at index 1
// to 3 as devices, locations and maintenance. Moving a key here would hand its decision to another
// slice.
const std::vector<ModuleKey>& customerPortalHostAccessKeys() {
  // Built once on the first call, so the returned reference stays valid for the rest of the
  // program.
  static const std::vector<ModuleKey> keys{customerPortalModuleKey(), module_keys::devices(),
                                           module_keys::locations(), module_keys::maintenance()};
  return keys;
}

CustomerPortalHostState CustomerPortalHostController::build() {
  // The tracker has to be set before the listeners and baseState, because current() and
  // shouldContinue() go through it.
  tracker_ = ref().read(activeOrganizationContextSnapshotProvider.notifier());
  const Snapshot initial = tracker_->capture();
  ref().listen(activeOrganizationContextSnapshotProvider,
               [this](const Snapshot* previous, const Snapshot& next) { onContextChanged(previous, next); });
  for (const ModuleKey& key : customerPortalHostAccessKeys()) {
    // The key is captured by value since the callback runs long after the loop variable has gone.
    ref().listen(
        currentModuleAccessProvider(key),
        [this, key](const kit::AsyncValue<ModuleAccessDecision>* previous,
                    const kit::AsyncValue<ModuleAccessDecision>& next) { onAccess(key, previous, next); });
  }
  ref().onDispose([this] { disposed_ = true; });
  // The first refresh starts once the provider adopted this notifier.
  std::weak_ptr<CustomerPortalHostController> weak = sharedSelf<CustomerPortalHostController>();
  // The queued task holds a weak pointer, so it does not keep alive a controller dropped before
  // the task runs.
  kit::EventLoop::current().postMicrotask([weak] {
    auto self = weak.lock();
    if (!self || self->disposed()) return;
    // The controller is passed as a parameter and not captured: a coroutine copies its parameters
    // into its frame, while the captures of this temporary lambda would be gone after the first
    // suspension.
    kit::spawn([](std::shared_ptr<CustomerPortalHostController> c) -> kit::Future<void> {
      try {
        co_await c->refresh();
      } catch (...) {  // already published as the failure state
      }
    }(self));
  });
  // A readable context starts as loading, so the page has a state before the queued refresh runs.
  // That refresh captures a snapshot of its own and does not reuse this one.
  return baseState(initial);
}

ActiveOrganizationContextSnapshot CustomerPortalHostController::current() const {
  return tracker_->capture();
}

// The role and the scope must both fit: an owner whose scope names c-1 is refused, and so is a
// customer whose scope yields no customer id. Callers may dereference the fingerprint and the
// scope's customer id only after this returned true.
bool CustomerPortalHostController::canRead(const Snapshot& s) const {
  if (!s.fingerprint || s.fingerprint->membershipRole != MembershipRole::customer) return false;
  return CustomerPortalAccessScope::customerId(s.fingerprint->accessScope).has_value();
}

// Picks the state a context has before anything is loaded: idle without a fingerprint, denied as
// forbidden when it can't be read, loading otherwise. None of the three carries data, so
// publishing one clears what the page showed before.
CustomerPortalHostState CustomerPortalHostController::baseState(const Snapshot& s) const {
  if (!s.fingerprint) return {.phase = LoadPhase::idle, .contextEpoch = s.epoch};
  if (!canRead(s)) return scopedState(s, LoadPhase::denied, CustomerPortalRefusal::forbidden);
  return scopedState(s, LoadPhase::loading);
}

// Data is deliberately absent from the result. Each phase change made through here drops the
// former data, and the ready state in loadFor adds its own afterwards.
CustomerPortalHostState CustomerPortalHostController::scopedState(
    const Snapshot& s, LoadPhase phase, std::optional<CustomerPortalRefusal> refusal) const {
  CustomerPortalHostState state{.phase = phase, .refusal = refusal, .contextEpoch = s.epoch};
  if (s.fingerprint) {
    state.organizationId = s.fingerprint->organizationId;
    // Read whatever the role is, so a denied owner with a scope for c-1 still has c-1 in the
    // state, while a member without a scope has the organization and no customer.
    state.customerId = CustomerPortalAccessScope::customerId(s.fingerprint->accessScope);
  }
  return state;
}

// Must be asked again after each co_await, since the context, the module access or the controller
// may have changed while the load was suspended. The ticket catches a newer load or an
// invalidation within the same context, and the snapshot catches a change of context.
bool CustomerPortalHostController::shouldContinue(kit::RequestClock<>::Ticket token,
                                                  const Snapshot& s) const {
  return !disposed() && clock_.isLatest(token) && tracker_->isCurrent(s);
}

// The snapshot is taken by value because the load outlives the call that started it. With
// `rethrow` the error also reaches the caller; without it the failure state is the only sign of
// it.
kit::Future<void> CustomerPortalHostController::loadFor(Snapshot s, bool rethrow) {
  if (disposed()) co_return;
  // Keeps the controller alive until the coroutine ends, even when its provider lets go of it
  // during an await.
  auto self = sharedSelf<CustomerPortalHostController>();
  const kit::Ref ref = this->ref();
  // The ticket is drawn before the access check, so a load that is refused also makes the older
  // ones stale.
  const kit::RequestClock<>::Ticket token = clock_.begin();
  if (!canRead(s)) {
    setState(baseState(s));
    co_return;
  }
  const OrganizationId organization = s.fingerprint->organizationId;
  const CustomerId customer = *CustomerPortalAccessScope::customerId(s.fingerprint->accessScope);
  setState(scopedState(s, LoadPhase::loading));
  std::exception_ptr failure;
  try {
    kit::Future<ModuleAccessDecision> portalRead =
        ref.read(currentModuleAccessProvider(customerPortalModuleKey()).future());
    const ModuleAccessDecision portal = co_await std::move(portalRead);
    if (!shouldContinue(token, s)) co_return;
    // The portal's decision comes first and ends the load when it is a denial: the other three
    // modules are not asked and the loader is not called.
    if (!portal.isAllowed()) {
      setState(scopedState(s, LoadPhase::denied, CustomerPortalRefusal::moduleDenied));
      co_return;
    }
    // Holds devices, locations and maintenance in that order, matching keys 1 to 3. With devices
    // denied it becomes {false, true, true}: the load goes on and leaves out only the devices. A
    // decision that throws instead of answering fails the whole load.
    bool allowed[3] = {false, false, false};
    for (std::size_t i = 0; i < 3; ++i) {
      kit::Future<ModuleAccessDecision> read =
          ref.read(currentModuleAccessProvider(customerPortalHostAccessKeys()[i + 1]).future());
      const ModuleAccessDecision decision = co_await std::move(read);
      if (!shouldContinue(token, s)) co_return;
      allowed[i] = decision.isAllowed();
    }
    CustomerPortalLoadRequest request{.customerId = customer,
                                      .organizationId = organization,
                                      .includeDevices = allowed[0],
                                      .includeLocations = allowed[1],
                                      .includeMaintenance = allowed[2]};
    kit::Future<CustomerPortalData> loading = loader_->load(std::move(request));
    CustomerPortalData data = co_await std::move(loading);
    // The last check before publishing: an answer for a context that has been left, or for access
    // that has since changed, is dropped here.
    if (!shouldContinue(token, s)) co_return;
    CustomerPortalHostState loaded = scopedState(s, LoadPhase::ready);
    loaded.data = std::move(data);
    setState(std::move(loaded));
  } catch (...) {
    // Kept so that the failure state is published before the error is passed on.
    failure = std::current_exception();
  }
  if (!failure) co_return;
  // A stale load must not put its failure over a newer state. Its error is still rethrown to a
  // caller that asked for it.
  if (shouldContinue(token, s)) setState(scopedState(s, LoadPhase::failure));
  if (rethrow) std::rethrow_exception(failure);
}

kit::Future<void> CustomerPortalHostController::refresh() {
  if (disposed()) co_return;
  auto self = sharedSelf<CustomerPortalHostController>();
  const Snapshot s = current();
  // Checked before the running flag, so a context that can't be read shows its base state at once,
  // even while an older refresh is still running.
  if (!canRead(s)) {
    clock_.invalidate();
    refreshing_ = false;
    setState(baseState(s));
    co_return;
  }
  // A second call ends here without an error and without waiting for the first one's result.
  if (refreshing_) co_return;
  refreshing_ = true;
  std::exception_ptr failure;
  try {
    co_await loadFor(s, true);
  } catch (...) {
    failure = std::current_exception();
  }
  // After a context change the flag has already been cleared by onContextChanged and may belong to
  // a newer refresh, so a refresh of the old context leaves it alone.
  if (!disposed() && tracker_->isCurrent(s)) refreshing_ = false;
  if (failure) std::rethrow_exception(failure);
}

void CustomerPortalHostController::onContextChanged(const Snapshot* previous, const Snapshot& next) {
  // A notice with the same epoch as the one before is no change. Without a previous snapshot the
  // notice counts as one.
  if (disposed() || (previous && previous->epoch == next.epoch)) return;
  // Running loads are made stale before the new state is published, so none of them can write over
  // it. The base state then removes the former customer's data before the next load begins.
  clock_.invalidate();
  refreshing_ = false;
  setState(baseState(next));
  if (canRead(next)) startLoadAfterNotice(next);
}

// Access is read after the notice that triggered the load: reading it inside the notice is a cycle.
void CustomerPortalHostController::startLoadAfterNotice(const Snapshot& s) {
  std::weak_ptr<CustomerPortalHostController> weak = sharedSelf<CustomerPortalHostController>();
  // The generation is taken now and compared when the task runs. When two changes arrive before
  // the queue runs, the second invalidates the clock, the first task finds its generation
  // outdated, and only the second loads.
  kit::EventLoop::current().postMicrotask([weak, s, generation = clock_.current()] {
    auto self = weak.lock();
    if (self && !self->disposed() && self->clock_.isLatest(generation)) kit::spawn(self->loadFor(s, false));
  });
}

void CustomerPortalHostController::onAccess(const ModuleKey& key,
                                            const kit::AsyncValue<ModuleAccessDecision>* previous,
                                            const kit::AsyncValue<ModuleAccessDecision>& next) {
  if (disposed()) return;
  const Snapshot s = current();
  // The filter sorts the raw notice, given the epoch it arrived in. A notice that is neither
  // resolved nor unresolved changes nothing here.
  const PortalAccessNotice notice = notices_.classify(key, previous, next, s.epoch);
  if (notice.kind == PortalAccessNotice::Kind::unresolved) reactUnresolvedAccess(key, s);
  if (notice.kind == PortalAccessNotice::Kind::resolved)
    reactResolvedAccess(key, s, notice.allowed, notice.previousAllowed);
}

void CustomerPortalHostController::reactResolvedAccess(const ModuleKey& key, const Snapshot& s, bool allowed,
                                                       std::optional<bool> previousAllowed) {
  if (disposed()) return;
  // An empty optional differs from both true and false, so an answer without a known predecessor
  // is treated as a change, just as a switch from allowed to denied is. A change in one of the
  // four modules reloads everything, not just its slice.
  if (previousAllowed != allowed) {
    invalidateForAccess(s);
    return;
  }
  if (key != customerPortalModuleKey()) return;
  // For the portal an unchanged answer still matters: a denial is published again, and a
  // permission starts a load when the state holds no data, as after its decision was pending. With
  // data present nothing is reloaded.
  if (!allowed || (canRead(s) && !state().data)) invalidateForAccess(s);
}

void CustomerPortalHostController::invalidateForAccess(const Snapshot& s) {
  if (disposed()) return;
  clock_.invalidate();
  refreshing_ = false;
  if (!canRead(s)) {
    setState(baseState(s));
    return;
  }
  // The portal's decision is read after the notice that brought this reaction.
  std::weak_ptr<CustomerPortalHostController> weak = sharedSelf<CustomerPortalHostController>();
  // When several modules change before the queue runs, each call invalidates the clock and queues
  // a task, but only the last task still has the current generation. That gives one load and not
  // one per module.
  kit::EventLoop::current().postMicrotask([weak, s, generation = clock_.current()] {
    auto self = weak.lock();
    if (!self || self->disposed() || !self->clock_.isLatest(generation)) return;
    const kit::AsyncValue<ModuleAccessDecision> portal =
        self->ref().read(currentModuleAccessProvider(customerPortalModuleKey()));
    if (self->disposed()) return;
    // A portal decision that is pending or failed shows as loading and starts no load. The next
    // resolved notice for the portal brings the controller back here.
    if (portal.isLoading() || portal.hasError() || !portal.hasValue()) {
      self->setState(self->scopedState(s, LoadPhase::loading));
    } else if (portal.valueOrNull()->isAllowed()) {
      self->setState(self->scopedState(s, LoadPhase::loading));
      kit::spawn(self->loadFor(s, false));
    } else {
      self->setState(self->scopedState(s, LoadPhase::denied, CustomerPortalRefusal::moduleDenied));
    }
  });
}

// An access that is being checked again, or whose check failed, no longer vouches for what it
// gave. For the portal that means all data, for another module only its own slice.
void CustomerPortalHostController::reactUnresolvedAccess(const ModuleKey& key, const Snapshot& s) {
  if (disposed()) return;
  // A load in flight may have been started on the earlier answer, so it is dropped even when there
  // is no slice to strip yet.
  clock_.invalidate();
  refreshing_ = false;
  if (!canRead(s)) {
    setState(baseState(s));
    return;
  }
  if (key == customerPortalModuleKey()) {
    setState(scopedState(s, LoadPhase::loading));
    return;
  }
  stripSlice(key);
}

// Empties one list at once and leaves the phase, the customer and the other two lists as they are.
// Without data there is nothing to strip and nothing is published.
void CustomerPortalHostController::stripSlice(const ModuleKey& key) {
  const CustomerPortalHostState& now = state();
  if (!now.data) return;
  // The current state is reached through a const reference, so the change is made on a copy and
  // published as a new value.
  CustomerPortalHostState next = now;
  if (key.value() == "devices") next.data->devices.clear();
  if (key.value() == "locations") next.data->locations.clear();
  if (key.value() == "maintenance") next.data->maintenanceSchedule.clear();
  setState(std::move(next));
}

const kit::Provider<std::shared_ptr<const CustomerPortalDataLoader>> customerPortalDataLoaderProvider =
    kit::Provider<std::shared_ptr<const CustomerPortalDataLoader>>([](kit::Ref& ref) {
      // Converted by hand to the interface pointer; otherwise the lambda's return type would be
      // deduced as a pointer to the concrete loader.
      return std::shared_ptr<const CustomerPortalDataLoader>(
          std::make_shared<RepositoryCustomerPortalDataLoader>(
              std::make_shared<const CustomerPortalReadRepository>(ref.watch(backendClientProvider))));
    }).named("customerPortalDataLoaderProvider");

const kit::NotifierProvider<CustomerPortalHostController> customerPortalHostControllerProvider =
    kit::NotifierProvider<CustomerPortalHostController>([](kit::Ref& ref) {
      return std::make_shared<CustomerPortalHostController>(ref.watch(customerPortalDataLoaderProvider));
    }).named("customerPortalHostControllerProvider");

}  // namespace talvaris::customer_portal
