// The rentals scope's person.
#include "src/modules/rentals/model/rental_scope.h"

namespace talvaris::rentals {

std::string rentalScopeProfileId(const RentalScope& scope) {
  return scope.snapshot.fingerprint ? scope.snapshot.fingerprint->identityId.value() : std::string();
}

}  // namespace talvaris::rentals
