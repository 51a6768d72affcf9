// The members of DeviceScopedNotifier, DeviceItemsReadController and DeviceScopedWriteController. Included
// only by the .cpp that instantiates them for its state or item:
//
//   #include "src/modules/devices/logic/device_scoped_controller_impl.h"
//   template class DeviceScopedWriteController<maintenance::MaintenancePlanWriteState>;
#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/state/notifier_soon.h"
#include "src/modules/devices/logic/device_scoped_read.h"
#include "src/modules/devices/logic/device_scoped_write.h"
#include "src/organizations/organization_call_guard.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"

namespace talvaris::devices {

// Keeps a controller's state tied to one device and one organization fingerprint. Context changes
// reach onActiveFingerprintChanged, where a read controller starts a load and a write controller
// goes back to its opening state; outside the scope both publish denied or idle. Loads and writes
// take a ticket from the request clock before their main call and check it afterwards together
// with the active context, so a late result cannot replace newer state. Derived classes rely on
// build having run, since it sets up both the subscription and the first callback.
template <class State>
State DeviceScopedNotifier<State>::build() {
  this->ref().listen(
      activeOrganizationPlatformContextProvider,
      [this](const std::optional<PlatformContext>* previous, const std::optional<PlatformContext>& next) {
        // The previous value can be a null pointer or point to an empty optional, and both count
        // as no fingerprint. Comparing fingerprints rather than contexts means a context update
        // that leaves the fingerprint unchanged triggers no reload or reset.
        Fingerprint before =
            previous && *previous ? ActiveOrganizationContextFingerprint::tryFrom(&**previous) : std::nullopt;
        Fingerprint after = next ? ActiveOrganizationContextFingerprint::tryFrom(&*next) : std::nullopt;
        if (before != after) onActiveFingerprintChanged(after);
      });
  std::weak_ptr<DeviceScopedNotifier> weak = this->template sharedSelf<DeviceScopedNotifier>();
  // The first callback waits for a microtask because it publishes state, while build still has to
  // return the default one. The weak pointer keeps a pending task from extending the notifier's
  // life.
  kit::EventLoop::current().postMicrotask([weak] {
    if (auto self = weak.lock(); self && self->mounted())
      self->onActiveFingerprintChanged(self->activeFingerprint());
  });
  return {};
}

template <class State>
typename DeviceScopedNotifier<State>::Fingerprint DeviceScopedNotifier<State>::activeFingerprint() const {
  if (!this->mounted()) return std::nullopt;
  const std::optional<PlatformContext>& context = this->ref().read(activeOrganizationPlatformContextProvider);
  return context ? ActiveOrganizationContextFingerprint::tryFrom(&*context) : std::nullopt;
}

template <class State>
bool DeviceScopedNotifier<State>::isScopeCurrentFor(const Fingerprint& fingerprint) const {
  // A missing fingerprint fails first, which makes the dereferences after it valid. Callers such
  // as canPerform rely on the same order.
  return fingerprint && *fingerprint == fingerprint_ &&
         isOrganizationWorkspaceActor(fingerprint->membershipRole);
}

template <class State>
void DeviceScopedNotifier<State>::applyDeniedOrIdle(const Fingerprint& fingerprint) {
  State state{};
  // The phase enum is reached through decltype because State is a template parameter. Starting
  // from a fresh State also drops any data published under the earlier context.
  state.phase = fingerprint ? decltype(state.phase)::denied : decltype(state.phase)::idle;
  this->setState(std::move(state));
}

template <class State>
bool DeviceScopedWriteController<State>::canPerform(const Fingerprint& fingerprint,
                                                    const std::string& capability) const {
  return this->isScopeCurrentFor(fingerprint) &&
         currentPersonCanPerformIn(this->ref(), *fingerprint, capability);
}

template <class State>
bool DeviceScopedWriteController<State>::canOpen(const Fingerprint& fingerprint) const {
  // One opening capability is enough, and an empty list opens nothing. run still checks the
  // capability of the particular write.
  for (const std::string& capability : openingCapabilities_) {
    if (canPerform(fingerprint, capability)) return true;
  }
  return false;
}

template <class State>
void DeviceScopedWriteController<State>::onActiveFingerprintChanged(const Fingerprint& fingerprint) {
  // Invalidated before publishing, so a write still in flight loses its ticket. If the user
  // switches from organization A to B and back to A during a send, the fingerprint matches again,
  // but the old result is still dropped.
  clock_.invalidate();
  if (canOpen(fingerprint)) {
    this->setState(State{});
  } else {
    this->applyDeniedOrIdle(fingerprint);
  }
}

template <class State>
void DeviceScopedWriteController<State>::reset() {
  // A reset during a submit is ignored, so the saving state stays until run settles it.
  if (!this->mounted() || submitting_) return;
  Fingerprint active = this->activeFingerprint();
  if (canOpen(active)) {
    this->setState(State{});
  } else {
    this->applyDeniedOrIdle(active);
  }
}

template <class State>
bool DeviceScopedWriteController<State>::isCurrentSubmit(kit::RequestClock<>::Ticket number,
                                                         const DeviceScopedWrite<State>& write) const {
  if (!this->mounted() || !clock_.isLatest(number)) return false;
  Fingerprint active = this->activeFingerprint();
  // With outcomeNeedsCapability false, the outcome is still shown when the capability went during
  // the call, as long as the scope is current. Either branch being true proves that active holds a
  // value, which the next line dereferences.
  const bool current =
      write.outcomeNeedsCapability ? canPerform(active, write.capability) : this->isScopeCurrentFor(active);
  return current && *active == this->scopeFingerprint();
}

template <class State>
kit::Future<void> DeviceScopedWriteController<State>::run(DeviceScopedWrite<State> write) {
  // Keeps the notifier alive across the await, since members are used after it.
  auto self = this->template sharedSelf<DeviceScopedWriteController>();
  if (!this->mounted() || submitting_) co_return;
  Fingerprint active = this->activeFingerprint();
  if (!canPerform(active, write.capability)) {
    this->applyDeniedOrIdle(active);
    co_return;
  }
  const kit::Ref ref = this->ref();
  // The key joins scope, device and operation, so the same write started from another controller
  // sharing the coordinator is refused too, without a change of state. The hold lives in the
  // coroutine frame and is therefore released on every later exit, after the final state is
  // published.
  std::optional<InFlightOperationHold> hold = InFlightOperationHold::tryAcquire(
      ref.read(inFlightOperationCoordinatorProvider),
      InFlightOperationKey{this->scopeFingerprint(), this->deviceId().value(), write.operation});
  if (!hold) co_return;
  const kit::RequestClock<>::Ticket number = clock_.begin();
  this->setState(write.saving);
  const OrganizationCallGuard guard(ref);
  submitting_ = true;
  std::optional<DeviceScopedWriteOutcome<State>> outcome;
  // The exception is stored rather than handled in the catch, so clearing submitting_ and the
  // currency check run alike for success and failure. A stale failure is then not reported.
  std::exception_ptr thrown;
  try {
    outcome.emplace(co_await write.send());
  } catch (...) {
    thrown = std::current_exception();
  }
  submitting_ = false;
  if (!isCurrentSubmit(number, write)) {
    // Nothing has replaced the saving state (the capability went during the call): do not leave it.
    if (this->mounted() && clock_.isLatest(number)) this->applyDeniedOrIdle(this->activeFingerprint());
    co_return;
  }
  // Must come before outcome is read, because outcome is empty when send threw.
  if (thrown) {
    guard.report(thrown);
    this->setState(std::move(write.unavailable));
    co_return;
  }
  // A denial returned as a value is reported like a thrown one, and the outcome's own state is
  // still published.
  if (outcome->denied)
    guard.report(std::make_exception_ptr(OrganizationOperationAuthorizationDeniedException("denied")));
  this->setState(std::move(outcome->state));
}

template <class Item>
bool DeviceItemsReadController<Item>::canRead(const Fingerprint& fingerprint) const {
  return this->isScopeCurrentFor(fingerprint) &&
         personCanPerformOrganizationCapability(capability_, currentCapabilityKeysOrEmpty(this->ref()),
                                                fingerprint->membershipRole);
}

template <class Item>
void DeviceItemsReadController<Item>::onActiveFingerprintChanged(const Fingerprint& fingerprint) {
  // Only the scope is checked here; load checks the capability itself, once the keys had a chance
  // to arrive.
  if (this->isScopeCurrentFor(fingerprint)) {
    // After the change has reached every provider: the load reads the context again.
    kit::spawnSoon(this->template sharedSelf<DeviceItemsReadController>(),
                   [](DeviceItemsReadController& self) { return self.load(); });
    return;
  }
  // Stops a load in flight from publishing its items over the denied or idle state.
  clock_.invalidate();
  this->applyDeniedOrIdle(fingerprint);
}

template <class Item>
void DeviceItemsReadController<Item>::retry() {
  if (!this->mounted()) return;
  Fingerprint active = this->activeFingerprint();
  if (this->isScopeCurrentFor(active)) {
    kit::spawn(load());
  } else {
    this->applyDeniedOrIdle(active);
  }
}

template <class Item>
bool DeviceItemsReadController<Item>::isCurrentLoad(kit::RequestClock<>::Ticket number) const {
  if (!this->mounted() || !clock_.isLatest(number)) return false;
  Fingerprint active = this->activeFingerprint();
  return canRead(active) && *active == this->scopeFingerprint();
}

template <class Item>
kit::Future<void> DeviceItemsReadController<Item>::load() {
  auto self = this->template sharedSelf<DeviceItemsReadController>();
  const kit::Ref ref = this->ref();
  // canRead sees an empty key set until the keys are known, so a member could be denied merely for
  // loading early. A failed fetch is swallowed, and canRead decides with whatever keys are
  // present.
  if (this->scopeFingerprint().membershipRole == MembershipRole::member) {
    try {
      (void)co_await ref.read(currentOrganizationMemberCapabilityKeysProvider.future());
    } catch (...) {
    }
  }
  // The context may have changed during the wait, so mounting, scope and capability are checked
  // afresh.
  if (!this->mounted()) co_return;
  Fingerprint active = this->activeFingerprint();
  if (!canRead(active) || *active != this->scopeFingerprint()) {
    this->applyDeniedOrIdle(active);
    co_return;
  }
  // If retry runs twice, the second load's ticket becomes the latest and the first load's items
  // are discarded at isCurrentLoad, whichever finishes first.
  const kit::RequestClock<>::Ticket number = clock_.begin();
  this->setState(DeviceItemsState<Item>::loading());
  std::optional<std::vector<Item>> items;
  try {
    DeviceId deviceId = this->deviceId();
    items.emplace(co_await loader_(std::move(deviceId), this->scopeFingerprint().organizationId));
  } catch (...) {
    items.reset();
  }
  if (!isCurrentLoad(number)) co_return;
  if (!items) {
    this->setState(DeviceItemsState<Item>::failure());
  } else if (items->empty()) {
    // deviceItemsReady always builds the ready state, so an empty result takes a separate path.
    this->setState(DeviceItemsState<Item>::loaded({}));
  } else {
    this->setState(deviceItemsReady(std::move(*items)));
  }
}

}  // namespace talvaris::devices
