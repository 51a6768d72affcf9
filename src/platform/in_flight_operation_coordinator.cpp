// The in-flight operation coordinator.
#include "src/platform/in_flight_operation_coordinator.h"
#include "src/platform/membership_role.h"

namespace talvaris {

// Turns an operation's context, target and name into one text and uses it as the key of a token
// lock. Acquiring, releasing and asking all build that text the same way, so equal operations meet
// at the same lock entry.
std::string InFlightOperationKey::asMapKey() const {
  std::string key = fingerprint.identityId.value();
  key += '|';
  key += fingerprint.organizationId.value();
  key += '|';
  key += membershipRoleWire(fingerprint.membershipRole);
  key += '|';
  // An absent scope leaves its slot empty but keeps both separators.
  if (fingerprint.accessScope) key += fingerprint.accessScope->cacheKey();
  key += '|';
  key += targetId ? *targetId : std::string("null");
  key += '|';
  key += operationName;
  return key;
}

std::optional<std::int64_t> InFlightOperationCoordinator::tryAcquire(const InFlightOperationKey& key) {
  return locks_.tryAcquire(key.asMapKey());
}

void InFlightOperationCoordinator::release(const InFlightOperationKey& key, std::int64_t token) {
  locks_.release(key.asMapKey(), token);
}

bool InFlightOperationCoordinator::isHeld(const InFlightOperationKey& key) const {
  return locks_.isHeld(key.asMapKey());
}

// The held keys live inside the coordinator, so callers exclude each other only when they read it
// from the same container.
const kit::Provider<std::shared_ptr<InFlightOperationCoordinator>> inFlightOperationCoordinatorProvider =
    kit::Provider<std::shared_ptr<InFlightOperationCoordinator>>([](kit::Ref&) {
      return std::make_shared<InFlightOperationCoordinator>();
    }).named("inFlightOperationCoordinatorProvider");

}  // namespace talvaris
