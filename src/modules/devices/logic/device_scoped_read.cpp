// The device page sections' shared read controller, scope and lock hold.
#include "src/modules/devices/logic/device_scoped_read.h"

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/state/provider.h"
#include "kit/text/trim.h"
#include "src/core/kernel_argument_error.h"
#include "src/models/domain/maintenance_plan.h"
#include "src/models/domain/service_history_entry.h"
#include "src/modules/devices/logic/device_scoped_controller_impl.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"

namespace talvaris {

std::size_t hashDeviceScope(const std::string& deviceId,
                            const ActiveOrganizationContextFingerprint& fingerprint) {
  return kit::hashValues(deviceId, fingerprint.identityId.value(), fingerprint.organizationId.value(),
                         fingerprint.membershipRole);
}

std::string requireScopeDeviceId(const std::string& deviceId) {
  std::string trimmed(kit::text::trim(deviceId));
  if (trimmed.empty()) throw KernelArgumentError("deviceId", deviceId, "deviceId is required");
  return trimmed;
}

std::set<std::string> currentCapabilityKeysOrEmpty(const kit::Ref& ref) {
  const kit::AsyncValue<std::set<std::string>>& keys =
      ref.read(currentOrganizationMemberCapabilityKeysProvider);
  const std::set<std::string>* value = keys.valueOrNull();
  return value ? *value : std::set<std::string>{};
}

template <class Item>
bool DeviceItemsReadController<Item>::canRead(const Fingerprint& fingerprint) const {
  return this->isScopeCurrentFor(fingerprint) &&
         personCanPerformOrganizationCapability(capability_, currentCapabilityKeysOrEmpty(this->ref()),
                                                fingerprint->membershipRole);
}

template <class Item>
void DeviceItemsReadController<Item>::onActiveFingerprintChanged(const Fingerprint& fingerprint) {
  if (this->isScopeCurrentFor(fingerprint)) {
    // After the change has reached every provider: the load reads the context again.
    std::weak_ptr<DeviceItemsReadController> weak = this->template sharedSelf<DeviceItemsReadController>();
    kit::EventLoop::current().postMicrotask([weak] {
      if (auto self = weak.lock(); self && self->mounted()) kit::spawn(self->load());
    });
    return;
  }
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
  if (this->scopeFingerprint().membershipRole == "member") {
    try {
      (void)co_await ref.read(currentOrganizationMemberCapabilityKeysProvider.future());
    } catch (...) {
    }
  }
  if (!this->mounted()) co_return;
  Fingerprint active = this->activeFingerprint();
  if (!canRead(active) || *active != this->scopeFingerprint()) {
    this->applyDeniedOrIdle(active);
    co_return;
  }
  const kit::RequestClock<>::Ticket number = clock_.begin();
  this->setState(DeviceItemsState<Item>::loading());
  std::optional<std::vector<Item>> items;
  try {
    DeviceId deviceId = DeviceId::require(this->deviceId(), "deviceId");
    items.emplace(co_await loader_(std::move(deviceId), this->scopeFingerprint().organizationId));
  } catch (...) {
    items.reset();
  }
  if (!isCurrentLoad(number)) co_return;
  if (!items) {
    this->setState(DeviceItemsState<Item>::failure());
  } else if (items->empty()) {
    this->setState(DeviceItemsState<Item>::loaded({}));
  } else {
    this->setState(deviceItemsReady(std::move(*items)));
  }
}

template class DeviceScopedNotifier<DeviceItemsState<ServiceHistoryEntry>>;
template class DeviceScopedNotifier<DeviceItemsState<MaintenancePlan>>;
template class DeviceItemsReadController<ServiceHistoryEntry>;
template class DeviceItemsReadController<MaintenancePlan>;

std::optional<InFlightOperationHold> InFlightOperationHold::tryAcquire(
    std::shared_ptr<InFlightOperationCoordinator> coordinator, InFlightOperationKey key) {
  std::optional<std::int64_t> token = coordinator->tryAcquire(key);
  if (!token) return std::nullopt;
  return InFlightOperationHold(std::move(coordinator), std::move(key), *token);
}

InFlightOperationHold::InFlightOperationHold(InFlightOperationHold&& other) noexcept
    : coordinator_(std::move(other.coordinator_)), key_(other.key_), token_(other.token_) {}

InFlightOperationHold::~InFlightOperationHold() {
  if (coordinator_) coordinator_->release(key_, token_);
}

}  // namespace talvaris
