// LocationUsageGuard: the port through which a module says whether a customer location is still in use;
// the devices module's guard, and the composite the composition root binds.
//
//   auto guard = ref.read(talvaris::locationUsageGuardProvider);
//   bool used = co_await guard->isLocationInUse(customerId, locationId);
#pragma once

#include <memory>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"

namespace talvaris {

class DeviceRepository;

class LocationUsageGuard {
 public:
  virtual ~LocationUsageGuard();
  virtual kit::Future<bool> isLocationInUse(CustomerId customerId, CustomerLocationId locationId) const = 0;
};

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

class DevicesLocationUsageGuard final : public LocationUsageGuard {
 public:
  explicit DevicesLocationUsageGuard(std::shared_ptr<const DeviceLocationReferenceSource> source)
      : source_(std::move(source)) {}
  kit::Future<bool> isLocationInUse(CustomerId customerId, CustomerLocationId locationId) const override;

 private:
  std::shared_ptr<const DeviceLocationReferenceSource> source_;
};

// Asks its guards in order, one after the other; the first true answers, an error ends the question.
class CompositeLocationUsageGuard final : public LocationUsageGuard {
 public:
  explicit CompositeLocationUsageGuard(std::vector<std::shared_ptr<const LocationUsageGuard>> guards)
      : guards_(std::move(guards)) {}
  kit::Future<bool> isLocationInUse(CustomerId customerId, CustomerLocationId locationId) const override;

 private:
  const std::vector<std::shared_ptr<const LocationUsageGuard>> guards_;
};

// The shared DeviceRepository as the devices module's location reference source.
extern const kit::Provider<std::shared_ptr<const DeviceLocationReferenceSource>>
    deviceLocationReferenceSourceProvider;
// No binding of its own: reading it unbound is a StateError; the composition root binds the composite.
extern const kit::Provider<std::shared_ptr<const LocationUsageGuard>> locationUsageGuardProvider;
// The product's binding: a composite holding the devices guard.
kit::Override productLocationUsageGuardOverride();

}  // namespace talvaris
