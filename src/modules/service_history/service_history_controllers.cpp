// The service history's read provider and the entry create controller.
#include "src/modules/service_history/service_history_controllers.h"

#include "kit/async/event_loop.h"
#include "src/organizations/organization_call_guard.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/organization_member_capability_refresh_coordinator.h"
#include "src/organizations/platform_context_providers.h"

namespace talvaris {

namespace {

// Provides the read controller and the create controller for one device under one organization
// fingerprint. The read side hands its controller a loader over the store. On the create side,
// submit() checks the active fingerprint and the capability, takes an in-flight hold, awaits the
// creator and publishes the outcome as state. A generation number ties each submit to the context
// it started in: a context change raises it, and a reply that comes back with an older number is
// dropped.
const char* createPhaseName(DeviceServiceHistoryCreatePhase phase) {
  switch (phase) {
    case DeviceServiceHistoryCreatePhase::idle:
      return "idle";
    case DeviceServiceHistoryCreatePhase::saving:
      return "saving";
    case DeviceServiceHistoryCreatePhase::success:
      return "success";
    case DeviceServiceHistoryCreatePhase::failure:
      return "failure";
    case DeviceServiceHistoryCreatePhase::denied:
      return "denied";
  }
  return "idle";
}

}  // namespace

const kit::NotifierProvider<DeviceServiceHistoryReadController>::Family<
    DeviceServiceHistoryReadScope, DeviceScopeHash<ServiceHistoryReadScopeTag>>
    deviceServiceHistoryReadProvider =
        kit::NotifierProvider<DeviceServiceHistoryReadController>::family<
            DeviceServiceHistoryReadScope, DeviceScopeHash<ServiceHistoryReadScopeTag>>(
            [](kit::Ref& ref, const DeviceServiceHistoryReadScope& scope) {
              std::shared_ptr<const OrganizationServiceHistoryStore> store =
                  ref.watch(organizationServiceHistoryStoreProvider);
              // The loader captures the store's shared pointer by value, so the store stays alive
              // for as long as the controller can still call it.
              return std::make_shared<DeviceServiceHistoryReadController>(
                  scope.deviceId(), scope.fingerprint(), "devices.view",
                  [store](DeviceId deviceId, OrganizationId organizationId) {
                    return store->getForDeviceInOrganization(std::move(deviceId), organizationId.value());
                  });
            })
            .named("deviceServiceHistoryReadProvider")
            .autoDispose();

// Absent optionals print as "null": while saving, the text is
// "DeviceServiceHistoryCreateState(DeviceServiceHistoryCreatePhase.saving, entryId: null,
// failureCode: null)".
std::string DeviceServiceHistoryCreateState::toString() const {
  return std::string("DeviceServiceHistoryCreateState(DeviceServiceHistoryCreatePhase.") +
         createPhaseName(phase) + ", entryId: " + entryId.value_or("null") + ", failureCode: " +
         (failureCode ? std::string("CreateServiceHistoryEntryFailureCode.") +
                            createServiceHistoryEntryFailureCodeName(*failureCode)
                      : std::string("null")) +
         ")";
}

// Returns the default state at once and leaves the first permission check to a microtask, which
// runs after build() has returned. The listener handles later context changes. The microtask holds
// only a weak pointer, so a controller dropped before it runs is simply skipped.
DeviceServiceHistoryCreateState DeviceServiceHistoryCreateController::build() {
  ref().listen(
      activeOrganizationPlatformContextProvider,
      [this](const std::optional<PlatformContext>* previous, const std::optional<PlatformContext>& next) {
        Fingerprint before =
            previous && *previous ? ActiveOrganizationContextFingerprint::tryFrom(&**previous) : std::nullopt;
        Fingerprint after = next ? ActiveOrganizationContextFingerprint::tryFrom(&*next) : std::nullopt;
        // Fingerprints are compared, not whole contexts: a context update that leaves the
        // fingerprint equal does not raise the generation, so a running submit keeps its result.
        if (before != after) onActiveFingerprintChanged(after);
      });
  std::weak_ptr<DeviceServiceHistoryCreateController> weak =
      sharedSelf<DeviceServiceHistoryCreateController>();
  kit::EventLoop::current().postMicrotask([weak] {
    if (auto self = weak.lock(); self && self->mounted())
      self->onActiveFingerprintChanged(self->activeFingerprint());
  });
  return {};
}

DeviceServiceHistoryCreateController::Fingerprint DeviceServiceHistoryCreateController::activeFingerprint()
    const {
  if (!mounted()) return std::nullopt;
  const std::optional<PlatformContext>& context = ref().read(activeOrganizationPlatformContextProvider);
  return context ? ActiveOrganizationContextFingerprint::tryFrom(&*context) : std::nullopt;
}

bool DeviceServiceHistoryCreateController::isScopeCurrentFor(const Fingerprint& fingerprint) const {
  return fingerprint && *fingerprint == deviceScope_.fingerprint() &&
         isOrganizationWorkspaceActor(fingerprint->membershipRole);
}

// isScopeCurrentFor() must come first: it rejects an empty fingerprint, which makes the
// dereference for the membership role valid.
bool DeviceServiceHistoryCreateController::canCreate(const Fingerprint& fingerprint) const {
  return isScopeCurrentFor(fingerprint) &&
         personCanPerformOrganizationCapability(kServiceHistoryCreateCapability,
                                                readResolvedOrganizationMemberCapabilityKeys(ref()),
                                                fingerprint->membershipRole);
}

// With a fingerprint the person is known but may not create, hence denied; without one there is no
// organization context to judge, hence idle.
void DeviceServiceHistoryCreateController::applyDeniedOrIdle(const Fingerprint& fingerprint) {
  setState({.phase = fingerprint ? DeviceServiceHistoryCreatePhase::denied
                                 : DeviceServiceHistoryCreatePhase::idle});
}

void DeviceServiceHistoryCreateController::onActiveFingerprintChanged(const Fingerprint& fingerprint) {
  // Raised before the new state is set, so a submit still waiting can't overwrite it: one that
  // started as number 4 finds 5 in isCurrentSubmit() and stops.
  ++generation_;
  if (canCreate(fingerprint)) {
    setState({});
  } else {
    applyDeniedOrIdle(fingerprint);
  }
}

bool DeviceServiceHistoryCreateController::isCurrentSubmit(std::int64_t number) const {
  if (!mounted() || number != generation_) return false;
  Fingerprint active = activeFingerprint();
  return canCreate(active) && *active == deviceScope_.fingerprint();
}

// Publishes the outcome through the state, as the future carries no value. A call made while
// another is running, or when the in-flight hold is taken, returns without touching the state. The
// self pointer keeps the controller alive across the await.
kit::Future<void> DeviceServiceHistoryCreateController::submit(ServiceHistoryEntryInput input) {
  auto self = sharedSelf<DeviceServiceHistoryCreateController>();
  if (!mounted() || submitting_) co_return;
  Fingerprint active = activeFingerprint();
  if (!canCreate(active)) {
    applyDeniedOrIdle(active);
    co_return;
  }
  const kit::Ref ref = this->ref();
  // The hold is a local of the coroutine, so each later return releases it, including the one for
  // an outdated reply.
  std::optional<InFlightOperationHold> hold = InFlightOperationHold::tryAcquire(
      ref.read(inFlightOperationCoordinatorProvider),
      InFlightOperationKey{deviceScope_.fingerprint(), deviceScope_.deviceId(), "service_history.create"});
  if (!hold) co_return;
  const std::int64_t number = ++generation_;
  setState({.phase = DeviceServiceHistoryCreatePhase::saving});
  const OrganizationCallGuard guard(ref);
  submitting_ = true;
  CreateServiceHistoryEntryCommand command{
      .organizationId = deviceScope_.fingerprint().organizationId.value(),
      .deviceId = deviceScope_.deviceId(),
      .eventType = input.eventType,
      .title = std::move(input.title),
      .description = std::move(input.description),
      .performedBy = std::move(input.performedBy),
      .eventAt = input.eventAt,
      .deviceStatusAfter = input.deviceStatusAfter};
  std::optional<CreateServiceHistoryEntryResult> result;
  // The exception is kept and handled after the try block, so submitting_ is cleared on success
  // and on failure alike. Were it left set, later submits would be ignored.
  std::exception_ptr thrown;
  try {
    result.emplace(co_await creator_->create(std::move(command)));
  } catch (...) {
    thrown = std::current_exception();
  }
  submitting_ = false;
  // Checked again because organization, role or capabilities may have changed during the await.
  // The entry may exist by now, but its outcome is not shown in the new context.
  if (!isCurrentSubmit(number)) co_return;
  if (thrown) {
    guard.report(thrown);
    setState({.phase = DeviceServiceHistoryCreatePhase::failure,
              .failureCode = CreateServiceHistoryEntryFailureCode::unavailable});
    co_return;
  }
  if (const auto* failure = std::get_if<CreateServiceHistoryEntryFailure>(&*result)) {
    // A denial that arrives as a result is turned into an exception for the guard. The phase is
    // still failure, with denied as its code; the denied phase comes from the checks made before
    // sending.
    if (failure->code == CreateServiceHistoryEntryFailureCode::denied)
      guard.report(std::make_exception_ptr(OrganizationOperationAuthorizationDeniedException("denied")));
    setState({.phase = DeviceServiceHistoryCreatePhase::failure, .failureCode = failure->code});
    co_return;
  }
  setState({.phase = DeviceServiceHistoryCreatePhase::success,
            .entryId = std::get<CreateServiceHistoryEntrySuccess>(*result).entryId});
}

const kit::NotifierProvider<DeviceServiceHistoryCreateController>::Family<
    DeviceServiceHistoryCreateScope, DeviceScopeHash<ServiceHistoryCreateScopeTag>>
    deviceServiceHistoryCreateProvider =
        kit::NotifierProvider<DeviceServiceHistoryCreateController>::family<
            DeviceServiceHistoryCreateScope, DeviceScopeHash<ServiceHistoryCreateScopeTag>>(
            [](kit::Ref& ref, const DeviceServiceHistoryCreateScope& scope) {
              return std::make_shared<DeviceServiceHistoryCreateController>(
                  scope, ref.watch(organizationServiceHistoryEntryCreatorProvider));
            })
            .named("deviceServiceHistoryCreateProvider")
            .autoDispose();

}  // namespace talvaris
