// The location usage guards.
#include "src/modules/customers/logic/location_usage_guard.h"

#include "kit/core/errors.h"

namespace talvaris::customers {

// Defined out of line, which gives the abstract class one place for its virtual table.
LocationUsageGuard::~LocationUsageGuard() = default;

kit::Future<bool> CompositeLocationUsageGuard::isLocationInUse(CustomerId customerId,
                                                               CustomerLocationId locationId) const {
  // The copy lives in the coroutine's frame, so the guards stay alive across each co_await even if
  // the composite is destroyed meanwhile.
  const std::vector<std::shared_ptr<const LocationUsageGuard>> guards = guards_;
  for (const std::shared_ptr<const LocationUsageGuard>& guard : guards) {
    if (co_await guard->isLocationInUse(customerId, locationId)) co_return true;
  }
  co_return false;
}

// Throws when read, not when defined. A missing binding thus fails loudly instead of answering
// false, which would let a site in use be deleted.
const kit::Provider<std::shared_ptr<const LocationUsageGuard>> locationUsageGuardProvider =
    kit::Provider<std::shared_ptr<const LocationUsageGuard>>(
        [](kit::Ref&) -> std::shared_ptr<const LocationUsageGuard> {
          throw kit::StateError(
              "locationUsageGuardProvider needs an explicit override in the root provider scope; production "
              "binds "
              "it in talvarisProductProviderOverrides");
        })
        .named("locationUsageGuardProvider");

}  // namespace talvaris::customers
