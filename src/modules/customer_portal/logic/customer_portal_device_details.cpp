// The portal device details controller.
#include "src/modules/customer_portal/logic/customer_portal_device_details.h"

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

// Loads one device's details for a customer and keeps them in step with the organization context
// and the module decisions. build() subscribes to both and queues the first refresh; loadFor()
// checks access, reads the device, then the optional sections, and publishes the details in one
// piece. A load holds a ticket of clock_ and a context snapshot and checks both after its awaits,
// so invalidating the clock or changing the context drops it. Loads that follow a notice start in
// a microtask bound to the clock's generation at that time.
bool isCoreKey(const ModuleKey& key) {
  return key.value() == "customer_portal" || key.value() == "devices";
}

}  // namespace

const std::vector<ModuleKey>& customerPortalDeviceDetailsAccessKeys() {
  // The order is relied on by index: loadFor() and invalidateForAccess() take entries 0 and 1 as
  // the core keys, and loadFor() maps entries 2 to 4 to locations, history and maintenance.
  // Reordering them would gate a section by the wrong module.
  static const std::vector<ModuleKey> keys{customerPortalModuleKey(), module_keys::devices(),
                                           module_keys::locations(), module_keys::serviceHistory(),
                                           module_keys::maintenance()};
  return keys;
}

CustomerPortalDeviceDetailsState CustomerPortalDeviceDetailsController::build() {
  // Set before the listeners are added, because onAccess() and refresh() capture snapshots through
  // the tracker.
  tracker_ = ref().read(activeOrganizationContextSnapshotProvider.notifier());
  const Snapshot initial = tracker_->capture();
  ref().listen(activeOrganizationContextSnapshotProvider,
               [this](const Snapshot* previous, const Snapshot& next) { onContextChanged(previous, next); });
  for (const ModuleKey& key : customerPortalDeviceDetailsAccessKeys()) {
    ref().listen(
        currentModuleAccessProvider(key),
        [this, key](const kit::AsyncValue<ModuleAccessDecision>* previous,
                    const kit::AsyncValue<ModuleAccessDecision>& next) { onAccess(key, previous, next); });
  }
  ref().onDispose([this] { disposed_ = true; });
  std::weak_ptr<CustomerPortalDeviceDetailsController> weak =
      sharedSelf<CustomerPortalDeviceDetailsController>();
  // Posted, not run here, because a load calls setState() while build() has yet to return the
  // first state. The weak pointer lets the controller go away before the microtask runs.
  kit::EventLoop::current().postMicrotask([weak] {
    if (auto self = weak.lock(); self && !self->disposed()) kit::spawn(self->refresh());
  });
  return baseState(initial);
}

bool CustomerPortalDeviceDetailsController::canRead(const Snapshot& s) const {
  // A missing fingerprint, a role other than customer, or a scope without a customer id is each
  // enough to refuse.
  if (!s.fingerprint || s.fingerprint->membershipRole != MembershipRole::customer) return false;
  return CustomerPortalAccessScope::customerId(s.fingerprint->accessScope).has_value();
}

CustomerPortalDeviceDetailsState CustomerPortalDeviceDetailsController::baseState(const Snapshot& s) const {
  // Without a fingerprint the state is idle and names no organization. A member's context gives
  // denied with forbidden, and a customer's gives loading, so a caller that publishes it for a
  // readable context has to start a load as well.
  if (!s.fingerprint) return {.phase = LoadPhase::idle, .contextEpoch = s.epoch};
  if (!canRead(s)) return scopedState(s, LoadPhase::denied, CustomerPortalRefusal::forbidden);
  return scopedState(s, LoadPhase::loading);
}

CustomerPortalDeviceDetailsState CustomerPortalDeviceDetailsController::scopedState(
    const Snapshot& s, LoadPhase phase, std::optional<CustomerPortalRefusal> refusal) const {
  // Built from scratch, so publishing this state also clears the device, location, history and
  // schedule shown before.
  CustomerPortalDeviceDetailsState state{.phase = phase, .refusal = refusal, .contextEpoch = s.epoch};
  if (s.fingerprint) {
    state.organizationId = s.fingerprint->organizationId;
    state.customerId = CustomerPortalAccessScope::customerId(s.fingerprint->accessScope);
  }
  return state;
}

bool CustomerPortalDeviceDetailsController::shouldContinue(kit::RequestClock<>::Ticket token,
                                                           const Snapshot& s) const {
  return !disposed() && clock_.isLatest(token) && tracker_->isCurrent(s);
}

