// The rentals port's provider and failure names.
#include "src/modules/rentals/model/rentals_store.h"

#include <array>

namespace talvaris::rentals {

std::string_view rentalFailureKindName(RentalFailureKind kind) {
  static constexpr std::array<std::string_view, 5> names = {"denied", "conflict", "invalid", "mfaRequired",
                                                            "unavailable"};
  return names[static_cast<std::size_t>(kind)];
}

const kit::Provider<std::shared_ptr<RentalsStore>> rentalsStoreProvider =
    kit::Provider<std::shared_ptr<RentalsStore>>([](kit::Ref&) -> std::shared_ptr<RentalsStore> {
      throw kit::StateError("RentalsStore must be bound by product composition");
    }).named("rentalsStoreProvider");

}  // namespace talvaris::rentals
