// LocationUsageGuard: the port through which a module says whether a customer location is still in use,
// and the composite of the modules' guards that the product binds (the devices' guard is the devices
// module's).
//
//   auto guard = ref.read(talvaris::customers::locationUsageGuardProvider);
//   bool used = co_await guard->isLocationInUse(customerId, locationId);
#pragma once

#include <memory>
#include <vector>

#include "kit/async/future.h"
#include "kit/state/provider.h"
#include "src/core/ids.h"

namespace talvaris::customers {

class LocationUsageGuard {
 public:
  virtual ~LocationUsageGuard();
  virtual kit::Future<bool> isLocationInUse(CustomerId customerId, CustomerLocationId locationId) const = 0;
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

// No binding of its own: reading it unbound is a StateError; the composition root binds the composite.
extern const kit::Provider<std::shared_ptr<const LocationUsageGuard>> locationUsageGuardProvider;

}  // namespace talvaris::customers
