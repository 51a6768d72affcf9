// The rentals port's provider.
#include "src/modules/rentals/model/rentals_store.h"

namespace talvaris::rentals {

// The default factory throws, so reading the port without an override fails with a clear message
// instead of yielding a null store.
const kit::Provider<std::shared_ptr<RentalsStore>> rentalsStoreProvider =
    kit::Provider<std::shared_ptr<RentalsStore>>([](kit::Ref&) -> std::shared_ptr<RentalsStore> {
      throw kit::StateError("RentalsStore must be bound by product composition");
    }).named("rentalsStoreProvider");

}  // namespace talvaris::rentals
