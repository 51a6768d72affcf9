// The devices module's location usage guard: a customer location is in use while a non-archived device
// of the customer stands at it; and the product's binding of the customers' guard port.
//
//   overrides.push_back(talvaris::devices::productLocationUsageGuardOverride());
#pragma once

#include <memory>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"
#include "src/modules/customers/logic/location_usage_guard.h"

namespace talvaris::devices {

class DeviceRepository;

// What the devices guard needs of the device table.
class DeviceLocationReferenceSource {
 public:
  virtual ~DeviceLocationReferenceSource();
  // Whether a non-archived device of the customer stands at the location.
  virtual kit::Future<bool> hasActiveDeviceAtLocation(CustomerId customerId,
                                                      CustomerLocationId locationId) const = 0;
};

class RepositoryDeviceLocationReferenceSource final : public DeviceLocationReferenceSource {
 public:
  explicit RepositoryDeviceLocationReferenceSource(std::shared_ptr<const DeviceRepository> repository)
      : repository_(std::move(repository)) {}
  kit::Future<bool> hasActiveDeviceAtLocation(CustomerId customerId,
                                              CustomerLocationId locationId) const override;

 private:
  std::shared_ptr<const DeviceRepository> repository_;
};

class DevicesLocationUsageGuard final : public customers::LocationUsageGuard {
 public:
  explicit DevicesLocationUsageGuard(std::shared_ptr<const DeviceLocationReferenceSource> source)
      : source_(std::move(source)) {}
  kit::Future<bool> isLocationInUse(CustomerId customerId, CustomerLocationId locationId) const override;

 private:
  std::shared_ptr<const DeviceLocationReferenceSource> source_;
};

// The shared DeviceRepository as the devices module's location reference source.
extern const kit::Provider<std::shared_ptr<const DeviceLocationReferenceSource>>
    deviceLocationReferenceSourceProvider;
// The product's binding: a composite holding the devices guard.
kit::Override productLocationUsageGuardOverride();

}  // namespace talvaris::devices
