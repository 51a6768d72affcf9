// The location usage guards.
#include "src/modules/customers/logic/location_usage_guard.h"

#include "kit/core/errors.h"
#include "src/repositories/device_repository.h"
#include "src/repositories/shared_repository_providers.h"

namespace talvaris {

LocationUsageGuard::~LocationUsageGuard() = default;
DeviceLocationReferenceSource::~DeviceLocationReferenceSource() = default;

kit::Future<bool> RepositoryDeviceLocationReferenceSource::hasActiveDeviceAtLocation(
    CustomerId customerId, CustomerLocationId locationId) const {
  return repository_->hasActiveDeviceAtLocation(std::move(customerId), std::move(locationId));
}

kit::Future<bool> DevicesLocationUsageGuard::isLocationInUse(CustomerId customerId,
                                                             CustomerLocationId locationId) const {
  return source_->hasActiveDeviceAtLocation(std::move(customerId), std::move(locationId));
}

kit::Future<bool> CompositeLocationUsageGuard::isLocationInUse(CustomerId customerId,
                                                               CustomerLocationId locationId) const {
  const std::vector<std::shared_ptr<const LocationUsageGuard>> guards = guards_;
  for (const std::shared_ptr<const LocationUsageGuard>& guard : guards) {
    if (co_await guard->isLocationInUse(customerId, locationId)) co_return true;
  }
  co_return false;
}

const kit::Provider<std::shared_ptr<const DeviceLocationReferenceSource>>
    deviceLocationReferenceSourceProvider =
        kit::Provider<std::shared_ptr<const DeviceLocationReferenceSource>>([](kit::Ref& ref) {
          return std::shared_ptr<const DeviceLocationReferenceSource>(
              std::make_shared<RepositoryDeviceLocationReferenceSource>(ref.watch(deviceRepositoryProvider)));
        }).named("deviceLocationReferenceSourceProvider");

const kit::Provider<std::shared_ptr<const LocationUsageGuard>> locationUsageGuardProvider =
    kit::Provider<std::shared_ptr<const LocationUsageGuard>>(
        [](kit::Ref&) -> std::shared_ptr<const LocationUsageGuard> {
          throw kit::StateError(
              "locationUsageGuardProvider needs an explicit override in the root provider scope; production "
              "binds "
              "it in talvarisProductProviderOverrides");
        })
        .named("locationUsageGuardProvider");

kit::Override productLocationUsageGuardOverride() {
  return locationUsageGuardProvider.overrideWith(
      [](kit::Ref& ref) -> std::shared_ptr<const LocationUsageGuard> {
        std::vector<std::shared_ptr<const LocationUsageGuard>> guards{
            std::make_shared<DevicesLocationUsageGuard>(ref.watch(deviceLocationReferenceSourceProvider))};
        return std::make_shared<CompositeLocationUsageGuard>(std::move(guards));
      });
}

}  // namespace talvaris
