// The device page sections' shared read controller, scope and lock hold.
#include "src/modules/devices/logic/device_scoped_read.h"

#include "kit/async/event_loop.h"
#include "kit/async/helpers.h"
#include "kit/state/provider.h"
#include "kit/text/trim.h"
#include "src/core/kernel_argument_error.h"
#include "src/modules/devices/logic/device_scoped_controller_impl.h"
#include "src/organizations/organization_member_capability_catalog.h"
#include "src/organizations/organization_member_capability_keys.h"
#include "src/organizations/platform_context_providers.h"
#include "src/platform/membership_role.h"

namespace talvaris::devices {

// Holds the non-template helpers behind the device controllers: the hash of a scope, the
// capability keys granted at the moment, and a lock hold bound to an object's lifetime. The read
// controller consults the keys before and after loading, while a write keeps its hold until its
// coroutine ends.
std::size_t hashDeviceScope(const DeviceId& deviceId,
                            const ActiveOrganizationContextFingerprint& fingerprint) {
  return kit::hashValues(deviceId.value(), fingerprint.identityId.value(), fingerprint.organizationId.value(),
                         membershipRoleWire(fingerprint.membershipRole));
}

std::set<std::string> currentCapabilityKeysOrEmpty(const kit::Ref& ref) {
  const kit::AsyncValue<std::set<std::string>>& keys =
      ref.read(currentOrganizationMemberCapabilityKeysProvider);
  // Returns a copy, so callers keep no pointer into the provider's value.
  const std::set<std::string>* value = keys.valueOrNull();
  return value ? *value : std::set<std::string>{};
}

std::optional<InFlightOperationHold> InFlightOperationHold::tryAcquire(
    std::shared_ptr<InFlightOperationCoordinator> coordinator, InFlightOperationKey key) {
  // The key is moved only after this call, because the hold needs it along with the token for the
  // release.
  std::optional<std::int64_t> token = coordinator->tryAcquire(key);
  if (!token) return std::nullopt;
  return InFlightOperationHold(std::move(coordinator), std::move(key), *token);
}

// Moving empties the source's coordinator_, and the destructor skips a null one. Without that, the
// temporary in tryAcquire would release the lock as soon as it had been moved into the optional.
InFlightOperationHold::InFlightOperationHold(InFlightOperationHold&& other) noexcept
    : coordinator_(std::move(other.coordinator_)), key_(other.key_), token_(other.token_) {}

InFlightOperationHold::~InFlightOperationHold() {
  if (coordinator_) coordinator_->release(key_, token_);
}

}  // namespace talvaris::devices
