// The devices' location usage guard and the product's composite.
#include "src/modules/devices/logic/device_location_guard.h"

#include "src/modules/devices/data/device_repository.h"
#include "src/modules/devices/data/device_repository_provider.h"

namespace talvaris::devices {

// Answers whether a location is in use by passing the question from the devices guard to its
// reference source and from there to the device repository. Each step returns the next one's
// future as it is, so a failure in the query reaches the caller rather than turning into "not in
// use". The two providers below do the wiring.
DeviceLocationReferenceSource::~DeviceLocationReferenceSource() = default;

kit::Future<bool> RepositoryDeviceLocationReferenceSource::hasActiveDeviceAtLocation(
    CustomerId customerId, CustomerLocationId locationId) const {
  return repository_->hasActiveDeviceAtLocation(std::move(customerId), std::move(locationId));
}

kit::Future<bool> DevicesLocationUsageGuard::isLocationInUse(CustomerId customerId,
                                                             CustomerLocationId locationId) const {
  return source_->hasActiveDeviceAtLocation(std::move(customerId), std::move(locationId));
}

// Typed by the abstract source, so the guard never names the repository-backed class. The explicit
// shared_ptr conversion makes the lambda return the interface pointer instead of the derived one.
const kit::Provider<std::shared_ptr<const DeviceLocationReferenceSource>>
    deviceLocationReferenceSourceProvider =
        kit::Provider<std::shared_ptr<const DeviceLocationReferenceSource>>([](kit::Ref& ref) {
          return std::shared_ptr<const DeviceLocationReferenceSource>(
              std::make_shared<RepositoryDeviceLocationReferenceSource>(ref.watch(deviceRepositoryProvider)));
        }).named("deviceLocationReferenceSourceProvider");

kit::Override productLocationUsageGuardOverride() {
  return customers::locationUsageGuardProvider.overrideWith(
      [](kit::Ref& ref) -> std::shared_ptr<const customers::LocationUsageGuard> {
        // The vector's element type is the customers' interface, so a further guard can join as
        // another entry.
        std::vector<std::shared_ptr<const customers::LocationUsageGuard>> guards{
            std::make_shared<DevicesLocationUsageGuard>(ref.watch(deviceLocationReferenceSourceProvider))};
        return std::make_shared<customers::CompositeLocationUsageGuard>(std::move(guards));
      });
}

}  // namespace talvaris::devices