// The snapshot must have passed canRead(), as it has at each call here, because the fingerprint is
// dereferenced unchecked.
kit::Future<void> CustomerPortalDeviceDetailsController::loadFor(Snapshot s) {
  if (disposed()) co_return;
  // Not used by name, but it keeps the controller alive across the suspensions below.
  auto self = sharedSelf<CustomerPortalDeviceDetailsController>();
  const kit::Ref ref = this->ref();
  // Taking a ticket makes an earlier load stale, so that one stops at its next shouldContinue().
  const kit::RequestClock<>::Ticket token = clock_.begin();
  setState(scopedState(s, LoadPhase::loading));
  auto decisionOf = [&ref](const ModuleKey& key) {
    return ref.read(currentModuleAccessProvider(key).future());
  };
  const auto& keys = customerPortalDeviceDetailsAccessKeys();
  const std::optional<CustomerId> scopeCustomer =
      CustomerPortalAccessScope::customerId(s.fingerprint->accessScope);
  if (!scopeCustomer) {
    setState(baseState(s));
    co_return;
  }
  const CustomerId customer = *scopeCustomer;
  bool failed = false;
  try {
    // The core decisions come first and one at a time, so a refusal ends the load before a backend
    // read. With devices off, the portal key passes at i = 0 and the load ends as moduleDenied at
    // i = 1.
    for (std::size_t i = 0; i < 2; ++i) {
      kit::Future<ModuleAccessDecision> read = decisionOf(keys[i]);
      const ModuleAccessDecision decision = co_await std::move(read);
      if (!shouldContinue(token, s)) co_return;
      if (!decision.isAllowed()) {
        setState(scopedState(s, LoadPhase::denied, CustomerPortalRefusal::moduleDenied));
        co_return;
      }
    }
    const OrganizationId organization = s.fingerprint->organizationId;
    std::optional<devices::Device> device;
    bool refused = false;
    try {
      kit::Future<std::optional<devices::Device>> read = store_->getDevice(organization, customer, deviceId_);
      device = co_await std::move(read);
    } catch (const CustomerPortalReadDeniedException&) {
      // A denied read ends as empty, the same as a missing device, while other exceptions reach
      // the outer handler and end as failure. The flag lets the staleness check run before
      // anything is published.
      refused = true;
    }
    if (!shouldContinue(token, s)) co_return;
    // The reply is compared with what was asked. If d-2 is asked for and d-1 comes back, the
    // device is dropped and the phase is empty.
    if (refused || !device || customer != device->customerId || device->id != deviceId_) {
      setState(scopedState(s, LoadPhase::empty));
      co_return;
    }
    // Slot i belongs to key i + 2. A denied optional module does not end the load; its read is
    // skipped and its section stays empty.
    bool allowed[3] = {false, false, false};
    for (std::size_t i = 0; i < 3; ++i) {
      kit::Future<ModuleAccessDecision> read = decisionOf(keys[i + 2]);
      const ModuleAccessDecision decision = co_await std::move(read);
      if (!shouldContinue(token, s)) co_return;
      allowed[i] = decision.isAllowed();
    }
    CustomerPortalDeviceDetailsState loaded = scopedState(s, LoadPhase::ready);
    if (allowed[0] && device->locationId) {
      kit::Future<std::vector<customers::CustomerLocation>> read =
          store_->getLocations(organization, customer);
      std::vector<customers::CustomerLocation> locations = co_await std::move(read);
      if (!shouldContinue(token, s)) co_return;
      for (const customers::CustomerLocation& location : locations) {
        // Both ids must match. If no location does, the field stays empty and the load still ends
        // as ready.
        if (location.id == *device->locationId && location.customerId == customer) {
          loaded.location = location;
          break;
        }
      }
    }
    const DeviceId& id = deviceId_;
    if (allowed[1]) {
      kit::Future<std::vector<service_history::ServiceHistoryEntry>> read =
          store_->getDeviceServiceHistory(organization, customer, id);
      loaded.serviceHistory = co_await std::move(read);
      if (!shouldContinue(token, s)) co_return;
    }
    if (allowed[2]) {
      kit::Future<std::vector<CustomerMaintenanceScheduleItem>> read =
          store_->getDeviceMaintenanceSchedule(organization, customer, id);
      loaded.maintenanceSchedule = co_await std::move(read);
      if (!shouldContinue(token, s)) co_return;
    }
    // Moved only now, because the location lookup above still reads the device.
    loaded.device = std::move(device);
    setState(std::move(loaded));
  } catch (...) {
    failed = true;
  }
  // An exception from an optional section's read lands here too, so the device already read is not
  // shown. A stale load's failure is dropped, so it cannot overwrite newer state.
  if (failed && shouldContinue(token, s)) setState(scopedState(s, LoadPhase::failure));
}

kit::Future<void> CustomerPortalDeviceDetailsController::refresh() {
  if (disposed()) return kit::Future<void>::ready();
  const Snapshot s = tracker_->capture();
  if (canRead(s)) return loadFor(s);
  // Drops a load in flight, which could otherwise still publish after this state.
  clock_.invalidate();
  setState(baseState(s));
  return kit::Future<void>::ready();
}

void CustomerPortalDeviceDetailsController::startLoadAfterNotice(const Snapshot& s) {
  std::weak_ptr<CustomerPortalDeviceDetailsController> weak =
      sharedSelf<CustomerPortalDeviceDetailsController>();
  // The generation is taken when posting. If two context changes arrive before the microtasks run,
  // the second moves the clock on and only its own microtask loads.
  kit::EventLoop::current().postMicrotask([weak, s, generation = clock_.current()] {
    auto self = weak.lock();
    if (self && !self->disposed() && self->clock_.isLatest(generation)) kit::spawn(self->loadFor(s));
  });
}

