// The rentals scope's person.
#include "src/modules/rentals/model/rental_scope.h"

namespace talvaris::rentals {

std::optional<ProfileId> rentalScopeProfileId(const RentalScope& scope) {
  if (!scope.snapshot.fingerprint) return std::nullopt;
  return scope.snapshot.fingerprint->identityId;
}

}  // namespace talvaris::rentals