void CustomerPortalDeviceDetailsController::onContextChanged(const Snapshot* previous, const Snapshot& next) {
  // A notice with the same epoch is ignored, while one without a previous value counts as a
  // change.
  if (disposed() || (previous && previous->epoch == next.epoch)) return;
  clock_.invalidate();
  // Replaces the previous context's details at once, before the new load begins.
  setState(baseState(next));
  if (canRead(next)) startLoadAfterNotice(next);
}

void CustomerPortalDeviceDetailsController::onAccess(const ModuleKey& key,
                                                     const kit::AsyncValue<ModuleAccessDecision>* previous,
                                                     const kit::AsyncValue<ModuleAccessDecision>& next) {
  if (disposed()) return;
  const Snapshot s = tracker_->capture();
  const PortalAccessNotice notice = notices_.classify(key, previous, next, s.epoch);
  if (notice.kind == PortalAccessNotice::Kind::unresolved) reactUnresolvedAccess(key, s);
  if (notice.kind != PortalAccessNotice::Kind::resolved) return;
  // A changed answer reloads for core and optional modules alike. An unchanged one matters only
  // for a core key, when it is a refusal or when a readable context still shows no device; an
  // allowed notice with the device on screen does nothing.
  if (notice.previousAllowed != notice.allowed) {
    invalidateForAccess(s);
  } else if (isCoreKey(key) && (!notice.allowed || (canRead(s) && !state().device))) {
    invalidateForAccess(s);
  }
}

void CustomerPortalDeviceDetailsController::invalidateForAccess(const Snapshot& s) {
  if (disposed()) return;
  clock_.invalidate();
  if (!canRead(s)) {
    setState(baseState(s));
    return;
  }
  // The core decisions are read after the notice that brought this reaction.
  std::weak_ptr<CustomerPortalDeviceDetailsController> weak =
      sharedSelf<CustomerPortalDeviceDetailsController>();
  kit::EventLoop::current().postMicrotask([weak, s, generation = clock_.current()] {
    auto self = weak.lock();
    if (!self || self->disposed() || !self->clock_.isLatest(generation)) return;
    bool pending = false;
    bool allowed = true;
    for (std::size_t i = 0; i < 2; ++i) {
      const kit::AsyncValue<ModuleAccessDecision> decision =
          self->ref().read(currentModuleAccessProvider(customerPortalDeviceDetailsAccessKeys()[i]));
      if (self->disposed()) return;
      // A pending decision outweighs a refusal: with one core key pending and the other denied,
      // the phase is loading, not denied.
      if (!isPlainAccessValue(decision)) {
        pending = true;
      } else if (!decision.valueOrNull()->isAllowed()) {
        allowed = false;
      }
    }
    if (pending) {
      self->setState(self->scopedState(s, LoadPhase::loading));
    } else if (allowed) {
      self->setState(self->scopedState(s, LoadPhase::loading));
      kit::spawn(self->loadFor(s));
    } else {
      self->setState(self->scopedState(s, LoadPhase::denied, CustomerPortalRefusal::moduleDenied));
    }
  });
}

void CustomerPortalDeviceDetailsController::reactUnresolvedAccess(const ModuleKey& key, const Snapshot& s) {
  if (disposed()) return;
  // The load in flight may rest on the decision that has just become unresolved, so it must not
  // publish.
  clock_.invalidate();
  if (!canRead(s)) {
    setState(baseState(s));
    return;
  }
  if (isCoreKey(key)) {
    setState(scopedState(s, LoadPhase::loading));
    return;
  }
  // An optional module clears only its own section: while maintenance is unresolved, the device,
  // location and history stay and the schedule is emptied.
  CustomerPortalDeviceDetailsState next = state();
  if (key.value() == "locations") next.location.reset();
  if (key.value() == "service_history") next.serviceHistory.clear();
  if (key.value() == "maintenance") next.maintenanceSchedule.clear();
  setState(std::move(next));
}

const kit::Provider<std::shared_ptr<const CustomerPortalReadRepository>>
    customerPortalReadRepositoryProvider =
        kit::Provider<std::shared_ptr<const CustomerPortalReadRepository>>([](kit::Ref& ref) {
          return std::make_shared<const CustomerPortalReadRepository>(ref.watch(backendClientProvider));
        }).named("customerPortalReadRepositoryProvider");

// One controller exists per device id, and it needs a listener to stay alive.
const kit::NotifierProvider<CustomerPortalDeviceDetailsController>::Family<DeviceId>
    customerPortalDeviceDetailsControllerProvider =
        kit::NotifierProvider<CustomerPortalDeviceDetailsController>::family<DeviceId>(
            [](kit::Ref& ref, const DeviceId& deviceId) {
              return std::make_shared<CustomerPortalDeviceDetailsController>(
                  deviceId, ref.watch(customerPortalReadRepositoryProvider));
            })
            .named("customerPortalDeviceDetailsControllerProvider")
            .autoDispose();

}  // namespace talvaris::customer_portal
